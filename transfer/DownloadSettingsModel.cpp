/*
 * Carries the transfer choices from the stored settings to the sheet and on into the parameter
 * block. prepare checks the stored choices, decides whether the panel port's line values are
 * loaded afresh or taken from the last confirmed copy, and settles on a PC port that exists. The
 * page methods then work on the public members, SavePortSettings stores them and GetDownloadParams
 * copies them out. g_DownloadLine and g_DownloadLineLoaded are process-wide, so a later model
 * object can reuse confirmed line values and notice when the driver's fixed values have changed.
 */
#include "DownloadSettingsModel.h"

#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"

#include <cstring>

SerialLineValues g_DownloadLine;
SerialLineValues g_DownloadLineLoaded;

namespace {

const QString kSection = QStringLiteral("ProjectDownload");
// Default passed to getInt to tell a missing key from a stored one; it lies outside every range
// ReadProgramSettings accepts.
constexpr int kAbsent = -65535;

// The number after a leading "K", or -1 when the driver leaves the value open.
int fixedNumber(const QString& text)
{
    // Only the K decides whether a value counts as fixed: "19200" without it gives -1, while a K
    // with no number behind it gives 0.
    if (!text.startsWith(QLatin1Char('K')))
        return -1;
    return text.mid(1).trimmed().toInt();
}

bool isVisu(int family) { return family == 3; }

}  // namespace

const QList<int>& transferBaudRates()
{
    // ReadProgramSettings accepts exactly these rates and pcBaudRates drops the last entry for one
    // model, so 115200 has to stay at the end.
    static const QList<int> rates = {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200};
    return rates;
}

// The device facts are copied here, so later changes in the device go unnoticed. The device and
// the three marker targets are only referenced: they must outlive the model, and the marker
// pointers must not be null.
DownloadSettingsModel::DownloadSettingsModel(TransferLinkDevice& device, QString projectIni, DownloadMarkers markers,
                                             PortDriverLookup drivers, StationLimitsQuery limits,
                                             TransferMessage message)
    : m_device(device), m_facts(device.facts()), m_projectIni(std::move(projectIni)), m_markers(markers),
      m_drivers(std::move(drivers)), m_limits(std::move(limits)), m_message(std::move(message))
{
}

DownloadSettingsModel::Prepared DownloadSettingsModel::prepare()
{
    useCallback = 1;
    m_device.GetDownloadDefaults(&m_defaults);
    const auto preset = [this] {
        panelPort = m_defaults.panelPort;
        line.station = 1;
        pcPort = 1;
        downloadBaud = 57600;
        memoryType = 0;
    };
    preset();
    const int read = ReadProgramSettings();
    // Keys read before the bad one have already overwritten members, so all defaults are set again
    // before they are written back. The next prepare then finds valid settings and, through the
    // request mark, reloads the port.
    if (read == -2) {
        preset();
        useCallback = 1;
        *m_markers.reloadRequested = 1;
        WriteProgramSettings();
        m_message(726, 51553, {});
        return Cancelled;
    }
    if (read == -1)
        WriteProgramSettings();

    // Has to follow ReadProgramSettings, which may have changed panelPort.
    if (NeedPortReload(panelPort)) {
        // With no request pending, the reload stems from changed driver values, so the user is
        // told and the sheet opens on the connection page. A requested reload passes without a
        // message.
        if (!*m_markers.reloadRequested) {
            m_message(727, 51554, {});
            m_openConnect = true;
        }
        *m_markers.reloadRequested = 0;
        LoadPortSettings(panelPort);
        g_DownloadLine = line;
        // The port's fixed values, not the user's: only a change of those is news later.
        g_DownloadLineLoaded = fixedValues(panelPort, nullptr);
    } else {
        line = g_DownloadLine;
    }
    // The station is -1 when the driver leaves it open and Project.ini holds none.
    stationUnknown = g_DownloadLine.station == -1;

    if (m_device.IsPortAvailable(1) == -1) {
        m_message(136, 51554, {});
        return Cancelled;
    }
    for (int n = 1; n <= 4; ++n)
        portAvailable[n - 1] = m_device.IsPortAvailable(n) > 0;
    // A remembered COM port that is gone gives way to the lowest one available: with 3 stored and
    // only 2 and 4 present, pcPort becomes 2. Ethernet is tried only when no COM port is left. A
    // stored Ethernet choice (600) skips this step.
    if (pcPort >= 1 && pcPort <= 4 && !portAvailable[pcPort - 1]) {
        int first = 0;
        for (int n = 1; n <= 4 && !first; ++n)
            if (portAvailable[n - 1])
                first = n;
        if (first) {
            pcPort = first;
        } else if (m_facts.ethernetCount > 0) {
            pcPort = Ethernet;
        } else {
            pcPort = 0;
            m_message(703, 0, {});
            return Cancelled;
        }
    }
    return ShowSheet;
}

