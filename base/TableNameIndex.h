#pragma once
// The names of a table's owned rows (owner key above 0, so neither the default row nor
// detached rows), for name clash tests without a query per candidate. One index per
// database and table, shared by every record set on it, read again only when the table
// changed since (the database's change counter of the table).
#include "NameCounterMemo.h"

#include <QSet>
#include <QString>

#include <memory>

class CDaoUserRecordset;
namespace dao {
class Database;
struct TableCounter;
}  // namespace dao

class TableNameIndex {
public:
    // The current index of the set's table; null when the table has no [ParentID] or
    // [CommonID], no [Name], or cannot be read. The set must be open.
    static TableNameIndex* of(CDaoUserRecordset& set);
    // Drops every index (tests; a closed database's indexes also go on their own).
    static void clearAll();

    bool hasExact(const QString& name) const { return m_exact.contains(name); }
    bool hasCaseBlind(const QString& name) const { return m_folded.contains(name.toCaseFolded()); }
    NameCounterMemo& memo() { return m_memo; }
    qsizetype size() const { return m_exact.size(); }
    // How often the table was read (tests and benchmarks).
    int reads() const { return m_reads; }

private:
    bool read(dao::Database* db, const QByteArray& sql);

    std::weak_ptr<const int> m_dbAlive;
    dao::TableCounter* m_counter = nullptr;
    quint64 m_stamp = 0;
    bool m_valid = false;
    QSet<QString> m_exact;
    QSet<QString> m_folded;
    NameCounterMemo m_memo;
    int m_reads = 0;
};
