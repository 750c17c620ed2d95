#pragma once
// The rules behind the upload settings sheet: the PC-side choice kept in the program
// settings ("ProjectUpload"), the PC ports the device offers, the panel-side checks and
// the sheet's part of the upload block.
#include "DownloadSettingsModel.h"

class UploadSettingsModel {
public:
    enum { Ethernet = 600 };
    enum Prepared { ShowSheet, Cancelled };

    UploadSettingsModel(TransferLinkDevice& device, TransferMessage message);

    Prepared prepare();
    void confirm() { SaveSettings(); }

    // 0 read, -1 nothing stored yet, -2 an invalid value is stored.
    int LoadSettings();
    int SaveSettings();
    // Fills the sheet's fields; the upload command's fields stay as they are.
    void GetUploadParams(sUploadParams* block) const;

    QList<QPair<QString, int>> pcPorts() const;
    // Control id that fails, 0 when fine; the message has been shown.
    int checkConnect(int baudIndex, int dataIndex, int stopIndex, int parityIndex, const QString& stationText);

    const TransferDeviceFacts& facts() const { return m_facts; }

    int useCallback = 1;
    // Transfer page.
    int pcPort = 1;
    int pcBaud = 57600;
    int ethernet = 0;
    QString ipText;
    bool portAvailable[4] = {};
    // Connection page.
    int devicePortKind = 4;
    int panelBaud = 0, dataBits = 0, stopBits = 0, parity = 0;
    int station = 0;
    int stationMin = 1, stationMax = 223;

private:
    TransferLinkDevice& m_device;
    TransferDeviceFacts m_facts;
    sDownloadDefaults m_defaults{};
    TransferMessage m_message;
};

// The panel rates the upload's connection page offers.
const QList<int>& uploadPanelBaudRates();