// Members whose key is missing keep the value they had, so prepare sets its defaults first.
// Reading stops at the first value out of range and returns -2.
int DownloadSettingsModel::ReadProgramSettings()
{
    int missing = 0;
    const QString ip = ProgramSettings::getString(kSection, QStringLiteral("IPaddress"));
    if (ip == QLatin1String("0.0.0.0"))
        missing = 1;
    else
        ipText = ip;

    const auto readKey = [&](const char* key, auto valid, int* target) {
        const int value = ProgramSettings::getInt(kSection, QLatin1String(key), kAbsent);
        if (value == kAbsent) {
            ++missing;
            return true;
        }
        if (!valid(value))
            return false;
        *target = value;
        return true;
    };
    int device = 0;
    if (!readKey("UseCallback", [](int v) { return v == 0 || v == 1; }, &useCallback)
        || !readKey("PortID", [](int v) { return (v >= 1 && v <= 4) || v == Ethernet; }, &pcPort)
        || !readKey("MemoryType", [](int v) { return v >= 0 && v <= 2; }, &memoryType)
        || !readKey("Baudrate", [](int v) { return transferBaudRates().contains(v); }, &downloadBaud)
        || !readKey("DevicePortID", [](int v) { return v >= 1 && v <= 4; }, &device))
        return -2;
    // A stored panel port beyond the device's serial ports falls back to the device default: 3 on
    // a device with two ports is not used. 0 means the key was missing and leaves panelPort alone.
    if (device)
        panelPort = device > m_facts.serialCount ? m_defaults.panelPort : device;
    return missing == 4 ? -1 : 0;
}

void DownloadSettingsModel::WriteProgramSettings()
{
    ProgramSettings::writeInt(kSection, QStringLiteral("UseCallback"), useCallback);
    ProgramSettings::writeInt(kSection, QStringLiteral("PortID"), pcPort);
    ProgramSettings::writeInt(kSection, QStringLiteral("MemoryType"), memoryType);
    ProgramSettings::writeInt(kSection, QStringLiteral("Baudrate"), downloadBaud);
    ProgramSettings::writeInt(kSection, QStringLiteral("DevicePortID"), panelPort);
    if (ipText != QLatin1String("0.0.0.0"))
        ProgramSettings::writeString(kSection, QStringLiteral("IPaddress"), ipText);
}

bool DownloadSettingsModel::FindPortDriver(int port, PortDriverFacts* driver)
{
    if (isTextOrGraphic(m_facts.family) || !m_drivers)
        return false;
    const std::optional<PortDriverFacts> found = m_drivers(port);
    if (!found)
        return false;
    // A side effect callers must expect: each successful lookup, even one without a driver
    // argument, changes the program-wide protocol type. A failed lookup leaves it as it was.
    g_ActProtocolType = found->protocolType;
    if (driver)
        *driver = *found;
    return true;
}

// The line values before Project.ini has its say: the driver's, with -1 for each one left open, or
// the device defaults and station 1 when the port has no driver. someUnfixed becomes true only
// through a driver's open value.
SerialLineValues DownloadSettingsModel::fixedValues(int port, bool* someUnfixed)
{
    SerialLineValues values;
    PortDriverFacts driver;
    bool unfixed = false;
    if (FindPortDriver(port, &driver)) {
        const auto take = [&](const QString& text) {
            const int n = fixedNumber(text);
            unfixed = unfixed || n == -1;
            return n;
        };
        // The order must match SerialLineValues, where stop bits come before parity.
        values = {take(driver.baudrate), take(driver.databits), take(driver.stopbits), take(driver.parity),
                  take(driver.stationNo)};
    } else {
        values = {m_defaults.baudRate, m_defaults.dataBits, m_defaults.stopBits, m_defaults.parity, 1};
    }
    if (someUnfixed)
        *someUnfixed = unfixed;
    return values;
}

