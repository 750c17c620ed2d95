// PLC___Servane: protocol 1990, the connection of a panel to a server over TCP.
#include "CPageDRIVER___Servane.h"
#include "NetrunAnswers.h"
#include "NetrunPlugin.h"

int PluginProtocolType() { return ServaneProtocolType; }

QWidget* PluginCreateDriverPage(QWidget* hostPage) { return new CPageDRIVER___Servane(hostPage); }
