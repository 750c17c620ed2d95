/*
 * Holds one station record as editable fields, checks them and writes them back. Setup and
 * SetDriver come before LoadStation, which asks the protocol's plug-in for limits and options and
 * unpacks the record; ResolveOptions then settles the options still open. ExchangeSave validates
 * the number or IP address and lets the sheet apply its pages, while StoreStation packs the fields
 * and writes them in a transaction. An Ethernet station keeps its IP address in LinkNo and LineNo,
 * and its option byte may share StationNo with the number.
 */
#include "StationPageModel.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DriverRecordModel.h"
#include "Filter.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "PlcHostExports.h"
#include "StationPcs.h"
#include "TransferServices.h"
#include "Transaction.h"
#include "UserMessages.h"
#include "UserPrompts.h"

namespace {

constexpr int CommandNew = 32898;
constexpr int CommandProperties = 32785;
constexpr int CodeInitRecord = -2;
constexpr int CodeNumberRange = -3;
constexpr int CodeOptionByte = -6;
constexpr unsigned TextDefaultStation = 41874;
constexpr unsigned TextNoMoreStations = 51805;
constexpr unsigned TextNumberUsed = 51806;
constexpr unsigned TextIpUsed = 5702;
constexpr unsigned TextStillUsed = 51809;
constexpr unsigned TextUpdatePcs = 82409;
constexpr unsigned CaptionUpdatePcs = 82404;
constexpr unsigned TextOutOfRange = 51473;
constexpr qint16 Uncounted = qint16(0x8000);
constexpr int NameSize = 32;

// Decides whether stations of a driver must differ by IP address or by number. This depends on the
// protocol, whereas the ethernet flag comes from the document's object type.
bool ipProtocol(int protocolType)
{
    return protocolType >= 1000 && protocolType <= 1999;
}

// LinkNo is the high half and LineNo the low half. The quint16 casts stop sign extension: 0x1234
// and 0x8001 give 0x12348001, while an uncast 0x8001 would overwrite the high half with ones.
quint32 stationIp(const svSTATION& s)
{
    return (quint32(quint16(s.LinkNo)) << 16) | quint16(s.LineNo);
}

}  // namespace

bool IsEthernetStationKind(int objectType)
{
    return objectType >= 45 && objectType <= 48;
}

StationPageModel::StationPageModel() = default;

// A set pluginAnswer replaces the real plug-in for every question. The callers here treat 0 as no
// answer.
int StationPageModel::ask(int code, void* data)
{
    if (pluginAnswer)
        return pluginAnswer(protocolType, code, data);
    return stationpcs::AskStationPlugin(protocolType, code, data);
}

void StationPageModel::Setup(CVisuDoc* doc, const QString& initial, bool inStationSheet)
{
    m_doc = doc;
    initialName = initial;
    m_inSheet = inStationSheet;
    command = doc ? doc->currentCommand() : 0;
    ethernet = doc && IsEthernetStationKind(doc->currentObjectType());
    // Outside the sheet the model always makes a new station, and its driver stays 0 until
    // SetDriver is called.
    if (!m_inSheet) {
        command = CommandNew;
        driverId = 0;
        if (doc) {
            if (CNameList* names = doc->nameList(TabStation))
                names->GetList();
            if (CNameList* names = doc->nameList(TabGroup))
                names->GetList();
        }
    }
    if (CDaoUserRecordset* set = doc ? doc->recordset(TabStation) : nullptr)
        set->Read(0, &record);
    optionByte = 0;
    defaultName = record.Name;
}

void StationPageModel::SetDriver(qint32 id, int protocol)
{
    driverId = id;
    protocolType = qint16(protocol);
}

