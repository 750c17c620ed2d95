/*
 * Applies signed use-counter changes to the tables, one step of plus or minus 1 at a time. Changes
 * gather per id in a list that is applied in order and then emptied; the overloads for CVisuDoc
 * wrap the document and hand on to the same code.
 */
#include "UseCountChanges.h"

#include "CDAOStructSet.h"
#include "DocumentMaintenance.h"

UseCountChange& FindOrAddUseCountEntry(UseCountChangeList& list, long id, char letter)
{
    // The first item with the id wins: a call with 5 and 'B' after 5 and 'A' gets the 'A' item
    // back.
    for (UseCountChange& item : list)
        if (item.id == id)
            return item;
    list.push_back({qint32(id), letter, 0});
    return list.back();
}

void UpdateUseCountList(MaintenanceDocument* doc, UseCountChangeList& list)
{
    for (const UseCountChange& item : list)
        if (item.delta != 0)
            ChangeUseCount(doc, item.id, item.letter, item.delta);
    list.clear();
}

int ChangeUseCount(MaintenanceDocument* doc, long id, char letter, long delta)
{
    switch (letter) {
    case 'A': case 'B': case 'C': case 'D': case 'G': case 'H': case 'P': case 'S': case 'T': case 'p':
        break;
    default:
        return 0;
    }
    if (delta == 0 || !doc)
        return 0;
    CDAOStructSet* set = doc->GetStructSetForType(quint8(letter));
    if (!set)
        return -1;
    const long step = delta > 0 ? 1 : -1;
    int result = 0;
    // Delta -3 makes three calls with step -1. A negative result ends the loop, and steps already
    // made are not undone here.
    for (long n = delta > 0 ? delta : -delta; n > 0; --n) {
        result = set->MoveCounter(id, step);
        if (result < 0)
            break;
    }
    return result;
}

void UpdateUseCountList(CVisuDoc* doc, UseCountChangeList& list)
{
    DocumentMaintenance access(doc);
    UpdateUseCountList(&access, list);
}

int ChangeUseCount(CVisuDoc* doc, long id, char letter, long delta)
{
    DocumentMaintenance access(doc);
    return ChangeUseCount(&access, id, letter, delta);
}
