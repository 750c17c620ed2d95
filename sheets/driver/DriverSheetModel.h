#pragma once
// The driver sheet without windows: which port and driver it edits (asking for a port kind
// when a driver has none), the port record of the port page, the apply that stores port and
// driver together, and the offer to give other Ethernet drivers this driver's address and
// mask. CSheetDriver shows it.
#include "DriverRecordModel.h"

#include <QList>
#include <QStringList>

#include <functional>

class CVisuDoc;

// The port page's record.
class DriverPortModel {
public:
    void Setup(CVisuDoc* doc, const QString& defaultName);
    int LoadPort(qint32 id);
    // id 0 or below: the edited id (a new master id for a new port). 0 stored, -1 failed.
    int StorePort(qint32 id);
    // Moves the use from the driver the port had when loaded to the driver now named.
    void MoveDriverUse(svDRIVER& driver);
    // Every apply stores the port.
    bool GetChangeState() const { return true; }

    svPORT record;
    qint32 storedId = 0;
    qint32 editedId = 0;
    qint32 loadedDriverId = 0;
    QString defaultName;

private:
    CVisuDoc* m_doc = nullptr;
};

class DriverSheetModel {
public:
    // Offers port kinds (codes 30 to 48 and their names); the chosen code, 0 when cancelled.
    using PortKindChooser = std::function<int(const QList<quint32>& kinds, const QStringList& names)>;
    // Pads the driver names to one width as the sheet's font shows them.
    using NamePadder = std::function<QStringList(const QStringList& names)>;

    DriverSheetModel(CVisuDoc* doc, int defaultNameArgument, const PortKindChooser& choosePortKind);

    // False when no port kind was chosen: the sheet is not shown.
    bool IsValid() const { return m_valid; }
    // UM_SHEET_APPLY: 1 stored, 0 refused (nothing stored). store is the host page's
    // StoreDriver (the driver model's own when empty).
    int Apply(const NamePadder& pad = {}, const std::function<int(qint32)>& store = {});
    // UM_SHEET_LOAD: the sheet's port id becomes id (the host page then reloads it).
    void SetPortId(qint32 id) { m_portId = id; }
    // The delete commands: 1 deleted, else 0.
    int Delete();
    // The entry's result: the stored port id when the active list shows drivers, else the driver.
    qint32 ResultId() const;

    bool HasPortPage() const { return m_portPage; }
    bool WithoutApply() const { return m_noApply; }
    const QString& portName() const { return m_portName; }
    int portType() const { return m_portType; }
    qint32 portId() const { return m_portId; }
    qint32 driverId() const { return m_driverId; }
    CVisuDoc* document() const { return m_doc; }
    DriverRecordModel& driver() { return m_driver; }
    DriverPortModel& port() { return m_port; }

    // The port kinds a driver without port can take: the device's ports less the kinds whose
    // port already has a driver.
    static QList<quint32> FreePortKinds(CVisuDoc* doc);

private:
    void setFilecode();
    void offerEthernetDefaults(const NamePadder& pad);

    CVisuDoc* m_doc;
    DriverRecordModel m_driver;
    DriverPortModel m_port;
    qint32 m_portId = 0;
    qint32 m_driverId = 0;
    int m_portType = 0;
    int m_command = 0;
    QString m_portName;
    bool m_valid = true;
    bool m_portPage = false;
    bool m_noApply = false;
};

extern "C" {
// The project's default Ethernet address and mask of new TCP drivers: 1 and the four bytes
// (a the highest), 0 when the project has none.
int g_GetDefaultIpAddress(unsigned char* a, unsigned char* b, unsigned char* c, unsigned char* d);
int g_GetDefaultSubNetMask(unsigned char* a, unsigned char* b, unsigned char* c, unsigned char* d);
}
