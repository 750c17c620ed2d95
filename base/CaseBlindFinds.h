#pragma once
// Case-blind finds of owned rows by a text column, for a command that looks up many
// names (an import). No index stored in a project may name our collation, or other SQLite
// tools could neither check nor edit the file; without one each such find reads the whole
// table. While a scope lives on a database, a record set's find of owned rows by a text
// column reads that column once into memory, keyed by a hash of the folding the collation
// uses, and then reads only the rows under the name's hash, each checked by the query's own
// condition. The map follows the writes of the record sets on the database; a change it
// cannot follow (free SQL, a rollback) has it read again at the next find.
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class CDaoUserRecordset;
namespace dao {
class Database;
struct TableCounter;
}  // namespace dao

class CaseBlindFinds {
public:
    // A scope inside another on the same database adds nothing; the outer one serves both.
    explicit CaseBlindFinds(dao::Database* db);
    ~CaseBlindFinds();
    CaseBlindFinds(const CaseBlindFinds&) = delete;
    CaseBlindFinds& operator=(const CaseBlindFinds&) = delete;

    // The scope open on the database; null without one.
    static CaseBlindFinds* on(const dao::Database* db);

    // The rows (rowid order) of the set's table whose field may equal the text, letter
    // case ignored, among the owned rows; false when the column cannot be read here (the
    // caller then asks the database).
    bool candidates(CDaoUserRecordset& set, int field, const QString& text, QList<qint64>* rows);
    // A write of the set to one row (added or rewritten), the table's counter standing at
    // `before` ahead of it.
    void followWrite(const CDaoUserRecordset& set, quint64 before, qint64 rowid, bool added);
    // A delete of the set: rows only went away or lost their owner, which the check of
    // each candidate sees.
    void followDelete(const CDaoUserRecordset& set, quint64 before);
    // A write of one number to one row: no owner or text changed, nothing to read again.
    void followNumberWrite(const CDaoUserRecordset& set, quint64 before) { followDelete(set, before); }

    // A run about to add about this many rows: each column read from now on keeps room
    // for them, instead of growing step by step as they come.
    void expectRows(qsizetype rows) { m_expectedRows = rows; }

    // How often a column was read (tests).
    int reads() const { return m_reads; }

private:
    struct Column;
    Column* column(const dao::TableCounter* table, int field);
    bool read(CDaoUserRecordset& set, Column& column);

    dao::Database* m_db = nullptr;
    bool m_outer = false;
    int m_reads = 0;
    qsizetype m_expectedRows = 0;
    // By table: its counter, one per table name whatever the letter case.
    QHash<const dao::TableCounter*, QList<std::shared_ptr<Column>>> m_columns;
};
