/*
 * Answers colour reads and stores from an in-memory copy of the table, so that equal colours share
 * rows. ArrayUpdate loads the copy and builds two indexes: m_groupsOf leads from a colour to the
 * groups that have it, m_summary from a group to where its colours stand. A deduplicating write
 * searches these first, goes to the table only when no group fits, and then adds the new rows to
 * the copy. The table's change count, remembered in m_seen, tells whether the copy still matches;
 * a failed write clears m_valid so that the next use reads the table again.
 */
#include "CDAOColorSet.h"

#include "Database.h"
#include "GroupRows.h"
#include "Transaction.h"

#include <algorithm>

namespace {

svColor* asColor(RecordRef record)
{
    return record && *record.type() == typeid(svColor) ? static_cast<svColor*>(record.get()) : nullptr;
}

}  // namespace

CDAOColorSet::CDAOColorSet(dao::Database* db) : CDAOColorSet(VCOLOR_Def, db) {}

CDAOColorSet::CDAOColorSet(const TableDefinition& definition, dao::Database* db) : CDaoUserRecordset(definition, db)
{
}

CDAOColorSet::Description CDAOColorSet::descriptionOf(const svColor& c)
{
    // Packs the four fields that make a colour into one key; ID and ParentID stay out of it.
    // FgColor 4 and BgColor 15 with the other two at 0 give 4 + 15 * 256 = 3844.
    return Description(c.FgColor) | Description(c.BgColor) << 8 | Description(c.Attrib) << 16 |
           Description(c.State) << 24;
}

bool CDAOColorSet::inStep() const
{
    dao::Database* db = GetDatabase();
    return m_valid && db && db->changeCount(GetTBName()) == m_seen;
}

CVColorArray* CDAOColorSet::GetColorArray() { return ArrayUpdate() ? &m_array : nullptr; }

bool CDAOColorSet::ArrayUpdate()
{
    if (OpenTest() != 0)
        return false;
    if (inStep())
        return true;
    m_valid = false;
    // The count is taken before the rows are read: a change that arrives during the read then
    // leaves m_seen behind, and the next call reads again.
    const quint64 stamp = GetDatabase()->changeCount(GetTBName());
    std::vector<svColor> rows;
    if (ReadGroupRows<svColor>(*this, rows, m_default) < 0)
        return false;
    m_array.RemoveAll();
    m_array.SetSize(0, int(rows.size()));  // one block for all rows
    m_groupsOf.clear();
    m_summary.clear();
    m_ids.clear();
    for (const svColor& r : rows)
        store(r);
    m_array.SetSize(m_array.GetSize(), 0);
    // Summaries come after all rows are stored, since positions within a group are final only
    // then. The test relies on a group's rows lying side by side.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i].ParentID != rows[i - 1].ParentID)
            summarise(rows[i].ParentID);
    m_seen = stamp;
    m_valid = true;
    ++m_reads;
    return true;
}

void CDAOColorSet::store(const svColor& row)
{
    // Updates the array and m_groupsOf but not m_summary; summarise has to follow once all new
    // rows of the group are in.
    m_array.Store(&row);
    m_ids.noteUsed(row.ParentID);
    std::vector<qint32>& groups = m_groupsOf[descriptionOf(row)];
    const auto at = std::lower_bound(groups.begin(), groups.end(), row.ParentID);
    if (at == groups.end() || *at != row.ParentID)
        groups.insert(at, row.ParentID);
}

// First position whose group is at least group, searched without moving the array's
// own position (its users walk groups with Find and FindNext).
static int lowerBound(const CVColorArray& array, qint32 group)
{
    const svColor* rows = static_cast<const svColor*>(array.CStructArray::GetData());
    const int n = array.GetStoredCount();
    // The binary search needs the array ordered by ParentID. An absent group gives the place where
    // it would start, possibly the row count, so the row there must be checked unless the group is
    // known to exist.
    return int(std::lower_bound(rows, rows + n, group, [](const svColor& r, qint32 g) { return r.ParentID < g; }) -
               rows);
}

