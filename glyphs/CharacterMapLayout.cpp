/*
 * Turns a grid rectangle and a font's character cell into a table of codes. Compute fixes pitch,
 * columns and rows, and the other methods use these with the shared firstRow to convert between
 * points, codes and cells. A new layout starts at firstRow 0, and bringIntoView moves it down.
 */
#include "CharacterMapLayout.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Spreads the width left over by the cells over them.
void spread(int length, int* pitch, int* count)
{
    *count = std::max(length / *pitch, 1);
    *pitch += std::max(length - *count * *pitch, 0) / *count;
}
}  // namespace

CharacterMapLayout CharacterMapLayout::Compute(const QRect& grid, QSize cell)
{
    CharacterMapLayout layout;
    layout.grid = grid;
    int px = std::max(cell.width(), 0) + 3;
    int py = std::max(cell.height(), 0) + 3;
    if (px == py) {
        px += 8;
        py += 8;
    } else {
        // An 8 by 16 cell starts as 11 by 19 and, with half of 8 added, becomes 15 by 23.
        const int half = std::abs(px - py) / 2;
        px += half;
        py += half;
    }
    const int width = std::max(grid.width(), 1);
    const int height = std::max(grid.height(), 1);
    spread(width, &px, &layout.columns);
    spread(height, &py, &layout.rows);
    if (layout.columns * layout.rows > CodeCount) {
        // Small characters: fewer, larger cells, and the grid scrolls.
        while (std::max(width / px, 1) * std::max(height / py, 1) > ScrolledCells) {
            ++px;
            ++py;
        }
        // The loop enlarged the pitches, so the counts from the first spread no longer hold.
        spread(width, &px, &layout.columns);
        spread(height, &py, &layout.rows);
    }
    layout.pitchX = px;
    layout.pitchY = py;
    return layout;
}

int CharacterMapLayout::codeAtPoint(QPoint point) const
{
    if (!grid.contains(point))
        return -1;
    const int column = (point.x() - grid.left()) / pitchX;
    const int row = (point.y() - grid.top()) / pitchY;
    // Pixels left over beside the last column or below the last row belong to no cell.
    if (column >= columns || row >= rows)
        return -1;
    return codeAt(row, column);
}

QRect CharacterMapLayout::cellOf(int code) const
{
    const int index = code - FirstCode;
    if (index < 0)
        return QRect();
    const int row = index / columns - firstRow;
    const int column = index % columns;
    if (row < 0 || row >= rows)
        return QRect();
    return QRect(grid.left() + column * pitchX, grid.top() + row * pitchY, pitchX, pitchY);
}

void CharacterMapLayout::bringIntoView(int code)
{
    const int row = (std::max(code, FirstCode) - FirstCode) / columns;
    // Stops at the latest when firstRow is totalRows() - rows.
    while (row >= firstRow + rows && firstRow + 1 < maxScroll())
        ++firstRow;
}
