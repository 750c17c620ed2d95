/*
 * Turns a drag inside the list into a source and a target row and announces them with a signal,
 * leaving the rows where they are. A mouse drop goes through Dropped, which asks canDrag again
 * before it stores anything.
 */
#include "CDragListBoxEx.h"

#include <QDropEvent>

CDragListBoxEx::CDragListBoxEx(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
}

void CDragListBoxEx::startDrag(Qt::DropActions actions)
{
    if (canDrag && !canDrag())
        return;
    QListWidget::startDrag(actions);
}

void CDragListBoxEx::Dropped(int source, const QPoint& point)
{
    if (canDrag && !canDrag())
        return;
    m_source = source;
    const QModelIndex at = indexAt(point);
    if (at.isValid())
        m_target = at.row();
    else
        m_target = viewport()->rect().contains(point) ? -1 : source;
    emit dropped();
}

void CDragListBoxEx::dropEvent(QDropEvent* event)
{
    // The owner reorders and refills; the list's own move would do it twice.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // With single selection, the current row is the one being dragged.
    Dropped(currentRow(), event->position().toPoint());
}
