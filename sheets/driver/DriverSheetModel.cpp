/*
 * Works out which port and which driver one sheet edits, stores the two together and offers the
 * driver's Ethernet address to other drivers. The constructor settles the port id, then the port
 * type, then the driver id from the document's current object, and loads both records. Apply
 * writes the driver before the port because the port row carries the driver's id, then completes
 * the driver with the port's id, all in one transaction. After the commit an Ethernet driver's
 * address and mask go to Project.ini, where the two exported functions read them back.
 */
#include "DriverSheetModel.h"

#include "AppContext.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "DocumentViews.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "PortTypes.h"
#include "PrivateProfile.h"
#include "Transaction.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>

#include <vector>

namespace {

constexpr int NameWidth = 31;
constexpr int DriverNode = 29;
constexpr int CommandClear = 57632;
constexpr int CommandCut = 57635;
constexpr int CommandNew = 32898;
constexpr int CommandProperties = 32785;
constexpr int CommandEdit = 32937;
constexpr unsigned TextEthernetOthers = 2359;
constexpr unsigned TextQuestion = 1171;
const QString PcDefault = QStringLiteral("PcDefault");
const QString KeyAddress = QStringLiteral("DefaultIpAddress");
const QString KeyMask = QStringLiteral("DefaultSubNetMask");

bool isEthernetType(int portType) { return portType >= 600 && portType <= 603; }

// The kind code of a port type: 1..8 -> 30..37, 100/101 -> 38/39, 200 -> 44, 500/501 ->
// 40/41, 600..603 -> 45..48; 0 for any other.
int kindOfPortType(int portType)
{
    // For example, port type 3 gives 32 and 603 gives 48. The result 0 is used by callers as "no
    // port kind".
    if (portType >= 1 && portType <= 8)
        return 29 + portType;
    if (portType == 100 || portType == 101)
        return 38 + portType - 100;
    if (portType == 200)
        return 44;
    if (portType == 500 || portType == 501)
        return 40 + portType - 500;
    if (isEthernetType(portType))
        return 45 + portType - 600;
    return 0;
}

// A line of the device's port list: a port code, or a name as our device libraries give it.
int portCodeOfListEntry(const QString& entry)
{
    bool ok = false;
    const int code = entry.trimmed().toInt(&ok);
    // A plain number is taken as a kind code already: 30 passes unchanged, 49 becomes 0. It is not
    // tried as a name afterwards.
    if (ok)
        return code >= 30 && code <= 48 ? code : 0;
    static const QRegularExpression named(QStringLiteral("^(COM|Ethernet)\\s*(\\d+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto match = named.match(entry.trimmed());
    if (!match.hasMatch())
        return 0;
    const int n = match.captured(2).toInt();
    const bool serial = match.captured(1).compare(QStringLiteral("COM"), Qt::CaseInsensitive) == 0;
    if (serial)
        return n >= 1 && n <= 8 ? 29 + n : 0;
    // "COM3" gives 32 and "ethernet 2" gives 46. These are the codes kindOfPortType gives for
    // types 3 and 601, which lets FreePortKinds compare the device's list with stored ports.
    return n >= 1 && n <= 4 ? 44 + n : 0;
}

QString projectIni(CVisuDoc* doc)
{
    // The file name is appended without a separator, so the project folder has to end in one.
    return doc->GetProjectFolder() + QStringLiteral("Project.ini");
}

// "K" and the signed 32-bit value, a.b.c.d with a the highest byte.
bool unpackAddress(const QString& text, quint8 bytes[4])
{
    // The first character is skipped, whatever it is. On failure bytes is left untouched, so
    // callers preset it to zeros.
    if (text.size() < 2)
        return false;
    bool ok = false;
    const qint64 value = text.mid(1).toLongLong(&ok);
    if (!ok)
        return false;
    // The cast wraps modulo 2^32, which turns the signed value back into address bits:
    // "K-1062731519" becomes 0xC0A80101, that is 192.168.1.1.
    const quint32 v = quint32(value);
    bytes[0] = quint8(v >> 24);
    bytes[1] = quint8(v >> 16);
    bytes[2] = quint8(v >> 8);
    bytes[3] = quint8(v);
    return true;
}

// Returns 0 without touching the outputs when no document is active, the key is empty or the value
// is no number. A null output pointer just skips that byte.
int readDefault(const QString& key, unsigned char* a, unsigned char* b, unsigned char* c, unsigned char* d)
{
    auto* doc = dynamic_cast<CVisuDoc*>(appContext().activeDocument);
    if (!doc)
        return 0;
    const QString value = PrivateProfile(projectIni(doc)).getString(PcDefault, key, QString(), 80);
    quint8 bytes[4] = {0, 0, 0, 0};
    if (value.isEmpty() || !unpackAddress(value, bytes))
        return 0;
    if (a)
        *a = bytes[0];
    if (b)
        *b = bytes[1];
    if (c)
        *c = bytes[2];
    if (d)
        *d = bytes[3];
    return 1;
}

}  // namespace

extern "C" int g_GetDefaultIpAddress(unsigned char* a, unsigned char* b, unsigned char* c, unsigned char* d)
{
    return readDefault(KeyAddress, a, b, c, d);
}

extern "C" int g_GetDefaultSubNetMask(unsigned char* a, unsigned char* b, unsigned char* c, unsigned char* d)
{
    return readDefault(KeyMask, a, b, c, d);
}

// ---- port page

void DriverPortModel::Setup(CVisuDoc* doc, const QString& name)
{
    m_doc = doc;
    defaultName = name;
}

// Keeps the driver id found in the row, so that MoveDriverUse can later tell whether the port
// changed drivers. A failed read leaves editedId and loadedDriverId as they were.
int DriverPortModel::LoadPort(qint32 id)
{
    CDaoUserRecordset* ports = m_doc ? m_doc->recordset(TabPort) : nullptr;
    if (!ports || ports->Read(id, &record) != 0)
        return -1;
    editedId = id;
    if (id == 0)
        record.Name = defaultName.left(NameWidth);
    loadedDriverId = record.DriverID;
    return 0;
}

int DriverPortModel::StorePort(qint32 id)
{
    CDaoUserRecordset* ports = m_doc ? m_doc->recordset(TabPort) : nullptr;
    if (!ports)
        return -1;
    // The id comes from the argument, else from the port being edited, else from a new master id.
    // Since editedId takes the stored id below, a second apply overwrites the same row instead of
    // adding another.
    if (id <= 0)
        id = editedId;
    if (id <= 0)
        id = m_doc->GetNewMasterID();
    if (id <= 0)
        return -1;
    record.CommonID = id;
    if (ports->Write(id, &record) < 0)
        return -1;
    storedId = editedId = id;
    m_doc->RefreshListView();
    return 0;
}

// Must run after record.DriverID has been set to the new driver. It ends by making that driver the
// loaded one, so a repeated call moves nothing.
void DriverPortModel::MoveDriverUse(svDRIVER& driver)
{
    if (!m_doc || record.DriverID == loadedDriverId)
        return;
    auto* drivers = dynamic_cast<CDAOStructSet*>(m_doc->recordset(TabDriver));
    if (!drivers)
        return;
    if (loadedDriverId > 0) {
        drivers->MoveCounter(loadedDriverId, -1);
        svDRIVER old;
        // The row is read after its counter was moved, so writing it back with the port cleared
        // carries the counter as it then stands.
        if (drivers->Read(loadedDriverId, &old) == 0) {
            old.PortID = 0;
            drivers->Write(loadedDriverId, &old);
        }
    }
    if (record.DriverID > 0) {
        drivers->MoveCounter(record.DriverID, +1);
        // The caller's copy is counted up as well, because Apply writes that copy afterwards and
        // would otherwise put the old count back.
        ++driver.UseCount;
    }
    loadedDriverId = record.DriverID;
}

// ---- sheet

QList<quint32> DriverSheetModel::FreePortKinds(CVisuDoc* doc)
{
    QList<quint32> kinds;
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    if (!device)
        return kinds;
    QStringList list;
    device->GetPortList(&list);
    std::vector<int> taken;
    CDaoUserRecordset ports(VPORT_Def, doc->GetDatabase());
    svPORT port;
    // Rows with id 0 hold defaults and are no real ports, and a port without a driver does not
    // block its kind.
    const dao::Filter withDriver = dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0)
                                   && dao::Filter::where(u"[DriverID]", dao::Compare::Greater, 0);
    for (int rc = ports.Find(withDriver, &port); rc == 0; rc = ports.FindNext(&port))
        taken.push_back(kindOfPortType(port.PortType));
    for (const QString& entry : list) {
        const int code = portCodeOfListEntry(entry);
        // Entries that name no known kind, kinds in use and repeats are dropped, keeping the
        // device's order. With COM1 in use, the list COM1, COM2, 31 yields only 31.
        if (code == 0 || std::find(taken.begin(), taken.end(), code) != taken.end() || kinds.contains(quint32(code)))
            continue;
        kinds.append(quint32(code));
    }
    return kinds;
}

DriverSheetModel::DriverSheetModel(CVisuDoc* doc, int defaultNameArgument, const PortKindChooser& choosePortKind)
    : m_doc(doc)
{
    m_command = doc ? doc->currentCommand() : 0;
    if (!doc) {
        m_valid = false;
        return;
    }
    m_portId = doc->currentObjectId();
    CDaoUserRecordset* ports = doc->recordset(TabPort);
    CDaoUserRecordset* drivers = doc->recordset(TabDriver);
    if (doc->currentObjectType() == DriverNode) {
        svDRIVER driver;
        // At this point m_portId still holds the driver's id, because the current object is a
        // driver. The next assignment replaces it with the id of the driver's port.
        if (drivers)
            drivers->Read(m_portId, &driver);
        m_portId = driver.PortID;
        svPORT port;
        if (ports)
            ports->Read(m_portId, &port);
        int kind = kindOfPortType(port.PortType);
        // A driver without a usable port needs a kind before the sheet can open. Clearing a driver
        // does not, so that command asks nothing.
        if (kind == 0 && m_command != CommandClear) {
            const QList<quint32> kinds = FreePortKinds(doc);
            if (!kinds.isEmpty() && choosePortKind) {
                QStringList names;
                for (quint32 k : kinds) {
                    QString name;
                    g_GetPortName(g_GetPortType(int(k)), &name);
                    names.append(name);
                }
                const int chosen = choosePortKind(kinds, names);
                // Only a kind that was offered is accepted. Cancel, or any other answer, becomes 0
                // and makes the sheet invalid further down.
                kind = kinds.contains(quint32(chosen)) ? chosen : 0;
            }
        }
        // The steps below read the kind from the document, so a driver object and a port object
        // follow the same path from here.
        doc->setCurrentObjectType(qint16(kind));
    }
    // This comes before the test for kind 0, so a driver without a port can still be cleared. Only
    // the driver is loaded; the port model stays unset.
    if (m_command == CommandClear) {
        m_portType = 0;
        m_driverId = doc->currentObjectId();
        m_driver.Setup(doc, QString());
        m_driver.LoadRecord(m_driverId);
        m_driver.ShowRecord();
        return;
    }
    if (doc->currentObjectType() == 0) {
        m_valid = false;
        return;
    }
    // Taken before the search below, which may replace a port id of 0 with that of an existing
    // port.
    m_noApply = defaultNameArgument != 0 && m_portId == 0;
    m_portType = g_GetPortType(doc->currentObjectType());
    svPORT port;
    // Without a readable port, the first stored port of this type is used. If there is none, row 0
    // supplies the defaults and m_portId stays 0, meaning a new port.
    if (ports && (m_portId == 0 || ports->Read(m_portId, &port) != 0)) {
        m_portId = 0;
        CDaoUserRecordset walk(VPORT_Def, doc->GetDatabase());
        const dao::Filter ofType = dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0)
                                   && dao::Filter::equals(u"[PortType]", m_portType);
        if (walk.Find(ofType, &port) == 0)
            m_portId = port.CommonID;
        else
            ports->Read(0, &port);
    }
    m_driverId = port.DriverID;
    m_driver.Setup(doc, QString());
    m_driver.LoadRecord(m_driverId);
    m_driver.ShowRecord();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    g_GetPortName(m_portType, &m_portName);
    setFilecode();
    static constexpr int FixedPorts[] = {100, 101, 600, 601, 602, 603};
    const bool fixedPort = (m_portType >= 0 && m_portType <= 8)
                           || std::find(std::begin(FixedPorts), std::end(FixedPorts), m_portType) != std::end(FixedPorts);
    const int family = doc->currentDevice() ? doc->currentDevice()->GetDeviceType() : 0;
    // Of the types kindOfPortType knows, only 200, 500 and 501 can get a port page, and only when
    // the device type is neither 1 nor 2.
    m_portPage = !fixedPort && family != 1 && family != 2;
    m_port.Setup(doc, m_portId == 0 ? m_portName : QString());
    m_port.LoadPort(m_portId);
    // Set after LoadPort, which overwrites the whole record. A new port would otherwise keep the
    // type of the default row.
    m_port.record.PortType = m_portType;
    QGuiApplication::restoreOverrideCursor();
}

