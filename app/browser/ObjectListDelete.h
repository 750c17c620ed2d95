#pragma once
// Delete of the objects selected in the object list: one question for all of them, then
// each deleted from the last selected to the first, its paste-memory entry made stale.
class CBaseListView;

// Nodes whose objects the list never deletes.
bool ListDeletesNothing(int nodeType);
// 0 done (or nothing to do), -1 cancelled.
int DeleteSelection(CBaseListView& list);
void registerObjectListDelete(CBaseListView& list);
