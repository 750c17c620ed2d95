/*
 * Loads, edits, stores and deletes one driver row along with the stations and connections that
 * depend on it. LoadRecord fills the record and its snapshots, ShowRecord copies the record into
 * the sheet's buffers, and GatherRecord takes them back when StoreDriver begins. The snapshots
 * decide what a store has to do: a changed protocol re-checks the stations, a changed name is
 * copied into the connections. Setup comes first, because without a document loading, storing and
 * deleting answer -1. SelectProtocol and GiveBackProtocolUse keep the plug-ins' use balanced while
 * protocols are tried out.
 */
#include "DriverRecordModel.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CInitStationEx.h"
#include "CNameList.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CStatusProgress.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "FunctionParameterText.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "PortTypes.h"
#include "Statement.h"
#include "Transaction.h"
#include "TransferServices.h"
#include "UseCountChanges.h"
#include "UserMessages.h"
#include "plc_api.h"

#include <QStringList>

#include <cstring>
#include <vector>

namespace {

constexpr int NameWidth = 31;
constexpr int CommandNew = 32898;
constexpr int CommandProperties = 32785;
constexpr unsigned TextStationsOff = 125;
constexpr unsigned TextDriverHasStations = 51780;
constexpr unsigned TextDriverHasPcs = 51809;
constexpr unsigned TextStillUsed = 51552;
constexpr unsigned TextRenaming = 51729;
// Codes for questions to GetPlcAnswer. They are negative because the same argument also takes the
// area kinds 1 to 19.
constexpr int CodeRunsOnPort = -1;
constexpr int CodeStationPageDefaults = -2;
constexpr int CodeStationNumbers = -3;
constexpr int ArrayStyleCreated = 3;
// The top bit of StationNo switches a station off while the low 15 bits keep its number: station 5
// switched off is stored as 0x8005, and masking with 0x7FFF gives 5 again.
constexpr qint16 StationOff = qint16(0x8000);
// These two are bits of a connection's State, not of a station number, although PcRefreshed has
// the same value as StationOff.
constexpr qint16 PcCreatedHere = 0x4000;
constexpr qint16 PcRefreshed = qint16(0x8000);
constexpr int KindCount = 19;
// Indexed by kind - 1 and in the same order as the table in stationAreaId; the two must be changed
// together.
constexpr unsigned KindTexts[KindCount] = {30, 31, 32, 33, 51808, 34, 35, 16, 17, 18,
                                           9,  19, 20, 21, 22,    23, 24, 25, 51782};

bool isStationOn(const svSTATION& s) { return (s.StationNo & StationOff) == 0; }
int stationNumber(const svSTATION& s) { return s.StationNo & 0x7FFF; }

// Port kinds 45 to 48 (Ethernet) keep stations whatever numbers the protocol allows.
bool isEthernetKind(int objectType) { return objectType >= 45 && objectType <= 48; }

// Collects copies of all matching rows first, so callers can write stations while walking the
// result. No match gives an empty vector.
std::vector<svSTATION> readStations(dao::Database* db, qint32 parentId)
{
    std::vector<svSTATION> stations;
    CDaoUserRecordset set(VSTATION_Def, db);
    svSTATION row;
    for (int rc = set.Find(dao::Filter::equals(u"[ParentID]", parentId), &row); rc == 0; rc = set.FindNext(&row))
        stations.push_back(row);
    return stations;
}

}  // namespace

// Returns a reference into the station itself, so an assignment through it changes that field. The
// kind is clamped: 0 gives the first area and 25 the nineteenth.
qint32& stationAreaId(svSTATION& s, int kind)
{
    qint32* const areas[KindCount] = {
        &s.FaultBitArrayPCID, &s.AckBitArrayPCID,       &s.OperationBitArrayPCID, &s.CurveBitArrayPCID,
        &s.CurveBitAckArrayPCID, &s.TrigBitArrayPCID,   &s.TrigBitAckArrayPCID,   &s.DemandBitArrayPCID,
        &s.DemandBitAckArrayPCID, &s.FuncKeyBitArrayPCID, &s.LedBitArrayPCID,     &s.MsgRegArrayPCID,
        &s.ReadyBitPCID,        &s.SndMaPCID,           &s.MailPCID,              &s.BlockBitPCID,
        &s.SlaveBitArrayPCID,   &s.SlaveRegArrayPCID,   &s.KeyboardArrayPCID};
    return *areas[qBound(1, kind, KindCount) - 1];
}

