// The counting walks of the consistency update: which fields of which tables refer to
// which kind of object, and which objects are in use. Every walk answers 0, or the
// database error that ended it (noted as the run's result).
#include "CUpdateDatabase.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "FunctionParameterIds.h"
#include "FunctionParameterText.h"
#include "GlobalStrings.h"
#include "ProjectSchema.h"
#include "Statement.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

template <class Row>
qint32 keyOf(const Row& row)
{
    if constexpr (requires { row.CommonID; })
        return row.CommonID;
    else
        return row.ParentID;
}

// Every entry of a map in position order up to the first id <= 0; usedOnly skips the
// entries whose value 1 is 0 when they are reached.
template <class Fn>
int forEntries(UseCountMap& map, bool usedOnly, Fn fn)
{
    for (int i = 0;; ++i) {
        const long id = map.GetID(i);
        if (id <= 0)
            return 0;
        if (usedOnly && map.Get1() == 0)
            continue;
        if (const int rc = fn(id))
            return rc;
    }
}

// The id in an operand text ("A12", "D7", "K300").
long operandId(QStringView operand) { return ParameterNumber(operand); }
template <int N>
long operandId(const FixedText<N>& operand)
{
    return ParameterNumber(operand.toString());
}

}  // namespace

template <class Row, class Fn>
int CUpdateDatabase::forChildren(int code, long owner, Fn fn)
{
    if (owner <= 0 || !present(code))
        return 0;
    CDaoUserRecordset* s = set(code);
    Row row;
    int rc = s->Read(owner, &row);
    for (; rc == 0; rc = s->Read(-1, &row))
        if (const int stop = fn(row))
            return stop;
    return rc < 0 ? fail(rc, code) : 0;
}

template <class Row, class Fn>
int CUpdateDatabase::forRecords(int code, Fn fn)
{
    const int open = OpenCurrentTable(code);
    if (open != 0)
        return open < 0 ? fail(open, code) : 0;
    CDaoUserRecordset* s = m_current;
    walking(code);
    Row row;
    int rc = s->Read(-2, &row);
    for (; rc == 0; rc = s->Read(-3, &row)) {
        // The default row and detached rows refer to nothing.
        if (keyOf(row) <= 0)
            continue;
        if (const int stop = fn(row))
            return stop;
    }
    return rc < 0 ? fail(rc, code) : 0;
}

