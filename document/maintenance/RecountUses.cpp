#include "RecountUses.h"

#include "CClipboardData.h"
#include "CDAOStructSet.h"
#include "CUpdateDatabase.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "ProjectSchema.h"
#include "TableCodes.h"
#include "Transaction.h"
#include "UseDeltas.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kTopCount = 32767;

// Kinds whose uses count whatever uses them: the consistency update walks every one.
bool walkedAlone(int code) { return code == 'A' || code == 'D' || code == 'S' || code == 'C' || code == 'N'; }

// A text list's entry texts and a bar graph's or pointer instrument's scale limits count
// whether it is used or not: a paste counts them. A text list's delete takes its texts
// with it; an instrument's delete is counted beforehand (DeleteRecount).
bool walkedWhenPasted(int code) { return walkedAlone(code) || code == 'T' || code == 'B' || code == 'p'; }

// The kinds a paste or delete may touch and still be counted alone: besides the above,
// objects and texts that use nothing themselves.
bool countableAlone(int code) { return walkedWhenPasted(code) || code == 'U' || code == 'G' || code == 'd' || code == 't'; }

const TableDefinition* definitionOf(int code) { return code == 'N' ? &VCOLLECTION_Def : TableDefinitionOfCode(code); }

// The table code of a counted table; 0 for any other table.
int countedCode(const TableDefinition* table)
{
    static const int codes[] = {'h', 'e', 's', 'o', 'd', 't', 'P', 'D', 'A', 'S', 'T',
                                'G', 'B', 'H', 'C', 'U', 'V', 'Z', 'N', 'p'};
    for (const int code : codes)
        if (table && definitionOf(code) == table)
            return code;
    return 0;
}

// Whether the table of a table code is counted; every use asks.
bool countedKind(int code)
{
    if (code < 0 || code > 255)
        return countedCode(definitionOf(code)) != 0;
    static thread_local std::array<signed char, 256> known = [] {
        std::array<signed char, 256> unknown;
        unknown.fill(-1);
        return unknown;
    }();
    signed char& k = known[std::size_t(code)];
    if (k < 0)
        k = countedCode(definitionOf(code)) != 0 ? 1 : 0;
    return k == 1;
}

// countedCode() for the rows of one paste, which come from a few tables in runs.
class CountedCodes {
public:
    int of(const TableDefinition* table)
    {
        if (table != m_table) {
            m_table = table;
            m_code = countedCode(table);
        }
        return m_code;
    }

private:
    const TableDefinition* m_table = nullptr;
    int m_code = 0;
};

int codeOfNode(int node)
{
    switch (node) {
    case 13: case 14: return 'T';
    case 15: case 16: return 'G';
    case 17: return 'B';
    case 18: return 'p';
    case 20: case 22: return 'D';
    case 23: return 'A';
    case 24: return 'C';
    case 25: return 'S';
    case 26: return 'N';
    default: return 0;
    }
}

// What a caller knows of an object's count: the count as it stood before the edit (its
// base), and the count its row stands with where the caller wrote that row (else -1).
struct KnownCount {
    quint64 key;
    int base;
    int stored;
};
// Ascending by key.
using KnownCounts = std::vector<KnownCount>;

const KnownCount* findKnownCount(const KnownCounts& known, quint64 key)
{
    const auto it = std::lower_bound(known.begin(), known.end(), key,
                                     [](const KnownCount& k, quint64 wanted) { return k.key < wanted; });
    return it != known.end() && it->key == key ? &*it : nullptr;
}