DriverRecordModel::DriverRecordModel()
{
    std::memset(fieldAttributes, 1, sizeof fieldAttributes);
    fieldAttributes[0] = 12;
}

void DriverRecordModel::Setup(CVisuDoc* doc, const QString& name)
{
    m_doc = doc;
    defaultName = name;
    command = doc ? doc->currentCommand() : 0;
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    if (device)
        device->GetFieldAttributes(fieldAttributes);
    const int type = doc ? doc->currentObjectType() : 0;
    const qint32 cycleFlag = device && ((type >= 30 && type <= 37) || isEthernetKind(type)) ? device->GetDescInt816() : 0;
    // Done after GetFieldAttributes so that this value wins over what the device put there. It is
    // written without a device too, as 0.
    std::memcpy(fieldAttributes + 8, &cycleFlag, 4);
}

int DriverRecordModel::LoadRecord(qint32 id)
{
    if (!m_doc)
        return -1;
    // Id 0 stands for a new driver: row 0 is still read below, as the pattern for its starting
    // values.
    if (id == 0)
        command = CommandNew;
    CDaoUserRecordset* drivers = m_doc->recordset(TabDriver);
    svDRIVER row;
    if (!drivers || drivers->Read(id, &row) != 0)
        return -1;
    // The read goes into a local row, so a failed one leaves the current record as it was.
    record = row;
    if (id == 0) {
        editedId = NewDriverId;
        // Until Touch() clears this, StoreDriver answers success without writing, so a new driver
        // nobody edited is not created.
        untouched = true;
        loadedId = 0;
        loadedName.clear();
        if (!defaultName.isEmpty())
            record.Name = defaultName.left(NameWidth);
    } else {
        untouched = false;
        // The placeholder is emptied before loadedName is taken, so that it never counts as the
        // driver's former name.
        if (record.Name == g_strNoneElement)
            record.Name.clear();
        loadedId = editedId = id;
        loadedName = record.Name;
    }
    // Taken after the name was adjusted, so a default name by itself is no change for
    // ValidateChanges.
    m_loaded = record;
    protocolLoaded = record.ProtocolType;
    return 0;
}

void DriverRecordModel::ShowRecord(bool refreshName)
{
    // With refreshName false the name being typed survives while the other fields are shown
    // afresh.
    if (refreshName)
        nameBuffer = record.Name;
    groupText = record.Group1;
    cycleTime = record.CycleTime;
    protocolInSheet = record.ProtocolType;
    comment = record.Comment;
}

CPlcDriverDll* DriverRecordModel::binding() const
{
    return protocolInSheet != 0 ? CPlcDriverList::FindPlcDriver(protocolInSheet) : nullptr;
}

QString DriverRecordModel::ProtocolName(int type)
{
    // Type 0 and a type without a plug-in both give an empty name.
    if (type == 0)
        return {};
    QString name;
    if (CPlcDriverDll* b = CPlcDriverList::FindPlcDriver(type))
        b->GetProtocolName(b->GetPageIndex(type), &name);
    return name;
}

void DriverRecordModel::GatherRecord()
{
    // The shared fields go first and the plug-in's SaveDriver last, so the plug-in finds them
    // already filled in when it adds its own. Cycle time and protocol must fit 16 bits.
    record.Name = nameBuffer.left(NameWidth);
    record.Group1 = groupText;
    record.CycleTime = qint16(cycleTime);
    record.ProtocolType = qint16(protocolInSheet);
    record.Comment = comment;
    if (protocolInSheet != 0) {
        record.ProtocolName = ProtocolName(protocolInSheet);
        if (CPlcDriverDll* b = binding())
            b->SaveDriver(pageInSheet, &record);
    }
}

void DriverRecordModel::Touch()
{
    // Only the first edit gets past this test, so later calls cannot clear a name.
    if (!untouched)
        return;
    untouched = false;
    if (nameBuffer == g_strNoneElement)
        nameBuffer.clear();
    if (record.Name == g_strNoneElement)
        record.Name.clear();
}