void StationPageModel::AskInitRecord()
{
    init = CInitStationPageClass(QString(), -1, -1, -1, quint32(-1), quint32(-1), quint32(-1), -1, -1, 0,
                                 CInitStationPageClass::DefaultIP);
    if (ask(CodeInitRecord, &init) == 0) {
        // No plug-in describes the page: plain numbers 0 to 255, no options.
        init.SetData(QString(), 1, 1, 0, 0, 255, quint32(-1), -1, -1);
    }
    // Bit 15 of [StationNo] marks an uncounted station: no number may reach it.
    init.m_nMinStation = qMin<quint32>(init.m_nMinStation, 0x7FFF);
    init.m_nMaxStation = qMin<quint32>(init.m_nMaxStation, 0x7FFF);
    init.m_nEthernet = ethernet ? 1 : 0;
    // The device's description overrides the plug-in. The check state forced to 1 also makes
    // LoadStation give new stations DataMaster 1.
    if (CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr) {
        if (device->GetDescInt832() == 0)
            init.m_nEnable = 0;
        if (device->GetDescInt828() == 0) {
            init.m_nCheckEnable = 0;
            init.m_nCheckState = 1;
        }
    }
}

// Returns 0, or -1 when the record can't be read. The command and driver must be set before, since
// New starts from record 0 with the driver as parent and other commands read the record by id.
int StationPageModel::LoadStation(qint32 id)
{
    AskInitRecord();
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabStation) : nullptr;
    if (!set)
        return -1;
    if (command == CommandNew) {
        if (set->Read(0, &record) != 0)
            return -1;
        optionByte = 0;
        ip = init.m_nIPAddress;
        record.ParentID = driverId;
        record.ID = 0;
        record.Name = !initialName.isEmpty() ? initialName.left(NameSize - 1)
                                             : set->GetDefName(TextDefaultStation, QString());
        record.DataMaster = qint16(init.m_nCheckState > 0 ? 1 : 0);
    } else {
        if (id <= 0 || set->Read_ID(id, &record) != 0)
            return -1;
        ip = stationIp(record);
        // Ethernet stations carry the option byte in bits 8 to 14 of StationNo, others in the low
        // seven bits of LinkNo. An Ethernet StationNo of 0x0503 gives options 5 and, when the
        // option choice is shown, number 3.
        optionByte = ethernet ? quint8((quint16(record.StationNo) >> 8) & 0x7F) : quint8(record.LinkNo & 0x7F);
    }
    currentId = record.ID;
    uncounted = false;
    if (record.StationNo & Uncounted) {
        record.StationNo = qint16(record.StationNo & 0x7FFF);
        uncounted = true;
        // The bounds start unequal, so a plug-in that doesn't answer leaves the number alone.
        // Equal bounds mean that only one number is possible, and the station takes it.
        qint32 range[2] = {1, 0};
        ask(CodeNumberRange, range);
        if (range[0] == range[1])
            record.StationNo = qint16(range[0]);
    }
    loadedId = currentId;
    loadedNumber = quint16(record.StationNo);
    smallestNumber = init.m_nMinStation;
    largestNumber = init.m_nMaxStation;
    mostStations = init.m_nMaxStations;
    nameBuffer = record.Name;
    // The proposed name lives on in nameBuffer. With the record's name empty, UpdateChangeMask
    // reports the name of a new station as changed even if the user leaves it as proposed.
    if (command == CommandNew)
        record.Name.clear();
    group = record.Group1;
    comment = record.Comment;
    dataMaster = record.DataMaster != 0;
    number = ethernet && optionChoiceShown() ? quint16(record.StationNo) & 0xFF : quint16(record.StationNo);
    secondNumber = number;
    // 2 and -1 mark the options as unresolved; ResolveOptions replaces them on its first run and
    // keeps later choices of the user.
    optionCheck = 2;
    optionChoice = -1;
    changeMask = 0;
    return 0;
}

