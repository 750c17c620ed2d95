#include "CUpdateDatabase.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "CommandOutput.h"
#include "Database.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "MaintenanceDocument.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "ProgramOptions.h"
#include "ProgressSink.h"
#include "ProjectSchema.h"
#include "Transaction.h"
#include "UpdateUseMaps.h"
#include "UserPrompts.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr unsigned kTextProgress = 51648;
constexpr unsigned kTextSummary = 51738;
constexpr unsigned kTextCorrection = 51739;
constexpr unsigned kTextStopped = 59920;
constexpr int kStages = 16;
constexpr long kCounterLimit = 32767;

// What the update needs of a counted row, whatever its table.
struct CountedRow {
    qint32 id = 0;
    qint16 useCount = 0;
    int state = 0;
    QString name;
};
// keep, when given, is the std::any of the slot's kept rows: the row read goes there too,
// room made for the rows expected at the first.
using RowReader = int (*)(CDaoUserRecordset*, long key, CountedRow*, std::any* keep, long expected);

template <class Row>
int readCounted(CDaoUserRecordset* set, long key, CountedRow* out, std::any* keep, long expected)
{
    Row row;
    if (const int rc = set->Read(key, &row))
        return rc;
    if constexpr (requires { row.CommonID; })
        out->id = row.CommonID;
    else
        out->id = row.ParentID;
    if constexpr (requires { row.UseCount; })
        out->useCount = row.UseCount;
    else
        out->useCount = 0;
    if constexpr (requires { row.State; })
        out->state = int(row.State);
    else
        out->state = 0;
    if constexpr (requires { row.Name; })
        out->name = row.Name;
    else
        out->name.clear();
    // Moved, not copied: a copy of every row of the largest tables cost more than its read.
    if (keep) {
        if (!keep->has_value())
            keep->emplace<std::vector<Row>>().reserve(std::size_t(std::max(expected, 0L)));
        std::any_cast<std::vector<Row>>(keep)->push_back(std::move(row));
    }
    return 0;
}

struct SlotTable {
    int code;          // the table code of the slot's map and record set; 0 for none
    RowReader read;
    bool counted;      // value 2 starts at the stored [UseCount]
};

// The tables the object walk goes through (forObjects): their rows are kept.
bool walkedObjects(int code)
{
    switch (code) {
    case 'V': case 'H': case 'C': case 'B': case 'p': case 'T': case 'S': case 'A': case 'D': case 'N': return true;
    default: return false;
    }
}

const SlotTable kSlotTables[27] = {
    {'h', &readCounted<svHEADLINE_TEXT>, true},
    {'e', &readCounted<svERRORMSG_TEXT>, true},
    {'s', &readCounted<svSTATUSMSG_TEXT>, true},
    {'o', &readCounted<svSYSTEMMSG_TEXT>, true},
    {'d', &readCounted<svDMIB_TEXT>, true},
    {'t', &readCounted<svTMIB_TEXT>, true},
    {'P', &readCounted<svFTAST>, true},
    {'P', &readCounted<svFTAST>, true},
    {'D', &readCounted<svDMIB>, true},
    {'A', &readCounted<svAMIB>, true},
    {'S', &readCounted<svSMIB>, true},
    {'T', &readCounted<svTMIB>, true},
    {'G', &readCounted<svGMIB>, true},
    {'B', &readCounted<svBMIB>, true},
    {'H', &readCounted<svHMIB>, true},
    {'C', &readCounted<svCURVE>, true},
    {0, nullptr, false},
    {'U', &readCounted<svPC>, true},
    {'V', &readCounted<svDRIVER>, true},
    {132, &readCounted<svMULTIPLEX>, false},
    {130, &readCounted<svMibList>, false},
    {131, &readCounted<svFUNCT>, false},
    {135, &readCounted<svSCAL>, false},
    {136, &readCounted<svSOFTKEY>, false},
    {'Z', &readCounted<svPRINTRECORD>, true},
    {'N', &readCounted<svCOLLECTION>, true},
    {'p', &readCounted<svPMIB>, true},
};

}  // namespace