// Moves the counts by the uses: each from its base (by default the stored count), as the
// consistency update stores them; with everyKnown also the known objects nothing uses. 0
// done, 1 a count stood at its top and cannot be moved down (the whole project must be
// counted), -1 a database error.
int moveCounts(CVisuDoc* doc, const UseDeltas& uses, const KnownCounts& known, bool everyKnown)
{
    // The uses of each table's objects: the counts not known are read, and the counts
    // moved, with one look-up of the table's rows each.
    struct Use {
        quint64 key;
        qint64 by;
        int now;
        const KnownCount* known;
    };
    struct Table {
        int code;
        CDAOStructSet* set;
        std::vector<Use> uses;
        std::vector<std::size_t> unknown;  // the uses whose count is read
        std::vector<std::pair<qint32, qint32>> moves;
    };
    std::vector<Table> tables;
    const auto tableOf = [&](int code) -> Table& {
        for (Table& t : tables)
            if (t.code == code)
                return t;
        return tables.emplace_back(Table{code, doc->GetStructSetForType(code), {}, {}, {}});
    };
    const auto note = [&](quint64 key, qint64 by, const KnownCount* k) {
        const int code = UseDeltas::codeOf(key);
        // Uses that cancel out change nothing, as the consistency update leaves a count
        // alone when its tally did not move.
        if ((by == 0 && !k) || !countedKind(code))
            return;
        Table& table = tableOf(code);
        // A use of an object that is not there counts nowhere.
        if (!table.set)
            return;
        // A row the caller wrote stands with the count it wrote.
        const bool stands = k && k->stored >= 0;
        if (!stands)
            table.unknown.push_back(table.uses.size());
        table.uses.push_back({key, by, stands ? k->stored : -1, k});
    };
    for (auto it = uses.entries().cbegin(); it != uses.entries().cend(); ++it)
        note(it.key(), *it, findKnownCount(known, it.key()));
    if (everyKnown)
        for (const KnownCount& k : known)
            if (!uses.entries().contains(k.key))
                note(k.key, 0, &k);
    for (Table& table : tables) {
        if (!table.unknown.empty()) {
            std::vector<qint32> ids;
            ids.reserve(table.unknown.size());
            for (const std::size_t at : table.unknown)
                ids.push_back(UseDeltas::idOf(table.uses[at].key));
            const std::vector<int> counts = table.set->PeekCounters(ids);
            for (std::size_t i = 0; i < counts.size(); ++i)
                table.uses[table.unknown[i]].now = counts[i];
        }
        for (const Use& use : table.uses) {
            if (use.now < 0)
                continue;
            const qint32 id = UseDeltas::idOf(use.key);
            const int base = use.known ? use.known->base : use.now;
            int to;
            svFTAST page;
            if (table.code == 'P' && doc->GetRecordsetForType('P')->Read(id, &page) == 0 && page.State == 1) {
                to = 1;  // as the consistency update stores such a page, however used
            } else {
                if (base >= kTopCount && use.by < 0)
                    return 1;
                to = int(std::clamp<qint64>(base + use.by, 0, kTopCount));
            }
            if (to != use.now)
                table.moves.emplace_back(id, to - use.now);
        }
    }
    if (std::all_of(tables.begin(), tables.end(), [](const Table& t) { return t.moves.empty(); }))
        return 0;
    dao::Database* db = doc->GetDatabase();
    if (!db)
        return -1;
    dao::Transaction tx(*db);
    if (!tx.isActive())
        return -1;
    for (const Table& table : tables)
        if (table.set->MoveCounters(table.moves) < 0)
            return -1;
    return tx.commit() ? 0 : -1;
}

int wholeOr(CVisuDoc* doc, int rc) { return rc == 1 ? RecountUses(doc) : rc; }

}  // namespace

int RecountUses(CVisuDoc* doc)
{
    if (!doc)
        return -1;
    CUpdateDatabase update;
    update.SetReportSwitch(0);  // silent: the user asked for a copy, not a report
    return update.Run(doc) < 0 ? -1 : 0;
}