template <class Row, class Fn>
int CUpdateDatabase::forObjects(int code, bool usedOnly, Fn fn)
{
    walking(code);
    UseCountMap& map = *mapFor(code);
    if (map.GetID(0) <= 0 || !present(code))
        return 0;
    // The table read once in one walk rather than one look-up per entry; the counting walks
    // write nothing, so the rows stay as they are read. The first row of an id answers, as
    // a read by id does. The rows the first stage kept serve the walk, which frees them.
    std::any kept;
    if (const std::size_t slot = std::size_t(&map - m_maps.data()); slot < m_objectRows.size()) {
        kept.swap(m_objectRows[slot]);
        m_objectRows[slot].reset();
    }
    if (const auto* keptRows = std::any_cast<std::vector<Row>>(&kept)) {
        // By id in a flat array: the map's entries come in id order, so its look-ups go
        // along it rather than to a node anywhere in memory each.
        std::vector<std::pair<qint32, const Row*>> first;
        first.reserve(keptRows->size());
        for (const Row& row : *keptRows)
            if (keyOf(row) > 0)
                first.push_back({keyOf(row), &row});
        const auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
        std::stable_sort(first.begin(), first.end(), byId);
        first.erase(std::unique(first.begin(), first.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                    first.end());
        return forEntries(map, usedOnly, [&](long id) {
            const auto it = std::lower_bound(first.begin(), first.end(), qint32(id),
                                             [](const auto& entry, qint32 key) { return entry.first < key; });
            return it == first.end() || it->first != id ? 0 : fn(*it->second);
        });
    }
    std::unordered_map<qint32, Row> rows;
    {
        CDaoUserRecordset* s = set(code);
        if (s->IsOpen())
            s->Requery();
        Row row;
        int rc = s->Read(-2, &row);
        for (; rc == 0; rc = s->Read(-3, &row))
            if (keyOf(row) > 0)
                rows.try_emplace(keyOf(row), row);
        if (rc < 0)
            return fail(rc, code);
    }
    return forEntries(map, usedOnly, [&](long id) {
        const auto it = rows.find(qint32(id));
        return it == rows.end() ? 0 : fn(it->second);
    });
}

template <class Row>
int CUpdateDatabase::readRecord(int code, long id, Row* row)
{
    if (!present(code))
        return 1;
    const int rc = set(code)->Read(id, row);
    return rc < 0 ? fail(rc, code) : rc;
}

int CUpdateDatabase::loadPageFields()
{
    m_fieldsLoaded = true;
    if (!present(141))
        return 0;
    dao::Database* db = m_doc->GetProjectDatabase();
    if (!db)
        return fail(-1, 141);
    dao::Error error;
    const auto st = db->privateStatement("SELECT [ParentID], [MibID], [MibType], [Display], [SymLstID], [HelpID] FROM " +
                                             dao::quoteIdentifier(set(141)->GetTBName()) + " ORDER BY rowid",
                                         &error);
    if (!st)
        return fail(-1, 141);
    int rc = SQLITE_ROW;
    while ((rc = st->step()) == SQLITE_ROW) {
        PageField field;
        field.MibID = qint32(st->columnInt(1));
        field.MibType = quint8(st->columnInt(2));
        field.Display = quint8(st->columnInt(3));
        field.SymLstID = qint32(st->columnInt(4));
        field.HelpID = qint32(st->columnInt(5));
        m_fields.push_back({qint32(st->columnInt(0)), field});
    }
    if (rc != SQLITE_DONE)
        return fail(-1, 141);
    // By id, the first row of an id kept: a flat array rather than a node per field, whose
    // look-ups went to memory all over as the project grew.
    std::stable_sort(m_fields.begin(), m_fields.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_fields.erase(std::unique(m_fields.begin(), m_fields.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   m_fields.end());
    return 0;
}

int CUpdateDatabase::loadDisplayItems()
{
    m_itemsLoaded = true;
    if (!present(144))
        return 0;
    dao::Database* db = m_doc->GetProjectDatabase();
    if (!db)
        return fail(-1, 144);
    dao::Error error;
    const auto st = db->privateStatement(
        "SELECT [ParentID], [FktID], [FieldID], [MultiplexID], [DarkID], [ConditionID] FROM " +
            dao::quoteIdentifier(set(144)->GetTBName()) + " WHERE [ParentID] > 0 ORDER BY rowid",
        &error);
    if (!st)
        return fail(-1, 144);
    std::vector<std::pair<qint32, DisplayItem>> rows;
    int rc = SQLITE_ROW;
    while ((rc = st->step()) == SQLITE_ROW) {
        DisplayItem item;
        item.FktID = qint32(st->columnInt(1));
        item.FieldID = qint32(st->columnInt(2));
        item.MultiplexID = qint32(st->columnInt(3));
        item.DarkID = qint32(st->columnInt(4));
        item.ConditionID = qint32(st->columnInt(5));
        rows.push_back({qint32(st->columnInt(0)), item});
    }
    if (rc != SQLITE_DONE)
        return fail(-1, 144);
    // Each page's items together, in table order, in one array.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_items.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i == 0 || rows[i].first != rows[i - 1].first)
            m_itemOwners.push_back({rows[i].first, i});
        m_items.push_back(rows[i].second);
    }
    return 0;
}

int CUpdateDatabase::displayItems(long owner, std::span<const DisplayItem>* items)
{
    *items = {};
    if (owner <= 0)
        return 0;
    if (!m_itemsLoaded) {
        if (const int rc = loadDisplayItems())
            return rc;
    }
    const auto it = std::lower_bound(m_itemOwners.begin(), m_itemOwners.end(), qint32(owner),
                                     [](const ItemOwner& o, qint32 key) { return o.owner < key; });
    if (it == m_itemOwners.end() || it->owner != owner)
        return 0;
    const std::size_t end = it + 1 != m_itemOwners.end() ? (it + 1)->first : m_items.size();
    *items = std::span<const DisplayItem>(m_items.data() + it->first, end - it->first);
    return 0;
}

int CUpdateDatabase::pageField(long id, const PageField** field)
{
    *field = nullptr;
    if (!m_fieldsLoaded) {
        if (const int rc = loadPageFields())
            return rc;
    }
    const auto it = std::lower_bound(m_fields.begin(), m_fields.end(), qint32(id),
                                     [](const auto& f, qint32 key) { return f.first < key; });
    if (it != m_fields.end() && it->first == id)
        *field = &it->second;
    return 0;
}

// ---------------------------------------------------------------------------------------
// Sub-walks, each given one id.

int CUpdateDatabase::CountScale(long id)
{
    // Whether this use is the first depends on the whole project.
    if (m_deltas) {
        m_alone = false;
        return 0;
    }
    UseCountMap& scales = *mapFor(135);
    // A scale passes its references on at its first use only.
    if (scales.IncValue1(id, 1) != 0 || scales.Get1() > 1)
        return 0;
    return CountScaleLimits(id);
}

int CUpdateDatabase::CountScaleLimits(long id)
{
    return forChildren<svSCAL>(135, id, [&](const svSCAL& scale) {
        if (scale.ScalOplType == 'A')
            count('A', operandId(scale.ScalOpl));
        if (scale.ScalUplType == 'A')
            count('A', operandId(scale.ScalUpl));
        return 0;
    });
}

int CUpdateDatabase::CountInstrumentAlone(int code, long id, long scale)
{
    // A scale of its own (named by the instrument's id, which no instrument of the other
    // kind has) counts its limits once; a shared one is counted once for all its owners.
    svBMIB bar;
    svPMIB pointer;
    const int other = code == 'B' ? readRecord('p', id, &pointer) : readRecord('B', id, &bar);
    if (other < 0)
        return other;
    if (scale != id || other == 0) {
        m_alone = false;
        return 0;
    }
    return CountScaleLimits(scale);
}

int CUpdateDatabase::CountMultiplex(long id)
{
    if (count(132, id) != 0)
        return 0;
    svMULTIPLEX mux;
    const int rc = readRecord(132, id, &mux);
    if (rc != 0)
        return rc < 0 ? rc : 0;
    if (mux.MibType == 'A')
        count('A', mux.MibID);
    else if (mux.MibType == 'D')
        count('D', mux.MibID);
    if (mux.State == 1) {
        count('N', mux.MuxTabID);
        return 0;
    }
    return CountMibList(mux.MuxTabID);
}


void CUpdateDatabase::KeepFunctionsOf(const std::vector<qint32>& groups)
{
    m_keptFunctions.clear();
    m_keptUses.clear();
    CDaoUserRecordset* s = set(131);
    if (groups.empty() || !present(131) || !s || !s->GetDatabase())
        return;
    const TableDefinition& def = *s->GetDefinition();
    const int parameters = def.indexOf(u"[FktParameter]");
    if (parameters < 0)
        return;
    std::vector<KeptFunction> kept;
    kept.reserve(groups.size());
    for (const qint32 group : groups)
        if (group > 0)
            kept.push_back({group, 0, 0});
    std::sort(kept.begin(), kept.end(), [](const KeptFunction& a, const KeptFunction& b) { return a.group < b.group; });
    kept.erase(std::unique(kept.begin(), kept.end(),
                           [](const KeptFunction& a, const KeptFunction& b) { return a.group == b.group; }),
               kept.end());
    QByteArray list;
    list.reserve(qsizetype(kept.size()) * 8 + 2);
    list += '[';
    for (const KeptFunction& k : kept) {
        if (list.size() > 1)
            list += ',';
        char digits[16];
        list.append(digits, std::to_chars(digits, digits + sizeof digits, k.group).ptr - digits);
    }
    list += ']';
    // The rows Read() of each group finds, in the same order: those whose owner equals it,
    // by rowid. One group after the other, as the owner's index gives them (no sort).
    dao::Statement* st = s->GetDatabase()->statement(
        "SELECT [ParentID], " + dao::quoteIdentifier(def.columnName(parameters)) + " FROM "
            + dao::quoteIdentifier(def.tableName())
            + " WHERE [ParentID] IN (SELECT value FROM json_each(?)) ORDER BY [ParentID], rowid",
        nullptr);
    if (!st)
        return;
    dao::StatementScope scope(st);
    st->bindText(1, QString::fromLatin1(list));
    std::vector<KeptUse> uses;
    uses.reserve(kept.size() * 4);
    std::size_t at = 0;
    bool started = false;
    int rc;
    while ((rc = st->step()) == SQLITE_ROW) {
        const qint32 group = qint32(st->columnInt(0));
        if (!started || kept[at].group != group) {
            while (at < kept.size() && kept[at].group < group)
                ++at;
            if (at == kept.size() || kept[at].group != group)
                return;
            started = true;
            kept[at].first = uses.size();
        }
        ForEachParameterItem(st->columnText(1), false, [&](const FunctionParameterItem& item) {
            if (const int kind = CountedParameterKind(item.kind))
                uses.push_back({kind, item.id});
        });
        kept[at].end = uses.size();
    }
    if (rc == SQLITE_DONE) {
        m_keptFunctions = std::move(kept);
        m_keptUses = std::move(uses);
    }
}

int CUpdateDatabase::CountFunction(long id)
{
    if (count(131, id) != 0)
        return 0;
    const auto kept = std::lower_bound(m_keptFunctions.begin(), m_keptFunctions.end(), id,
                                       [](const KeptFunction& k, long group) { return k.group < group; });
    if (kept != m_keptFunctions.end() && kept->group == id) {
        for (std::size_t i = kept->first; i < kept->end; ++i)
            count(m_keptUses[i].code, m_keptUses[i].id);
        return 0;
    }
    return forChildren<svFUNCT>(131, id, [&](const svFUNCT& function) {
        ForEachParameterItem(function.FktParameter, false, [&](const FunctionParameterItem& item) {
            if (const int kind = CountedParameterKind(item.kind))
                count(kind, item.id);
        });
        return 0;
    });
}

int CUpdateDatabase::CountMibList(long id)
{
    if (count(130, id) != 0)
        return 0;
    return forChildren<svMibList>(130, id, [&](const svMibList& entry) {
        switch (entry.MibType) {
        case 'A': case 'B': case 'C': case 'D': case 'G': case 'H': case 'S': case 'T': case 'p':
        case 'P':
            count(entry.MibType, entry.MibID);
            break;
        default:
            break;
        }
        return 0;
    });
}

int CUpdateDatabase::CountElementList(long id)
{
    return forChildren<svElementList>(129, id, [&](const svElementList& element) {
        const int kind = element.TargetType & 0xFF;
        switch (kind) {
        case 'A': case 'B': case 'C': case 'D': case 'G': case 'H': case 'N': case 'S': case 'T':
        case 'Z': case 'd': case 'e': case 'h': case 'o': case 'p': case 's': case 't': case 'P':
            count(kind, element.TargetID);
            break;
        default:
            break;
        }
        return 0;
    });
}

int CUpdateDatabase::CountSoftKeys(long id)
{
    if (count(136, id) != 0)
        return 0;
    return forChildren<svSOFTKEY>(136, id, [&](const svSOFTKEY& key) {
        CountFunction(key.FktID);
        return m_result < 0 ? m_result : 0;
    });
}

int CUpdateDatabase::CountPageFields(long id)
{
    if (id <= 0)
        return 0;
    storeDisplayItem(id);
    return CountFieldHelpPages(id);
}

int CUpdateDatabase::CountFieldHelpPages(long id)
{
    if (id <= 0)
        return 0;
    std::span<const DisplayItem> items;
    if (const int rc = displayItems(id, &items); rc != 0)
        return rc;
    for (const DisplayItem& item : items) {
        if (item.FieldID < 1)
            continue;
        const PageField* field = nullptr;
        if (const int rc = pageField(item.FieldID, &field))
            return rc;
        if (field)
            helpPageMap().IncValue1(field->HelpID, 1);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Stage 3: print records.

int CUpdateDatabase::CountPrintRecords()
{
    const int rc = forRecords<svPRINTRECORD>('Z', [&](const svPRINTRECORD& record) {
        pageMap().IncValue1(record.HeadPageID, 1);
        pageMap().IncValue1(record.TabPageID, 1);
        pageMap().IncValue1(record.FeetPageID, 1);
        if ((record.State & 1) == 0) {
            UseCountMap& prints = *mapFor('Z');
            prints.IncValue1(record.CommonID, 1);
            prints.IncValue2(record.CommonID, 1);
            prints.IncValue1(record.BPageID, 1);
        }
        return 0;
    });
    if (rc != 0)
        return rc;
    return forEntries(*mapFor('Z'), true, [&](long id) {
        svPRINTRECORD record;
        const int read = readRecord('Z', id, &record);
        if (read != 0)
            return read < 0 ? read : fail(-1, 'Z');
        count('A', record.PagenumMibID);
        for (long pv : {record.ProtoOnID, record.ProtoTrgID, record.ProtoDatID, record.ProtoPrID,
                        record.ProtoDruckID, record.ProtoDiskID})
            count('D', pv);
        count('S', record.FileNameID);
        if (record.State & 0x10)
            count('A', record.CycleTime);
        return 0;
    });
}

// ---------------------------------------------------------------------------------------
// Stage 4: error, status and system messages.

int CUpdateDatabase::CountMessages()
{
    struct MessageTable {
        int code;
        int textMap;
    };
    for (const MessageTable table : {MessageTable{'E', 'e'}, MessageTable{'F', 's'}}) {
        const int open = OpenCurrentTable(table.code);
        if (open < 0)
            return fail(open, table.code);
        if (open != 0)
            continue;
        walking(table.code);
        // The element list of the default message.
        svERRORMSG message;
        const int read = m_current->Read(0, &message);
        if (read < 0)
            return fail(read, table.code);
        if (read == 0)
            if (const int rc = CountElementList(message.TextID))
                return rc;
        const int rc = forRecords<svERRORMSG>(table.code, [&](const svERRORMSG& m) {
            count(table.textMap, m.TextID);
            helpPageMap().IncValue1(m.HelpID, 1);
            count('U', m.PVID);
            if (const int sub = CountMibList(m.DDIBID))
                return sub;
            return CountFunction(m.FktID);
        });
        if (rc != 0)
            return rc;
    }
    return forRecords<svSYSTEMMSG>('I', [&](const svSYSTEMMSG& m) {
        count('o', m.TextID);
        helpPageMap().IncValue1(m.HelpID, 1);
        if (const int sub = CountMibList(m.DDIBID))
            return sub;
        return CountFunction(m.FktID);
    });
}

// ---------------------------------------------------------------------------------------
// Stages 5 and 6: function keys and ports.

int CUpdateDatabase::CountFunctionKeys()
{
    return forRecords<svFASTKEY>('M', [&](const svFASTKEY& key) {
        count('U', key.FKeyID);
        count('U', key.LedID);
        count('U', key.LedID2);
        return CountFunction(key.FktID);
    });
}

int CUpdateDatabase::CountPorts()
{
    return forRecords<svPORT>('O', [&](const svPORT& port) {
        count('V', port.DriverID);
        return 0;
    });
}

// ---------------------------------------------------------------------------------------
// Stage 7: pages, in four passes and the pages nobody names.

int CUpdateDatabase::CountPages()
{
    // Pass 1: roots and what every page names.
    int rc = forRecords<svFTAST>('P', [&](const svFTAST& page) {
        g_lpszCodeGeneratorElement = page.Name;
        count('h', page.HeadlineID);
        switch (page.State) {
        case 0:
        case 1:
        case 128:
            pageMap().IncValue1(page.CommonID, 1);
            pageMap().IncValue2(page.CommonID, 1);
            if (const int sub = CountFunction(page.FktID))
                return sub;
            return CountSoftKeys(page.SoftKeyID);
        case 32:
            pageMap().IncValue1(page.BPageID, 1);
            // Every help page is downloaded, called or not, with its function and soft keys
            // (only an imported or pasted row holds them), which its delete gives back.
            if (const int sub = CountFunction(page.FktID))
                return sub;
            return CountSoftKeys(page.SoftKeyID);
        case 64:
            return CountSoftKeys(page.SoftKeyID);
        case 16:
        case 80: {
            // A print record's section page and its base: only an imported or pasted row
            // gives them a function or soft keys, which their delete gives back. What those
            // name counts while the page exists; the download's maps stay as they were.
            m_unnamed = true;
            int sub = CountFunction(page.FktID);
            if (sub == 0)
                sub = CountSoftKeys(page.SoftKeyID);
            m_unnamed = false;
            return sub;
        }
        default:
            return 0;
        }
    });
    if (rc != 0)
        return rc;
    if (!present('P'))
        return 0;
    walking('P');

    // Passes 2 to 4 walk the pages in use; a page that is gone ends a pass.
    const auto pass = [&](UseCountMap& map, auto onPage) {
        const int r = forEntries(map, true, [&](long id) {
            svFTAST page;
            const int read = readRecord('P', id, &page);
            if (read != 0)
                return read < 0 ? read : 1;
            g_lpszCodeGeneratorElement = page.Name;
            return onPage(page);
        });
        return r < 0 ? r : 0;
    };
    // Pass 2: base pages and help pages of the pages in use. A page that becomes used
    // here is handled only when its position lies after the current one.
    rc = pass(pageMap(), [&](const svFTAST& page) {
        // A help page's base page is counted by pass 1 alone.
        if (page.State != 32)
            pageMap().IncValue1(page.BPageID, 1);
        helpPageMap().IncValue1(page.HelpID, 1);
        return 0;
    });
    if (rc != 0)
        return rc;
    // Pass 3: display fields and condition sets of the pages in use, and what pass 1 leaves
    // to the use of a base or help base page: its function, a help base page's soft keys.
    rc = pass(pageMap(), [&](const svFTAST& page) {
        if (const int sub = CountPageFields(page.DDIBID))
            return sub;
        if (page.DarkID >= 1)
            storeCondition(page.DarkID);
        return CountBaseParts(page);
    });
    if (rc != 0)
        return rc;
    // Pages nobody names but help pages (an unused base page), before the help pages are
    // walked, so that a help page only they name is walked as one in use.
    std::unordered_set<long> unnamed;
    if (const int sub = CountUnnamedPages(false, unnamed))
        return sub;
    // A help page's base page is counted by pass 1 alone, once whether the help page is used
    // or not, as the page sheet and the page delete count it.
    // Pass 4: what the help pages in use show, and the help pages they name (their own and
    // their fields'), as a used page's. A help page's count is its uses alone, one per
    // [HelpID] naming it, as the choice moves it: the page adds no use of its own. A help
    // page first named by one after it in the map is walked in a further round.
    std::unordered_set<long> helpWalked;
    for (bool again = true; again;) {
        const std::size_t walkedBefore = helpWalked.size();
        rc = pass(helpPageMap(), [&](const svFTAST& page) {
            const long id = page.CommonID;
            // Walked already as a page nobody named (a help page id in a [HelpID] that names
            // another kind of page), or by pass 3 (a help page a function shows).
            if (unnamed.contains(id) || (pageMap().IncValue1(id, 0) == 0 && pageMap().Get1() > 0)
                || !helpWalked.insert(id).second)
                return 0;
            if (page.DarkID >= 1)
                storeCondition(page.DarkID);
            if (page.DDIBID >= 1)
                storeDisplayItem(page.DDIBID);
            helpPageMap().IncValue1(page.HelpID, 1);
            return CountFieldHelpPages(page.DDIBID);
        });
        if (rc != 0)
            return rc;
        // Only a round that walked a page can have named one more.
        again = false;
        for (int i = 0; !again && helpWalked.size() > walkedBefore; ++i) {
            const long id = helpPageMap().GetID(i);
            if (id <= 0)
                break;
            again = helpPageMap().Get1() > 0 && !helpWalked.contains(id) && !unnamed.contains(id)
                    && !(pageMap().GetID(i) == id && pageMap().Get1() > 0);
        }
    }
    // The help pages nobody names.
    return CountUnnamedPages(true, unnamed);
}

// A page nobody names (an unused base or help page) is not downloaded, but its writers
// counted what it holds when they stored it (the page editor its fields, their variables,
// lists, functions and conditions, the help page choice its help page), the page delete
// gives that back and where-used finds it: it counts while the page exists, as a used page
// of its kind counts it, without a use of the page. Its display items are walked with the
// others (CountDisplayItems).
int CUpdateDatabase::CountUnnamedPages(bool helpPages, std::unordered_set<long>& walked)
{
    // The pages unnamed now; walking them names help pages only, which the second call
    // leaves to the help page passes.
    std::vector<long> unnamed;
    for (int i = 0;; ++i) {
        const long id = pageMap().GetID(i);
        if (id <= 0)
            break;
        const long uses = pageMap().Get1();
        // Both maps hold the pages in the same order.
        if (helpPageMap().GetID(i) == id && uses == 0 && helpPageMap().Get1() == 0 && !walked.contains(id))
            unnamed.push_back(id);
    }
    for (const long id : unnamed) {
        svFTAST page;
        const int read = readRecord('P', id, &page);
        if (read < 0)
            return read;
        if (read != 0 || (page.State == 32) != helpPages)
            continue;
        g_lpszCodeGeneratorElement = page.Name;
        walked.insert(id);
        if (page.DarkID >= 1)
            storeCondition(page.DarkID);
        m_unnamedPages.push_back(page);
        // As passes 2 and 3 count a used page, and pass 4 a used help page.
        m_unnamed = true;
        const int parts = CountBaseParts(page);
        m_unnamed = false;
        if (parts != 0)
            return parts;
        helpPageMap().IncValue1(page.HelpID, 1);
        if (const int sub = CountFieldHelpPages(page.DDIBID))
            return sub;
    }
    return 0;
}

int CUpdateDatabase::CountBaseParts(const svFTAST& page)
{
    // Pass 1 counts the function and soft keys of the pages always downloaded; a base page
    // (whose soft keys it counts) and a help base page are downloaded only while in use.
    if (page.State != 64 && page.State != 96)
        return 0;
    if (const int sub = CountFunction(page.FktID))
        return sub;
    return page.State == 96 ? CountSoftKeys(page.SoftKeyID) : 0;
}

// ---------------------------------------------------------------------------------------
// Stage 8: the display items of the pages in use and of the pages nobody names.

int CUpdateDatabase::CountDisplayItems()
{
    walking(144);
    g_lpszCodeGeneratorElement.clear();
    int rc = forEntries(m_maps[kDisplayItemMap], true, [&](long owner) {
        std::span<const DisplayItem> items;
        if (const int read = displayItems(owner, &items); read != 0)
            return read;
        return CountItems(items);
    });
    if (rc != 0)
        return rc;
    // Those of the pages nobody names, their groups, lists and multiplex rows off the maps.
    m_unnamed = true;
    for (const svFTAST& page : m_unnamedPages) {
        std::span<const DisplayItem> items;
        rc = displayItems(page.DDIBID, &items);
        if (rc == 0)
            rc = CountItems(items);
        if (rc != 0)
            break;
    }
    m_unnamed = false;
    return rc;
}

// Stage 15: a page nobody named in the page passes that a later stage names (a function
// of a display item, a recipe or a variable showing it) is downloaded from then on. What it
// holds is counted already; its groups, lists, multiplex rows and soft keys go on the maps.
int CUpdateDatabase::CountLateUsedPages()
{
    int rc = 0;
    m_mapsOnly = true;
    for (const svFTAST& page : m_unnamedPages) {
        const long id = page.CommonID;
        const bool used = (pageMap().IncValue1(id, 0) == 0 && pageMap().Get1() > 0)
                          || (helpPageMap().IncValue1(id, 0) == 0 && helpPageMap().Get1() > 0);
        if (!used)
            continue;
        std::span<const DisplayItem> items;
        rc = displayItems(page.DDIBID, &items);
        if (rc == 0)
            rc = CountItems(items);
        if (rc == 0)
            rc = CountBaseParts(page);
        if (rc != 0)
            break;
    }
    m_mapsOnly = false;
    return rc;
}

int CUpdateDatabase::CountItems(std::span<const DisplayItem> items)
{
    for (const DisplayItem& item : items) {
        if (const int sub = CountFunction(item.FktID))
            return sub;
        if (const int sub = CountMultiplex(item.MultiplexID))
            return sub;
        if (item.DarkID >= 1)
            storeCondition(item.DarkID);
        if (item.ConditionID >= 1)
            storeCondition(item.ConditionID);
        if (item.FieldID < 1)
            continue;
        const PageField* found = nullptr;
        if (const int read = pageField(item.FieldID, &found))
            return read;
        if (!found)
            continue;
        const PageField& field = *found;
        if (item.MultiplexID <= 0 && (field.MibType == 'A' || field.MibType == 'D' || field.MibType == 'S'))
            count(field.MibType, field.MibID);
        switch (field.Display) {
        case 7: case 14: case 15:
            count('T', field.SymLstID);
            break;
        case 8: case 11: case 16:
            count('G', field.SymLstID);
            break;
        case 9:
            count('B', field.SymLstID);
            break;
        case 10:
            count('H', field.SymLstID);
            break;
        case 12:
            count('p', field.SymLstID);
            break;
        default:
            break;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Stage 9: recipes.

int CUpdateDatabase::CountRecipes()
{
    g_lpszCodeGeneratorElement.clear();
    // A graphic panel's recipe owns its four recipe pages (their row in VRECTEMP), which
    // the recipe store writes with one use each.
    dao::Database* db = m_doc->GetProjectDatabase();
    std::unique_ptr<CDaoUserRecordset> pages;
    if (db && db->tableExists(VRECTEMP_Def.tableName()))
        pages = std::make_unique<CDaoUserRecordset>(VRECTEMP_Def, db);
    return forRecords<svRECIPE>('R', [&](const svRECIPE& recipe) {
        count('U', recipe.DemandBitPCID);
        count('D', recipe.AcknowledgeID);
        count('S', recipe.RecipeNameID);
        svRECTEMP own;
        // Row 1 holds the system pages, which their recipe pages count as base pages.
        if (pages && recipe.CommonID > 1 && pages->Read(recipe.CommonID, &own) == 0) {
            for (long page : {own.Page_0, own.Page_1, own.Page_2, own.Page_3})
                count('P', page);
        }
        if (const int sub = CountFunction(recipe.FktID))
            return sub;
        return CountMibList(recipe.MIBListID);
    });
}

// ---------------------------------------------------------------------------------------
// Stage 10: drivers and stations, trends, curves, bar graphs, pointer instruments, text
// lists and the variables. An entry whose record is gone is skipped.

int CUpdateDatabase::CountObjects()
{
    g_lpszCodeGeneratorElement.clear();

    int rc = forObjects<svDRIVER>('V', false, [&](const svDRIVER& driver) {
        if (driver.CommonID < 1)
            return 0;
        // A parameter read from a variable ("A<id>") is a use of it, as the driver page counts it.
        for (const QString* p : {&driver.Baudrate, &driver.Databits, &driver.Stopbits, &driver.Parity,
                                 &driver.StationNo, &driver.MaxStationNo, &driver.Filecode, &driver.Retry,
                                 &driver.Timeout, &driver.Parameter1, &driver.Parameter2, &driver.Parameter3})
            if (const long variable = p->startsWith(u'A') ? operandId(*p) : 0; variable > 0)
                count('A', variable);
        return forChildren<svSTATION>(146, driver.StationID, [&](const svSTATION& s) {
            if (s.ParentID < 1)
                return 0;
            for (long pc : {s.FaultBitArrayPCID, s.AckBitArrayPCID, s.OperationBitArrayPCID, s.CurveBitArrayPCID,
                            s.CurveBitAckArrayPCID, s.TrigBitArrayPCID, s.TrigBitAckArrayPCID,
                            s.DemandBitArrayPCID, s.DemandBitAckArrayPCID, s.FuncKeyBitArrayPCID,
                            s.LedBitArrayPCID, s.MsgRegArrayPCID, s.ReadyBitPCID, s.SndMaPCID, s.MailPCID,
                            s.BlockBitPCID, s.SlaveBitArrayPCID, s.SlaveRegArrayPCID, s.KeyboardArrayPCID})
                count('U', pc);
            return 0;
        });
    });
    if (rc != 0)
        return rc;
    rc = forObjects<svHMIB>('H', false, [&](const svHMIB& trend) {
        // A time slice read from a variable is a use of it, as the trend sheet counts it.
        if (trend.TimeSliceType == 'A')
            count('A', trend.TimeSlice.mid(1).toLong());
        for (long scale : {trend.X_ScalID, trend.Y1_ScalID, trend.Y2_ScalID})
            if (const int sub = CountScale(scale))
                return sub;
        if (const int sub = CountMibList(trend.SetValueGraphicID))
            return sub;
        return forChildren<svHCURVE>(145, trend.CurveID, [&](const svHCURVE& curve) {
            count('C', curve.CurveID);
            return CountMultiplex(curve.MultiplexID);
        });
    });
    if (rc != 0)
        return rc;
    rc = forObjects<svCURVE>('C', false, [&](const svCURVE& curve) { return CountCurve(curve); });
    if (rc != 0)
        return rc;
    // A bar graph or pointer instrument counts its scale's limit variables once whether it
    // is used or not, as its sheet stores them and its delete gives them back; only a used
    // one makes its scale one the download holds (a use on map 135). The unused ones come
    // after all used ones, so that a scale shared by both kinds is counted once.
    std::vector<long> idleScales;
    const auto instrument = [&](int code, long id, long scale) {
        UseCountMap& map = *mapFor(code);
        if (map.IncValue1(id, 0) == 0 && map.Get1() > 0)
            return CountScale(scale);
        idleScales.push_back(scale);
        return 0;
    };
    rc = forObjects<svBMIB>('B', false, [&](const svBMIB& bar) { return instrument('B', bar.CommonID, bar.ScalID); });
    if (rc != 0)
        return rc;
    rc = forObjects<svPMIB>('p', false,
                            [&](const svPMIB& pointer) { return instrument('p', pointer.CommonID, pointer.ScalID); });
    if (rc != 0)
        return rc;
    {
        UseCountMap& scales = *mapFor(135);
        std::unordered_set<long> counted;
        for (const long scale : idleScales) {
            if (scale <= 0 || !counted.insert(scale).second || scales.IncValue1(scale, 0) != 0 || scales.Get1() > 0)
                continue;
            if (const int sub = CountScaleLimits(scale))
                return sub;
        }
    }
    // Every entry's text is one use of it, whether its list is used or not: the list sheet
    // stores each text counted once and deletes it with the list.
    rc = forObjects<svTMIB>('T', false, [&](const svTMIB& list) { return CountTextList(list); });
    if (rc != 0)
        return rc;
    rc = forObjects<svSMIB>('S', false, [&](const svSMIB& variable) { return CountStringVariable(variable); });
    if (rc != 0)
        return rc;
    rc = forObjects<svAMIB>('A', false, [&](const svAMIB& variable) { return CountAnalogVariable(variable); });
    if (rc != 0)
        return rc;
    return forObjects<svDMIB>('D', false, [&](const svDMIB& variable) { return CountDigitalVariable(variable); });
}

int CUpdateDatabase::CountCurve(const svCURVE& curve)
{
    count('A', curve.MibID1);
    count('A', curve.MibID2);
    count('U', curve.PV1ID);
    return 0;
}

int CUpdateDatabase::CountTextList(const svTMIB& list)
{
    return forChildren<svTMIBTAB>(142, list.IndexID, [&](const svTMIBTAB& entry) {
        count('t', entry.IndexID);
        return 0;
    });
}

int CUpdateDatabase::CountStringVariable(const svSMIB& variable)
{
    count('U', variable.PVID);
    if (const int sub = CountMultiplex(variable.MultiplexID))
        return sub;
    return CountFunction(variable.FktID);
}

int CUpdateDatabase::CountAnalogVariable(const svAMIB& variable)
{
    count('U', variable.PVID);
    if (const int sub = CountMultiplex(variable.MultiplexID))
        return sub;
    if (const int sub = CountFunction(variable.FktID))
        return sub;
    if (variable.OplType == 'A')
        count('A', operandId(variable.Oplaus));
    if (variable.UplType == 'A')
        count('A', operandId(variable.Uplaus));
    return 0;
}

int CUpdateDatabase::CountDigitalVariable(const svDMIB& variable)
{
    count('U', variable.PVID);
    if (const int sub = CountMultiplex(variable.MultiplexID))
        return sub;
    if (const int sub = CountFunction(variable.FktID))
        return sub;
    count('d', variable.Text_0ID);
    count('d', variable.Text_1ID);
    return 0;
}

// The fixed references of the project-info record: one use each.
void CUpdateDatabase::CountProjectInfo()
{
    if (!m_info)
        return;
    g_lpszCodeGeneratorTabelle = VCOMMON_Def.tableName();
    g_lpszCodeGeneratorElement.clear();
    count('A', m_info->ModeID);
    count('A', m_info->Anker13ID);
    count('D', m_info->HupeID);
    count('D', m_info->LampeID);
    count('T', m_info->Anker14ID);
    count('S', m_info->Anker04ID);
    count('S', m_info->Anker05ID);
}

// ---------------------------------------------------------------------------------------
// Stages 11 and 12: collections and condition sets.

int CUpdateDatabase::CountCollections()
{
    return forObjects<svCOLLECTION>('N', false,
                                    [&](const svCOLLECTION& collection) { return CountMibList(collection.MIBListID); });
}

// ---------------------------------------------------------------------------------------
// The uses of single objects, for a recount of what an edit touched.

template <class Walk>
int CUpdateDatabase::countAlone(UseDeltas& into, Walk walk)
{
    if (!m_doc)
        return -1;
    m_deltas = &into;
    m_alone = true;
    int rc = walk();
    m_deltas = nullptr;
    if (rc == 0 && !m_alone)
        rc = 1;
    return rc < 0 ? rc : m_result < 0 ? m_result : rc;
}

int CUpdateDatabase::CountUsesOf(int code, long id, UseDeltas& into)
{
    const auto one = [&](auto row, auto walk) {
        const int read = readRecord(code, id, &row);
        return read != 0 ? (read < 0 ? read : 0) : walk(row);
    };
    return countAlone(into, [&] {
        switch (code) {
        case 'A': return one(svAMIB{}, [&](const svAMIB& r) { return CountAnalogVariable(r); });
        case 'D': return one(svDMIB{}, [&](const svDMIB& r) { return CountDigitalVariable(r); });
        case 'S': return one(svSMIB{}, [&](const svSMIB& r) { return CountStringVariable(r); });
        case 'C': return one(svCURVE{}, [&](const svCURVE& r) { return CountCurve(r); });
        case 'N': return one(svCOLLECTION{}, [&](const svCOLLECTION& r) { return CountMibList(r.MIBListID); });
        case 'T': return one(svTMIB{}, [&](const svTMIB& r) { return CountTextList(r); });
        case 'B': return one(svBMIB{}, [&](const svBMIB& r) { return CountInstrumentAlone(code, id, r.ScalID); });
        case 'p': return one(svPMIB{}, [&](const svPMIB& r) { return CountInstrumentAlone(code, id, r.ScalID); });
        default: return 1;
        }
    });
}

int CUpdateDatabase::CountUsesOf(const svAMIB& row, UseDeltas& into)
{
    return countAlone(into, [&] { return CountAnalogVariable(row); });
}

int CUpdateDatabase::CountUsesOf(const svDMIB& row, UseDeltas& into)
{
    return countAlone(into, [&] { return CountDigitalVariable(row); });
}

int CUpdateDatabase::CountUsesOf(const svSMIB& row, UseDeltas& into)
{
    return countAlone(into, [&] { return CountStringVariable(row); });
}

int CUpdateDatabase::CountUsesOf(const svCURVE& row, UseDeltas& into)
{
    return countAlone(into, [&] { return CountCurve(row); });
}

int CUpdateDatabase::CountUsesOf(const svCOLLECTION& row, UseDeltas& into)
{
    return countAlone(into, [&] { return CountMibList(row.MIBListID); });
}

int CUpdateDatabase::CountConditions()
{
    walking(133);
    const auto operand = [&](int kind, long id) {
        if (kind == 'A' || kind == 'D')
            count(kind, id);
    };
    return forEntries(m_maps[kConditionMap], true, [&](long id) {
        return forChildren<svCondition>(133, id, [&](const svCondition& condition) {
            operand(condition.MibType, condition.MibID);
            if (condition.MibType1 != 'K')
                operand(condition.MibType1, operandId(condition.Mib1));
            if (condition.MibType2 != 'K')
                operand(condition.MibType2, operandId(condition.Mib2));
            return 0;
        });
    });
}
