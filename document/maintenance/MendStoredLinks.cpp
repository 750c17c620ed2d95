/*
 * Brings links stored under an older convention to the one the readers use. The UPDATE statements
 * are first collected as steps, each only if the tables it names exist, and then run in one
 * transaction that adds up the changed rows. Each statement's WHERE leaves out rows that already
 * have the new form, so a second run finds nothing more to change.
 */
#include "MendStoredLinks.h"

#include "CDaoUserRecordset.h"
#include "DaoTypes.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "MaintenanceDocument.h"
#include "MultiplexState.h"
#include "ProjectSchema.h"
#include "Statement.h"
#include "Transaction.h"

#include <sqlite3.h>

namespace {

// The definition files of a dynamic menu line's page call and of a page's type.
constexpr auto MenuDefinitionFile = "DynMenu.fct";
constexpr auto PageTypeDefinitionFile = "PageTypQPG.fct";

// The index records the variables name: one SELECT per variable table there is.
QByteArray variableMultiplexes(dao::Database& db)
{
    QByteArray sql;
    for (const TableDefinition* def : {&VAMIB_Def, &VDMIB_Def, &VSMIB_Def}) {
        // A missing table would make the whole statement fail, so it is left out of the union.
        // With none of the three present the text stays empty, and the caller drops both index
        // record steps.
        if (!db.tableExists(def->tableName()))
            continue;
        if (!sql.isEmpty())
            sql += " UNION ";
        sql += "SELECT \"MultiplexID\" FROM " + dao::quoteIdentifier(def->tableName())
               + " WHERE \"CommonID\" > 0 AND \"MultiplexID\" > 0";
    }
    return sql;
}

// Runs one UPDATE with its values bound; the rows it changed, or -1 with the error.
int update(dao::Database& db, const QByteArray& sql, const QList<QVariant>& values, dao::Error* error)
{
    auto st = db.privateStatement(sql, error);
    if (!st)
        return -1;
    for (int i = 0; i < values.size(); ++i)
        st->bindValue(i + 1, values[i]);
    const int rc = st->step();
    if (rc != SQLITE_DONE) {
        *error = db.engineError(rc);
        return -1;
    }
    // SQLite counts the rows the WHERE matched, even if their values stay the same; the total is
    // therefore right only as long as the conditions exclude mended rows.
    return sqlite3_changes(db.handle());
}

}  // namespace

int MendStoredLinks(MaintenanceDocument& document)
{
    dao::Database* db = document.GetProjectDatabase();
    if (!db)
        return -1;
    struct Step {
        QByteArray sql;
        // Bound to the question marks in the order they stand in the text, the SET value before
        // those of the WHERE.
        QList<QVariant> values;
    };
    QList<Step> steps;
    const QByteArray variables = variableMultiplexes(*db);
    if (!variables.isEmpty() && db->tableExists(VMULTIPLEX_Def.tableName())) {
        const QByteArray multiplex = dao::quoteIdentifier(VMULTIPLEX_Def.tableName());
        if (db->tableExists(VMIBLIST_Def.tableName())) {
            // The EXISTS makes sure that [MuxTabID] really is the own id of a list row under the
            // same parent. With [ParentID] 12 and [MuxTabID] 87, the record gets [MuxTabID] 12
            // only if list row 87 has [ParentID] 12.
            steps.append({"UPDATE " + multiplex + " SET \"MuxTabID\" = \"ParentID\" WHERE \"ParentID\" > 0 AND "
                          "\"MuxTabID\" > 0 AND \"MuxTabID\" <> \"ParentID\" AND \"ParentID\" IN (" + variables + ") AND "
                          "EXISTS (SELECT 1 FROM " + dao::quoteIdentifier(VMIBLIST_Def.tableName()) + " l WHERE "
                          "l.\"ID\" = " + multiplex + ".\"MuxTabID\" AND l.\"ParentID\" = " + multiplex + ".\"ParentID\")",
                          {}});
        }
        // Limited to records that a variable names, because elsewhere the same state can stand for
        // a real collection and must stay.
        steps.append({"UPDATE " + multiplex + " SET \"State\" = ? WHERE \"State\" = ? AND \"ParentID\" > 0 AND "
                      "\"ParentID\" IN (" + variables + ")",
                      {int(multiplexstate::IndexOn), int(multiplexstate::Collection)}});
    }
    if (db->tableExists(VFUNCT_Def.tableName())) {
        // A single item of the letter and digits only, without its ';'.
        const QByteArray unended = "UPDATE " + dao::quoteIdentifier(VFUNCT_Def.tableName()) + " SET \"FktParameter\" = "
                                   "\"FktParameter\" || ? WHERE \"ParentID\" > 0 AND \"FktFile\" = ? COLLATE NOCASE AND "
                                   "\"FktParameter\" GLOB ? AND substr(\"FktParameter\", 2) NOT GLOB ?";
        // The first pattern asks for the letter and a digit, the second rules out anything but
        // digits after the letter. "P12" becomes "P12;", while "P12;", "P12;K3" and "P" are left
        // alone.
        steps.append({unended, {QStringLiteral(";"), QString::fromLatin1(MenuDefinitionFile), QStringLiteral("P[0-9]*"),
                                QStringLiteral("*[^0-9]*")}});
        steps.append({unended, {QStringLiteral(";"), QString::fromLatin1(PageTypeDefinitionFile),
                                QStringLiteral("K[0-9]*"), QStringLiteral("*[^0-9]*")}});
    }
    if (steps.isEmpty())
        return 0;

    dao::Transaction tx(*db);
    if (!tx.isActive()) {
        DisplayDaoException(tx.error());
        return -1;
    }
    dao::Error error;
    int mended = 0;
    for (const Step& step : steps) {
        const int changed = update(*db, step.sql, step.values, &error);
        if (changed < 0) {
            tx.rollback();
            DisplayDaoException(error);
            return -1;
        }
        mended += changed;
    }
    if (!tx.commit()) {
        DisplayDaoException(tx.error());
        return -1;
    }
    // When no row changed, the sets need not read again.
    if (mended == 0)
        return 0;
    // The updates went to the tables directly and not through the record sets, so the database is
    // told of the change and the sets concerned are requeried.
    db->noteAllChanged();
    for (int code : {131, 132})
        if (CDaoUserRecordset* set = document.GetRecordsetForType(code))
            set->Requery();
    return mended;
}
