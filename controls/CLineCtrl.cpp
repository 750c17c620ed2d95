/*
 * Sets up a flat tree as a row list and lets the owner pointer switch it between whole-row and
 * single-cell selection.
 */
#include "CLineCtrl.h"

#include "FittedTextDelegate.h"

#include <QHeaderView>

CLineCtrl::CLineCtrl(QWidget* parent) : QTreeWidget(parent), m_owner(this)
{
    setItemDelegate(new FittedTextDelegate(0, this));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(true);
}

bool CLineCtrl::SetOwner(QObject* owner)
{
    // What counts is the change between null and non-null: swapping one owner for another returns
    // false.
    const bool before = m_owner != nullptr;
    m_owner = owner;
    const bool on = owner != nullptr;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(on);
    if (before != on)
        viewport()->update();
    return before != on;
}
