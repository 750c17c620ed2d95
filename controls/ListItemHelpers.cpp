/*
 * Inserts tree items and reads their image, and fills and selects list rows, on Qt item widgets
 * that keep the image indexes as item data. A missing control or a negative row ends the call
 * early without a change.
 */
#include "ListItemHelpers.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

void AssignTreeItemRef(TreeItemRef& target, const TreeItemRef& source)
{
    if (&target != &source)
        target = source;
}

TreeItemRef TreeCtrlInsertItem(const TreeItemRef& parent, const QString& text, int image, QTreeWidgetItem* insertAfter)
{
    if (!parent.tree)
        return {};
    QTreeWidgetItem* item = nullptr;
    // Without a parent item the tree itself is the parent, which makes a top-level item. Either
    // way the new item belongs to its parent, so nobody here deletes it.
    if (insertAfter)
        item = parent.item ? new QTreeWidgetItem(parent.item, insertAfter) : new QTreeWidgetItem(parent.tree, insertAfter);
    else
        item = parent.item ? new QTreeWidgetItem(parent.item) : new QTreeWidgetItem(parent.tree);
    item->setText(0, text);
    if (image != -1) {
        item->setData(0, TreeImageRole, image);
        item->setData(0, TreeSelectedImageRole, image);
    }
    return {item, parent.tree};
}

int TreeCtrlGetItemImage(const TreeItemRef& ref)
{
    if (!ref.tree || !ref.item)
        return 0;
    return ref.item->data(0, TreeImageRole).toInt();
}

void ListCtrlSetOrInsertItem(QTableWidget* list, int row, int column, const QString& text, int image)
{
    if (!list || row < 0 || column < 0)
        return;
    // Column 0 has to be written first. In a list of 3 rows a call for row 7 inserts at 3; the
    // other columns must then name row 3, as 7 is rejected.
    if (column == 0) {
        row = std::min(row, list->rowCount());
        list->insertRow(row);
    } else if (row >= list->rowCount() || column >= list->columnCount()) {
        return;
    }
    QTableWidgetItem* item = list->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        list->setItem(row, column, item);
    }
    item->setText(text);
    if (image != -1)
        item->setData(ListImageRole, image);
}

void ListCtrlSelectItem(QAbstractItemView* list, int row)
{
    QAbstractItemModel* model = list ? list->model() : nullptr;
    if (!model || row < 0 || row >= model->rowCount())
        return;
    const QModelIndex index = model->index(row, 0);
    list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves only the focus, so the selection made just before stays.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}
