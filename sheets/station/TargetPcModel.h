#pragma once
// The address-definition page of the new-project wizard without windows: where the panel's
// five system arrays (keyboard, LED, fault bits, message registers and, when the device
// has one, acknowledge bits) lie in the PLC, proposed and parsed by the protocol's plug-in,
// checked never to overlap and stored as five PCs of the new station. CPageTargetPc shows
// it. Also the window records that follow a newly chosen device.
#include "SchemaStations.h"

#include <QString>
#include <QStringList>

#include <functional>

class CDeviceDll;
class CVisuDoc;

class TargetPcModel {
public:
    enum Entry { Keyboard, Led, Fault, MsgReg, Ack, EntryCount };
    // Controls of the entries' address texts and length combos.
    static constexpr int TextIds[EntryCount] = {1816, 1817, 1821, 1823, 1825};
    static constexpr int LengthIds[EntryCount] = {1349, 1350, 1351, 1352, 1353};
    using PluginAnswer = std::function<int(int protocolType, int code, void* data)>;

    // Keeps the document; the five records start from the VPC default record. 0.
    int Setup(CVisuDoc* doc);
    // The sheet's protocol and station kind; whether the device has an acknowledge array.
    void Init(int protocolType, int stationKind, bool ackShown);
    // The plug-in's proposals (or "Nicht unterstützt" five times).
    void LoadDefaults();
    // Button 1092: address numbers cleared, proposals again.
    void Reset();
    // The fault array's address text 5 words after the LED text; "???" when either parse fails.
    QString FaultFromLed(const QString& ledText);
    // The choices of a length combo and the one selected (-1 none).
    QStringList LengthChoices(Entry entry, int* selected) const;
    // The saving exchange over the texts and lengths shown: 0 accepted, else the control
    // that keeps the focus (its message was shown).
    int Check(const QString (&texts)[EntryCount], const int (&lengths)[EntryCount]);
    // Writes the five PCs (four without acknowledge array) and enters them in the station,
    // then writes the station. 0, or -1 when a write failed or the protocol is unsupported.
    int StoreAddress(svSTATION& station, const QString& driverName, qint32 driverId);

    bool supported = false;
    bool ackShown = false;
    int protocolType = 0;
    int stationKind = -1;
    QString texts[EntryCount];
    svPC records[EntryCount];
    PluginAnswer pluginAnswer;

private:
    int ask(int code, void* data);
    bool parse(svPC& pc, const QString& text);

    CVisuDoc* m_doc = nullptr;
};

// Brings window record windowNumber (0 to 15) up to the current device: 1 the device has
// no such window, 0 written, -1 failed.
int UpdateWindowRecord(int windowNumber, CVisuDoc* doc);
