/*
 * Stores lists of conditions as shared groups and reuses a group only when it holds exactly the
 * list's conditions, in whatever order. Each group has a key made of the sum of its rows' hashes
 * and their number, kept in m_keyOf; m_groupsWith leads from that key back to the groups. Writing
 * a list drops duplicates, looks the key up, confirms the hit row by row, and otherwise writes a
 * new group in one transaction. Writing a single row goes to the table without such a search.
 * Whenever array rows change, indexGroup must run for the groups touched, or later searches miss
 * them.
 */
#include "CDAOConditionSet.h"

#include "Database.h"
#include "GroupRows.h"
#include "ProjectSchema.h"
#include "Transaction.h"

#include <QHashFunctions>

#include <algorithm>
#include <limits>

namespace {

svCondition* asCondition(RecordRef record)
{
    return record && *record.type() == typeid(svCondition) ? static_cast<svCondition*>(record.get()) : nullptr;
}

QStringView textOf(const FixedText<32>& t) { return QStringView(t.chars, t.length()); }

// Spreads a hash over all bits, so that a sum of them stays a good hash of the set.
quint64 mix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The row count goes into the key as well, so groups of different size get different keys even if
// their hash sums happen to agree.
quint64 groupIndexKey(quint64 hashSum, int rows) { return mix(hashSum ^ mix(quint64(rows))); }

const svCondition* rowsOf(const CVConditionArray& array)
{
    return static_cast<const svCondition*>(array.CStructArray::GetData());
}

// First position whose group is at least group, without moving the array's position.
int lowerBound(const CVConditionArray& array, qint32 group)
{
    const svCondition* rows = rowsOf(array);
    const int n = array.GetStoredCount();
    return int(std::lower_bound(rows, rows + n, group,
                                [](const svCondition& r, qint32 g) { return r.ParentID < g; }) -
               rows);
}

}  // namespace

CDAOConditionSet::CDAOConditionSet(dao::Database* db) : CDAOConditionSet(VCONDITION_Def, db) {}

CDAOConditionSet::CDAOConditionSet(const TableDefinition& definition, dao::Database* db)
    : CDaoUserRecordset(definition, db)
{
}

int CDAOConditionSet::ElementCompare(const svCondition* a, const svCondition* b)
{
    // Tells equal from unequal, never which is smaller, so it cannot serve for sorting. ID and
    // ParentID are left out, since equal conditions stored in different groups differ in them.
    const bool equal = a->MibID == b->MibID && a->Condition == b->Condition && a->ColorID == b->ColorID &&
                       a->State == b->State && textOf(a->Mib1) == textOf(b->Mib1) &&
                       textOf(a->Mib2) == textOf(b->Mib2);
    return equal ? 0 : 1;
}

quint64 CDAOConditionSet::elementHash(const svCondition& c)
{
    // Must cover the same fields as ElementCompare: two conditions that compare equal but hash
    // differently would be missed both as duplicates and as a stored group.
    return mix(qHashMulti(0, c.MibID, c.Condition, c.ColorID, c.State, textOf(c.Mib1), textOf(c.Mib2)));
}

bool CDAOConditionSet::inStep() const
{
    dao::Database* db = GetDatabase();
    return m_valid && db && db->changeCount(GetTBName()) == m_seen;
}

CVConditionArray* CDAOConditionSet::GetConditionArray() { return ArrayUpdate() ? &m_array : nullptr; }

bool CDAOConditionSet::ArrayUpdate()
{
    if (OpenTest() != 0)
        return false;
    if (inStep())
        return true;
    m_valid = false;
    const quint64 stamp = GetDatabase()->changeCount(GetTBName());
    std::vector<svCondition> rows;
    if (ReadGroupRows<svCondition>(*this, rows, m_default) < 0)
        return false;
    m_array.RemoveAll();
    m_array.SetSize(0, int(rows.size()));  // one block for all rows
    m_ids.clear();
    m_keyOf.clear();
    m_groupsWith.clear();
    for (const svCondition& r : rows) {
        m_array.Store(&r);
        m_ids.noteUsed(r.ParentID);
        GroupKey& key = m_keyOf[r.ParentID];
        // A sum does not depend on order: rows A, B and rows B, A both give h(A) + h(B). Unlike an
        // exclusive or, it does not cancel two equal rows. Overflow just wraps, as the hash is
        // unsigned.
        key.hash += elementHash(r);
        ++key.rows;
    }
    m_array.SetSize(m_array.GetSize(), 0);
    // Filed only now, because a group's key is complete once its last row is added. QHash iterates
    // in no fixed order, so the lists are sorted next: unindexGroup searches them with
    // lower_bound, and findGroup takes the lowest group first.
    for (auto it = m_keyOf.cbegin(); it != m_keyOf.cend(); ++it)
        m_groupsWith[groupIndexKey(it->hash, it->rows)].push_back(it.key());
    for (auto& groups : m_groupsWith)
        std::sort(groups.begin(), groups.end());
    m_seen = stamp;
    m_valid = true;
    ++m_reads;
    return true;
}

