// PLC___Servane: protocol 1990, the connection of a panel to a server over TCP.
#include "CPageDRIVER___Servane.h"
#include "CPagePLC___Netrun.h"
#include "NetrunAnswers.h"
#include "NetrunPlugin.h"

int PluginProtocolType() { return ServaneProtocolType; }

QWidget* PluginCreateDriverPage(QWidget* hostPage) { return new CPageDRIVER___Servane(hostPage); }

QWidget* PluginCreatePcPage(QWidget* hostPage, int pageMode, int captionId, bool fieldsShown, bool cycleTimeEditable)
{
    return new CPagePLC___Servane(hostPage, pageMode, captionId, ServaneProtocolType, fieldsShown, cycleTimeEditable);
}