// Answers 0 when stored or when there was nothing to store, -1 on failure. An id of -1 means the
// driver being edited, and 0 creates a new one.
int DriverRecordModel::StoreDriver(qint32 id, const std::function<int()>& storeGroup)
{
    if (!m_doc || !m_doc->GetDatabase())
        return -1;
    if (id == -1)
        id = editedId == NewDriverId ? 0 : editedId;
    // Gathered before the untouched test, so the record matches the sheet even when nothing is
    // written.
    GatherRecord();
    if (untouched)
        return 0;
    dao::Database& db = *m_doc->GetDatabase();
    // The driver, its stations, their connections and the renamed connections: all or none.
    dao::Transaction tx(db);
    if (!tx.isActive())
        return -1;
    // The copy holds the gathered values but not the new id or station count set below, so putting
    // it back after a failure leaves the user's input ready for another try.
    const svDRIVER before = record;
    if (storeGroup && storeGroup() < 0)
        return -1;
    if (id == 0) {
        id = m_doc->GetNewMasterID();
        if (id <= 0)
            return -1;
        record.UseCount = 0;
    }
    // Must be set before UpdateStations, which writes this id into the connections it creates.
    record.CommonID = id;
    // Stations are looked at only when the protocol changed and the driver has some. This comes
    // before the driver is written because UpdateStations alters record.StationCount. Its answer 0
    // means no station is left on, which the user is told.
    if (record.ProtocolType != protocolLoaded && !readStations(&db, id).empty() && UpdateStations() == 0) {
        // The former protocol's plug-in may be gone; the name saved in the loaded row then serves
        // for the message.
        QString oldName = ProtocolName(protocolLoaded);
        if (oldName.isEmpty())
            oldName = m_loaded.ProtocolName;
        DisplayUserMessage(TextStationsOff, CaptionWarning, 0, oldName, record.ProtocolName);
    }
    CDaoUserRecordset* drivers = m_doc->recordset(TabDriver);
    if (!drivers || drivers->Write(id, &record) < 0) {
        record = before;
        return -1;
    }
    // For a new driver loadedId does not match the new id, so nothing is renamed.
    const bool renamed = id == loadedId && record.Name != loadedName;
    if (renamed && RenamePcs(id, record.Name) < 0) {
        record = before;
        return -1;
    }
    if (!tx.commit()) {
        record = before;
        return -1;
    }
    // The snapshots move on only after the commit. With protocolChosen equal to protocolLoaded, a
    // later cancel moves the use from a type to itself.
    storedId = id;
    if (CNameList* names = m_doc->nameList(TabDriver))
        names->OnUpdate();
    protocolLoaded = protocolChosen = record.ProtocolType;
    // After its first store a new driver is an existing one, so the next apply updates it instead
    // of creating a second.
    if (editedId == NewDriverId || editedId == 0)
        command = CommandProperties;
    editedId = id;
    loadedId = id;
    loadedName = record.Name;
    m_loaded = record;
    m_doc->RefreshListView();
    return 0;
}

// Answers the number of connections changed, 0 for none and -1 on failure. It opens no transaction
// of its own and relies on the caller's to undo a rename that stops halfway.
int DriverRecordModel::RenamePcs(qint32 driverId, const QString& name)
{
    dao::Database* db = m_doc ? m_doc->GetDatabase() : nullptr;
    if (!db)
        return -1;
    if (!db->tableExists(u"VPC"))
        return 0;
    dao::Error error;
    std::vector<qint64> ids;
    {
        // The inner scope ends the select before the updates on the same table begin.
        auto select = db->privateStatement("SELECT CommonID FROM VPC WHERE DriverID = ?", &error);
        if (!select)
            return -1;
        select->bindInt(1, driverId);
        while (select->step() == SQLITE_ROW)
            ids.push_back(select->columnInt(0));
    }
    if (ids.empty())
        return 0;
    auto update = db->privateStatement("UPDATE VPC SET DriverInfo = ? WHERE CommonID = ? AND DriverID = ?", &error);
    if (!update)
        return -1;
    CStatusProgress progress(TextRenaming, int(ids.size()));
    // Record sets answer a row again from what they read while its table is unchanged:
    // these writes pass them by, so the table is marked as changed, also after a failure.
    dao::TableCounter* const changed = db->counter(u"VPC");
    for (qint64 pc : ids) {
        update->bindText(1, name);
        update->bindInt(2, pc);
        update->bindInt(3, driverId);
        const int rc = update->step();
        // SQLite needs the reset before the statement can be bound again; the step's result is
        // kept in rc for the test below.
        update->reset();
        db->noteChanged(changed, false);
        if (rc != SQLITE_DONE)
            return -1;
        progress.StepIt();
    }
    m_doc->SetModifiedFlag(true);
    return int(ids.size());
}