// Builds the code from the port type, so a mapped value of 5 gives "K5" and no device gives "K0".
// It writes into the driver record and therefore has to follow LoadRecord.
void DriverSheetModel::setFilecode()
{
    CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
    const int code = device ? device->MapKindCode(m_portType) : 0;
    m_driver.record.Filecode = QStringLiteral("K%1").arg(code);
    m_driver.record.FilecodeType = quint8('K');
}

int DriverSheetModel::Apply(const NamePadder& pad, const std::function<int(qint32)>& store)
{
    auto storeDriver = [&](qint32 id) { return store ? store(id) : m_driver.StoreDriver(id); };
    if (!m_port.GetChangeState() || !m_driver.ValidateDriver())
        return 0;
    dao::Database* db = m_doc ? m_doc->GetDatabase() : nullptr;
    if (!db)
        return 0;
    // Driver, port and the moved uses land together or not at all.
    dao::Transaction tx(*db);
    if (!tx.isActive())
        return 0;
    // The rollback only undoes the database. These copies also take back ids, counters and links
    // changed in memory, so another apply starts from the same state.
    const DriverRecordModel saved = m_driver;
    const DriverPortModel savedPort = m_port;
    auto fail = [&] {
        tx.rollback();
        m_driver = saved;
        m_port = savedPort;
        return 0;
    };
    setFilecode();
    if (storeDriver(-1) != 0)
        return fail();
    // An untouched new driver was not written, so there is no driver id to put in a port. The
    // apply still counts as done.
    if (m_driver.untouched)
        return tx.commit() ? 1 : fail();
    svDRIVER& driver = m_driver.record;
    if (driver.ProtocolType != 0)
        if (CPlcDriverDll* b = CPlcDriverList::FindPlcDriver(driver.ProtocolType))
            b->UpdateUseCounter(m_driver.pageInSheet);
    // A new driver has its id only after the store above, which is why the port follows.
    m_port.record.DriverID = driver.CommonID;
    if (m_port.StorePort(-1) != 0)
        return fail();
    m_portId = m_port.storedId;
    // A new port gets its id only in StorePort, so the driver needs a second store to point back
    // at it. This one goes directly to the model, not through the callback.
    if (driver.PortID != m_port.storedId) {
        driver.PortID = m_port.storedId;
        if (m_driver.StoreDriver(-1) != 0)
            return fail();
    }
    m_port.MoveDriverUse(driver);
    // MoveDriverUse may have raised the use count in this record, so the row is written once more
    // before the commit.
    if (m_doc->recordset(TabDriver)->Write(driver.CommonID, &driver) < 0)
        return fail();
    m_driverId = driver.CommonID;
    if (!tx.commit())
        return fail();
    // Runs after the commit because it waits for the user's answer and opens its own transaction.
    // Its outcome does not change the result of the apply.
    if (isEthernetType(m_portType))
        offerEthernetDefaults(pad);
    return 1;
}