CUpdateDatabase::CUpdateDatabase() : m_report(programOptions().debug != 0 ? 1 : 0) {}

CUpdateDatabase::~CUpdateDatabase() = default;

CDaoUserRecordset* CUpdateDatabase::set(int code) const
{
    return m_doc ? m_doc->GetRecordsetForType(code) : nullptr;
}

void CUpdateDatabase::Begin(MaintenanceDocument* doc)
{
    m_doc = doc;
    m_info = doc ? doc->GetProjectInfo() : nullptr;
    m_errors = 0;
    m_result = 0;
    m_current = nullptr;
    m_recordCount = 0;
    m_failedTable.clear();
    m_present.fill(-1);
    // Every run reads the fields and display items afresh.
    m_fields.clear();
    m_fieldsLoaded = false;
    m_items.clear();
    m_itemOwners.clear();
    m_itemsLoaded = false;
    m_keptFunctions.clear();
    m_keptUses.clear();
    m_unnamed = false;
    m_mapsOnly = false;
    m_unnamedPages.clear();
    for (auto& rows : m_loaded)
        rows.clear();
    for (auto& rows : m_objectRows)
        rows.reset();
    g_lpszCodeGeneratorElement.clear();
    for (int slot = 0; slot < kSlots; ++slot) {
        const int code = kSlotTables[slot].code;
        m_maps[std::size_t(slot)].Init(code ? set(code) : nullptr, quint8(code), &m_errors, m_report);
    }
    m_maps[kDisplayItemMap].Init(set(144), 144, &m_errors, m_report);
    m_maps[kConditionMap].Init(set(133), 133, &m_errors, m_report);
    // Without a document nothing is left of an earlier run to go on with.
    m_state = doc ? -1 : -2;
}

void CUpdateDatabase::Begin(CVisuDoc* doc)
{
    m_document = DocumentMaintenance(doc);
    Begin(doc ? &m_document : nullptr);
}

int CUpdateDatabase::Run(CVisuDoc* doc)
{
    // A run that was begun on this document goes on as begun.
    if (!(m_state == -1 && m_doc == &m_document && m_document.document() == doc))
        Begin(doc);
    return Run(m_doc);
}

int CUpdateDatabase::Run(MaintenanceDocument* doc)
{
    const CommandOutput output;
    const std::unique_ptr<ProgressSink> progress = startProgress(kTextProgress, kStages);
    if (m_state != -1)
        Begin(doc);

    // A stage ends the run by answering non-zero or by having noted a database error.
    const auto stage = [&](const std::function<int()>& walk) {
        progress->StepIt();
        const int rc = walk();
        if (rc < 0 && m_result >= 0)
            m_result = rc;
        return rc == 0 && m_result >= 0;
    };

    progress->StepIt();
    bool go = m_state != -1 || LoadPositions() == 0;
    progress->StepIt();
    go = go && m_state == 0;
    go = go && stage([this] { return CountPrintRecords(); });
    go = go && stage([this] { return CountMessages(); });
    go = go && stage([this] { return CountFunctionKeys(); });
    go = go && stage([this] { return CountPorts(); });
    go = go && stage([this] { return CountPages(); });
    go = go && stage([this] { return CountDisplayItems(); });
    go = go && stage([this] { return CountRecipes(); });
    // The project record is a root: what it names is in use before the objects are walked,
    // so that their own references count too (the recipe list's texts).
    if (go)
        CountProjectInfo();
    go = go && stage([this] { return CountObjects(); });
    go = go && stage([this] { return CountCollections(); });
    go = go && stage([this] { return CountConditions(); });
    go = go && stage([this] { return m_info ? CountMibList(m_info->Anker02ID) : 0; });
    go = go && stage([this] { return m_info ? CountFunction(m_info->Anker03ID) : 0; });
    go = go && stage([this] { return CountLateUsedPages(); });
    go = go && stage([this] { return WriteUseCounts(); });
    return Finish();
}

// ---------------------------------------------------------------------------------------
// Tables