int RecountPasted(CVisuDoc* doc, const std::vector<PastedRow>& rows)
{
    if (!doc)
        return -1;
    if (rows.empty())
        return 0;
    // The rows of each id together, in the order the paste wrote them.
    struct Placed {
        quint64 key;
        std::size_t row;
    };
    std::vector<Placed> placed;
    placed.reserve(rows.size());
    CountedCodes codes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int code = codes.of(rows[i].table);
        if (!countableAlone(code))
            return RecountUses(doc);
        placed.push_back({UseDeltas::key(code, rows[i].id), i});
    }
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.key != b.key ? a.key < b.key : a.row < b.row; });
    KnownCounts known;
    known.reserve(placed.size());
    // The objects whose uses are counted, in the order the paste first wrote them, each with
    // the row that stands now: the last the paste wrote of it.
    struct Walked {
        std::size_t first;
        quint64 key;
        const void* row;
    };
    std::vector<Walked> walked;
    for (std::size_t from = 0; from < placed.size();) {
        std::size_t to = from + 1;
        while (to < placed.size() && placed[to].key == placed[from].key)
            ++to;
        const quint64 key = placed[from].key;
        const int code = UseDeltas::codeOf(key);
        // Every row the paste wrote starts from what stood there before it: nothing for a
        // new row. An id written twice (pasted, and again as another's reference) keeps its
        // first.
        const PastedRow& first = rows[placed[from].row];
        // What a replaced object used is not known any more.
        if (first.replaced && walkedWhenPasted(code))
            return RecountUses(doc);
        // The count it stands with, where the paste knows it, as its last row left it.
        known.push_back({key, first.replaced ? first.oldUseCount : 0, rows[placed[to - 1].row].storedCount});
        if (walkedWhenPasted(code)) {
            const void* stands = nullptr;
            for (std::size_t i = from; i < to; ++i)
                if (const auto& written = rows[placed[i].row].written)
                    stands = written.get();
            walked.push_back({placed[from].row, key, stands});
        }
        from = to;
    }
    std::sort(walked.begin(), walked.end(), [](const Walked& a, const Walked& b) { return a.first < b.first; });
    CUpdateDatabase update;
    update.SetReportSwitch(0);
    update.Begin(doc);
    {
        // The functions of many pasted variables are read at once.
        std::vector<qint32> groups;
        for (const Walked& w : walked) {
            const int code = UseDeltas::codeOf(w.key);
            if (w.row && code == 'A')
                groups.push_back(static_cast<const svAMIB*>(w.row)->FktID);
            else if (w.row && code == 'D')
                groups.push_back(static_cast<const svDMIB*>(w.row)->FktID);
            else if (w.row && code == 'S')
                groups.push_back(static_cast<const svSMIB*>(w.row)->FktID);
        }
        constexpr std::size_t ReadAlone = 16;
        if (std::count_if(groups.begin(), groups.end(), [](qint32 g) { return g > 0; }) >= qsizetype(ReadAlone))
            update.KeepFunctionsOf(groups);
    }
    UseDeltas uses;
    for (const Walked& w : walked) {
        const void* row = w.row;
        const int code = UseDeltas::codeOf(w.key);
        int rc;
        if (row && code == 'A')
            rc = update.CountUsesOf(*static_cast<const svAMIB*>(row), uses);
        else if (row && code == 'D')
            rc = update.CountUsesOf(*static_cast<const svDMIB*>(row), uses);
        else if (row && code == 'S')
            rc = update.CountUsesOf(*static_cast<const svSMIB*>(row), uses);
        else if (row && code == 'C')
            rc = update.CountUsesOf(*static_cast<const svCURVE*>(row), uses);
        else if (row && code == 'N')
            rc = update.CountUsesOf(*static_cast<const svCOLLECTION*>(row), uses);
        else
            rc = update.CountUsesOf(code, UseDeltas::idOf(w.key), uses);
        if (rc != 0)
            return rc < 0 ? -1 : RecountUses(doc);
    }
    // The pasted rows themselves get the uses the paste gave them, none when it gave none.
    return wholeOr(doc, moveCounts(doc, uses, known, true));
}

