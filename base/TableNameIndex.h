#pragma once
// The names of a table's owned rows (owner key above 0, so neither the default row nor
// detached rows), for name clash tests without a query per candidate. One index per
// database and table, shared by every record set on it, read again only when the table
// changed since (the database's change counter of the table). Names ending in a number
// are also kept as stem and number, so that counting a name up compares numbers.
#include "NameCounterMemo.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

class CDaoUserRecordset;
struct NameCandidate;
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
    // A write of a record set whose effect on the names is known (the counter stood at
    // before): an index that was current then stays current, taking in the added name
    // (null: the write changed no owned name). Adding or editing many rows thus never
    // reads the whole name column again.
    static void followWrite(const dao::Database* db, const QString& table, const dao::TableCounter* counter,
                            quint64 before, const QString* added);

    bool hasExact(const QString& name) const;
    bool hasCaseBlind(const QString& name) const;
    // Whether a name equal to the candidate, letter case ignored, is in the table.
    bool isTaken(const NameCandidate& candidate) const;
    NameCounterMemo& memo() { return m_memo; }
    qsizetype size() const { return m_size; }
    // How often the table was read (tests and benchmarks).
    int reads() const { return m_reads; }

private:
    bool read(dao::Database* db, const QByteArray& sql);
    void add(const QString& name);

    std::weak_ptr<const int> m_dbAlive;
    dao::TableCounter* m_counter = nullptr;
    quint64 m_stamp = 0;
    bool m_valid = false;
    qsizetype m_size = 0;
    // Names without a number, as they are and as case keys.
    QSet<QString> m_exact;
    QSet<QString> m_folded;
    // Stem (as it is, and as case key) -> the numbers behind it, each as
    // (digits << 58) | value.
    QHash<QString, QSet<quint64>> m_exactNumbers;
    QHash<QString, QSet<quint64>> m_numbers;
    NameCounterMemo m_memo;
    // The stem last added to and last asked about, with its numbers.
    QString m_addStem;
    QSet<quint64>* m_addExactNumbers = nullptr;
    QSet<quint64>* m_addStemNumbers = nullptr;
    mutable QString m_askedStem;
    mutable const QSet<quint64>* m_askedStemNumbers = nullptr;
    mutable bool m_askedStemValid = false;
    int m_reads = 0;
};