// Compares the sheet with the loaded row and answers the differences as bits. The typed name is
// trimmed first, so a trailing space is no change. Cycle time and protocol set no bit.
int DriverRecordModel::ValidateChanges(const QString& typedName)
{
    changeBits = 0;
    const QString name = typedName.trimmed();
    if (name != m_loaded.Name) {
        changeBits |= NameChanged;
        if (IsNew())
            record.CommonID = 0;
    }
    if (groupText != m_loaded.Group1)
        changeBits |= GroupChanged;
    if (comment != m_loaded.Comment)
        changeBits |= CommentChanged;
    return changeBits;
}

// Without a protocol or its plug-in there is nothing to object to, so the answer is 1; otherwise
// the plug-in judges its own page.
int DriverRecordModel::ValidateDriver()
{
    if (protocolInSheet > 0)
        if (CPlcDriverDll* b = binding())
            return b->ValidateDriver(pageInSheet);
    return 1;
}

int DriverRecordModel::DeleteDriver(qint32 id)
{
    if (id == -1)
        id = editedId == NewDriverId ? 0 : editedId;
    // Row 0 is the pattern for new drivers and cannot be deleted.
    if (id == 0 || !m_doc || !m_doc->GetDatabase())
        return -1;
    CDaoUserRecordset* drivers = m_doc->recordset(TabDriver);
    svDRIVER row;
    if (!drivers || drivers->Read(id, &row) != 0)
        return -1;
    // Uses, stations and connections each block the delete with their own message; the two counts
    // held in the row are tested before the connections have to be counted.
    if (row.UseCount > 0) {
        DisplayUserMessage(TextStillUsed, 0, 0, row.Name, QString::number(row.UseCount));
        return -1;
    }
    if (row.StationCount > 0) {
        DisplayUserMessage(TextDriverHasStations, 0, 0, row.Name, QString::number(row.StationCount));
        return -1;
    }
    CDaoUserRecordset pcs(VPC_Def, m_doc->GetDatabase());
    // The test for ids above 0 leaves out the pattern row of the connections.
    pcs.SetFilter(dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0) && dao::Filter::equals(u"[DriverID]", id));
    pcs.Requery();
    const long count = pcs.GetRecordCount();
    if (count > 0) {
        DisplayUserMessage(TextDriverHasPcs, CaptionWarning, 0, row.Name, QString::number(count));
        return -1;
    }
    // The driver's parameters read from variables ("A<id>") each held a use; they go with it.
    UseCountChangeList released;
    // A field holding "A17" gives back one use of variable 17, while a plain value such as "9600"
    // is skipped. Two fields with the same variable give back two uses.
    for (const QString* p : {&row.Baudrate, &row.Databits, &row.Stopbits, &row.Parity, &row.StationNo,
                             &row.MaxStationNo, &row.Filecode, &row.Retry, &row.Timeout, &row.Parameter1,
                             &row.Parameter2, &row.Parameter3})
        if (const long variable = p->startsWith(u'A') ? ParameterNumber(*p) : 0; variable > 0)
            FindOrAddUseCountEntry(released, variable, 'A').delta -= 1;
    dao::Transaction tx(*m_doc->GetDatabase());
    if (!tx.isActive() || drivers->Del(id, 0, false) != 0)
        return -1;
    // Inside the transaction, so the use counts and the driver row change together.
    UpdateUseCountList(m_doc, released);
    if (!tx.commit())
        return -1;
    if (CNameList* names = m_doc->nameList(TabDriver))
        names->OnUpdate();
    return 0;
}

