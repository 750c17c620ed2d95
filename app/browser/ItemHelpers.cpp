/*
 * Small helpers for inserting tree items, reading their image number and selecting a list row;
 * missing controls and rows out of range are ignored.
 */
#include "ItemHelpers.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTreeWidget>

TreeItemRef TreeCtrlInsertItem(const TreeItemRef& parent, const QString& text, int image, QTreeWidgetItem* insertAfter)
{
    if (!parent.tree)
        return {};
    QTreeWidgetItem* item = nullptr;
    // Without a parent item the new one goes to the top level. Without insertAfter it is appended
    // as the last child.
    if (insertAfter)
        item = parent.item ? new QTreeWidgetItem(parent.item, insertAfter) : new QTreeWidgetItem(parent.tree, insertAfter);
    else
        item = parent.item ? new QTreeWidgetItem(parent.item) : new QTreeWidgetItem(parent.tree);
    item->setText(0, text);
    // With -1 no image data is set, and TreeCtrlGetItemImage then reads 0.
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

void ListCtrlSelectItem(QAbstractItemView* list, int row)
{
    QAbstractItemModel* model = list ? list->model() : nullptr;
    if (!model || row < 0 || row >= model->rowCount())
        return;
    const QModelIndex index = model->index(row, 0);
    list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current index without touching the selection made just before.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}
