#pragma once
// The object list's entry that copies the selected page or print record as a new object
// through its sheet (its properties come through the list's own menu).
class CBaseListView;
class QMenu;

void addCopyAsNewEntry(QMenu& menu, CBaseListView& list);
// Opens the sheet of the selected object with that command (properties or copy as new);
// the sheet's result, 0 when the list shows no such object.
int OpenObjectSheet(CBaseListView& list, int command);