// A plug-in value of -2 means that the option is read from the station's option byte: bit 2 is the
// check and bits 0 and 1 the choice, so 0x06 gives check 1 and choice 2. Other values are used
// directly, the check being reduced to 0 or 1.
void StationPageModel::ResolveOptions()
{
    if (optionCheckShown() && optionCheck == 2)
        optionCheck = init.m_nOptionCheck == -2 ? ((optionByte >> 2) & 1) : (init.m_nOptionCheck != 0 ? 1 : 0);
    if (optionChoiceShown() && optionChoice == -1) {
        int choice = init.m_nOptionChoice;
        if (choice == -2) {
            // An unsaved station has no stored options, so the plug-in may supply the byte;
            // without an answer it stays as it is.
            if (currentId == 0) {
                qint32 byte = optionByte;
                if (ask(CodeOptionByte, &byte))
                    optionByte = quint8(byte);
            }
            choice = optionByte & 3;
        }
        optionChoice = choice;
    }
}

// Searches the stations of the current driver. ipClash tells which comparison applies, and is set
// even when nothing is found, so callers can pick the message or the value to raise.
bool StationPageModel::numberTaken(quint32 candidate, quint32 candidateIp, bool* ipClash)
{
    *ipClash = ipProtocol(protocolType);
    if (!m_doc || !m_doc->GetDatabase())
        return false;
    CDaoUserRecordset set(VSTATION_Def, m_doc->GetDatabase());
    svSTATION other;
    for (int rc = set.Find(dao::Filter::equals(u"[ParentID]", driverId), &other); rc == 0; rc = set.FindNext(&other)) {
        // The station doesn't clash with itself. A new one has id 0 and is compared with every
        // station of the driver.
        if (other.ID == currentId && currentId != 0)
            continue;
        // Masking bit 15 means that an uncounted station still occupies its number.
        if (*ipClash ? stationIp(other) == candidateIp
                     : quint16(other.StationNo & 0x7FFF) == quint16(candidate))
            return true;
    }
    return false;
}

// The range applies to the number even where uniqueness is judged by IP address. With exchange
// false only the uniqueness is tested.
bool StationPageModel::CheckNumber(bool exchange)
{
    if (exchange && (number < smallestNumber || number > largestNumber)) {
        DisplayUserMessage(TextOutOfRange, CaptionError, MessageBox::IconError, qint64(smallestNumber),
                           qint64(largestNumber));
        return false;
    }
    bool ipClash = false;
    if (!numberTaken(number, ip, &ipClash))
        return true;
    DisplayUserMessage(ipClash ? TextIpUsed : TextNumberUsed, CaptionError, MessageBox::IconError);
    return false;
}

// Starts at the smallest number and steps until nothing clashes: with 1 and 2 taken and a minimum
// of 1 it proposes 3. For IP protocols the address is raised instead and the number stays at the
// minimum. A driver already at its station limit skips the search and gets the message.
bool StationPageModel::ProposeNumber()
{
    svDRIVER driver;
    CDaoUserRecordset* drivers = m_doc ? m_doc->recordset(TabDriver) : nullptr;
    const bool full = drivers && drivers->Read(driverId, &driver) == 0 && quint32(quint16(driver.StationCount)) >= mostStations;
    number = smallestNumber;
    bool ipClash = false;
    while (!full && number <= largestNumber && numberTaken(number, ip, &ipClash)) {
        if (ipClash)
            ++ip;
        else
            ++number;
    }
    if (full || number > largestNumber) {
        DisplayUserMessage(TextNoMoreStations, CaptionError, MessageBox::IconError);
        return false;
    }
    secondNumber = number;
    return true;
}

bool StationPageModel::ExchangeSave()
{
    // Must precede the check, so that the value tested is the one from the field in use.
    if (secondNumberMode())
        number = secondNumber;
    if (!CheckNumber(true))
        return false;
    // The sheet can still veto the save by returning 0, and is asked only once the number has
    // passed.
    if (m_inSheet && sheetApply && sheetApply(1) == 0)
        return false;
    return true;
}

// Looks across the stations of all drivers, not just the current one, and leaves out the station
// being edited. Without a database no name counts as taken.
bool StationPageModel::NameTakenByAnother(const QString& name) const
{
    if (!m_doc || !m_doc->GetDatabase())
        return false;
    CDaoUserRecordset stations(VSTATION_Def, m_doc->GetDatabase());
    svSTATION other;
    const dao::Filter sameName = dao::Filter::where(u"[ParentID]", dao::Compare::Greater, 0)
                                 && dao::Filter::equals(u"[Name]", name.trimmed())
                                 && dao::Filter::where(u"[ID]", dao::Compare::NotEqual, currentId);
    return stations.Find(sameName, &other) == 0;
}

