// PLC___Netrun: protocol 1007, the download of a panel over TCP.
#include "CPageDRIVER___Netrun.h"
#include "CPagePLC___Netrun.h"
#include "NetrunAnswers.h"
#include "NetrunPlugin.h"

int PluginProtocolType() { return NetrunProtocolType; }

QWidget* PluginCreateDriverPage(QWidget* hostPage) { return new CPageDRIVER___Netrun(hostPage); }

QWidget* PluginCreatePcPage(QWidget* hostPage, int pageMode, int captionId, bool fieldsShown, bool cycleTimeEditable)
{
    // Unlike the driver page, the PC page is told its protocol type. CreatePcPage has already
    // replaced a caption of 0 and settled both flags.
    return new CPagePLC___Netrun(hostPage, pageMode, captionId, NetrunProtocolType, fieldsShown, cycleTimeEditable);
}