// Fits the stations to the record's new protocol: those it cannot take are switched off, earlier
// ones that fit are switched on again, and the connections of those left on are refreshed. Answers
// 0 when this leaves none on, otherwise 1. The driver row itself is left for the caller to write.
int DriverRecordModel::UpdateStations()
{
    dao::Database* db = m_doc ? m_doc->GetDatabase() : nullptr;
    if (!db)
        return 1;
    const int type = record.ProtocolType;
    CPlcDriverDll* b = CPlcDriverList::FindPlcDriver(type);
    // If no plug-in fills the pair, the range -1 to -1 matches no station number.
    int pair[2] = {-1, -1};
    CInitStationPageClass init(QString(), -1, -1, -1, quint32(-1), quint32(-1), quint32(-1), -1, -1, 0,
                               CInitStationPageClass::DefaultIP);
    if (b) {
        b->GetPlcAnswer(type, CodeStationNumbers, pair);
        b->GetPlcAnswer(type, CodeStationPageDefaults, &init);
    }
    const int low = pair[0], high = pair[1];
    const quint32 limit = init.m_nMaxStations;
    CDaoUserRecordset stations(VSTATION_Def, db);
    int result = 1;
    std::vector<svSTATION> array = readStations(db, record.StationID);
    // More stations than the protocol allows switches off all of them instead of choosing some:
    // with 5 on and a limit of 4 the count becomes 0. The casts keep the 16-bit count from turning
    // into a huge number by sign extension.
    if (quint32(quint16(record.StationCount)) > limit) {
        for (svSTATION& s : array) {
            s.StationNo = qint16(s.StationNo | StationOff);
            stations.Write(s.ID, &s);
        }
        if (CNameList* names = m_doc->nameList(TabStation))
            names->OnUpdate();
        record.StationCount = 0;
        return 0;
    }
    if (!isEthernetKind(m_doc->currentObjectType())) {
        for (svSTATION& s : array) {
            // With a range of 1 to 31, station 40 becomes 0x8028: off, but its number is kept.
            if (!isStationOn(s) || (stationNumber(s) >= low && stationNumber(s) <= high))
                continue;
            s.StationNo = qint16(s.StationNo | StationOff);
            stations.Write(s.ID, &s);
            if (--record.StationCount <= 0) {
                record.StationCount = 0;
                result = 0;
            }
        }
    }
    if (limit > quint32(quint16(record.StationCount)) && !array.empty()) {
        for (svSTATION& s : array) {
            if (record.StationCount >= high)
                break;
            const int number = stationNumber(s);
            if (isStationOn(s) || number < low || number > high)
                continue;
            bool taken = false;
            // The array already shows stations switched on in this loop, so of two switched-off
            // stations numbered 3 only the first comes back.
            for (const svSTATION& other : array)
                taken = taken || (isStationOn(other) && stationNumber(other) == number);
            if (taken)
                continue;
            s.StationNo = qint16(s.StationNo & ~StationOff);
            stations.Write(s.ID, &s);
            ++record.StationCount;
            result = 1;
        }
    }
    for (svSTATION& s : array)
        if (isStationOn(s))
            UpdateStationPcs(s);
    return result;
}