void CDAOColorSet::summarise(qint32 group)
{
    std::vector<ColourInGroup>& summary = m_summary[group];
    summary.clear();
    const int begin = lowerBound(m_array, group);
    const int n = m_array.GetStoredCount();
    for (int p = begin; p < n && m_array.GetAt(p)->ParentID == group; ++p) {
        const svColor* r = m_array.GetAt(p);
        // Positions count from the start of the group, so they stay right when rows are inserted
        // into groups before it.
        const int local = p - begin;
        const Description d = descriptionOf(*r);
        auto it = std::lower_bound(summary.begin(), summary.end(), d,
                                   [](const ColourInGroup& c, Description v) { return c.colour < v; });
        if (it == summary.end() || it->colour != d)
            it = summary.insert(it, ColourInGroup{d, -1, -1, -1});
        // Rows with ID 0 count for last but never for first or second. Colours A, B, A, A with ids
        // other than 0 give A first 0, second 2, last 3.
        it->last = local;
        if (r->ID != 0) {
            if (it->first < 0)
                it->first = local;
            else if (it->second < 0)
                it->second = local;
        }
    }
}

const CDAOColorSet::ColourInGroup* CDAOColorSet::colourIn(qint32 group, Description d) const
{
    const auto found = m_summary.constFind(group);
    if (found == m_summary.constEnd())
        return nullptr;
    auto it = std::lower_bound(found->begin(), found->end(), d,
                               [](const ColourInGroup& c, Description v) { return c.colour < v; });
    return it != found->end() && it->colour == d ? &*it : nullptr;
}

int CDAOColorSet::firstCandidate(qint32 group, Description d) const
{
    const ColourInGroup* c = colourIn(group, d);
    if (!c)
        return -1;
    // The first row of the array (the default row) is never a candidate.
    const bool firstGroup = m_array.GetStoredCount() > 0 && m_array.GetAt(0)->ParentID == group;
    // This is why two positions are kept: if the colour's first usable row is the array's row 0,
    // the second one stands in, or -1 when there is none.
    return firstGroup && c->first == 0 ? c->second : c->first;
}

int CDAOColorSet::findSingle(Description d)
{
    const auto it = m_groupsOf.constFind(d);
    if (it == m_groupsOf.constEnd())
        return -1;
    // Groups are tried in ascending order, so the lowest-numbered group with a usable row wins.
    for (qint32 group : *it) {
        const int p = firstCandidate(group, d);
        if (p >= 0)
            return lowerBound(m_array, group) + p;
    }
    return -1;
}

qint32 CDAOColorSet::newGroup(qint32 start)
{
    return m_ids.next(start, [this](qint32 id) {
        return CDaoUserRecordset::Find(QStringLiteral("[ParentID]"), long(id), nullptr, false) == 0;
    });
}

int CDAOColorSet::append(svColor& row)
{
    // Asked before the write, which itself moves the change count. Only a copy that was in step
    // may take over the new count; otherwise someone else's change would be passed over.
    const bool step = inStep();
    const int rc = CDaoUserRecordset::Write(0, &row);
    if (rc != 0) {
        m_valid = false;
        return rc;
    }
    store(row);
    summarise(row.ParentID);
    if (step)
        m_seen = GetDatabase()->changeCount(GetTBName());
    return 0;
}

int CDAOColorSet::Write(long key, RecordRef record)
{
    if (key >= -3 && key <= -1) {
        const int rc = CDaoUserRecordset::Write(key, record);
        m_valid = false;
        return rc;
    }
    svColor current;
    svColor* row = asColor(record);
    if (record && !row)
        return -2;
    if (!ArrayUpdate())
        return -1;
    if (!row) {
        if (PutData(&current) != 0)
            return -2;
        row = &current;
    }
    int rc = 0;
    const int found = findSingle(descriptionOf(*row));
    if (found >= 0) {
        *row = *m_array.GetAt(found);
        m_matched = found;
    } else {
        row->ParentID = newGroup(row->ParentID);
        rc = append(*row);
    }
    if (rc == 0 && row == &current)
        GetData(&current);
    return rc;
}