void CDAOConditionSet::unindexGroup(qint32 group)
{
    const auto it = m_keyOf.constFind(group);
    if (it == m_keyOf.constEnd())
        return;
    // The key comes from m_keyOf, as it was when the group was filed; computed from the changed
    // rows it would lead to another list and leave the old entry behind.
    std::vector<qint32>& groups = m_groupsWith[groupIndexKey(it->hash, it->rows)];
    const auto at = std::lower_bound(groups.begin(), groups.end(), group);
    if (at != groups.end() && *at == group)
        groups.erase(at);
    m_keyOf.erase(it);
}

void CDAOConditionSet::indexGroup(qint32 group)
{
    // The old entry goes first, then the key is rebuilt from the array, so the array must already
    // hold the new state. A group without rows ends up in neither index.
    unindexGroup(group);
    GroupKey key;
    const int n = m_array.GetStoredCount();
    for (int p = lowerBound(m_array, group); p < n && m_array.GetAt(p)->ParentID == group; ++p) {
        key.hash += elementHash(*m_array.GetAt(p));
        ++key.rows;
    }
    if (key.rows == 0)
        return;
    m_keyOf.insert(group, key);
    std::vector<qint32>& groups = m_groupsWith[groupIndexKey(key.hash, key.rows)];
    groups.insert(std::lower_bound(groups.begin(), groups.end(), group), group);
}

void CDAOConditionSet::store(const svCondition& row)
{
    m_array.Store(&row);
    m_ids.noteUsed(row.ParentID);
}

int CDAOConditionSet::findGroup(const std::vector<svCondition*>& entries)
{
    quint64 hash = 0;
    for (const svCondition* e : entries)
        hash += elementHash(*e);
    // The entries must be free of duplicates, as Write(svCondition**) makes them; the test by size
    // and membership below depends on it.
    const auto it = m_groupsWith.constFind(groupIndexKey(hash, int(entries.size())));
    if (it == m_groupsWith.constEnd())
        return -1;
    const int n = m_array.GetStoredCount();
    for (qint32 group : *it) {
        const int begin = lowerBound(m_array, group);
        int end = begin;
        while (end < n && m_array.GetAt(end)->ParentID == group)
            ++end;
        if (end - begin != int(entries.size()))
            continue;
        // Same size and every condition found: the group holds exactly the list.
        bool all = true;
        bool firstUsable = false;
        for (std::size_t i = 0; i < entries.size() && all; ++i) {
            bool found = false;
            // There is no stop at the first equal row: a later equal one may have an id other than
            // 0, which the first entry needs for the group to be usable.
            for (int p = begin; p < end; ++p) {
                const svCondition* r = m_array.GetAt(p);
                if (ElementCompare(entries[i], r) == 0) {
                    found = true;
                    if (i == 0 && r->ID != 0)
                        firstUsable = true;
                }
            }
            all = found;
        }
        if (all && firstUsable)
            return begin;
    }
    return -1;
}

bool CDAOConditionSet::isDisplayItemId(qint32 id)
{
    dao::Error error;
    dao::Statement* item = GetDatabase()->statement("SELECT 1 FROM VDDIB WHERE ID = ? LIMIT 1", &error);
    if (!item)
        return false;
    dao::StatementScope scope(item);
    item->bindInt(1, id);
    return item->step() == SQLITE_ROW;
}

qint32 CDAOConditionSet::newGroup(qint32 start)
{
    const auto takenInTable = [this](qint32 id) {
        return CDaoUserRecordset::Find(QStringLiteral("[ParentID]"), long(id), nullptr, false) == 0;
    };
    // A display item writes its colour conditions under its own id, whatever is there: a
    // new group keeps off every item's id but the one it starts at (an item's own group), or
    // the two would share rows.
    const qint32 own = start;
    for (;;) {
        // Starting at 5 with 5 taken, next may give 6; if 6 is a display item's id, the search
        // goes on at 7. Had 5 been free, it would be returned even as an item's id. The largest
        // qint32 is returned without the test, since adding 1 to it would overflow.
        const qint32 id = m_ids.next(start, takenInTable);
        if (id <= 0 || id == own || id == std::numeric_limits<qint32>::max() || !isDisplayItemId(id))
            return id;
        start = id + 1;
    }
}

