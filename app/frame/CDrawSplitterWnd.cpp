/*
 * Keeps a grid of at most two by two panes, built as a vertical splitter that holds one horizontal
 * splitter per row. Create must succeed first, since it stores the pane maker that SplitRow and
 * SplitColumn call for more panes. The active pane follows the keyboard focus and is the source of
 * the draw objects given to new panes. DeleteView passes objects on where needed, removes the pane
 * and lets compact close what became empty.
 */
#include "CDrawSplitterWnd.h"

#include "EditorView.h"

#include <QApplication>
#include <QSplitter>
#include <QVBoxLayout>

CDrawSplitterWnd::CDrawSplitterWnd(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rowsSplitter = new QSplitter(Qt::Vertical, this);
    m_rowsSplitter->setChildrenCollapsible(false);
    layout->addWidget(m_rowsSplitter);
    // Focus is watched for the whole application, because it usually lands on a child deep inside
    // a pane.
    connect(qApp, &QApplication::focusChanged, this, &CDrawSplitterWnd::onFocusChanged);
}

CDrawSplitterWnd::~CDrawSplitterWnd() = default;

bool CDrawSplitterWnd::Create(PaneMaker makePane)
{
    m_makePane = std::move(makePane);
    if (!m_makePane || m_rows != 0)
        return false;
    auto* row = new QSplitter(Qt::Horizontal, m_rowsSplitter);
    row->setChildrenCollapsible(false);
    QWidget* first = m_makePane(row);
    if (!first) {
        // Deleting the row also takes it out of m_rowsSplitter, so m_rows stays 0 and Create can
        // be called again.
        delete row;
        return false;
    }
    first->setMinimumSize(10, 10);
    row->addWidget(first);
    m_panes[0][0] = first;
    m_rows = m_columns = 1;
    return true;
}

QSplitter* CDrawSplitterWnd::rowSplitter(int row) const
{
    return qobject_cast<QSplitter*>(m_rowsSplitter->widget(row));
}

QWidget* CDrawSplitterWnd::pane(int row, int column) const
{
    // The test uses the array size, not the current counts; a slot without a pane gives null as
    // well.
    if (row < 0 || row >= 2 || column < 0 || column >= 2)
        return nullptr;
    return m_panes[row][column];
}

EditorView* CDrawSplitterWnd::paneView(int row, int column) const
{
    return dynamic_cast<EditorView*>(pane(row, column));
}

void CDrawSplitterWnd::setActivePane(int row, int column)
{
    if (pane(row, column)) {
        m_activeRow = row;
        m_activeColumn = column;
    }
}

void CDrawSplitterWnd::onFocusChanged(QWidget*, QWidget* now)
{
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            QWidget* p = m_panes[r][c];
            if (p && now && (p == now || p->isAncestorOf(now)))
                setActivePane(r, c);
        }
    }
}

void CDrawSplitterWnd::giveObjects(int fromRow, int fromColumn, int toRow, int toColumn)
{
    EditorView* from = paneView(fromRow, fromColumn);
    EditorView* to = paneView(toRow, toColumn);
    if (from && to)
        to->appendObjects(from->objects());
}

bool CDrawSplitterWnd::SplitRow(int)
{
    if (m_rows != 1 || !m_makePane)
        return false;
    // Noted before any pane is made, so a focus change during the split, which runs
    // onFocusChanged, cannot change the source of the objects.
    const int fromRow = m_activeRow;
    const int fromColumn = m_activeColumn;
    auto* row = new QSplitter(Qt::Horizontal);
    row->setChildrenCollapsible(false);
    for (int c = 0; c < m_columns; ++c) {
        QWidget* p = m_makePane(row);
        if (!p) {
            // The new panes are children of this row and go with it. It was not yet in
            // m_rowsSplitter, so the grid is as before.
            delete row;
            m_panes[1][0] = m_panes[1][1] = nullptr;
            return false;
        }
        p->setMinimumSize(10, 10);
        row->addWidget(p);
        m_panes[1][c] = p;
    }
    m_rowsSplitter->addWidget(row);
    m_rows = 2;
    giveObjects(fromRow, fromColumn, 1, 0);
    if (m_columns == 2)
        giveObjects(fromRow, fromColumn, 1, 1);
    return true;
}

bool CDrawSplitterWnd::SplitColumn(int)
{
    if (m_columns != 1 || !m_makePane)
        return false;
    const int fromRow = m_activeRow;
    const int fromColumn = m_activeColumn;
    QWidget* made[2] = {};
    for (int r = 0; r < m_rows; ++r) {
        // All panes are made before the grid changes. If the second row's pane fails, only made[0]
        // has to be undone.
        made[r] = m_makePane(rowSplitter(r));
        if (!made[r]) {
            delete made[0];
            return false;
        }
    }
    for (int r = 0; r < m_rows; ++r) {
        made[r]->setMinimumSize(10, 10);
        rowSplitter(r)->addWidget(made[r]);
        m_panes[r][1] = made[r];
    }
    m_columns = 2;
    giveObjects(fromRow, fromColumn, 0, 1);
    if (m_rows == 2)
        giveObjects(fromRow, fromColumn, 1, 1);
    return true;
}

void CDrawSplitterWnd::DeleteView(int row, int column)
{
    QWidget* gone = pane(row, column);
    if (!gone)
        return;
    // Only a pane that is not active hands over its objects, and this must happen before it is
    // deleted.
    const bool isActive = row == m_activeRow && column == m_activeColumn;
    EditorView* goneView = dynamic_cast<EditorView*>(gone);
    if (!isActive && goneView && !goneView->objects().isEmpty()) {
        if (EditorView* active = paneView(m_activeRow, m_activeColumn))
            active->replaceObjects(goneView->objects());
    }
    // The slot is cleared before the delete, so a focus change set off by it cannot make the dying
    // pane active.
    m_panes[row][column] = nullptr;
    delete gone;
    compact();
}

// Closes empty rows and columns and moves the remaining panes to the front.
void CDrawSplitterWnd::compact()
{
    QWidget* keptActive = pane(m_activeRow, m_activeColumn);
    // Goes from the last row up, so rowSplitter(0) still finds the right splitter. Example: with
    // two rows of one pane, deleting (0, 0) moves pane (1, 0) to (0, 0) and leaves m_rows at 1.
    for (int r = m_rows - 1; r >= 0; --r) {
        if (!m_panes[r][0] && !m_panes[r][1]) {
            delete rowSplitter(r);
            if (r == 0) {
                m_panes[0][0] = m_panes[1][0];
                m_panes[0][1] = m_panes[1][1];
            }
            m_panes[1][0] = m_panes[1][1] = nullptr;
            --m_rows;
        }
    }
    bool columnEmpty[2] = {true, true};
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < 2; ++c)
            if (m_panes[r][c])
                columnEmpty[c] = false;
    // A column closes only when it is empty in all rows. After one pane of four is deleted neither
    // column is, so the grid stays two by two with a null slot.
    if (m_columns == 2 && columnEmpty[0] != columnEmpty[1]) {
        for (int r = 0; r < m_rows; ++r) {
            if (columnEmpty[0])
                m_panes[r][0] = m_panes[r][1];
            m_panes[r][1] = nullptr;
        }
        m_columns = 1;
    }
    if (m_rows == 0)
        m_columns = 0;
    // Indexes may have shifted, so the active pane is found again by pointer; if it was the one
    // deleted, (0, 0) is used.
    m_activeRow = m_activeColumn = 0;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (m_panes[r][c] && m_panes[r][c] == keptActive)
                setActivePane(r, c);
}