bool CUpdateDatabase::present(int code)
{
    qint8& known = m_present[std::size_t(code & 0xFF)];
    if (known < 0) {
        CDaoUserRecordset* s = set(code);
        // Whether the table is there, without reading its columns.
        dao::Database* db = m_doc ? m_doc->GetProjectDatabase() : nullptr;
        const bool there = s && (s->IsOpen()
                                 || (db && s->GetDatabase() == db ? db->tableExists(s->GetTBName()) : s->FindTable() > 0));
        known = there ? 1 : 0;
    }
    return known == 1;
}

int CUpdateDatabase::OpenCurrentTable(int code)
{
    m_current = set(code);
    m_recordCount = 0;
    if (!m_current || !present(code))
        return 1;
    if (m_current->IsOpen()) {
        // Rows written since the set was last walked are to be seen too.
        m_current->Requery();
    } else if (const int rc = m_current->Open(QString(), 1)) {
        // A table that does not match its definition is left alone like a missing one.
        return rc < 0 ? fail(rc, code) : 2;
    }
    m_recordCount = m_current->GetRecordCount();
    return m_recordCount < 2 ? 2 : 0;
}

int CUpdateDatabase::fail(int rc, int code)
{
    if (rc < 0 && m_result >= 0) {
        m_result = rc;
        CDaoUserRecordset* s = code ? set(code) : nullptr;
        m_failedTable = s ? s->GetTBName() : QString();
        // Without a table (a failed commit) the project file is named.
        if (!code && m_doc && m_doc->GetProjectDatabase())
            m_failedTable = QFileInfo(m_doc->GetProjectDatabase()->path()).fileName();
        else if (m_failedTable.isEmpty())
            if (const TableDefinition* def = code == 'N' ? &VCOLLECTION_Def : TableDefinitionOfCode(code))
                m_failedTable = def->tableName();
    }
    return rc;
}

void CUpdateDatabase::walking(int code)
{
    const TableDefinition* def = code == 'N' ? &VCOLLECTION_Def : TableDefinitionOfCode(code);
    g_lpszCodeGeneratorTabelle = def ? def->tableName() : QString();
}

UseCountMap* CUpdateDatabase::mapFor(int code)
{
    int slot;
    switch (code) {
    case 'h': slot = 0; break;
    case 'e': slot = 1; break;
    case 's': slot = 2; break;
    case 'o': slot = 3; break;
    case 'd': slot = 4; break;
    case 't': slot = 5; break;
    case 'P': slot = kPageSlot; break;
    case 'D': slot = 8; break;
    case 'A': slot = 9; break;
    case 'S': slot = 10; break;
    case 'T': slot = 11; break;
    case 'G': slot = 12; break;
    case 'B': slot = 13; break;
    case 'H': slot = 14; break;
    case 'C': slot = 15; break;
    case 'U': slot = 17; break;
    case 'V': slot = 18; break;
    case 132: slot = 19; break;
    case 130: slot = 20; break;
    case 131: slot = 21; break;
    case 135: slot = 22; break;
    case 136: slot = 23; break;
    case 'Z': slot = kPrintRecordSlot; break;
    case 'N': slot = 25; break;
    case 'p': slot = 26; break;
    case 144: slot = kDisplayItemMap; break;
    case 133: slot = kConditionMap; break;
    default: return nullptr;
    }
    return &m_maps[std::size_t(slot)];
}

QList<qint32> CUpdateDatabase::UsedFunctionGroups()
{
    QList<qint32> groups;
    UseCountMap* functions = mapFor(131);
    if (!functions)
        return groups;
    // In the order of their first entry; a look-up set rather than a search of the list,
    // which grew with the square of the groups.
    QSet<qint32> listed;
    for (int i = 0;; ++i) {
        const long id = functions->GetID(i);
        if (id <= 0)
            break;
        // A group's calls are loaded as one entry each; its uses count on one of them.
        if (functions->Get1() != 0 && !listed.contains(qint32(id))) {
            listed.insert(qint32(id));
            groups.append(qint32(id));
        }
    }
    return groups;
}

