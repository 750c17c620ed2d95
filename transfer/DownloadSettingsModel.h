#pragma once
// The rules behind the download settings sheet: the remembered choices in the program
// settings and Project.ini, the PC ports the device offers, the panel port's fixed line
// values from its PLC driver, and the block handed to the device library.
#include "TransferLinkDevice.h"
#include "device_api.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

// The line texts of a port's PLC driver ("K19200" fixes 19200) and its protocol.
struct PortDriverFacts {
    int protocolType = 0;
    QString baudrate, databits, stopbits, parity, stationNo;
};
// The driver of a panel port (VPORT, then VDRIVER), or none.
using PortDriverLookup = std::function<std::optional<PortDriverFacts>(int panelPort)>;
// The program station-page record limits; with a driver its defaults are fetched first.
using StationLimitsQuery = std::function<void(const PortDriverFacts* driver, quint32* minStation, quint32* maxStation)>;
// A message by text number and caption number.
using TransferMessage = std::function<void(int text, int caption, const QStringList& inserts)>;

struct SerialLineValues {
    int baud = 0, dataBits = 0, stopBits = 0, parity = 0, station = 0;
    bool operator==(const SerialLineValues&) const = default;
};

// The panel port's last confirmed values and the copy they were last loaded as.
extern SerialLineValues g_DownloadLine;
extern SerialLineValues g_DownloadLineLoaded;

struct DownloadMarkers {
    int* reloadRequested;          // set by new and open
    std::atomic<int>* generated;
    std::atomic<int>* downloaded;
};

class DownloadSettingsModel {
public:
    enum { Ethernet = 600 };
    enum Prepared { ShowSheet, Cancelled };

    DownloadSettingsModel(TransferLinkDevice& device, QString projectIni, DownloadMarkers markers,
                          PortDriverLookup drivers, StationLimitsQuery limits, TransferMessage message);

    // Steps up to showing the sheet; openConnectPage() tells where it opens.
    Prepared prepare();
    bool openConnectPage() const { return m_openConnect; }
    // OK of the sheet.
    void confirm() { SavePortSettings(); }

    int ReadProgramSettings();
    void WriteProgramSettings();
    bool FindPortDriver(int panelPort, PortDriverFacts* driver = nullptr);
    int LoadPortSettings(int panelPort);
    void SavePortSettings();
    bool NeedPortReload(int panelPort);
    void GetDownloadParams(sDownloadParams* block, int systemVersion, const QString& projectName) const;

    // Transfer page.
    struct MemoryButtons {
        bool firstEnabled = true, secondEnabled = true;
        int firstText = 8946, secondText = 8947;
    };
    MemoryButtons applyMemoryRules(int sortFlag);
    QList<int> pcBaudRates() const;
    QList<QPair<QString, int>> pcPorts() const;
    bool archiveOffered() const;
    bool passwordOffered(bool passwordFileExists) const { return archiveOffered() && passwordFileExists; }
    // Control id that fails, 0 when fine; the message has been shown.
    int checkConnect(int baudIndex, int dataIndex, int stopIndex, int parityIndex, const QString& stationText);
    void choosePanelPort(int panelPort);

    const TransferDeviceFacts& facts() const { return m_facts; }
    const sDownloadDefaults& defaults() const { return m_defaults; }

    // Transfer page values.
    int useCallback = 1;
    int pcPort = 1;
    int downloadBaud = 57600;
    int memoryType = 0;
    int includeArchive = 0;
    int sendPasswordFile = 0;
    int ethernet = 0;
    QString ipText;
    bool portAvailable[4] = {};
    // Connection page values.
    int panelPort = 1;
    SerialLineValues line;
    bool stationUnknown = false;
    int stationMin = 1, stationMax = 223;

private:
    SerialLineValues fixedValues(int panelPort, bool* someUnfixed);

    TransferLinkDevice& m_device;
    TransferDeviceFacts m_facts;
    sDownloadDefaults m_defaults{};
    QString m_projectIni;
    DownloadMarkers m_markers;
    PortDriverLookup m_drivers;
    StationLimitsQuery m_limits;
    TransferMessage m_message;
    bool m_openConnect = false;
};

// The check of a serial-line page: each list needs a selection (724, focus on it), the
// station a number (724) within the limits (725). Returns the failing control id or 0.
int checkLinkPage(const int listIndices[4], const QString& stationText, int stationMin, int stationMax,
                  const TransferMessage& message);

// The twelve rates the program settings accept.
const QList<int>& transferBaudRates();
