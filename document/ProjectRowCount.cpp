/*
 * Counts rows by running one COUNT query per table and adding up the results.
 */
#include "ProjectRowCount.h"

#include "DaoTypes.h"
#include "Database.h"
#include "Statement.h"

#include <QStringList>

long projectTableRows(dao::Database* db, QStringView table)
{
    if (!db)
        return 0;
    dao::Error error;
    // An identifier cannot be bound as a parameter, so the quoted name goes into the SQL text.
    dao::Statement* st =
        db->statement("SELECT COUNT(*) FROM " + dao::quoteIdentifier(table), &error);
    if (!st)
        return 0;
    dao::StatementScope scope(st);
    return st->step() == SQLITE_ROW ? long(st->columnInt(0)) : 0;
}

long projectRows(dao::Database* db)
{
    if (!db)
        return 0;
    dao::Error error;
    long rows = 0;
    for (const QString& table : db->tableNames(&error))
        rows += projectTableRows(db, table);
    return rows;
}
