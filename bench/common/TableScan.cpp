/*
 * Reads whole tables through SQLite and does nothing with the cells but count them, as a measure
 * for code that walks the same tables.
 */
#include "TableScan.h"

#include "Database.h"
#include "Statement.h"

long long ReadTables(dao::Database* db, const QStringList& tables)
{
    dao::Error error;
    long long cells = 0;
    for (const QString& table : tables.isEmpty() ? db->tableNames(&error) : tables) {
        auto st = db->privateStatement("SELECT * FROM " + dao::quoteIdentifier(table), &error);
        // A table whose statement cannot be made is passed over and adds nothing to the total.
        if (!st)
            continue;
        const int columns = sqlite3_column_count(st->handle());
        // Asking for the length makes SQLite turn a number into text. A length is not negative,
        // not even for NULL, so each cell adds one: 3 rows of 5 columns add 15.
        while (st->step() == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                cells += sqlite3_column_bytes(st->handle(), c) >= 0;
    }
    return cells;
}

const QStringList& ConsistencyWalkedTables()
{
    static const QStringList tables = {
        "VHEADLINE_TEXT", "VERRORMSG_TEXT", "VSTATUSMSG_TEXT", "VSYSTEMMSG_TEXT", "VDMIB_TEXT", "VTMIB_TEXT",
        "VFTAST",         "VDMIB",          "VAMIB",           "VSMIB",           "VTMIB",      "VGMIB",
        "VBMIB",          "VHMIB",          "VCURVE",          "VPC",             "VDRIVER",    "VMULTIPLEX",
        "VMIBLIST",       "VFUNCT",         "VSCAL",           "VSOFTKEY",        "VPRINTRECORD", "VCOLLECTION",
        "VPMIB",          "VERRORMSG",      "VSTATUSMSG",      "VSYSTEMMSG",      "VFASTKEY",   "VPORT",
        "VDDIB",          "VFIELD",         "VRECIPE",         "VRECTEMP",        "VSTATION",   "VHCURVE",
        "VTMIBTAB",       "VELEMENTLIST",   "VCONDITION",      "VCOMMON"};
    return tables;
}
