#pragma once
// The object list's context menu: the node type's menu from a table, each item's state
// from the plain rules, tracked through a replaceable function (the menu's modal loop
// cannot run in tests).
#include <QPoint>

#include <functional>

class CBaseListView;
class QMenu;

// Runs the menu at the global position; by default QMenu::exec. Tests put their own here
// and put null back when done.
using ContextMenuTracker = std::function<void(QMenu& menu, const QPoint& globalPos)>;
ContextMenuTracker& contextMenuTracker();

// The text id of a context-menu command.
unsigned ContextMenuTextId(int command);
// Builds the menu of resource (ContextMenuResource) for the list and tracks it; false
// when the node has no menu.
bool ShowContextMenu(CBaseListView& list, int resource, const QPoint& globalPos);
