#pragma once
// A list of object references that the user reorders by dragging; the items (a VMIBLIST
// row and its text each) keep the order of the rows.
#include "ArrayRecords.h"

#include <QListWidget>

#include <vector>

class CDragOrderListBox : public QListWidget {
    Q_OBJECT
public:
    struct Item {
        svMibList record;
        QString text;
    };
    explicit CDragOrderListBox(QWidget* parent = nullptr);

    // Appends a copy of the item and its row.
    void AddItem(const Item& item);
    void AddItemCopy(const Item& item) { AddItem(item); }
    // The rows again from the items.
    void FillFromItems();
    // Removes the selected row; the row before it (or row 0) becomes the selection. False
    // without a selection; record gets the removed item's row.
    bool RemoveCurrent(svMibList* record);
    // A drop of the row source at point (list coordinates): row and item move to the row
    // under the point, below the last row to the end. Nothing for a negative source.
    void Dropped(int source, const QPoint& point);
    // Every item's [Index] becomes its position; the item count.
    int Renumber();
    const std::vector<Item>& GetItems();
    int itemCount() const { return int(m_items.size()); }

protected:
    void dropEvent(QDropEvent* event) override;

private:
    std::vector<Item> m_items;
};
