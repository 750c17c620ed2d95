#pragma once
// Small helpers around the browser's tree and list controls: a tree item reference with
// insert and image query (the image index is the node type), selecting one row, and the
// column comparison and type-ahead search under the names the sheets use.
#include "ListSort.h"
#include "TypeAhead.h"

#include <QString>

class QAbstractItemView;
class QTreeWidget;
class QTreeWidgetItem;

// An item of a tree control and the control; null item: the top level. Copies copy both.
struct TreeItemRef {
    QTreeWidgetItem* item = nullptr;
    QTreeWidget* tree = nullptr;
};

// The roles under which a tree item keeps its image and selected image.
inline constexpr int TreeImageRole = 0x0100 + 1;   // Qt::UserRole + 1: the node type
inline constexpr int TreeSelectedImageRole = 0x0100 + 2;

// Inserts under the reference's item after insertAfter (null: last); image -1 sets the
// text only, any other index both images.
TreeItemRef TreeCtrlInsertItem(const TreeItemRef& parent, const QString& text, int image,
                               QTreeWidgetItem* insertAfter = nullptr);
// The item's image index; 0 without a control or item.
int TreeCtrlGetItemImage(const TreeItemRef& ref);

// Makes row the only selected and the focused row; a row outside the list changes nothing.
void ListCtrlSelectItem(QAbstractItemView* list, int row);

// The sort comparison of a column: negative when row a comes first in the column's order.
inline int CompareListColumnItems(const ColumnSortValues& values, std::size_t a, std::size_t b, bool descending)
{
    const int c = CompareSortValues(values, a, b);
    return descending ? -c : c;
}
// The row type-ahead selects for the typed text; -1 for an empty list.
inline int ListCtrlTypeAheadSelect(const ColumnSortValues& values, bool descending, const QString& typed, bool restart,
                                   int selected)
{
    return FindTypedRow(values, descending, typed, restart, selected);
}
