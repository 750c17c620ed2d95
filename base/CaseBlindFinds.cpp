/*
 * Keeps, for one database, maps from the hash of a name to the rowids that may carry it, and keeps
 * them level with the table's change counter. candidates reads a column on its first use or when
 * its stamp differs from the counter, then answers from the map. After a write, followWrite and
 * followDelete move the stamp on where the map still holds, and otherwise leave it behind, which
 * forces a new read. The answers are only candidates: the caller must check each row, since hashes
 * can collide and old rowids stay listed.
 */
#include "CaseBlindFinds.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "DisposeAside.h"
#include "NameCaseKey.h"
#include "Statement.h"

#include <algorithm>

namespace {

// The rows under one key, ascending: nearly always one, kept without an allocation.
struct Rows {
    // The smallest rowid; more holds the others, ascending and without duplicates. With 5 and 8
    // listed, adding 3 makes first 3 and more 5, 8; adding 6 then gives 5, 6, 8.
    qint64 first = 0;
    QList<qint64> more;

    void add(qint64 rowid)
    {
        // New rows come last; a rewritten row may be listed already.
        if (more.isEmpty() ? rowid > first : rowid > more.last()) {
            more.append(rowid);
            return;
        }
        if (rowid == first || std::binary_search(more.begin(), more.end(), rowid))
            return;
        if (rowid < first) {
            more.prepend(first);
            first = rowid;
            return;
        }
        more.insert(std::lower_bound(more.begin(), more.end(), rowid), rowid);
    }
};

QHash<const dao::Database*, CaseBlindFinds*>& scopes()
{
    static QHash<const dao::Database*, CaseBlindFinds*> open;
    return open;
}

}  // namespace

struct CaseBlindFinds::Column {
    int field = -1;
    const dao::TableCounter* counter = nullptr;
    // The counter's value when rows last agreed with the table; any difference makes the column
    // stale.
    quint64 stamp = 0;
    bool valid = false;
    // By the hash of the case key: names of an equal hash share a list, which the check of
    // each candidate sorts out; no key is made or compared.
    QHash<size_t, Rows> rows;

    void add(const QString& text, qint64 rowid) { addKey(nameCaseHash(text), rowid); }
    void addKey(size_t key, qint64 rowid)
    {
        // One look-up: a new name is told by the map growing.
        const qsizetype before = rows.size();
        // A new key arrives with first at 0, which is no row. It has to be overwritten, because
        // Rows::add would keep the 0 as a listed row.
        Rows& under = rows[key];
        if (rows.size() != before)
            under.first = rowid;
        else
            under.add(rowid);
    }
};

CaseBlindFinds::CaseBlindFinds(dao::Database* db) : m_db(db)
{
    if (!db)
        return;
    // Tested before the insert, which would otherwise replace the outer scope's entry. Only the
    // scope that registered itself removes the entry again.
    m_outer = scopes().contains(db);
    if (!m_outer)
        scopes().insert(db, this);
}

CaseBlindFinds::~CaseBlindFinds()
{
    if (m_db && !m_outer)
        scopes().remove(m_db);
    // A big project's names take a while to free.
    if (!m_columns.isEmpty())
        disposeAside(std::move(m_columns));
}

CaseBlindFinds* CaseBlindFinds::on(const dao::Database* db)
{
    const auto& open = scopes();
    if (open.isEmpty())
        return nullptr;
    return open.value(db);
}

// The column stays owned by m_columns; the pointer survives growth of the list because the list
// holds shared pointers.
CaseBlindFinds::Column* CaseBlindFinds::column(const dao::TableCounter* table, int field)
{
    const auto it = m_columns.constFind(table);
    if (it == m_columns.constEnd())
        return nullptr;
    for (const auto& c : *it)
        if (c->field == field)
            return c.get();
    return nullptr;
}

