/*
 * A table view set up as a report list, with its own way of fitting a column on a double click at
 * the header's edge. The constructor replaces the table's built-in fit by FitColumnToLongestText,
 * which asks the model for every row's text. SetFullRowSel switches between selecting rows and
 * single cells and keeps m_fullRow in step with the view's selection behavior.
 */
#include "CListViewEx.h"

#include "FittedTextDelegate.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>

CListViewEx::CListViewEx(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new FittedTextDelegate(kListViewEmptyColumnWidth, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* rows = verticalHeader();
    rows->hide();
    // Fixed heights come from the font alone, so no row is measured by its contents.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(true);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(true);
    // Our fit in place of the table's own, which measures only the rows in sight.
    disconnect(columns, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(columns, &QHeaderView::sectionHandleDoubleClicked, this, &CListViewEx::FitColumnToLongestText);
}

void CListViewEx::FitColumnToLongestText(int column)
{
    const QAbstractItemModel* data = model();
    if (!data || column < 0 || column >= data->columnCount())
        return;
    const QFontMetrics metrics(font());
    // With a style margin of 3 this is 2 * 3 + 8 = 14, so a text 100 pixels wide asks for 114.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    // The caption's width is the lower limit, and also the result when there are no rows.
    int width = horizontalHeader()->sectionSizeHint(column);
    for (int row = 0, rows = data->rowCount(); row < rows; ++row) {
        const QString text = data->index(row, column).data(Qt::DisplayRole).toString();
        width = std::max(width, metrics.horizontalAdvance(text) + margin);
    }
    setColumnWidth(column, width);
}

bool CListViewEx::SetFullRowSel(bool on)
{
    // Returns whether the mode changed; the same mode again skips the repaint.
    if (on == m_fullRow)
        return false;
    m_fullRow = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    viewport()->update();
    return true;
}
