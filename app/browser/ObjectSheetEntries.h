#pragma once
// The object list's entries that open the sheet of a page or print record on the
// selected object: its properties, and copy as new.
class CBaseListView;
class QMenu;

void addObjectSheetEntries(QMenu& menu, CBaseListView& list);
// Opens the sheet of the selected object with that command (properties or copy as new);
// the sheet's result, 0 when the list shows no such object.
int OpenObjectSheet(CBaseListView& list, int command);