bool CaseBlindFinds::read(CDaoUserRecordset& set, Column& column)
{
    column.valid = false;
    column.rows.clear();
    const TableDefinition* def = set.m_def;
    const int owner = set.ownerField();
    if (!def || owner < 0 || !set.m_counter)
        return false;
    // Rowid order lets Rows::add append at the end instead of inserting in the middle.
    const QByteArray sql = "SELECT rowid, " + dao::quoteIdentifier(def->columnName(column.field)) + " FROM " +
                           set.m_quotedTable + " WHERE " + dao::quoteIdentifier(def->columnName(owner)) +
                           " > 0 ORDER BY rowid";
    dao::Statement* st = m_db->statement(sql, nullptr);
    if (!st)
        return false;
    dao::StatementScope scope(st);
    if (m_expectedRows > 0)
        column.rows.reserve(m_expectedRows);
    int rc;
    while ((rc = st->step()) == SQLITE_ROW)
        if (!st->isNull(1))
            column.add(st->columnText(1), st->columnInt(0));
    // A scan that broke off must not be used: the names it missed would look absent. The column
    // stays invalid and the next find tries again.
    if (rc != SQLITE_DONE) {
        column.rows.clear();
        return false;
    }
    ++m_reads;
    column.counter = set.m_counter;
    column.stamp = set.m_counter->changes;
    column.valid = true;
    return true;
}

bool CaseBlindFinds::candidates(CDaoUserRecordset& set, int field, const QString& text, QList<qint64>* rows)
{
    if (m_outer || !set.m_counter || set.m_db != m_db)
        return false;
    Column* c = column(set.m_counter, field);
    if (!c) {
        auto made = std::make_shared<Column>();
        made->field = field;
        m_columns[set.m_counter].append(made);
        c = made.get();
    }
    if ((!c->valid || c->counter != set.m_counter || c->stamp != set.m_counter->changes) && !read(set, *c))
        return false;
    // Cleared only after a successful read, so on false the caller's list is untouched. True with
    // an empty list means that no owned row can match.
    rows->clear();
    const auto it = c->rows.constFind(nameCaseHash(text));
    if (it != c->rows.constEnd()) {
        rows->append(it->first);
        rows->append(it->more);
    }
    return true;
}

void CaseBlindFinds::followWrite(const CDaoUserRecordset& set, quint64 before, qint64 rowid, bool added)
{
    const auto it = m_columns.constFind(set.m_counter);
    if (it == m_columns.constEnd())
        return;
    const int owner = set.ownerField();
    const auto bound = [&set](int field) {
        return field >= 0 && std::find(set.m_bound.begin(), set.m_bound.end(), field) != set.m_bound.end();
    };
    for (const auto& c : *it) {
        // Only a column that was level just before this write can follow it. With before 7 and the
        // counter now 8, a column at 7 moves to 8; one at 6 has missed a change and stays behind
        // to be read again.
        if (!c->valid || c->counter != set.m_counter || c->stamp != before)
            continue;
        const bool ownerBound = bound(owner);
        const bool textBound = bound(c->field);
        if (ownerBound && textBound) {
            const auto& values = set.m_values;
            if (values[std::size_t(owner)].n.i > 0)
                c->add(values[std::size_t(c->field)].text, rowid);
        } else if (added || ownerBound || textBound) {
            continue;  // what decides is not known here: read again
        }
        // Also reached when a rewrite bound neither owner nor text, as the map is then still
        // right. A rewritten name is added under its new hash while the old entry stays.
        c->stamp = set.m_counter->changes;
    }
}

void CaseBlindFinds::followDelete(const CDaoUserRecordset& set, quint64 before)
{
    const auto it = m_columns.constFind(set.m_counter);
    if (it == m_columns.constEnd())
        return;
    // A column already behind must stay behind, or the change it missed would be hidden.
    for (const auto& c : *it)
        if (c->valid && c->counter == set.m_counter && c->stamp == before)
            c->stamp = set.m_counter->changes;
}
