/*
 * Draws new master ids and deletes the owned pages' rows, stopping at the first failure.
 */
#include "VariableOwnedPages.h"

#include "CVisuDoc.h"

qint32 VariableOwnedPages::newMasterId(CVisuDoc* doc)
{
    return doc ? doc->GetNewMasterID() : -1;
}

int VariableOwnedPages::Delete(qint32 id)
{
    if (index.recordId > 0 && index.Delete() != 0)
        return -1;
    if (functions.DeleteFunctions(id) != 1 || plc.DeletePc() != 0)
        return -1;
    return 0;
}
