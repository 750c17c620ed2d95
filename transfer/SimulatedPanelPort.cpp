/*
 * Answers from the program settings where the simulated panel is reached, with fallbacks for
 * missing values, and registers both functions by name.
 */
#include "SimulatedPanelPort.h"

#include "HostFunctions.h"
#include "ProgramSettings.h"

#include <QFile>
#include <QString>

#include <cstdio>

int SimulatedPanelTcpPort()
{
    const int port = ProgramSettings::getInt(QStringLiteral("SimulatedPanel"), QStringLiteral("TcpPort"), 47110);
    // Values outside 1 to 65535, such as 0 or 70000, also give 47110.
    return port > 0 && port < 65536 ? port : 47110;
}

int SimulatedPanelComDevice(int comNumber, char* buffer, int size)
{
    if (comNumber < 1 || !buffer || size <= 0)
        return 0;
    QString device = ProgramSettings::getString(QStringLiteral("ComPorts"), QStringLiteral("COM%1").arg(comNumber))
                         .trimmed();
    if (device.isEmpty())
        device = QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
    const QByteArray path = QFile::encodeName(device);
    std::snprintf(buffer, size_t(size), "%s", path.constData());
    // The uncut length: a result of size or more tells the caller that the path was cut.
    return int(path.size());
}

void registerSimulatedPanelPort()
{
    registerHostFunction("SimulatedPanelTcpPort", reinterpret_cast<void*>(&SimulatedPanelTcpPort));
    registerHostFunction("SimulatedPanelComDevice", reinterpret_cast<void*>(&SimulatedPanelComDevice));
}
