#pragma once
// Small reads of single values from the project database for the report's lookups: by the
// table's key or owner, through bound parameters on our own definitions' names.
#include <QString>
#include <QHash>
#include <QVariant>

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