QList<QPair<qint32, qint64>> CUpdateDatabase::UseMapEntries(int code)
{
    QList<QPair<qint32, qint64>> entries;
    if (UseCountMap* map = mapFor(code)) {
        for (long i = 0; i < map->GetRecordCount(); ++i) {
            const long id = map->GetID(i);
            entries.append({qint32(id), qint64(map->Get1())});
        }
    }
    return entries;
}

int CUpdateDatabase::count(int code, long id)
{
    if (m_deltas) {
        // Counting one object alone: whether the target is there shows when the counts
        // are written; a function, list or multiplex that is not there has no rows to walk.
        if (id <= 0)
            return -1;
        if (code != 130 && code != 131 && code != 132 && code != 136)
            m_deltas->add(code, id, 1);
        return 0;
    }
    // What a page nobody names holds keeps its groups, lists, multiplex rows and soft keys
    // off the maps; their rows are walked (none when they are not there). Put on the maps
    // once the page turns out to be used, they count nothing else again.
    const bool group = code == 130 || code == 131 || code == 132 || code == 136;
    if ((m_unnamed && group) || (m_mapsOnly && !group))
        return id > 0 ? 0 : -1;
    UseCountMap* map = mapFor(code);
    return map ? map->IncValue1(id, 1) : -1;
}

void CUpdateDatabase::storeCondition(long id)
{
    m_maps[kConditionMap].Store1(id, 1);
}

void CUpdateDatabase::storeDisplayItem(long id)
{
    m_maps[kDisplayItemMap].Store1(id, 1);
}

// ---------------------------------------------------------------------------------------
// Stage 1: every counted object with its stored counter, in id order.

int CUpdateDatabase::LoadPositions()
{
    std::vector<LoadedRow> scratch;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (slot == kNoTableSlot)
            continue;
        const SlotTable& table = kSlotTables[slot];
        std::vector<LoadedRow>& rows = writtenSlot(slot) ? m_loaded[std::size_t(slot)] : scratch;
        const int rc = OpenCurrentTable(table.code);
        if (rc < 0)
            return fail(rc, table.code);
        if (m_recordCount <= 1)
            continue;
        UseCountMap& map = m_maps[std::size_t(slot)];
        map.Reserve(m_recordCount);
        rows.clear();
        rows.reserve(std::size_t(m_recordCount));
        std::any* keep = walkedObjects(table.code) ? &m_objectRows[std::size_t(slot)] : nullptr;
        if (keep)
            keep->reset();
        CountedRow row;
        int read = table.read(m_current, -2, &row, keep, m_recordCount);
        for (; read == 0; read = table.read(m_current, -3, &row, keep, m_recordCount))
            if (row.id >= 1)
                rows.push_back({row.id, table.counted ? row.useCount : qint16(0), row.state,
                                m_report ? std::move(row.name) : QString()});
        if (read < 0) {
            if (keep)
                keep->reset();
            return fail(read, table.code);
        }
        // Positions follow the ids, whatever order the rows were written in.
        std::stable_sort(rows.begin(), rows.end(), [](const LoadedRow& a, const LoadedRow& b) { return a.id < b.id; });
        for (const LoadedRow& r : rows)
            map.Store2(r.id, 0, r.useCount);
    }
    m_state = 0;
    return 0;
}

// ---------------------------------------------------------------------------------------
// Stage 16: the recounted values into [UseCount].

int CUpdateDatabase::WriteUseCounts()
{
    // One transaction for all corrections; what was written before a failure is kept, as
    // every correction stands on its own.
    dao::Database* db = m_doc ? m_doc->GetProjectDatabase() : nullptr;
    std::optional<dao::Transaction> tx;
    if (db)
        tx.emplace(*db);
    const int rc = writeCounters();
    if (tx && tx->isActive() && !tx->commit() && rc == 0)
        return fail(-1, 0);
    return rc;
}