DeleteRecount::DeleteRecount(CVisuDoc* doc, int node, const std::vector<qint32>& ids) : m_doc(doc)
{
    const int code = codeOfNode(node);
    if (!doc || !countableAlone(code)) {
        m_whole = true;
        return;
    }
    // A list, bar graph or pointer instrument can only go while nothing uses it: a text
    // list's entry texts go with it and the other lists use nothing. An instrument's scale
    // limits are uses it makes, which the list's delete (moving no count) leaves to this.
    const bool instrument = code == 'B' || code == 'p';
    if (!walkedAlone(code) && !instrument)
        return;
    m_code = code;
    m_update = std::make_unique<CUpdateDatabase>();
    m_update->SetReportSwitch(0);
    m_update->Begin(doc);
    m_ids = ids;
    std::sort(m_ids.begin(), m_ids.end());
    m_ids.erase(std::unique(m_ids.begin(), m_ids.end()), m_ids.end());
    m_uses.resize(m_ids.size());
    m_before.reserve(qsizetype(m_ids.size()));
    // Digital variables and instruments are all counted here (the delete tells no reader
    // of an instrument's row); the others as the delete reads them. An instrument whose
    // scale another one shares is no count of its own: the whole project is recounted.
    const bool beforehand = code == 'D' || instrument;
    m_counted.assign(m_ids.size(), beforehand ? 1 : 0);
    if (!beforehand)
        return;
    for (const qint32 id : ids) {
        UseDeltas uses;
        noteUses(placeOf(id), m_update->CountUsesOf(code, id, uses), uses);
        if (m_whole)
            return;
    }
}

DeleteRecount::~DeleteRecount() = default;

std::size_t DeleteRecount::placeOf(qint32 id) const
{
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    return it != m_ids.end() && *it == id ? std::size_t(it - m_ids.begin()) : std::size_t(-1);
}

bool DeleteRecount::waiting(qint32 id) const
{
    const std::size_t place = placeOf(id);
    return place != std::size_t(-1) && !m_counted[place];
}

void DeleteRecount::noteUses(std::size_t place, int rc, const UseDeltas& uses)
{
    if (rc != 0) {
        m_whole = true;
        return;
    }
    // Nothing the delete did so far moved a count this one uses: as they stood before it.
    auto& list = m_uses[place];
    for (auto it = uses.entries().cbegin(); it != uses.entries().cend(); ++it) {
        list.emplace_back(it.key(), *it);
        if (m_before.contains(it.key()))
            continue;
        CDAOStructSet* set = m_doc->GetStructSetForType(UseDeltas::codeOf(it.key()));
        m_before.insert(it.key(), set ? set->PeekCounter(UseDeltas::idOf(it.key())) : -1);
    }
}

template <class Row>
void DeleteRecount::countRead(int code, long id, const Row& row)
{
    if (m_whole || code != m_code)
        return;
    const std::size_t place = placeOf(qint32(id));
    if (place == std::size_t(-1) || m_counted[place])
        return;
    m_counted[place] = 1;
    UseDeltas uses;
    noteUses(place, m_update->CountUsesOf(row, uses), uses);
}

void DeleteRecount::ObjectRead(long id, const svAMIB& row) { countRead('A', id, row); }
void DeleteRecount::ObjectRead(long id, const svDMIB& row) { countRead('D', id, row); }
void DeleteRecount::ObjectRead(long id, const svSMIB& row) { countRead('S', id, row); }
void DeleteRecount::ObjectRead(long id, const svCURVE& row) { countRead('C', id, row); }
void DeleteRecount::ObjectRead(long id, const svCOLLECTION& row) { countRead('N', id, row); }

int DeleteRecount::Finish(const std::vector<qint32>& deleted)
{
    // One that went unread was not counted: its uses are not known.
    if (m_whole || std::any_of(deleted.begin(), deleted.end(), [this](qint32 id) { return waiting(id); }))
        return RecountUses(m_doc);
    UseDeltas released;
    for (const qint32 id : deleted) {
        const std::size_t place = placeOf(id);
        if (place == std::size_t(-1))
            continue;
        for (const auto& [key, n] : m_uses[place])
            released.add(UseDeltas::codeOf(key), UseDeltas::idOf(key), -n);
    }
    KnownCounts bases;
    bases.reserve(std::size_t(m_before.size()));
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it)
        if (*it >= 0)
            bases.push_back({it.key(), *it, -1});
    std::sort(bases.begin(), bases.end(), [](const KnownCount& a, const KnownCount& b) { return a.key < b.key; });
    return wholeOr(m_doc, moveCounts(m_doc, released, bases, false));
}
