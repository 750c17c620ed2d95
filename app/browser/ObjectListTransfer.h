#pragma once
// The object list's transfer commands: 33143 puts the selected group with everything it
// references on the clipboard as a transfer list ("VISU Export"); 33144 imports such a
// list into this project.
class CBaseListView;

// 0, or -1 when nothing went to the clipboard.
int ExportGroupToClipboard(CBaseListView& list);
// 0 imported, 1 nothing to import, -1 failed.
int PasteGroupFromClipboard(CBaseListView& list);
void registerObjectListTransfer(CBaseListView& list);
