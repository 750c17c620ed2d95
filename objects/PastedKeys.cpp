/*
 * Tells whether a key is surely in no row, from one max() query per table and field and the keys
 * reported through wrote. With a highest key of 120, 121 is absent until wrote reports it; for 120
 * and below the answer is false, which only means that the caller has to look.
 */
#include "PastedKeys.h"

#include "DaoTypes.h"
#include "Database.h"
#include "Statement.h"
#include "TableDefinition.h"

bool PastedKeys::absent(dao::Database* db, const TableDefinition& table, const char* field, qint32 key)
{
    if (key <= 0 || !db || m_written.contains({&table, key}))
        return false;
    const Place place{&table, field};
    auto it = m_highest.constFind(place);
    if (it == m_highest.constEnd()) {
        if (m_unknown.contains(place))
            return false;
        dao::Statement* st = db->statement("SELECT max(" + dao::quoteIdentifier(QString::fromLatin1(field))
                                               + ") FROM " + dao::quoteIdentifier(table.tableName()),
                                           nullptr);
        if (!st) {
            // Remembered, so that a failing query is not repeated for every key.
            m_unknown.insert(place);
            return false;
        }
        dao::StatementScope scope(st);
        // max() without GROUP BY gives a row even for an empty table, so -1 means the step failed.
        const int type = st->step() == SQLITE_ROW ? sqlite3_column_type(st->handle(), 0) : -1;
        if (type != SQLITE_INTEGER && type != SQLITE_NULL) {
            m_unknown.insert(place);
            return false;
        }
        // An empty table has no highest key: every key above 0 is free. A key stored as
        // another type than a number says nothing about the numbers.
        it = m_highest.insert(place, type == SQLITE_NULL ? 0 : st->columnInt(0));
    }
    return key > *it;
}

void PastedKeys::wrote(const TableDefinition& table, qint32 key)
{
    if (key > 0)
        m_written.insert({&table, key});
}