// Goes through the 19 area kinds of one station, creating the connections the protocol asks for
// and refreshing those that exist. The station's area fields are updated through the reference and
// written back.
int DriverRecordModel::UpdateStationPcs(svSTATION& station)
{
    dao::Database* db = m_doc ? m_doc->GetDatabase() : nullptr;
    if (!db)
        return -1;
    const int type = record.ProtocolType;
    CPlcDriverDll* b = CPlcDriverList::FindPlcDriver(type);
    CDaoUserRecordset pcs(VPC_Def, db);
    CDaoUserRecordset stations(VSTATION_Def, db);
    for (int kind = 1; kind <= KindCount; ++kind) {
        qint32& area = stationAreaId(station, kind);
        svPC pc;
        // With no readable connection, work starts from pattern row 0. CommonID 0 marks it as not
        // yet stored.
        if (area <= 0 || pcs.Read(area, &pc) != 0) {
            pcs.Read(0, &pc);
            pc.CommonID = 0;
            pc.Name = (loadText(KindTexts[kind - 1]) + station.Name).left(NameWidth);
            pc.UseCount = 1;
            pc.Group1 = station.Group1;
            pc.DriverInfo = record.Name;
            pc.DriverID = record.CommonID;
            pc.StationID = station.ID;
            pc.State = qint16(pc.State | PcCreatedHere);
        } else {
            pc.State = qint16(pc.State & ~PcRefreshed);
        }
        CStationSheetPcPage style(0, 0);
        if (b)
            b->GetPlcAnswer(type, kind, &style);
        if (style.m_nSecond == ArrayStyleCreated) {
            // The id is drawn only here, so kinds the protocol does not create use none up. The
            // station is written at once so that its area field names the new connection.
            if (pc.CommonID == 0) {
                pc.CommonID = m_doc->GetNewMasterID();
                area = pc.CommonID;
                stations.Write(station.ID, &station);
            }
            sVpcTemp context;
            context.stationNo = qint16(stationNumber(station));
            context.arrayLength = pc.Length;
            context.arrayKind = kind;
            pc.Adr_Base = 0;
            if (b)
                b->Load(nullptr, &pc, &context, 0);
        }
        // Still without an id: the protocol does not want this area and there was none before, so
        // nothing is written.
        if (pc.CommonID == 0)
            continue;
        svSTATION owner;
        CDaoUserRecordset find(VSTATION_Def, db);
        // The station is looked up by the connection's own ids, as an existing connection can
        // belong to a station other than the one passed in. If none is found, PcInfo stays as it
        // is.
        if (find.Find(dao::Filter::equals(u"[ParentID]", pc.DriverID) && dao::Filter::equals(u"[ID]", pc.StationID),
                      &owner) == 0) {
            sVpcTemp context;
            context.stationNo = qint16(stationNumber(owner));
            context.bitIndex = -1;
            context.document = m_doc;
            if (b)
                b->GetStationText(b->GetPageIndex(type), &pc, &context, &pc.PcInfo);
        }
        if (pcs.Write(pc.CommonID, &pc) < 0)
            return -1;
    }
    if (CNameList* names = m_doc->nameList(TabPc))
        names->OnUpdate();
    return 0;
}

QList<DriverRecordModel::ProtocolChoice> DriverRecordModel::ListProtocols(int* enabled) const
{
    QList<ProtocolChoice> choices;
    QStringList names;
    QList<quint16> types;
    if (m_doc)
        m_doc->plcDrivers().ScanDrivers(&names, &types);
    // Counts the plug-ins before the port filter, so it can exceed the length of the returned
    // list.
    if (enabled)
        *enabled = int(types.size());
    qint32 portType = g_GetPortType(m_doc ? m_doc->currentObjectType() : 0);
    CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
    for (int i = 0; i < types.size() && i < names.size(); ++i) {
        const int type = types[i];
        CPlcDriverDll* b = CPlcDriverList::FindPlcDriver(type);
        // An answer of 0 from the plug-in means it does not run on this port type.
        if (!b || b->GetPlcAnswer(type, CodeRunsOnPort, &portType) == 0)
            continue;
        if (type == 10 && (!device || device->GetDescInt1340() == 0))
            continue;
        choices.append({names[i], type});
    }
    return choices;
}

// Answers false when the sheet already shows this protocol. protocolInSheet is not changed here;
// it follows when ShowRecord copies the record.
bool DriverRecordModel::SelectProtocol(int newType)
{
    if (newType == protocolInSheet)
        return false;
    // Needs the former type, so it comes before record.ProtocolType is overwritten.
    if (m_doc)
        m_doc->plcDrivers().AddUse(record.ProtocolType, newType);
    protocolChosen = newType;
    record.ProtocolType = qint16(newType);
    return true;
}

// Moves the use from the last choice straight back to the loaded protocol. Loaded 5, then 7, then
// 9 gives the moves 5 to 7 and 7 to 9, and here 9 to 5.
void DriverRecordModel::GiveBackProtocolUse()
{
    if (protocolChosen != 0 && m_doc)
        m_doc->plcDrivers().AddUse(protocolChosen, protocolLoaded);
}
