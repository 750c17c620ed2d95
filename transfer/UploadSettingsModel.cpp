/*
 * Works out what the upload settings sheet starts from and turns its fields into the transfer
 * block. prepare() takes the device's defaults, lays the stored PC-side settings over them and
 * checks the PC port; it then either lets the sheet open or shows a message and cancels.
 * Panel-side values come from the device at each prepare(), while the PC side is remembered
 * through SaveSettings(). pcPorts() depends on the port availability that prepare() finds.
 */
#include "UploadSettingsModel.h"

#include "ProgramSettings.h"

#include <cstring>

namespace {

const QString kUploadSection = QStringLiteral("ProjectUpload");
// Stands for a key that is not stored; a real entry with this value would count as absent too.
constexpr int kUploadAbsent = -65535;

}  // namespace

const QList<int>& uploadPanelBaudRates()
{
    static const QList<int> rates = {4800, 9600, 14400, 19200, 38400, 57600};
    return rates;
}

UploadSettingsModel::UploadSettingsModel(TransferLinkDevice& device, TransferMessage message)
    : m_device(device), m_facts(device.facts()), m_message(std::move(message))
{
}

UploadSettingsModel::Prepared UploadSettingsModel::prepare()
{
    useCallback = 1;
    m_defaults = {};
    m_device.GetDownloadDefaults(&m_defaults);
    devicePortKind = 4;
    station = 1;
    const int read = LoadSettings();
    // An invalid entry puts the PC side back to fixed values and writes them over the stored ones.
    // This run still ends as Cancelled.
    if (read == -2) {
        useCallback = 1;
        pcPort = 1;
        pcBaud = 57600;
        devicePortKind = m_defaults.panelPort;
        SaveSettings();
        m_message(821, 51553, {});
        return Cancelled;
    }
    if (read == -1)
        SaveSettings();
    panelBaud = m_defaults.baudRate;
    dataBits = m_defaults.dataBits;
    stopBits = m_defaults.stopBits;
    parity = m_defaults.parity;
    stationMin = 1;
    stationMax = 223;

    // Only -1 for port 1 ends the preparation here; for the loop below any result above 0 means
    // available.
    if (m_device.IsPortAvailable(1) == -1) {
        m_message(136, 51554, {});
        return Cancelled;
    }
    for (int n = 1; n <= 4; ++n)
        portAvailable[n - 1] = m_device.IsPortAvailable(n) > 0;
    // Ethernet is kept without a check. A COM port that is not available gives way to the lowest
    // one that is: with 3 stored and only 2 and 4 available, 2 is taken.
    const bool current = pcPort == Ethernet || (pcPort >= 1 && pcPort <= 4 && portAvailable[pcPort - 1]);
    if (!current) {
        pcPort = 0;
        for (int n = 1; n <= 4 && !pcPort; ++n)
            if (portAvailable[n - 1])
                pcPort = n;
        if (!pcPort) {
            m_message(703, 0, {});
            return Cancelled;
        }
    }
    return ShowSheet;
}

int UploadSettingsModel::LoadSettings()
{
    int missing = 0;
    const QString ip = ProgramSettings::getString(kUploadSection, QStringLiteral("IPaddress"));
    if (ip == QLatin1String("0.0.0.0"))
        ++missing;
    else
        ipText = ip;
    // False means a stored but invalid value; an absent key is counted and leaves its field alone.
    // The chain below stops at the first false, when earlier fields may already be overwritten, so
    // prepare() sets all three again.
    const auto readKey = [&](const char* key, auto valid, int* target) {
        const int value = ProgramSettings::getInt(kUploadSection, QLatin1String(key), kUploadAbsent);
        if (value == kUploadAbsent) {
            ++missing;
            return true;
        }
        if (!valid(value))
            return false;
        *target = value;
        return true;
    };
    if (!readKey("UseCallback", [](int v) { return v == 0 || v == 1; }, &useCallback)
        || !readKey("PortID", [](int v) { return (v >= 1 && v <= 4) || v == Ethernet; }, &pcPort)
        || !readKey("Baudrate", [](int v) { return transferBaudRates().contains(v); }, &pcBaud))
        return -2;
    return missing == 3 ? -1 : 0;
}

int UploadSettingsModel::SaveSettings()
{
    ProgramSettings::writeInt(kUploadSection, QStringLiteral("UseCallback"), useCallback);
    ProgramSettings::writeInt(kUploadSection, QStringLiteral("PortID"), pcPort);
    ProgramSettings::writeInt(kUploadSection, QStringLiteral("Baudrate"), pcBaud);
    ProgramSettings::writeInt(kUploadSection, QStringLiteral("DevicePortID"), devicePortKind);
    // This address counts as none, so it is not written and a stored one stays.
    if (ipText != QLatin1String("0.0.0.0"))
        ProgramSettings::writeString(kUploadSection, QStringLiteral("IPaddress"), ipText);
    return 0;
}

void UploadSettingsModel::GetUploadParams(sUploadParams* block) const
{
    block->useCallback = useCallback;
    block->pcPort = pcPort;
    block->pcBaud = pcBaud;
    block->stationNo = station;
    block->panelBaud = panelBaud;
    block->ethernet = ethernet;
    // Cleared first so that no bytes of a longer earlier address stay behind the text.
    std::memset(block->ipAddress, 0, sizeof block->ipAddress);
    copyFieldText(block->ipAddress, 20, ipText);
    formatLineFrame(block->lineFrame, dataBits, parity, stopBits);
    block->one = 1;
}

QList<QPair<QString, int>> UploadSettingsModel::pcPorts() const
{
    QList<QPair<QString, int>> ports;
    for (int n = 1; n <= 4; ++n)
        if (portAvailable[n - 1])
            ports.append({QStringLiteral("COM%1").arg(n), n});
    ports.append({QStringLiteral("Ethernet"), Ethernet});
    return ports;
}

int UploadSettingsModel::checkConnect(int baudIndex, int dataIndex, int stopIndex, int parityIndex,
                                      const QString& stationText)
{
    const int indices[4] = {baudIndex, dataIndex, stopIndex, parityIndex};
    return checkLinkPage(indices, stationText, stationMin, stationMax, m_message);
}
