// PLC___Netrun: protocol 1007, the download of a panel over TCP.
#include "CPageDRIVER___Netrun.h"
#include "NetrunAnswers.h"
#include "NetrunPlugin.h"

int PluginProtocolType() { return NetrunProtocolType; }

QWidget* PluginCreateDriverPage(QWidget* hostPage) { return new CPageDRIVER___Netrun(hostPage); }