int CDAOColorSet::Write(svColor** description)
{
    if (!ArrayUpdate())
        return -1;
    if (!description || !description[0])
        return 0;
    std::vector<svColor*> entries;
    for (svColor** e = description; *e; ++e)
        entries.push_back(*e);
    svColor& first = *entries.front();
    const Description d1 = descriptionOf(first);

    // A group must hold every colour of the list: walk the groups of its rarest colour.
    const std::vector<qint32>* pivot = nullptr;
    for (const svColor* e : entries) {
        const auto it = m_groupsOf.constFind(descriptionOf(*e));
        if (it == m_groupsOf.constEnd()) {
            // A colour that no group has rules out a match, so the search is skipped and a new
            // group written.
            pivot = nullptr;
            break;
        }
        if (!pivot || it->size() < pivot->size())
            pivot = &*it;
    }
    if (pivot) {
        for (qint32 group : *pivot) {
            // The first row of the group with the first colour decides: every further
            // colour must follow it within the group.
            const int p = firstCandidate(group, d1);
            if (p < 0)
                continue;
            bool all = true;
            for (std::size_t i = 1; i < entries.size() && all; ++i) {
                const ColourInGroup* c = colourIn(group, descriptionOf(*entries[i]));
                // The last position is enough to know that some row with this colour comes after
                // p: with the first colour at 0 and this one at 1 and 3, 3 > 0 matches. The order
                // among the further colours is not compared, and the group may hold more than the
                // list.
                all = c && c->last > p;
            }
            if (all) {
                const int at = lowerBound(m_array, group) + p;
                first = *m_array.GetAt(at);
                m_matched = at;
                return 0;
            }
        }
    }

    // A new group, written whole or not at all.
    const qint32 group = newGroup(first.ParentID);
    const bool step = inStep();
    dao::Transaction tx(*GetDatabase());
    if (!tx.isActive())
        return -1;
    for (svColor* e : entries) {
        e->ParentID = group;
        if (const int rc = CDaoUserRecordset::Write(0, e); rc != 0) {
            tx.rollback();
            m_valid = false;
            return rc;
        }
    }
    if (!tx.commit()) {
        m_valid = false;
        return -1;
    }
    // The copy is touched only after the commit, so a rollback leaves no rows in it that the table
    // lacks.
    for (const svColor* e : entries)
        store(*e);
    summarise(group);
    if (step)
        m_seen = GetDatabase()->changeCount(GetTBName());
    return 0;
}

int CDAOColorSet::Read(long key, RecordRef record)
{
    // A walk of the table itself goes on undisturbed: -3 leaves the array alone.
    if (key == -3) {
        // Refreshing the array reads through this same record set and would move the walk's
        // position, hence no ArrayUpdate on this path.
        m_lastReadGroup = 0;
        return CDaoUserRecordset::Read(key, record);
    }
    if (record && !asColor(record))
        return -2;
    if (!ArrayUpdate())
        return -1;
    if (key == -2) {
        m_lastReadGroup = 0;
        return CDaoUserRecordset::Read(key, record);
    }
    const svColor* found = nullptr;
    if (key >= 0) {
        m_lastReadGroup = key;
        if (key == 0) {
            found = &m_default;
        } else if (svColor* r = m_array.Find(key)) {
            found = r;
        }
    } else if (key == -1) {
        found = m_array.FindNext(m_lastReadGroup);
    }
    if (!found)
        return 1;
    if (key == 0)
        m_array.Find(0);  // so that -1 goes on with the group of the default row
    svColor copy = *found;
    if (record)
        *asColor(record) = copy;
    else if (GetData(&copy) != 0)
        return -2;
    return 0;
}

int CDAOColorSet::Del(long, long, bool) { return 0; }

void CDAOColorSet::Close()
{
    // The set closes; the table stays bound and opens again on the next use.
    const TableDefinition* def = GetDefinition();
    // m_array is kept; at the next use ArrayUpdate compares the change count and reads again only
    // if the copy is out of step.
    CDaoUserRecordset::Close();
    if (def)
        Init(*def);
}
