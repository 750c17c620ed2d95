#pragma once
// Reads the fields an object list needs straight from its table: one pass over the rows
// (row id and the few fields that decide membership and order) and single rows by row
// id for the cells on screen. Columns are named by the table definition only, values
// are bound, and each value comes back in the type its DAO field holds, ready for the
// cell formatter.
#include "DaoError.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

class TableDefinition;
namespace dao {
class Database;
class Statement;
}  // namespace dao

// One field value as the record layer holds it: Boolean and Long in i, Byte in b,
// Integer in s, Single in f, Double in d, Text and Memo in text.
struct FieldValue {
    qint16 type = 0;
    quint8 b = 0;
    qint16 s = 0;
    qint32 i = 0;
    float f = 0;
    double d = 0;
    QString text;
    // A text asked for raw: its UTF-8 bytes, valid only while the row is visited.
    QByteArrayView utf8;

    // What the cell formatter reads.
    const void* pointer() const;
    // The value as a 32-bit number (0 for text).
    qint32 number() const;
    void setNumber(qint32 value);
};

class ListTableReader {
public:
    ListTableReader(dao::Database* db, const TableDefinition& table);

    const TableDefinition& table() const { return m_table; }
    dao::Database* database() const { return m_db; }

    // Every row (only those whose [ParentID] equals parentFilter when given), in row-id
    // order: visit(rowid, values of fields in the order asked). False on a database error.
    // The text field at position rawText (if any) comes as UTF-8 bytes only.
    using Visitor = std::function<void(qint64 rowid, const std::vector<FieldValue>& values)>;
    bool scan(const std::vector<int>& fields, std::optional<qint32> parentFilter, const Visitor& visit,
              int rawText = -1);
    // The highest row id of the table (a bound of its row count); 0 when empty or unknown.
    qint64 rowIdBound();
    // One row: 0 read, 1 no such row, -1 database error.
    int readRow(qint64 rowid, const std::vector<int>& fields, std::vector<FieldValue>* values);
    // The error of the last failed read.
    const dao::Error& lastError() const { return m_error; }

private:
    QByteArray columnList(const std::vector<int>& fields) const;
    void load(dao::Statement* st, int firstColumn, const std::vector<int>& fields, std::vector<FieldValue>* values,
              int rawText = -1) const;

    dao::Database* m_db;
    const TableDefinition& m_table;
    dao::Error m_error;
};