int CDAOConditionSet::Write(svCondition** description)
{
    m_newGroup = false;
    if (!ArrayUpdate())
        return -1;
    if (!description || !description[0])
        return 0;

    // Drop later duplicates in place; the list stays null-terminated.
    std::vector<svCondition*> entries;
    // Conditions are compared only within the same hash, and ElementCompare decides. A list A, B,
    // A, null becomes A, B, null; it never grows, so the caller's array has room for the closing
    // null.
    QHash<quint64, std::vector<std::size_t>> kept;
    for (svCondition** e = description; *e; ++e) {
        std::vector<std::size_t>& same = kept[elementHash(**e)];
        const bool duplicate = std::any_of(same.begin(), same.end(), [&](std::size_t k) {
            return ElementCompare(entries[k], *e) == 0;
        });
        if (duplicate)
            continue;
        same.push_back(entries.size());
        entries.push_back(*e);
    }
    std::copy(entries.begin(), entries.end(), description);
    description[entries.size()] = nullptr;

    const int found = findGroup(entries);
    if (found >= 0) {
        *entries.front() = *m_array.GetAt(found);
        return 0;
    }

    // A new group, written whole or not at all.
    const qint32 group = newGroup(entries.front()->ParentID);
    // Remembered before the writes, as they move the change count; a copy already out of step must
    // not adopt the new count.
    const bool step = inStep();
    dao::Transaction tx(*GetDatabase());
    if (!tx.isActive())
        return -1;
    for (svCondition* e : entries) {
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
    for (const svCondition* e : entries)
        store(*e);
    indexGroup(group);
    if (step)
        m_seen = GetDatabase()->changeCount(GetTBName());
    m_newGroup = true;
    return 0;
}

int CDAOConditionSet::Write(long key, RecordRef record)
{
    if (key >= -3 && key <= -1) {
        const int rc = CDaoUserRecordset::Write(key, record);
        // These keys bypass the array, so it is marked stale whether or not the write worked.
        m_valid = false;
        return rc;
    }
    svCondition* row = asCondition(record);
    if (record && !row)
        return -2;
    if (!ArrayUpdate())
        return -1;
    svCondition current;
    if (!row) {
        if (PutData(&current) != 0)
            return -2;
        row = &current;
    }
    // An edited row keeps its id; an added one receives a new id in the record.
    const bool existed = key > 0 && CDaoUserRecordset::Find(QStringLiteral("[ID]"), key, nullptr, false) == 0;
    const bool step = inStep();
    const int rc = CDaoUserRecordset::Write(key, row);
    if (rc != 0) {
        m_valid = false;
        return rc;
    }
    svCondition stored = *row;
    if (existed)
        stored.ID = qint32(key);
    // The row leaves its old place (its group may have changed) and is stored anew.
    const int n = m_array.GetStoredCount();
    const svCondition* rows = rowsOf(m_array);
    const auto old = std::find_if(rows, rows + n, [&](const svCondition& r) { return r.ID == stored.ID; });
    if (stored.ID != 0 && old != rows + n) {
        // Copied out first, because old points into the array and RemoveAt changes what lies
        // there. If row 12 moves from group 3 to group 7, group 3 is indexed again without it, and
        // below group 7 with it.
        const qint32 oldGroup = old->ParentID;
        m_array.RemoveAt(int(old - rows), 1);
        indexGroup(oldGroup);
    }
    if (stored.ParentID >= 0) {
        store(stored);
        indexGroup(stored.ParentID);
    }
    if (step)
        m_seen = GetDatabase()->changeCount(GetTBName());
    if (row == &current)
        GetData(&current);
    return 0;
}

int CDAOConditionSet::Read(long key, RecordRef record)
{
    m_newGroup = false;
    // ArrayUpdate reads through this record set too and would upset a walk of the table in
    // progress.
    if (key == -3) {
        m_lastReadGroup = 0;
        return CDaoUserRecordset::Read(key, record);
    }
    if (record && !asCondition(record))
        return -2;
    if (!ArrayUpdate())
        return -1;
    if (key == -2) {
        m_lastReadGroup = 0;
        return CDaoUserRecordset::Read(key, record);
    }
    const svCondition* found = nullptr;
    if (key >= 0) {
        m_lastReadGroup = key;
        // Key 0 answers with m_default, but the array still has to be set to group 0 for a
        // following -1 to continue there.
        found = key == 0 ? (m_array.Find(0), &m_default) : m_array.Find(key);
    } else if (key == -1) {
        found = m_array.FindNext(m_lastReadGroup);
    }
    if (!found)
        return 1;
    svCondition copy = *found;
    if (record)
        *asCondition(record) = copy;
    else if (GetData(&copy) != 0)
        return -2;
    return 0;
}

// Reports success and deletes nothing: one group may serve several writers of the same list.
int CDAOConditionSet::Del(long, long, bool) { return 0; }