int StationPageModel::UpdateChangeMask(const QString& nameText, const QString& groupText, const QString& commentText)
{
    // Clears the bit as well as setting it, so typing the old value back removes the change.
    auto set = [this](int bit, bool differs) { changeMask = differs ? (changeMask | bit) : (changeMask & ~bit); };
    set(NameChanged, nameText.trimmed() != record.Name);
    set(GroupChanged, groupText.trimmed() != group);
    set(CommentChanged, commentText != record.Comment);
    return changeMask;
}

// Fills the record's connection ids, so it must run before the record is written. Objects the
// device doesn't report get id 0, and so do all of them when there is no device.
void StationPageModel::CreateStationPcs()
{
    CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
    qint32 present[stationpcs::ObjectCount] = {};
    if (device)
        device->GetStationPcPages(present);
    for (int object = 1; object <= stationpcs::ObjectCount; ++object)
        stationAreaId(record, object) = present[object - 1] ? stationpcs::CreateStationPc(m_doc, record, object) : 0;
    pcsCreated = true;
}

// The return path of the link: each connection made for the station gets the station's id. It runs
// after the station's own write has succeeded.
void StationPageModel::LinkStationPcs()
{
    CDaoUserRecordset* pcs = m_doc ? m_doc->recordset(TabPc) : nullptr;
    if (!pcs)
        return;
    for (int object = 1; object <= stationpcs::ObjectCount; ++object) {
        const qint32 id = stationAreaId(record, object);
        svPC pc;
        if (id <= 0 || pcs->Read(id, &pc) != 0)
            continue;
        pc.StationID = record.ID;
        pcs->Write(id, &pc);
    }
}

int StationPageModel::askUpdate()
{
    return DisplayUserMessage(TextUpdatePcs, CaptionUpdatePcs, MessageBox::YesNo | MessageBox::IconQuestion,
                              QStringLiteral("?"));
}

// Writes the station and returns a negative value on failure. An id of -1 means the current
// station; 0 or the New command takes a fresh id. Returns ahead of the commit leave the
// transaction uncommitted.
int StationPageModel::StoreStation(qint32 id)
{
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabStation) : nullptr;
    if (!set || !m_doc->GetDatabase())
        return -1;
    // Taken before the write, because currentId is set for a new station too once it is stored.
    const bool existed = currentId != 0 && askUpdatePcs;
    record.Name = nameBuffer.left(NameSize);
    record.Group1 = group;
    record.DataMaster = qint16(dataMaster ? 1 : 0);
    record.Comment = comment;
    if (id == -1)
        id = currentId;
    dao::Transaction tx(*m_doc->GetDatabase());
    if (command == CommandNew || id == 0) {
        id = m_doc->GetNewMasterID();
        if (id <= 0)
            return -1;
        record.ID = id;
    }
    // The number is at most 0x7FFF after the range check, so storing it clears the uncounted mark.
    record.StationNo = qint16(number);
    if (!m_inSheet)
        CreateStationPcs();
    if (optionCheckShown())
        optionByte = quint8((optionByte & ~0x04) | (optionCheck == 1 ? 0x04 : 0));
    // The choice replaces only bits 0 and 1. From option byte 0x40, check 1 and choice 2 make
    // 0x46; with number 3 an Ethernet station stores StationNo 0x4603, while another keeps 0x46 in
    // LinkNo.
    if (optionChoiceShown()) {
        optionByte = quint8((optionByte & 0xFC) | (optionChoice & 3));
        if (ethernet) {
            record.StationNo = qint16(((optionByte & 0x7F) << 8) | (quint16(record.StationNo) & 0xFF));
            record.LineNo = qint16(ip & 0xFFFF);
            record.LinkNo = qint16(ip >> 16);
        } else {
            record.LinkNo = optionByte;
        }
    } else if (ethernet) {
        // Without an option choice StationNo keeps the full number and only the IP address is
        // split over the two fields.
        record.LineNo = qint16(ip & 0xFFFF);
        record.LinkNo = qint16(ip >> 16);
    }
    const int rc = set->Write(id, &record);
    bool asked = false;
    if (rc == 0) {
        currentId = record.ID;
        if (CNameList* names = m_doc->nameList(TabStation))
            names->OnUpdate();
        if (!m_inSheet)
            LinkStationPcs();
        else if (existed) {
            // Remembers that the question was put, so that the second one below isn't asked in the
            // same save.
            asked = true;
            if (askUpdate() == Answer::Yes)
                g_UpdateItsPcs(m_doc, &record);
        }
        m_doc->plcDrivers().SetLastStation(driverId, currentId);
    }
    if (rc < 0 || !tx.commit())
        return -1;
    // A further Apply must update this station instead of creating another.
    if (command == CommandNew)
        command = CommandProperties;
    // Reached with a question for an existing station saved outside the sheet. The texts are
    // recomputed only if the stored station is the one that was loaded.
    if (existed && !asked && askUpdate() == Answer::Yes && loadedId == currentId) {
        if (stationpcs::RecomputeStationPcTexts(m_doc, record) < 0)
            return -1;
    }
    loadedId = currentId;
    loadedNumber = number;
    changeMask = 0;
    m_doc->RefreshListView();
    return rc;
}

