// Binding, the source database, name checks, classification, station mapping and the two
// import flows.
#include "CImport.h"
#include "ImportRows.h"
#include "TransferList.h"

#include "CDaoUserRecordset.h"
#include "CaseBlindFinds.h"
#include "CommandOutput.h"
#include "Database.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "ProgressSink.h"
#include "TableCodes.h"
#include "Transaction.h"
#include "UserMessages.h"

#include <QHash>

#include <vector>

using transfer::isGroupMemberKind;
using transfer::withNamedRow;

namespace {

constexpr unsigned TextReplace = 51474;
constexpr unsigned TextNoPartner = 41802;
constexpr unsigned TextImporting = 51653;
constexpr unsigned TextNothingImported = 62852;
constexpr unsigned TextNone = 51532;
constexpr int IDYES = 6;
constexpr int YesNoQuestion = 36;

// Code in the upper 32 bits, id in the lower: code 80 with id 5 gives 0x0000005000000005. The
// casts to unsigned keep a negative id from spreading its sign into the code half.
quint64 mapKey(qint32 code, qint32 id) { return (quint64(quint32(code)) << 32) | quint32(id); }

}  // namespace

CImport::CImport() = default;

CImport::~CImport()
{
    // Sets first: they hold statements of the source database.
    m_sourceSets.clear();
    m_otherSource.close();
}

// A given list is used in place, not copied, so it must outlive its use here; null keeps the list
// already set. m_index is not rebuilt here, that happens when ReadClipboard or ReadStream fills
// the list.
void CImport::Init(ImportDocument* doc, const QString& sourcePath, CStructArray* list)
{
    m_doc = doc;
    if (list) {
        m_list = list;
        m_list->SetSortMode(offsetof(svElementList, TargetID), 4);
    }
    m_selectedClashes.SetSize(0, -1);
    m_second.SetSize(0, -1);
    m_dependencyClashes.SetSize(0, -1);
    m_error = 0;
    if (!sourcePath.isEmpty())
        OpenSourceDatabase(sourcePath);
}

// An empty path opens m_sourcePath again, for instance the one a transfer list brought along. When
// it names the project's own database, the document's connection is used and no second one is
// opened.
int CImport::OpenSourceDatabase(const QString& sourcePath)
{
    if (!sourcePath.isEmpty())
        m_sourcePath = sourcePath;
    // The cached sets refer to the database about to be closed, so they are dropped first.
    m_sourceSets.clear();
    m_otherSource.close();
    m_source = nullptr;
    // The path without its extension becomes a folder: "D:/Work/Plant.mdb" gives "D:/Work/Plant/".
    const int dot = m_sourcePath.lastIndexOf(QLatin1Char('.'));
    m_sourceFolder = (dot > 0 ? m_sourcePath.left(dot) : m_sourcePath) + QLatin1Char('/');
    dao::Database* own = m_doc ? m_doc->GetProjectDatabase() : nullptr;
    m_sameDatabase = own && own->path().compare(m_sourcePath, Qt::CaseInsensitive) == 0;
    if (m_sameDatabase) {
        m_source = own;
    } else {
        // Another project is only read: nothing may change in it, not even its schema.
        dao::Error error;
        if (!m_otherSource.open(m_sourcePath, &error)) {
            DisplayUserMessage(SecondProjectReader::refusalText(error), CaptionError, 0, m_sourcePath);
            return -1;
        }
        m_source = m_otherSource.database();
    }
    return BuildTextMap();
}

// The list is emptied before the clipboard is read, so after a failed read it is empty. ReadStream
// differs: it leaves the list as it was when the data is refused.
void CImport::ReadClipboard(const QString& format, CStructArray* list)
{
    if (list) {
        m_list = list;
        m_list->SetSortMode(offsetof(svElementList, TargetID), 4);
    }
    m_list->SetSize(0, -1);
    CElementListArray read;
    if (ReadTransferListFromClipboard(format, &m_sourcePath, &read)) {
        for (int i = 0; i < read.GetSize(); ++i)
            m_list->SetAtGrow(i, read.GetAt(i));
    }
    indexList();
}

