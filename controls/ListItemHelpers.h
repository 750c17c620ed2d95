#pragma once
// Small helpers around tree and list controls: a tree item reference with insert and image
// query (the browser's tree uses the image index as the node type), a cell setter and
// selecting one row.
#include <QString>

class QAbstractItemView;
class QTableWidget;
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
// The role under which a list cell keeps its image index.
inline constexpr int ListImageRole = 0x0100 + 1;   // Qt::UserRole + 1, as a tree item's image

// Copies item and control; a reference assigned to itself stays as it is.
void AssignTreeItemRef(TreeItemRef& target, const TreeItemRef& source);
// Inserts under the reference's item after insertAfter (null: last); image -1 sets the
// text only, any other index both images.
TreeItemRef TreeCtrlInsertItem(const TreeItemRef& parent, const QString& text, int image,
                               QTreeWidgetItem* insertAfter = nullptr);
// The item's image index; 0 without a control or item.
int TreeCtrlGetItemImage(const TreeItemRef& ref);

// Column 0 inserts a new row at row (past the end: appended), any other column sets that
// cell's text of an existing row; image -1 leaves the image alone.
void ListCtrlSetOrInsertItem(QTableWidget* list, int row, int column, const QString& text, int image = -1);
// Makes row the only selected and the focused row; a row outside the list changes nothing.
void ListCtrlSelectItem(QAbstractItemView* list, int row);
