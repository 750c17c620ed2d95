#include "TableNameIndex.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "Statement.h"

#include <QHash>

#include <utility>

namespace {

struct Key {
    const dao::Database* db;
    QString table;
    friend bool operator==(const Key& a, const Key& b) { return a.db == b.db && a.table == b.table; }
};

size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.db, k.table); }

QHash<Key, std::shared_ptr<TableNameIndex>>& registry()
{
    static QHash<Key, std::shared_ptr<TableNameIndex>> indexes;
    return indexes;
}

}  // namespace

void TableNameIndex::clearAll() { registry().clear(); }

TableNameIndex* TableNameIndex::of(CDaoUserRecordset& set)
{
    const TableDefinition* def = set.GetDefinition();
    dao::Database* db = set.GetDatabase();
    if (!def || !db || !set.IsOpen())
        return nullptr;
    int owner = def->indexOf(u"[ParentID]");
    if (owner < 0)
        owner = def->indexOf(u"[CommonID]");
    const int name = def->indexOf(u"[Name]");
    if (owner < 0 || name < 0)
        return nullptr;

    auto& indexes = registry();
    const Key key{db, def->tableName().toUpper()};
    auto it = indexes.find(key);
    if (it == indexes.end()) {
        // A closed database's indexes are of no use any more.
        for (auto i = indexes.begin(); i != indexes.end();)
            i = i.value()->m_dbAlive.expired() ? indexes.erase(i) : std::next(i);
        it = indexes.insert(key, std::make_shared<TableNameIndex>());
    }
    TableNameIndex* index = it.value().get();
    // Another database at the address of a closed one starts afresh.
    if (index->m_dbAlive.expired() || !index->m_counter) {
        index->m_dbAlive = db->lifetime();
        index->m_counter = db->counter(def->tableName());
        index->m_valid = false;
    }
    if (index->m_valid && index->m_stamp == index->m_counter->changes)
        return index;
    const QByteArray sql = "SELECT " + dao::quoteIdentifier(def->columnName(name)) + " FROM " +
                           dao::quoteIdentifier(def->tableName()) + " WHERE " +
                           dao::quoteIdentifier(def->columnName(owner)) + " > 0";
    if (!index->read(db, sql))
        return nullptr;
    return index;
}

bool TableNameIndex::read(dao::Database* db, const QByteArray& sql)
{
    m_valid = false;
    m_exact.clear();
    m_folded.clear();
    m_memo.clear();
    dao::Statement* st = db->statement(sql, nullptr);
    if (!st)
        return false;
    dao::StatementScope scope(st);
    int rc;
    while ((rc = st->step()) == SQLITE_ROW) {
        if (st->isNull(0))
            continue;
        const QString name = st->columnText(0);
        m_exact.insert(name);
        m_folded.insert(name.toCaseFolded());
    }
    if (rc != SQLITE_DONE)
        return false;
    ++m_reads;
    m_stamp = m_counter->changes;
    m_valid = true;
    return true;
}
