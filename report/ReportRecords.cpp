/*
 * Reads single values out of project tables by building SQL from the names in a table definition.
 * valueById goes through valueWhere, which runs one query a call, while LookupCache reads a whole
 * column once and then answers from a hash. Both tell a missing row from a NULL: the first gives
 * an invalid QVariant, the second a valid one holding a null string.
 */
#include "ReportRecords.h"

#include "Database.h"
#include "TableDefinition.h"

namespace report_db {

QByteArray quoted(const QString& name)
{
    QString q = name;
    // Doubling an inner quote keeps it part of the identifier: a"b becomes "a""b". Names cannot be
    // bound as parameters, so they pass through here.
    q.replace(u'"', QStringLiteral("\"\""));
    return '"' + q.toUtf8() + '"';
}

QString column(const TableDefinition& def, const QString& field)
{
    const int index = def.indexOf(field);
    return index < 0 ? QString() : def.columnName(index);
}

QVariant valueWhere(dao::Database* db, const TableDefinition& def, const QString& field, const QString& where,
                    const QVariant& value)
{
    // The local name hides the function column, so the next call needs its namespace.
    const QString column = report_db::column(def, field);
    const QString key = report_db::column(def, where);
    if (!db || column.isEmpty() || key.isEmpty())
        return {};
    dao::Error error;
    dao::Statement* st = db->statement("SELECT " + quoted(column) + " FROM " + quoted(def.tableName()) + " WHERE " +
                                           quoted(key) + " = ? LIMIT 1",
                                       &error);
    if (!st)
        return {};
    dao::StatementScope scope(st);
    st->bindValue(1, value);
    if (st->step() != SQLITE_ROW)
        return {};
    if (st->isNull(0))
        return QVariant(QString());
    // The type follows the value stored in this row, not a declared column type, so one field can
    // yield different QVariant types.
    switch (sqlite3_column_type(st->handle(), 0)) {
    case SQLITE_INTEGER: return QVariant(st->columnInt(0));
    case SQLITE_FLOAT: return QVariant(st->columnDouble(0));
    default: return QVariant(st->columnText(0));
    }
}

QVariant valueById(dao::Database* db, const TableDefinition& def, const QString& field, qint64 id)
{
    if (def.fieldCount() == 0)
        return {};
    // Relies on the definition listing its key field first.
    return valueWhere(db, def, field, def.bracketedName(0), QVariant(id));
}

}  // namespace report_db

namespace report_db {

QVariant LookupCache::value(dao::Database* db, const TableDefinition& def, const QString& field,
                            const QString& keyField, qint64 key)
{
    // The database is not part of the cache key, so clear() is needed before the cache serves
    // another one.
    const QString id = def.tableName() + u'|' + field + u'|' + keyField;
    auto found = m_maps.find(id);
    if (found == m_maps.end()) {
        QHash<qint64, QVariant> map;
        const QString column = report_db::column(def, field);
        const QString keyColumn = report_db::column(def, keyField);
        dao::Error error;
        std::shared_ptr<dao::Statement> st;
        if (db && !column.isEmpty() && !keyColumn.isEmpty())
            st = db->privateStatement("SELECT " + quoted(keyColumn) + ", " + quoted(column) + " FROM " +
                                          quoted(def.tableName()),
                                      &error);
        while (st && st->step() == SQLITE_ROW) {
            const qint64 k = st->columnInt(0);
            // Later rows with the same key are skipped, so the first one read stays.
            if (map.contains(k))
                continue;
            switch (sqlite3_column_type(st->handle(), 1)) {
            case SQLITE_NULL: map.insert(k, QVariant(QString())); break;
            case SQLITE_INTEGER: map.insert(k, QVariant(st->columnInt(1))); break;
            case SQLITE_FLOAT: map.insert(k, QVariant(st->columnDouble(1))); break;
            default: map.insert(k, QVariant(st->columnText(1))); break;
            }
        }
        // The map is stored even when nothing could be read; later lookups then give invalid
        // values without another query until clear().
        found = m_maps.insert(id, std::move(map));
    }
    return found->value(key);
}

}  // namespace report_db
