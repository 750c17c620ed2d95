#pragma once
// The older way of moving use counters: a list of signed changes per object, applied in
// one pass. A writer registers +1 for every object it refers to when storing, applies
// the list, then registers -1 for the same objects so that the next store releases the
// old references and counts the new ones, with no change where a reference stayed.
#include <QtGlobal>

#include <list>

class CVisuDoc;
class MaintenanceDocument;

struct UseCountChange {
    qint32 id = 0;
    char letter = 0;  // table code letter of the object
    qint32 delta = 0;
};

// Items keep their place when others are added, so a found item may be held on to.
using UseCountChangeList = std::list<UseCountChange>;

// The item of the id (the letter is not compared), else a new item {id, letter, 0} at the tail.
UseCountChange& FindOrAddUseCountEntry(UseCountChangeList& list, long id, char letter);

// Applies every item whose delta is not 0, in list order, and empties the list.
void UpdateUseCountList(MaintenanceDocument* doc, UseCountChangeList& list);
void UpdateUseCountList(CVisuDoc* doc, UseCountChangeList& list);

// Moves the counter of one object of the kinds A, B, C, D, G, H, P, S, T or p by delta, one
// step at a time. The counter after the last step, -1 when a step failed, 0 for delta 0
// and for every other letter (nothing changes then).
int ChangeUseCount(MaintenanceDocument* doc, long id, char letter, long delta);
int ChangeUseCount(CVisuDoc* doc, long id, char letter, long delta);
