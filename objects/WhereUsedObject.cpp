/*
 * Reads the name and use count of one object and writes a new count back. Both functions take the
 * kind's table from WhereUsedKindTable, then have withRowOfKind create a row of the matching type
 * for a generic lambda, so one body serves all the record types.
 */
#include "WhereUsedObject.h"

#include "CDaoUserRecordset.h"
#include "ProjectSchema.h"
#include "WhereUsedSearch.h"

namespace {

// Calls fn with a row of the kind's type; false for kinds that are not searched.
template <class Fn>
bool withRowOfKind(int kind, Fn fn)
{
    switch (kind) {
    case 5: { svFTAST r; fn(r); return true; }
    case 13: case 14: { svTMIB r; fn(r); return true; }
    case 15: case 16: { svGMIB r; fn(r); return true; }
    case 17: { svBMIB r; fn(r); return true; }
    case 18: { svPMIB r; fn(r); return true; }
    case 19: { svHMIB r; fn(r); return true; }
    case 22: { svDMIB r; fn(r); return true; }
    case 23: { svAMIB r; fn(r); return true; }
    case 25: { svSMIB r; fn(r); return true; }
    case 27: { svPC r; fn(r); return true; }
    default: return false;
    }
}

}  // namespace

bool ReadWhereUsedObject(dao::Database* db, int kind, qint32 id, QString* name, qint16* useCount)
{
    const TableDefinition* def = WhereUsedKindTable(kind);
    if (!db || !def || id < 1)
        return false;
    bool found = false;
    withRowOfKind(kind, [&](auto& row) {
        CDaoUserRecordset set(*def, db);
        if (set.Read(id, &row) == 0 && row.CommonID == id) {
            *name = row.Name;
            *useCount = row.UseCount;
            found = true;
        }
    });
    return found;
}

int WriteWhereUsedUseCount(dao::Database* db, int kind, qint32 id, qint16 useCount)
{
    const TableDefinition* def = WhereUsedKindTable(kind);
    if (!db || !def || id < 1)
        return -1;
    // Stays -1 when the kind has a table but no row type in withRowOfKind, so it is not reported
    // as written.
    int rc = -1;
    withRowOfKind(kind, [&](auto& row) {
        CDaoUserRecordset set(*def, db);
        // The read fills the row first, so Write gets the stored values for the fields other than
        // UseCount.
        rc = set.Read(id, &row);
        if (rc != 0)
            return;
        row.UseCount = useCount;
        rc = set.Write(id, &row);
    });
    return rc;
}
