#pragma once
// The arithmetic of the character table: how the 224 codes 32..255 are laid on the grid
// area, and how the vertical scroll requests move the grid. Pure functions; the page
// draws and scrolls with them.
#include <QPoint>
#include <QRect>
#include <QSize>

inline constexpr int CharTableCodes = 224;  // codes 32..255
inline constexpr int CharTableFirstCode = 32;

struct CharTableLayout {
    int columns = 1;
    int rows = 1;
    int cellWidth = 0;
    int cellHeight = 0;
    int margin = 0;
    bool allFit = false;
    int scrollMaximum = 1;
    int pageCount = 1;
};

// The grid for an area and a character set's cell size.
CharTableLayout layoutCharTable(QSize area, int setWidth, int setHeight);

enum class CharTableScrollRequest { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom };

struct CharTableScroll {
    int position = 1;
    int minimum = 1;
    int maximum = 1;
    int pageCount = 1;
    int currentPage = 1;
    int firstRow = 1;   // 1 + the rows scrolled
    int endColumn = 1;  // the column count + the rows scrolled
    // What the last request did: the grid moved, or a page step only repainted.
    bool moved = false;
    bool repaintOnly = false;

    void reset(const CharTableLayout& layout);
    // The first code shown: 32 + columns x rows scrolled.
    int firstCode() const { return CharTableFirstCode + (endColumn - firstRow + 1) * (firstRow - 1); }
    void rowDown();
    void rowUp();
};

// Applies one request of the scroll bar; thumb is the thumb's position for the thumb
// requests.
void applyCharTableScroll(CharTableScroll& scroll, CharTableScrollRequest request, int thumb = 0);

// The cell of visible position i (painting order) in the area.
QRect charTableCell(const QRect& area, const CharTableLayout& layout, int i);
// The visible position whose cell holds point (right and bottom edges excluded); -1 when none.
int charTableHit(const QRect& area, const CharTableLayout& layout, QPoint point);
