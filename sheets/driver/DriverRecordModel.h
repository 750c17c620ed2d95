#pragma once
// The part of the host driver page that needs no window: the driver record, the protocol
// chosen for it, the checks and the store with what a store drags along (the driver's
// stations and their PLC connections after a protocol change, its new name in every PLC
// connection naming it), and the delete. The page (CPageDriverBase) shows these fields.
#include "SchemaStations.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class CPlcDriverDll;
class CVisuDoc;
class QWidget;

class DriverRecordModel {
public:
    static constexpr qint32 NewDriverId = -3;
    enum ChangeBit : int { NameChanged = 1, GroupChanged = 2, CommentChanged = 4 };
    struct ProtocolChoice {
        QString name;
        int type = 0;
    };

    DriverRecordModel();

    void Setup(CVisuDoc* doc, const QString& defaultName);
    // Reads the driver (0 the default record of a new one); -1 when it cannot be read.
    // The protocol loaded is the record's; the page swaps its plug-in page afterwards.
    int LoadRecord(qint32 id);
    // Copies the record into the shown fields (the name only when refreshName).
    void ShowRecord(bool refreshName = true);
    // Copies the shown fields back; with a protocol the plug-in page saves its own part.
    void GatherRecord();
    // 0 stored (or an untouched new driver, not written), -1 failed and nothing kept.
    // storeGroup moves the group use as the group combo stores it.
    int StoreDriver(qint32 id, const std::function<int()>& storeGroup = {});
    // Notes in the change bits what differs from the record loaded; the change bits.
    int ValidateChanges(const QString& typedName);
    // The plug-in page's check when a protocol is chosen, else 1.
    int ValidateDriver();
    // 0 deleted (soft), -1 refused or failed.
    int DeleteDriver(qint32 id);
    // After a protocol change: 0 when the driver's stations were all switched off, else 1.
    int UpdateStations();
    int UpdateStationPcs(svSTATION& station);
    // Writes name into [DriverInfo] of every PLC connection of the driver; rows changed or -1.
    int RenamePcs(qint32 driverId, const QString& name);

    // The enabled protocols that run on the current port kind; *enabled counts the enabled
    // protocols of all plug-ins.
    QList<ProtocolChoice> ListProtocols(int* enabled = nullptr) const;
    // Moves the protocol use to newType and makes it the chosen protocol; false when it is
    // the protocol already in the sheet.
    bool SelectProtocol(int newType);
    // Cancel: the use taken by choosing a protocol goes back to the protocol loaded.
    void GiveBackProtocolUse();
    // The protocol's name as its plug-in gives it ("" for type 0).
    static QString ProtocolName(int type);
    // The binding of the protocol in the sheet; null for type 0.
    CPlcDriverDll* binding() const;

    // Ends the untouched state of a new driver.
    void Touch();

    CVisuDoc* document() const { return m_doc; }
    bool IsNew() const { return editedId == NewDriverId || editedId == 0; }

    svDRIVER record;
    QString defaultName;
    QString nameBuffer;
    QString groupText;
    QString comment;
    int cycleTime = 0;
    int command = 0;
    qint32 editedId = NewDriverId;
    qint32 loadedId = 0;
    qint32 storedId = 0;
    QString loadedName;
    bool untouched = false;
    int changeBits = 0;
    int protocolInSheet = 0;
    int protocolLoaded = 0;
    int protocolChosen = 0;
    // The page that stands in the sheet for the plug-in's calls (the host page for type 0).
    QWidget* pageInSheet = nullptr;
    // Byte 0 the driver kind 12; bytes 4 to 7 the device's items, 8 to 11 the cycle-time flag.
    quint8 fieldAttributes[12];

private:
    CVisuDoc* m_doc = nullptr;
    svDRIVER m_loaded;
};

// Names of the 19 station area kinds, in the station's field order.
qint32& stationAreaId(svSTATION& station, int kind);
