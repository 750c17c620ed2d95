#include "SimulatedPanelPort.h"

#include "HostFunctions.h"
#include "ProgramSettings.h"

#include <QString>

int SimulatedPanelTcpPort()
{
    const int port = ProgramSettings::getInt(QStringLiteral("SimulatedPanel"), QStringLiteral("TcpPort"), 47110);
    return port > 0 && port < 65536 ? port : 47110;
}

void registerSimulatedPanelPort()
{
    registerHostFunction("SimulatedPanelTcpPort", reinterpret_cast<void*>(&SimulatedPanelTcpPort));
}