int CUpdateDatabase::writeCounters()
{
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!writtenSlot(slot))
            continue;
        const SlotTable& table = kSlotTables[slot];
        UseCountMap& map = m_maps[std::size_t(slot)];
        if (slot == kPageSlot) {
            // Uses as help pages are uses of the page.
            UseCountMap& help = helpPageMap();
            for (int i = 0;; ++i) {
                const long id = help.GetID(i);
                if (id <= 0)
                    break;
                const long uses = help.Get1();
                if (uses != 0)
                    map.IncValue1(id, uses);
            }
        }
        const int rc = OpenCurrentTable(table.code);
        if (rc < 0)
            return fail(rc, table.code);
        if (rc != 0)
            continue;
        CDAOStructSet* counter = m_doc ? m_doc->GetStructSetForType(table.code) : nullptr;
        // The rows as the first stage read them: the counting walks in between write nothing,
        // and a written counter is kept up to date (a doubled id comes to its row twice).
        std::vector<LoadedRow>& loaded = m_loaded[std::size_t(slot)];
        for (int i = 0;; ++i) {
            const long id = map.GetID(i);
            if (id <= 0)
                break;
            const long recounted = map.Get1();
            if (recounted == map.Get2())
                continue;
            // The first row of an id (the sort kept the table's order), as a read by id finds it.
            const auto found = std::lower_bound(loaded.begin(), loaded.end(), qint32(id),
                                                [](const LoadedRow& r, qint32 key) { return r.id < key; });
            if (found == loaded.end() || found->id != id)
                continue;
            LoadedRow& row = *found;
            long newCount = recounted;
            if (slot == kPageSlot) {
                // Take back the self-use that the page walk gives its roots.
                if (row.state == 0 || row.state == 128)
                    --newCount;
                else if (row.state == 1)
                    newCount = 1;
            } else if (slot == kPrintRecordSlot && (row.state & 1) == 0) {
                --newCount;
            }
            newCount = std::clamp(newCount, 0L, kCounterLimit);
            if (row.useCount == newCount)
                continue;
            ReportCorrection(QString(), slot <= 5 ? QString() : row.name, row.useCount, newCount);
            const int moved = counter ? counter->MoveCounter(id, newCount - row.useCount) : -1;
            if (moved < 0)
                return fail(counter ? -1 : -4, table.code);
            row.useCount = qint16(moved);
        }
    }
    return 0;
}

void CUpdateDatabase::ReportCorrection(const QString& text, const QString& name, long oldCount, long newCount)
{
    if (!m_report)
        return;
    outtext(formatMessage(loadText(kTextCorrection), {text, name, oldCount, newCount}), OutNormal, 2);
    ++m_errors;
}

int CUpdateDatabase::Finish()
{
    if (m_result < 0)
        outtext(formatMessage(loadText(kTextStopped), {m_result, m_failedTable}), OutError, 2);
    if (!m_report)
        return m_result < 0 ? -1 : 0;
    if (m_result != 0 || m_errors != 0) {
        const QString text = formatMessage(loadText(kTextSummary), {m_errors, m_result != 0 ? 1 : 0});
        const unsigned buttons = m_result == 0 ? MessageBox::OkCancel : MessageBox::Ok;
        const int answer = userPrompts().messageBox(g_strMsgSystem, text, buttons | MessageBox::IconInformation);
        if (answer == Answer::Cancel || m_result != 0)
            m_result = -1;
        else if (m_errors != 0)
            m_result = 1;
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
        outtext(line, OutNormal, 2);
    }
    m_state = 1;
    for (auto& rows : m_objectRows)
        rows.reset();
    return m_result;
}

int RunDocumentUpdate(CVisuDoc* document)
{
    CUpdateDatabase update;
    const int result = update.Run(document);
    if (document) {
        document->setUsedFunctionGroups(update.UsedFunctionGroups());
        for (const int code : {130, 132, 135, 136}) {
            std::vector<OwnerMapEntry> entries;
            for (const auto& [id, uses] : update.UseMapEntries(code))
                entries.push_back({id, uses});
            SetUpdateUseMap(document, code, std::move(entries));
        }
    }
    return result;
}
