/*
 * Computes the character table's grid, its scroll state and the mapping between cells and points.
 * layoutCharTable picks cell size, columns and rows for an area; reset takes the scroll range and
 * page count from that layout. applyCharTableScroll then changes the state request by request, and
 * its moved and repaintOnly flags describe the last request alone.
 */
#include "CharTableLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

void fitToArea(QSize area, CharTableLayout& l)
{
    // At least one column and one row, since stretchToArea and layoutCharTable divide by these
    // counts.
    l.columns = std::max(1, std::abs(area.width() / std::max(1, l.cellWidth)));
    l.rows = std::max(1, std::abs(area.height() / std::max(1, l.cellHeight)));
}

void stretchToArea(QSize area, CharTableLayout& l)
{
    // Shares the leftover pixels among the cells in whole numbers: 3 columns of 30 in a width of
    // 100 become 33 wide, and 1 pixel stays free.
    l.cellWidth += (area.width() - l.columns * l.cellWidth) / l.columns;
    l.cellHeight += (area.height() - l.rows * l.cellHeight) / l.rows;
    l.cellWidth = std::max(1, l.cellWidth);
    l.cellHeight = std::max(1, l.cellHeight);
}

// Scroll positions per page, as a fraction: positions 1..7 on 2 pages give 3.0. It is 0 when there
// is nothing to scroll, so callers test it before dividing.
double pageStep(const CharTableScroll& s) { return double(s.maximum - s.minimum) / std::max(1, s.pageCount); }

}  // namespace

CharTableLayout layoutCharTable(QSize area, int setWidth, int setHeight)
{
    CharTableLayout l;
    // An 8 x 16 set gets a margin of 4; a square set would get 0 and takes 8 instead.
    l.margin = setWidth != setHeight ? std::abs(setWidth - setHeight) / 2 : 8;
    l.cellWidth = std::max(1, setWidth + l.margin);
    l.cellHeight = std::max(1, setHeight + l.margin);
    fitToArea(area, l);
    stretchToArea(area, l);
    if (l.columns * l.rows > CharTableCodes) {
        // Fewer, larger cells: no more than needed on one screen.
        while (l.columns * l.rows > 160) {
            ++l.cellWidth;
            ++l.cellHeight;
            fitToArea(area, l);
        }
        stretchToArea(area, l);
    }
    const int shown = l.columns * l.rows;
    l.allFit = shown >= CharTableCodes;
    // The division rounds down, so the loop adds what is missing: with 17 x 8 cells, 88 / 17 gives
    // 5, but 13 rows hold only 221 codes, so extra becomes 6. Positions count from 1, hence a
    // maximum of 7.
    int extra = std::abs((CharTableCodes - shown) / l.columns);
    while ((extra + l.rows) * l.columns < CharTableCodes)
        ++extra;
    l.scrollMaximum = extra + 1;
    l.pageCount = CharTableCodes / shown + 1;
    return l;
}

void CharTableScroll::reset(const CharTableLayout& layout)
{
    position = minimum = 1;
    maximum = layout.scrollMaximum;
    pageCount = layout.pageCount;
    currentPage = 1;
    firstRow = 1;
    endColumn = layout.columns;
    moved = repaintOnly = false;
}

// firstRow and endColumn must change together, because firstCode gets the column count from their
// difference. With 17 columns, two steps give 3 and 19, so the first code is 32 + 17 * 2 = 66.
void CharTableScroll::rowDown()
{
    ++firstRow;
    ++endColumn;
    moved = true;
}

void CharTableScroll::rowUp()
{
    if (firstRow <= 1)
        return;
    --firstRow;
    --endColumn;
    moved = true;
}

