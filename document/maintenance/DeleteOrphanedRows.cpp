/*
 * Removes child rows that no owner refers to any longer. It first gathers, for each child table,
 * the (table, column) pairs that may name its rows, then deletes in one transaction every row
 * whose positive [ParentID] is missing from the union of those columns. The record sets are
 * requeried only after the commit, so a failed run leaves them as they were.
 */
#include "DeleteOrphanedRows.h"

#include "CDaoUserRecordset.h"
#include "DaoTypes.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "MaintenanceDocument.h"
#include "ProjectSchema.h"
#include "Transaction.h"

#include <QList>
#include <QStringList>

namespace {

// Every table of the project with a column of that name.
QStringList tablesWithColumn(dao::Database& db, const QString& column, dao::Error* error)
{
    QStringList tables;
    // The schema is asked rather than a fixed list, so a table that gains such a column counts as
    // an owner without a change here. The name is compared without regard to case.
    auto st = db.privateStatement("SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND EXISTS "
                                  "(SELECT 1 FROM pragma_table_info(m.name) c WHERE c.name = ? COLLATE NOCASE) "
                                  "ORDER BY m.name",
                                  error);
    if (!st)
        return tables;
    st->bindText(1, column);
    while (st->step() == SQLITE_ROW)
        tables << st->columnText(0);
    return tables;
}

// The owners' keys: one SELECT per (table, column), joined.
QByteArray ownerKeys(const QList<QPair<QString, QString>>& owners)
{
    // Two pairs give SELECT "c" FROM "t1" UNION SELECT "c" FROM "t2". An empty list gives empty
    // text, which the caller must keep out of its NOT IN.
    QByteArray sql;
    for (const auto& [table, column] : owners) {
        if (!sql.isEmpty())
            sql += " UNION ";
        sql += "SELECT " + dao::quoteIdentifier(column) + " FROM " + dao::quoteIdentifier(table);
    }
    return sql;
}

}  // namespace

int DeleteOrphanedRows(MaintenanceDocument& document)
{
    dao::Database* db = document.GetProjectDatabase();
    if (!db)
        return -1;
    dao::Error error;
    struct Child {
        const TableDefinition* table;
        QList<QPair<QString, QString>> owners;
    };
    QList<Child> children;
    for (const auto& [def, column] : {std::pair{&VSTALINE_Def, "StalineID"}, std::pair{&VSTAGRAF_Def, "StagrafID"},
                                      std::pair{&VDDIB_Def, "DDIBID"}, std::pair{&VCOLOR_Def, "ColorID"}}) {
        Child child{def, {}};
        for (const QString& table : tablesWithColumn(*db, QString::fromLatin1(column), &error))
            child.owners.append({table, QString::fromLatin1(column)});
        children.append(child);
    }
    // Static texts are named from 32 columns of a single table, so the owners are built by number
    // instead of looked up: i = 7 gives ID_07.
    Child texts{&VSTAPAG_Def, {}};
    for (int i = 0; i < 32; ++i)
        texts.owners.append({VIDTAB_Def.tableName(), QStringLiteral("ID_%1").arg(i, 2, 10, QLatin1Char('0'))});
    children.append(texts);
    const QStringList present = db->tableNames(&error);
    if (error) {
        DisplayDaoException(error);
        return -1;
    }

    dao::Transaction tx(*db);
    if (!tx.isActive()) {
        DisplayDaoException(tx.error());
        return -1;
    }
    for (const Child& child : children) {
        // Without an owner column the key list would be empty, and SQLite takes NOT IN () as true
        // for every row: all rows with a positive [ParentID] would go. Such a table is passed
        // over, as is one the project does not have.
        if (child.owners.isEmpty() || !present.contains(child.table->tableName(), Qt::CaseInsensitive))
            continue;
        const QByteArray sql = "DELETE FROM " + dao::quoteIdentifier(child.table->tableName())
                               + " WHERE [ParentID] > 0 AND [ParentID] NOT IN (" + ownerKeys(child.owners) + ")";
        if (!db->execute(sql, &error)) {
            tx.rollback();
            DisplayDaoException(error);
            return -1;
        }
    }
    if (!tx.commit()) {
        DisplayDaoException(tx.error());
        return -1;
    }
    for (int code : {140, 139, 144, 134, 138})
        if (CDaoUserRecordset* set = document.GetRecordsetForType(code))
            set->Requery();
    return 0;
}