int DownloadSettingsModel::LoadPortSettings(int port)
{
    bool unfixed = false;
    const SerialLineValues fixed = fixedValues(port, &unfixed);
    PortDriverFacts driver;
    const bool hasDriver = FindPortDriver(port, &driver);
    quint32 minStation = quint32(-1), maxStation = quint32(-1);
    if (m_limits)
        m_limits(hasDriver ? &driver : nullptr, &minStation, &maxStation);
    // Both limits start as all ones, so without a limits query they end as 1 and 223. A minimum
    // that is zero or negative as a signed number becomes 1, and a maximum above 222 becomes 223.
    stationMin = qint32(minStation) < 1 ? 1 : int(minStation);
    stationMax = maxStation > 222 ? 223 : int(maxStation);

    const PrivateProfile ini(m_projectIni);
    const QString section = QStringLiteral("Port%1").arg(port);
    // A value in Project.ini wins over the driver's; the fixed value only fills in for a missing
    // key.
    line.baud = ini.getInt(section, QStringLiteral("Baudrate"), fixed.baud);
    line.dataBits = ini.getInt(section, QStringLiteral("Databits"), fixed.dataBits);
    line.parity = ini.getInt(section, QStringLiteral("Parity"), fixed.parity);
    line.stopBits = ini.getInt(section, QStringLiteral("Stopbits"), fixed.stopBits);
    line.station = ini.getInt(section, QStringLiteral("StationNo"), fixed.station);
    return unfixed ? 1 : 0;
}

void DownloadSettingsModel::SavePortSettings()
{
    PortDriverFacts driver;
    const bool hasDriver = FindPortDriver(panelPort, &driver);
    PrivateProfile ini(m_projectIni);
    const QString section = QStringLiteral("Port%1").arg(panelPort);
    const auto write = [&](const char* key, const QString& text, int value) {
        // A value equal to the driver's fixed one is passed as a null text instead of a number:
        // with "K19200", 19200 gives the null text and 9600 gives "9600". The test for -1 keeps an
        // open driver value from matching a line value of -1.
        const bool fixedSame = hasDriver && fixedNumber(text) == value && fixedNumber(text) != -1;
        ini.writeString(section, QLatin1String(key), fixedSame ? QString() : QString::number(value));
    };
    write("Baudrate", driver.baudrate, line.baud);
    write("Databits", driver.databits, line.dataBits);
    write("Parity", driver.parity, line.parity);
    write("Stopbits", driver.stopbits, line.stopBits);
    write("StationNo", driver.stationNo, line.station);
    WriteProgramSettings();
    // The next prepare shows these values again unless a reload is due.
    g_DownloadLine = line;
    m_openConnect = false;
}

// Answers whether the line values must be loaded again, and uses up the marks while doing so, so a
// second call can answer differently.
bool DownloadSettingsModel::NeedPortReload(int port)
{
    if (*m_markers.reloadRequested) {
        *m_markers.generated = 0;
        return true;
    }
    // Unless both marks are set, neither is cleared and the driver is not consulted.
    if (!(*m_markers.generated && *m_markers.downloaded))
        return false;
    *m_markers.generated = 0;
    *m_markers.downloaded = 0;
    return !(fixedValues(port, nullptr) == g_DownloadLineLoaded);
}

DownloadSettingsModel::MemoryButtons DownloadSettingsModel::applyMemoryRules(int sortFlag)
{
    MemoryButtons buttons;
    if (m_facts.memoryChoice == 0 || sortFlag != 0) {
        buttons.firstEnabled = false;
        if (memoryType == 0)
            memoryType = 1;
    }
    // Runs last and overrides the choice for this family: hardware id 20 gets type 0 and its own
    // button texts, the others get type 1.
    if (isVisu(m_facts.family)) {
        if (m_facts.hardwareId == 20) {
            memoryType = 0;
            buttons.firstText = 8944;
            buttons.secondText = 8945;
        } else {
            memoryType = 1;
        }
    }
    buttons.secondEnabled = m_facts.model != QLatin1String("QP-63") && m_facts.model != QLatin1String("QP-67");
    return buttons;
}

