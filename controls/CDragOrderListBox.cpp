/*
 * Keeps the visible rows and m_items parallel: adding, removing and moving an entry change both at
 * the same index. A mouse drop ends in Dropped. The Index inside the records goes stale after a
 * move or removal until Renumber runs, which GetItems does first.
 */
#include "CDragOrderListBox.h"

#include <QDropEvent>

#include <algorithm>

CDragOrderListBox::CDragOrderListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

void CDragOrderListBox::AddItem(const Item& item)
{
    m_items.push_back(item);
    addItem(item.text);
}

void CDragOrderListBox::FillFromItems()
{
    // Adds to the rows already shown, so the list must be empty for rows and items to match.
    for (const Item& item : m_items)
        addItem(item.text);
}

bool CDragOrderListBox::RemoveCurrent(svMibList* record)
{
    const int row = currentRow();
    if (row < 0 || row >= int(m_items.size()))
        return false;
    delete takeItem(row);
    if (record)
        *record = m_items[std::size_t(row)].record;
    m_items.erase(m_items.begin() + row);
    if (count() > 0)
        setCurrentRow(std::max(0, row - 1));
    return true;
}

void CDragOrderListBox::Dropped(int source, const QPoint& point)
{
    if (source < 0 || source >= int(m_items.size()) || source >= count())
        return;
    const QModelIndex at = indexAt(point);
    const int target = at.isValid() ? at.row() : int(m_items.size()) - 1;
    if (target == source)
        return;
    // The target was found before the removal and is the final position: in A B C D, moving 1 to 3
    // gives A C D B, and moving 3 to 1 gives A D B C.
    Item moved = m_items[std::size_t(source)];
    m_items.erase(m_items.begin() + source);
    m_items.insert(m_items.begin() + target, moved);
    insertItem(target, takeItem(source));
    setCurrentRow(target);
}

void CDragOrderListBox::dropEvent(QDropEvent* event)
{
    // The framework's own move would leave the items behind: the rows move here.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    Dropped(currentRow(), event->position().toPoint());
}

int CDragOrderListBox::Renumber()
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i].record.Index = qint16(i);
    return int(m_items.size());
}

const std::vector<CDragOrderListBox::Item>& CDragOrderListBox::GetItems()
{
    Renumber();
    return m_items;
}