// Returns 0 on success and -1 when the station is unknown, still in use or not deletable. An id of
// -1 means the current station.
int StationPageModel::DeleteStation(qint32 id, bool withBox)
{
    if (id == -1)
        id = currentId;
    if (id == 0 || !m_doc || !m_doc->GetDatabase())
        return -1;
    CDaoUserRecordset pcs(VPC_Def, m_doc->GetDatabase());
    svPC pc;
    int users = 0;
    // Only connections with a CommonID above 0 count as users; others bound to this station don't
    // block the delete.
    for (int rc = pcs.Find(dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0)
                               && dao::Filter::equals(u"[StationID]", id),
                           &pc);
         rc == 0; rc = pcs.FindNext(&pc))
        ++users;
    svSTATION station;
    CDaoUserRecordset* set = m_doc->recordset(TabStation);
    if (!set || set->Read_ID(id, &station) != 0)
        return -1;
    if (users > 0) {
        if (withBox) {
            DisplayUserMessage(TextStillUsed, CaptionWarning, MessageBox::IconWarning, station.Name, users);
        } else {
            QString caption, text;
            FormatUserMessage(TextStillUsed, CaptionWarning, &caption, &text);
            // Line breaks are taken out so that the message fits one output line.
            const QString line = formatMessage(text, {station.Name, users}).replace(u'\n', u' ').remove(u'\r');
            outtext(line, 2, 2);
        }
        return -1;
    }
    dao::Transaction tx(*m_doc->GetDatabase());
    if (set->Del(station.ParentID, id, false) != 0)
        return -1;
    qint32 lastDriver = 0, lastStation = 0;
    m_doc->plcDrivers().GetLastStation(&lastDriver, &lastStation);
    // The remembered last station must not point at the deleted record.
    if (lastStation == id)
        m_doc->plcDrivers().SetLastStation(0, 0);
    CNameList* names = m_doc->nameList(TabPc);
    // Works from the copy read before the delete, which still holds the connection ids. Each one
    // loses a use in the name list, and the sheet, if it listens, lets go of it.
    for (int object = 1; object <= stationpcs::ObjectCount; ++object) {
        const qint32 pcId = stationAreaId(station, object);
        if (pcId <= 0)
            continue;
        if (names)
            names->DecCounter(pcId);
        if (releaseSheetPc)
            releaseSheetPc(object, pcId);
    }
    return tx.commit() ? 0 : -1;
}