QList<int> DownloadSettingsModel::pcBaudRates() const
{
    if (!isVisu(m_facts.family))
        return {2400, 4800, 9600, 19200, 57600};
    // A copy, so removing the last rate leaves the shared list intact.
    QList<int> rates = transferBaudRates();
    if (m_facts.model == QLatin1String("QP-60"))
        rates.removeLast();
    return rates;
}

// Relies on portAvailable, which prepare fills; before that no COM port is listed.
QList<QPair<QString, int>> DownloadSettingsModel::pcPorts() const
{
    QList<QPair<QString, int>> ports;
    for (int n = 1; n <= 4; ++n)
        if (portAvailable[n - 1])
            ports.append({QStringLiteral("COM%1").arg(n), n});
    if (m_facts.ethernetCount > 0)
        ports.append({QStringLiteral("Ethernet"), Ethernet});
    return ports;
}

bool DownloadSettingsModel::archiveOffered() const
{
    return isVisu(m_facts.family) && m_facts.model != QLatin1String("QP-60");
}

int checkLinkPage(const int listIndices[4], const QString& stationText, int stationMin, int stationMax,
                  const TransferMessage& message)
{
    const int controls[4] = {1357, 1152, 1146, 1157};
    for (int i = 0; i < 4; ++i)
        if (listIndices[i] < 0) {
            message(724, 51554, {});
            return controls[i];
        }
    bool ok = false;
    // Blanks around the number are accepted, but an empty text fails the conversion and gets
    // message 724.
    const int station = stationText.trimmed().toInt(&ok);
    if (!ok) {
        message(724, 51554, {});
        return 1568;
    }
    // Both limits are allowed values: with 1 and 223, station 223 passes and 224 is refused.
    if (station < stationMin || station > stationMax) {
        message(725, 51554, {QString::number(stationMin), QString::number(stationMax)});
        return 1568;
    }
    return 0;
}

int DownloadSettingsModel::checkConnect(int baudIndex, int dataIndex, int stopIndex, int parityIndex,
                                        const QString& stationText)
{
    const int indices[4] = {baudIndex, dataIndex, stopIndex, parityIndex};
    return checkLinkPage(indices, stationText, stationMin, stationMax, m_message);
}

// Changes only this model's values; g_DownloadLine keeps the confirmed ones until
// SavePortSettings.
void DownloadSettingsModel::choosePanelPort(int port)
{
    panelPort = port;
    LoadPortSettings(port);
    stationUnknown = line.station == -1;
}

void DownloadSettingsModel::GetDownloadParams(sDownloadParams* block, int systemVersion,
                                              const QString& projectName) const
{
    // Clears the block first, so whatever is not set below reaches the receiver as zero.
    std::memset(block, 0, sizeof *block);
    block->useCallback = useCallback;
    block->pcPort = pcPort;
    block->downloadBaud = downloadBaud;
    block->memoryType = memoryType;
    block->stationNo = line.station;
    block->panelBaud = line.baud;
    formatLineFrame(block->lineFrame, line.dataBits, line.parity, line.stopBits);
    block->one = 1;
    block->systemVersion = systemVersion;
    copyFieldText(block->projectName, 60, projectName);
    block->zero96 = 0;
    copyFieldText(block->modelName, 32, m_facts.model);
    block->zero129[0] = 0;
    block->includeArchive = includeArchive;
    // Ethernet shows twice in the block: pcPort carries 600 and this flag is 1.
    block->ethernet = pcPort == Ethernet ? 1 : 0;
    copyFieldText(block->ipAddress, 20, ipText);
    const PrivateProfile ini(m_projectIni);
    block->downloadSetup = ini.getInt(QStringLiteral("Flags"), QStringLiteral("DownloadSetup"), 0);
    block->oldSetupCompatible = ini.getInt(QStringLiteral("Flags"), QStringLiteral("OldSetupCompatible"), 1);
    block->sendPasswordFile = sendPasswordFile;
}
