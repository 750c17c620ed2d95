#include "ExcelImportLookups.h"

#include "CDAOStructSet.h"
#include "Database.h"
#include "NameCaseKey.h"
#include "Statement.h"

namespace excelimport {

namespace {

// Where the record set stops a use counter (and says so).
constexpr int c_CounterTop = 32767;

}  // namespace

bool TableNames::mayHold(CDaoUserRecordset& set, const QString& name)
{
    if (!m_read) {
        m_read = true;
        const TableDefinition* def = set.GetDefinition();
        dao::Database* db = set.GetDatabase();
        if (!def || !db || set.OpenTest() != 0)
            return true;
        int owner = def->indexOf(u"[ParentID]");
        if (owner < 0)
            owner = def->indexOf(u"[CommonID]");
        const int field = def->indexOf(u"[Name]");
        if (owner < 0 || field < 0)
            return true;
        // The rows a find of owned rows sees.
        const QByteArray sql = "SELECT " + dao::quoteIdentifier(def->columnName(field)) + " FROM " +
                               dao::quoteIdentifier(def->tableName()) + " WHERE " +
                               dao::quoteIdentifier(def->columnName(owner)) + " > 0";
        dao::Statement* st = db->statement(sql, nullptr);
        if (!st)
            return true;
        dao::StatementScope scope(st);
        int rc;
        while ((rc = st->step()) == SQLITE_ROW)
            if (!st->isNull(0))
                m_keys.insert(nameCaseKey(st->columnText(0)));
        m_usable = rc == SQLITE_DONE;
    }
    return !m_usable || m_keys.contains(nameCaseKey(name));
}

void TableNames::add(const QString& name)
{
    if (m_usable)
        m_keys.insert(nameCaseKey(name));
}

void CountedRows::remember(const QString& text, qint32 id, int stored)
{
    m_ids.insert(text, id);
    if (!m_counters.contains(id))
        m_counters.insert(id, Counter{stored, 0});
}

void CountedRows::write(CDAOStructSet& set, qint32 id, Counter& counter)
{
    if (counter.pending == 0)
        return;
    const int moved = set.MoveCounter(id, counter.pending);
    if (moved >= 0)
        counter.stored = moved;
    counter.pending = 0;
}

void CountedRows::use(CDAOStructSet& set, qint32 id)
{
    const auto it = m_counters.find(id);
    if (it == m_counters.end()) {
        set.MoveCounter(id, 1);
        return;
    }
    Counter& counter = *it;
    if (counter.stored + counter.pending < c_CounterTop) {
        ++counter.pending;
        return;
    }
    write(set, id, counter);
    const int moved = set.MoveCounter(id, 1);
    if (moved >= 0)
        counter.stored = moved;
}

bool CountedRows::settle(CDAOStructSet& set, qint32 id)
{
    const auto it = m_counters.find(id);
    if (it == m_counters.end())
        return false;
    const bool wrote = it->pending > 0;
    write(set, id, *it);
    m_counters.erase(it);
    m_ids.removeIf([id](const QHash<QString, qint32>::iterator& entry) { return entry.value() == id; });
    return wrote;
}

void CountedRows::settleAll(CDAOStructSet& set)
{
    for (auto it = m_counters.begin(); it != m_counters.end(); ++it)
        write(set, it.key(), *it);
}

}  // namespace excelimport
