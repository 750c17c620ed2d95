#pragma once
// Small reads of single values from the project database for the report's lookups: by the
// table's key or owner, through bound parameters on our own definitions' names.
#include "CDaoUserRecordset.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <vector>

class TableDefinition;
namespace dao {
class Database;
}

namespace report_db {
// The named field of the row whose key field (the definition's first field) equals id;
// invalid when there is none.
QVariant valueById(dao::Database* db, const TableDefinition& def, const QString& field, qint64 id);
// The named field of the first row (in table order) whose field `where` equals value.
QVariant valueWhere(dao::Database* db, const TableDefinition& def, const QString& field, const QString& where,
                    const QVariant& value);
// The column name of a definition field given with or without brackets; empty when absent.
QString column(const TableDefinition& def, const QString& field);
// "table" quoted for SQL.
QByteArray quoted(const QString& name);

// The objects of a table ([CommonID] above 0) sorted by name, case-blind; false on a read failure.
template <class Row>
bool readByName(dao::Database* db, const TableDefinition& def, std::vector<Row>* rows)
{
    CDaoUserRecordset set(def, db);
    set.SetDisplayMode(0);
    Row row;
    int rc = set.Read(-2, &row);
    for (; rc == 0; rc = set.Read(-3, &row))
        if (row.CommonID > 0)
            rows->push_back(row);
    std::stable_sort(rows->begin(), rows->end(),
                     [](const Row& a, const Row& b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0; });
    return rc >= 0;
}
}  // namespace report_db

namespace report_db {
// One table's field by key, read in one pass on first use: a long object table looks up
// its references in memory rather than one query a cell. The first row of a key wins.
class LookupCache {
public:
    QVariant value(dao::Database* db, const TableDefinition& def, const QString& field, const QString& keyField,
                   qint64 key);
    void clear() { m_maps.clear(); }

private:
    QHash<QString, QHash<qint64, QVariant>> m_maps;
};
}  // namespace report_db

namespace report_db {
// A negative key is one of the record set's moves, which depend on where a shared set
// stands: such a key is read by a fresh set, as it always was.
template <class Row>
int readKey(CDaoUserRecordset& set, qint32 key, Row* row)
{
    if (key >= 0)
        return set.Read(key, row);
    CDaoUserRecordset fresh(*set.GetDefinition(), set.GetDatabase());
    fresh.SetDisplayMode(0);
    return fresh.Read(key, row);
}
}  // namespace report_db
