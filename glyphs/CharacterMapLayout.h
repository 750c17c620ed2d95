#pragma once
// Where the character map puts the 224 characters 32..255: the cell pitch from the font's
// character cell and the grid's size, the columns and rows that fit, and the scrolling.
#include <QPoint>
#include <QRect>
#include <QSize>

struct CharacterMapLayout {
    static constexpr int FirstCode = 32;
    static constexpr int CodeCount = 224;
    static constexpr int ScrolledCells = 160;

    QRect grid;
    int pitchX = 1;
    int pitchY = 1;
    int columns = 1;
    int rows = 1;
    int firstRow = 0;

    // Lays out a grid for characters of cell size (widest character, line distance).
    static CharacterMapLayout Compute(const QRect& grid, QSize cell);

    bool needsScrolling() const { return columns * rows < CodeCount; }
    // Rows of all 224 codes, and the scroll positions 1..maxScroll (first row + 1).
    int totalRows() const { return (CodeCount + columns - 1) / columns; }
    int maxScroll() const { return totalRows() - rows + 1; }

    // The code in a visible cell (row and column counted from the first visible row).
    int codeAt(int row, int column) const { return FirstCode + (firstRow + row) * columns + column; }
    // The code under a point of the grid, -1 outside it.
    int codeAtPoint(QPoint point) const;
    // The visible cell of a code; empty when it is scrolled away.
    QRect cellOf(int code) const;
    // Moves the first row down until the code is visible (never above it).
    void bringIntoView(int code);
};