void DriverSheetModel::offerEthernetDefaults(const NamePadder& pad)
{
    const svDRIVER& driver = m_driver.record;
    PrivateProfile ini(projectIni(m_doc));
    // For an Ethernet driver Baudrate holds the packed address and Databits the packed mask.
    ini.writeString(PcDefault, KeyAddress, driver.Baudrate);
    ini.writeString(PcDefault, KeyMask, driver.Databits);
    // Other Ethernet drivers whose address or mask differ.
    std::vector<svDRIVER> others;
    CDaoUserRecordset drivers(VDRIVER_Def, m_doc->GetDatabase());
    CDaoUserRecordset ports(VPORT_Def, m_doc->GetDatabase());
    svDRIVER row;
    for (int rc = drivers.Find(dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0), &row); rc == 0;
         rc = drivers.FindNext(&row)) {
        // One differing value is enough to list a driver; it is passed over only when both address
        // and mask match.
        if (row.CommonID == driver.CommonID || (row.Baudrate == driver.Baudrate && row.Databits == driver.Databits))
            continue;
        svPORT port;
        // The port type decides whether the two fields can be read as an address, so drivers
        // without a readable Ethernet port are left out.
        if (row.PortID <= 0 || ports.Read(row.PortID, &port) != 0 || !isEthernetType(port.PortType))
            continue;
        others.push_back(row);
    }
    if (others.empty())
        return;
    QStringList names;
    for (const svDRIVER& d : others)
        names.append(d.Name);
    // The padder gets all names at once to find a common width. It must keep their number and
    // order, since the loop below pairs them with the drivers by index.
    if (pad)
        names = pad(names);
    QString lines;
    for (std::size_t i = 0; i < others.size(); ++i) {
        quint8 ip[4] = {0, 0, 0, 0}, mask[4] = {0, 0, 0, 0};
        unpackAddress(others[i].Baudrate, ip);
        unpackAddress(others[i].Databits, mask);
        lines += formatMessage(QStringLiteral("\n %s \t[%d.%d.%d.%d] [%d.%d.%d.%d]"),
                               {names[qsizetype(i)], int(ip[0]), int(ip[1]), int(ip[2]), int(ip[3]), int(mask[0]),
                                int(mask[1]), int(mask[2]), int(mask[3])});
    }
    quint8 ip[4] = {0, 0, 0, 0}, mask[4] = {0, 0, 0, 0};
    unpackAddress(driver.Baudrate, ip);
    unpackAddress(driver.Databits, mask);
    const QString address = QStringLiteral("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
    const QString maskText = QStringLiteral("%1.%2.%3.%4").arg(mask[0]).arg(mask[1]).arg(mask[2]).arg(mask[3]);
    const QString text = formatMessage(loadText(TextEthernetOthers), {lines, address, maskText});
    const int answer = DisplayUserMessage(TextQuestion, CaptionWarning,
                                          MessageBox::YesNo | MessageBox::IconQuestion | MessageBox::DefaultButton2,
                                          text);
    if (answer != Answer::Yes)
        return;
    dao::Transaction tx(*m_doc->GetDatabase());
    if (!tx.isActive())
        return;
    // All listed drivers take both values, and the commit is reached only if every write
    // succeeded.
    for (svDRIVER& d : others) {
        d.Baudrate = driver.Baudrate;
        d.Databits = driver.Databits;
        if (drivers.Write(d.CommonID, &d) < 0)
            return;
    }
    tx.commit();
}

int DriverSheetModel::Delete()
{
    // For the clear command the document's current object is the driver itself. Ids of 0 or below
    // are refused, which protects the default record.
    qint32 id = m_driverId;
    if (m_command == CommandClear)
        id = m_doc->currentObjectId();
    if (id <= 0 || m_driver.DeleteDriver(id) != 0)
        return 0;
    m_doc->RefreshListView();
    return 1;
}

qint32 DriverSheetModel::ResultId() const
{
    // The port's stored id stays 0 until an apply has written the port, and an untouched new
    // driver does not get that far.
    if (m_doc && m_doc->listView() && m_doc->listView()->objectType() == DriverNode)
        return m_port.storedId;
    return m_driver.storedId;
}
