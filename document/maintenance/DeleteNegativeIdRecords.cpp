/*
 * Walks the fixed code list and empties each table it can reach of rows whose first column is
 * negative. For a code, the document supplies the record set and the schema the definition; the
 * DELETE runs straight on the database, and the set is then requeried so that it does not go on
 * with rows that are gone. Every table has its own transaction, so a failure undoes that table
 * alone and earlier deletions stay.
 */
#include "DeleteNegativeIdRecords.h"

#include "CDaoUserRecordset.h"
#include "DaoTypes.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "MaintenanceDocument.h"
#include "TableCodes.h"

namespace {

constexpr unsigned TextTidyingUp = 51648;
constexpr int Positions = 47;

// The walk's positions in order; 0 names no table (positions 39 and 41).
constexpr int WalkCodes[Positions] = {
    'X', 'W', 129, 'h', 'e', 's', 'o', 'd', 't', 'i', 'L', 130, 131, 132, 133, 134,
    135, 136, 138, 139, 140, 'P', 141, 144, 'E', 'F', 'I', 'D', 'A', 'S', 'T', 142,
    'G', 143, 'B', 'H', 145, 'C', 0,   'M', 0,   'Z', 'U', 146, 'O', 'V', 'R',
};

// One statement per table, all or nothing.
void deleteDetachedRows(dao::Database& db, const TableDefinition& definition)
{
    // The key column is taken from the definition by position, so tables with differently named
    // keys share this statement. A key of 0 is not below 0 and stays.
    const QByteArray sql = "DELETE FROM " + dao::quoteIdentifier(definition.tableName()) + " WHERE "
                           + dao::quoteIdentifier(definition.columnName(0)) + " < 0";
    dao::Error error;
    if (!db.begin(&error)) {
        DisplayDaoException(error);
        return;
    }
    if (!db.execute(sql, &error)) {
        db.rollback();
        DisplayDaoException(error);
        return;
    }
    if (!db.commit(&error)) {
        db.rollback();
        DisplayDaoException(error);
    }
}

}  // namespace

void DeleteNegativeIdRecords(MaintenanceDocument& document, const MaintenanceProgress& progress)
{
    dao::Database* db = document.GetProjectDatabase();
    if (!db)
        return;
    const std::unique_ptr<ProgressSink> bar =
        progress ? progress(TextTidyingUp, Positions) : startProgress(TextTidyingUp, Positions);
    for (int code : WalkCodes) {
        if (code == 0)
            continue;
        // Stepped before the checks below, so a table that is skipped there still moves the bar.
        if (bar)
            bar->StepIt();
        CDaoUserRecordset* set = document.GetRecordsetForType(code);
        const TableDefinition* definition = TableDefinitionOfCode(code);
        if (!set || !definition || TestOpen(qint16(code), db, set) != 0)
            continue;
        deleteDetachedRows(*db, *definition);
        set->Requery();
    }
}
