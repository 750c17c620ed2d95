#pragma once
// The object list's command dispatcher: new, open, properties, rename, start and error
// page, help page, where-used, the window display dialog, the anchor-variable picker and
// the group lists' opening, each handed to the property entry of the listed kind. The
// commands' states come from the plain rules in ObjectListRules.h.
#include "ObjectListRules.h"

class CBaseListView;

// What the rules need to know of the list now; for one command (not 0) only what its rule
// reads: the clipboard for paste, the device and settings for the display dialog.
ListCommandFacts ObjectListFacts(CBaseListView& list, int command = 0);
// Runs command on item (-1: the selection; new and 32991 run with no object). Returns
// what the entry called returned, 0 when nothing ran.
int ExecuteCommand(CBaseListView& list, int command, int item = -1);
// The main-window command that opens a page or print record of the node in its editor.
int ListEditorCommand(int nodeType);
// The window display dialog's kind for a dialog page's window bits ([Flags] bits 4-7);
// 0 when there is none.
int DialogPageDisplayKind(qint32 pageFlags);

void registerObjectListCommands(CBaseListView& list);