bool CImport::ReadStream(const QByteArray& data)
{
    // Read into a local array first, so that m_list is replaced only once the whole stream has
    // been accepted.
    CElementListArray read;
    if (!ReadTransferList(data, &m_sourcePath, &read))
        return false;
    m_list->SetSize(0, -1);
    for (int i = 0; i < read.GetSize(); ++i)
        m_list->SetAtGrow(i, read.GetAt(i));
    indexList();
    return true;
}

// Has to run after each refill of m_list, because FindMappedId looks only in m_index. An object
// listed more than once is found at its first position, so its mapping is kept in one place.
void CImport::indexList()
{
    m_index.clear();
    for (int i = 0; i < m_list->GetSize(); ++i) {
        const svElementList* e = entry(i);
        const quint64 key = mapKey(e->TargetType, e->TargetID);
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

int CImport::GetElementType(int index) const
{
    if (index < 0 || index >= m_list->GetSize())
        return 0;
    return static_cast<const svElementList*>(m_list->GetAt(index))->TargetType;
}

// Gives the ParentID of the object's entry, which holds its id in the target once mapped, or -1 if
// the object is not listed. It also leaves the entry's position in m_currentEntry, which
// ImportClassifiedElements relies on. With an empty list it returns 0 and does not touch
// m_currentEntry.
long CImport::FindMappedId(int code, long id)
{
    if (m_list->GetSize() == 0)
        return 0;
    const auto found = m_index.constFind(mapKey(code, qint32(id)));
    if (found == m_index.constEnd()) {
        m_currentEntry = -1;
        return -1;
    }
    m_currentEntry = found.value();
    return entry(m_currentEntry)->ParentID;
}

CDaoUserRecordset* CImport::targetSet(int code) { return m_doc ? m_doc->GetRecordsetForType(code) : nullptr; }

CDaoUserRecordset* CImport::sourceSet(int code)
{
    // Only the low byte counts, so a code sign-extended from a byte, such as -110, reaches the
    // same set as 146.
    code &= 0xFF;
    // Within one database the document's own sets serve as the source too, and m_sourceSets stays
    // empty.
    if (m_sameDatabase)
        return targetSet(code);
    if (!m_source)
        return nullptr;
    auto& set = m_sourceSets[code];
    if (!set) {
        // Collections are known to the document as 'N'; their table is VCOLLECTION.
        const TableDefinition* def = code == 'N' ? &VCOLLECTION_Def : TableDefinitionOfCode(code);
        if (!def)
            return nullptr;
        set = std::make_unique<CDaoUserRecordset>(*def, m_source);
        set->SetDisplayMode(0);
    }
    // A set that could not be opened stays in the cache, and the next call tries to open it again.
    if (!set->IsOpen()) {
        // Read as it is: a missing table has nothing to import.
        if (set->FindTable() <= 0 || set->Open(QString(), 3) != 0)
            return nullptr;
    }
    return set.get();
}

// Maps the texts of the target's 'd' rows, all 32 languages joined into one key, to their
// ParentID. A project without that table gives an empty map and counts as success; only a read
// failure returns -1.
int CImport::BuildTextMap()
{
    m_textMap.clear();
    CDaoUserRecordset* texts = targetSet('d');
    if (!texts)
        return 0;
    svHEADLINE_TEXT row;
    int rc = texts->Read(-2, &row);
    while (rc == 0) {
        if (row.ParentID > 0) {
            QString joined;
            for (int slot = 0; slot < 32; ++slot)
                joined += row.text(slot);
            m_textMap.insert(joined, row.ParentID);
        }
        rc = texts->Read(-3, &row);
    }
    return rc < 0 ? -1 : 0;
}

// Reads the name from the source project. An empty result covers a missing table, a missing row
// and an unknown kind alike, and CheckNameCollision treats it as not checkable.
QString CImport::GetKindName(int code, long id)
{
    if (code == ' ' || code == 'K')
        return loadText(TextNone);
    CDaoUserRecordset* set = sourceSet(code);
    if (!set)
        return QString();
    return withNamedRow(
        code,
        [&](auto row) -> QString {
            int rc;
            // Stations are identified by their own ID, the other kinds by the key that Read takes.
            if constexpr (std::is_same_v<decltype(row), svSTATION>)
                rc = set->Read_ID(id, &row);
            else
                rc = set->Read(id, &row);
            return rc == 0 ? row.Name : QString();
        },
        [] { return QString(); });
}

// Looks in the target for an object with the name of the source object. Returns -1 if that cannot
// be checked, 2 if the name is free, 1 if the user refused the replacement and 0 if there is a
// match and the user agreed or was not asked. With 0 and 1, m_foundId is the id of the match.
int CImport::CheckNameCollision(int code, long id, bool ask)
{
    if (!isGroupMemberKind(code) && code != 146)
        return -1;
    CDaoUserRecordset* target = targetSet(code);
    const QString name = GetKindName(code, id);
    if (!target || name.isEmpty())
        return -1;
    const qint32 found = withNamedRow(
        code,
        [&](auto row) -> qint32 {
            if (target->Find(QStringLiteral("[Name]"), name, &row, true) != 0)
                return 0;
            // The branch not taken is not compiled for that row type, so a station row needs no
            // CommonID.
            if constexpr (std::is_same_v<decltype(row), svSTATION>)
                return row.ID;
            else
                return row.CommonID;
        },
        [] { return 0; });
    if (found <= 0)
        return 2;
    m_foundId = found;
    if (ask && DisplayUserMessage(TextReplace, CaptionWarning, YesNoQuestion, m_doc->GetTypeName(code), name) != IDYES)
        return 1;
    return 0;
}

// Gives the id the imported record is to be written under: that of the same-named object it
// replaces, or a new one. 0 means the mode is out of range or the old object could not be deleted,
// -1 that no set or new id was to be had. The name is changed only for a new record.
qint32 CImport::PrepareNewRecord(int code, long id, QString& name)
{
    if (m_nameCheckMode < 0 || m_nameCheckMode > 2)
        return 0;
    // Mode 0 never looks for a match, mode 1 replaces without asking and mode 2 asks. A refusal in
    // mode 2 does not stop the import: the object gets a new id and a distinct name below.
    if (m_nameCheckMode != 0 && CheckNameCollision(code, id, m_nameCheckMode == 2) == 0) {
        // The imported object takes the place of the same-named one.
        m_doc->ResetUse(code, m_foundId);
        // Handing back the old id lets the new record take over the number by which the target
        // knows the object.
        return m_doc->DeleteByTable(code, m_foundId, true) == 1 ? qint32(m_foundId) : 0;
    }
    CDaoUserRecordset* target = targetSet(code);
    if (!target)
        return -1;
    const qint32 newId = m_doc->GetNewMasterID();
    if (newId <= 0)
        return -1;
    // With a prefix of 3 characters, a name of 30 would make 33 and is cut to 31. The cut comes
    // before GetDefName so that the name actually used is the one checked; its answer is limited
    // to 32, and an empty answer keeps the name.
    if (m_copyPrefix)
        name = (m_prefix + name).left(31);
    const QString unique = target->GetDefName(name);
    if (!unique.isEmpty())
        name = unique.left(32);
    return newId;
}

// Replaces only a text that equals the old group name exactly, case included; a text that merely
// contains it stays.
void CImport::RenameGroupMember(QString& text) const
{
    if (m_groupNameChanged && text == m_oldGroupName)
        text = m_newGroupName;
}

// Runs one import flow so that it takes effect as a whole or not at all. The flow reports failure
// through m_error; its return value only tells whether anything was imported and the consistency
// update is due.
int CImport::inTransaction(int (CImport::*run)())
{
    dao::Database* target = m_doc ? m_doc->GetProjectDatabase() : nullptr;
    if (!target)
        return -1;
    m_error = 0;
    m_failedObject.clear();
    int imported = 0;
    {
        // Every object is checked for a same-named one in the target: each table's names
        // are read once for the run, not the table per object.
        const CaseBlindFinds finds(target);
        dao::Transaction tx(*target);
        if (!tx.isActive())
            return -1;
        m_copiedRecipes.clear();
        imported = (this->*run)();
        copyRecipeTables();
        // Tested after copyRecipeTables, so an error from the entries or from the recipe tables
        // keeps the commit from being tried. The rollback comes before ReloadAfterRollback, which
        // would otherwise read rows about to vanish.
        if (m_error < 0 || !tx.commit()) {
            tx.rollback();
            m_doc->ReloadAfterRollback();
            outtext(formatMessage(loadText(TextNothingImported), {m_failedObject}), 2, 2);
            return -1;
        }
    }
    // Runs after the block, when the transaction is committed and closed.
    if (imported > 0)
        m_doc->RunConsistencyUpdate();
    return 0;
}

int CImport::ImportAll()
{
    if (m_list->GetSize() == 0)
        return 0;
    const CommandOutput output;
    return inTransaction(&CImport::importAllEntries);
}

int CImport::importAllEntries()
{
    const std::unique_ptr<ProgressSink> progress = startProgress(TextImporting, m_list->GetSize());
    int started = 0;
    for (int i = 0; i < m_list->GetSize() && m_error >= 0; ++i) {
        progress->StepIt();
        // A copy, so that e keeps its values whatever the import writes to the list.
        const svElementList e = *entry(i);
        // Index is the selection number; 0 marks an entry that is listed only because something
        // else refers to it, and it is not started on its own here.
        if (e.Index == 0)
            continue;
        const int code = int(qint8(quint8(e.TargetType)));
        // Only a refusal by the user skips the object. A free name (2) and a kind that cannot be
        // checked (-1) both go on to the import.
        if (CheckNameCollision(code, e.TargetID, true) == 1)
            continue;
        ImportObject(code, e.TargetID, 0, 0);
        ++started;
    }
    return started;
}

// Sorts the listed objects that already have a counterpart in the target into chosen ones and
// dependencies, and returns how many there are. Nothing is written to the target;
// ImportClassifiedElements later carries the lists over into the entries.
int CImport::ClassifyElements()
{
    m_selectedClashes.SetSize(0, -1);
    m_second.SetSize(0, -1);
    m_dependencyClashes.SetSize(0, -1);
    m_stationsPresent = false;
    // One find by name per listed object: each table's names are read once.
    const CaseBlindFinds finds(m_doc ? m_doc->GetProjectDatabase() : nullptr);
    int classified = 0;
    for (int i = 0; i < m_list->GetSize(); ++i) {
        const svElementList e = *entry(i);
        // State bit 1 marks the repeated listing of an object, whose first entry has been handled
        // already.
        if ((e.State & 1) || !isGroupMemberKind(e.TargetType))
            continue;
        if (e.TargetType == 'U')
            continue;
        // Drivers are not matched by name. They are only noted here and mapped together with the
        // stations after the loop.
        if (e.TargetType == 'V') {
            m_stationsPresent = true;
            continue;
        }
        // In the same database an object is its own counterpart. Otherwise CheckNameCollision
        // overwrites this with the id it found.
        m_foundId = e.TargetID;
        if (!m_sameDatabase && CheckNameCollision(e.TargetType, e.TargetID, false) != 0)
            continue;
        svMibList record;
        // ParentID is the id in the target and MibID the one in the source: source object 7
        // matching target object 12 gives ParentID 12 and MibID 7.
        record.ParentID = qint32(m_foundId);
        record.Index = e.Index;
        record.MibID = e.TargetID;
        record.MibType = quint8(e.TargetType);
        record.State = quint8(e.State);
        CMibListArray& list = e.Index != 0 ? m_selectedClashes : m_dependencyClashes;
        list.SetAtGrow(list.GetSize(), &record);
        ++classified;
    }
    // When a station has no partner, MapStationsAndDrivers leaves its name in m_oldGroupName for
    // this message.
    if (m_stationsPresent && MapStationsAndDrivers() < 0) {
        DisplayUserMessage(TextNoPartner, CaptionError, 0, m_oldGroupName);
        return -1;
    }
    return classified;
}

// Writes the target's id into ParentID of each listed station and driver, so that FindMappedId can
// answer for them. Partners are chosen by protocol and station number, not by name. Returns -1 as
// soon as one has no partner; entries mapped before that keep their value.
int CImport::MapStationsAndDrivers()
{
    if (m_sameDatabase) {
        for (int i = 0; i < m_list->GetSize(); ++i) {
            svElementList* e = entry(i);
            if (!(e->State & 1) && (e->TargetType == 146 || e->TargetType == 'V'))
                e->ParentID = e->TargetID;
        }
        return 0;
    }
    m_oldGroupName.clear();
    CDaoUserRecordset* sourceDrivers = sourceSet('V');
    CDaoUserRecordset* sourceStations = sourceSet(146);
    CDaoUserRecordset* stations = targetSet(146);
    CDaoUserRecordset* drivers = targetSet('V');
    if (!sourceDrivers || !sourceStations || !stations || !drivers)
        return -1;
    struct TargetStation {
        qint32 id;
        qint16 number;
        qint16 protocol;
        qint32 driver;
    };
    struct TargetDriver {
        qint32 id;
        qint16 protocol;
    };
    std::vector<TargetStation> targetStations;
    std::vector<TargetDriver> targetDrivers;
    std::vector<svDRIVER> allDrivers;
    svDRIVER driver;
    int rc = drivers->Read(-2, &driver);
    for (; rc == 0; rc = drivers->Read(-3, &driver)) {
        if (driver.CommonID > 0) {
            targetDrivers.push_back({driver.CommonID, driver.ProtocolType});
            allDrivers.push_back(driver);
        }
    }
    if (rc < 0)
        return -1;
    svSTATION station;
    rc = stations->Read(-2, &station);
    for (; rc == 0; rc = stations->Read(-3, &station)) {
        if (station.ParentID <= 0)
            continue;
        // The protocol is kept with the driver, so a station whose driver is not among those read
        // cannot be matched and is left out.
        for (const svDRIVER& d : allDrivers) {
            if (d.CommonID == station.ParentID) {
                targetStations.push_back({station.ID, station.StationNo, d.ProtocolType, d.CommonID});
                break;
            }
        }
    }
    if (rc < 0 || targetStations.empty() || targetDrivers.empty())
        return -1;
    // Stations first: a connection's driver is then the one of the station it was mapped
    // to, so that the driver owns the station the connection names.
    QHash<qint32, qint32> driverOfStations;  // source driver -> target driver
    for (int i = 0; i < m_list->GetSize(); ++i) {
        svElementList* e = entry(i);
        if (e->State & 1)
            continue;
        if (e->TargetType == 146) {
            svSTATION source;
            svDRIVER sourceDriver;
            if (sourceStations->Read_ID(e->TargetID, &source) != 0 ||
                sourceDrivers->Read(source.ParentID, &sourceDriver) != 0)
                return -1;
            const TargetStation* partner = nullptr;
            // A matching number wins, otherwise the last station of the protocol is taken. With
            // target stations 1, 2 and 5 of one protocol, source station 2 maps to 2 and source
            // station 9 to 5.
            for (const TargetStation& t : targetStations) {
                if (t.protocol != sourceDriver.ProtocolType)
                    continue;
                if (t.number == source.StationNo) {
                    partner = &t;
                    break;
                }
                partner = &t;  // the last of the protocol, unless a number matches
            }
            if (!partner) {
                m_oldGroupName = source.Name;
                return -1;
            }
            e->ParentID = partner->id;
            // The first station mapped decides for its driver: if the stations of source driver 3
            // go to target drivers 8 and then 9, driver 3 becomes 8.
            if (!driverOfStations.contains(source.ParentID))
                driverOfStations.insert(source.ParentID, partner->driver);
        }
    }
    for (int i = 0; i < m_list->GetSize(); ++i) {
        svElementList* e = entry(i);
        if ((e->State & 1) || e->TargetType != 'V')
            continue;
        if (const auto mapped = driverOfStations.constFind(e->TargetID); mapped != driverOfStations.constEnd()) {
            e->ParentID = *mapped;
            continue;
        }
        // No station of the driver listed: the first driver of its protocol.
        svDRIVER source;
        if (sourceDrivers->Read(e->TargetID, &source) != 0)
            return -1;
        const auto partner = std::find_if(targetDrivers.begin(), targetDrivers.end(),
                                          [&](const TargetDriver& t) { return t.protocol == source.ProtocolType; });
        if (partner == targetDrivers.end())
            return -1;
        e->ParentID = partner->id;
    }
    return 0;
}

// Carries the results of ClassifyElements into the list entries, then runs the import. An object
// that is no longer listed ends it with -1 before a transaction is started.
int CImport::ImportClassifiedElements()
{
    if (m_list->GetSize() == 0)
        return 0;
    // The bookkeeping is settled before anything is written.
    for (int i = 0; i < m_dependencyClashes.GetSize(); ++i) {
        const svMibList* r = m_dependencyClashes.GetAt(i);
        // Called mainly for m_currentEntry, the position of the entry to change.
        if (FindMappedId(r->MibType, r->MibID) < 0 || m_currentEntry < 0)
            return -1;
        // A dependency with a counterpart is mapped to that object of the target, so references to
        // it resolve there.
        entry(m_currentEntry)->ParentID = r->ParentID;
        entry(m_currentEntry)->ID = 0;
    }
    for (int i = 0; i < m_selectedClashes.GetSize(); ++i) {
        const svMibList* r = m_selectedClashes.GetAt(i);
        if (FindMappedId(r->MibType, r->MibID) < 0 || m_currentEntry < 0)
            return -1;
        // Only marks the entry, unlike the dependencies above, which get their target id here. The
        // bit is added so that other State bits survive.
        entry(m_currentEntry)->State |= 2;
    }
    for (int i = 0; i < m_second.GetSize(); ++i) {
        const svMibList* r = m_second.GetAt(i);
        if (FindMappedId(r->MibType, r->MibID) < 0 || m_currentEntry < 0)
            return -1;
        entry(m_currentEntry)->State |= 8;
    }
    const int rc = inTransaction(&CImport::importClassifiedEntries);
    return rc;
}

// Unlike importAllEntries this asks no questions, and dependencies of the member kinds are started
// as well as chosen objects. An error set in m_error ends the loop, and inTransaction then rolls
// back.
int CImport::importClassifiedEntries()
{
    const std::unique_ptr<ProgressSink> progress = startProgress(TextImporting, m_list->GetSize());
    for (int i = 0; i < m_list->GetSize() && m_error >= 0; ++i) {
        progress->StepIt();
        const svElementList e = *entry(i);
        if ((e.State & 1) || !isGroupMemberKind(e.TargetType) || e.TargetType == 'O')
            continue;
        // A connection travels with what uses it; one chosen as a member of the group
        // travels on its own as well.
        if (e.TargetType == 'U' && e.Index == 0)
            continue;
        ImportObject(e.TargetType, e.TargetID, 0, 0);
    }
    // The recount runs after every group import.
    return 1;
}