void applyCharTableScroll(CharTableScroll& s, CharTableScrollRequest request, int thumb)
{
    s.moved = s.repaintOnly = false;
    const double step = pageStep(s);
    switch (request) {
    case CharTableScrollRequest::LineUp:
        if (s.position > s.minimum) {
            --s.position;
            s.rowUp();
        }
        if (s.position <= s.minimum)
            s.currentPage = 1;
        else if (s.currentPage > 1 && step > 0)
            s.currentPage = std::max(1, int(s.position / step));
        break;
    case CharTableScrollRequest::LineDown:
        if (s.position < s.maximum) {
            ++s.position;
            // The step onto the maximum moves the position but not the grid.
            if (s.position != s.maximum)
                s.rowDown();
        }
        if (s.position >= s.maximum)
            s.currentPage = s.pageCount;
        else if (s.currentPage < s.pageCount && step > 0)
            s.currentPage = std::min(s.pageCount, int(std::ceil(s.position / step + 0.5)));
        break;
    case CharTableScrollRequest::PageUp: {
        if (s.currentPage <= 1 && s.position <= s.minimum) {
            s.repaintOnly = true;
            break;
        }
        s.currentPage = std::max(1, s.currentPage - 1);
        // With a step of 3.0, going back to page 1 gives trunc(1.5) = 1, and the loop takes the
        // rows up one by one to that position.
        int target = int(std::trunc(step * s.currentPage - 1.5));
        if (target < s.minimum || s.position < s.minimum)
            target = s.minimum;
        while (s.position > target) {
            --s.position;
            s.rowUp();
        }
        s.repaintOnly = !s.moved;
        break;
    }
    case CharTableScrollRequest::PageDown: {
        if (s.currentPage >= s.pageCount && s.position >= s.maximum) {
            s.repaintOnly = true;
            break;
        }
        s.currentPage = std::min(s.pageCount, s.currentPage + 1);
        // With positions 1..7 and a step of 3.0, page 2 gives ceil(6.5) = 7, which is cut to 6, so
        // from position 1 the grid moves five rows.
        int target = int(std::ceil(step * s.currentPage + 0.5));
        if (target > s.maximum - 1 || s.position >= s.maximum)
            target = s.maximum - 1;
        while (s.position < target) {
            ++s.position;
            s.rowDown();
        }
        s.repaintOnly = !s.moved;
        break;
    }
    case CharTableScrollRequest::ThumbPosition:
    case CharTableScrollRequest::ThumbTrack: {
        // A thumb value outside the range counts as its nearer end, so 9 becomes 7 in a range of
        // 1..7.
        const int pos = std::clamp(thumb, s.minimum, s.maximum);
        if (pos >= s.maximum - 1)
            s.currentPage = s.pageCount;
        else if (pos <= s.minimum)
            s.currentPage = 1;
        if (pos > s.firstRow && pos != s.maximum)
            s.rowDown();
        else if (pos < s.firstRow)
            s.rowUp();
        s.position = pos;
        break;
    }
    case CharTableScrollRequest::Top:
        s.position = s.minimum;
        s.currentPage = 1;
        break;
    case CharTableScrollRequest::Bottom:
        s.position = s.maximum;
        s.currentPage = s.pageCount;
        break;
    }
}

QRect charTableCell(const QRect& area, const CharTableLayout& layout, int i)
{
    // Cells run row by row: with 17 columns, position 20 is column 3 of row 1.
    return QRect(area.left() + (i % layout.columns) * layout.cellWidth,
                 area.top() + (i / layout.columns) * layout.cellHeight, layout.cellWidth, layout.cellHeight);
}

int charTableHit(const QRect& area, const CharTableLayout& layout, QPoint point)
{
    for (int i = 0; i < layout.columns * layout.rows; ++i) {
        const QRect cell = charTableCell(area, layout, i);
        // Right and bottom edges belong to the next cell.
        if (point.x() >= cell.left() && point.x() < cell.left() + cell.width() && point.y() >= cell.top()
            && point.y() < cell.top() + cell.height())
            return i;
    }
    // Points on the pixels left over by the whole-number stretch hit no cell: 17 columns of 23 end
    // at 391 in a width of 400.
    return -1;
}
