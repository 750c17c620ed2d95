#pragma once
// The pixel grid of one panel character as the character editor works on it: 40 × 40
// cells, of which the first width × height belong to the character. Decoding and
// encoding follow the panel font's BITMAP text: rows from the top, HORBYTES bytes per
// row as "%02X" joined by ",", bit k of a byte the pixel in column byte × HORPIXEL + k.
#include <QByteArray>

#include <array>
#include <cstdint>

struct GlyphBlock {
    int firstColumn = 0;
    int lastColumn = -1;
    int firstRow = 0;
    int lastRow = -1;
    bool isEmpty() const { return lastColumn < firstColumn || lastRow < firstRow; }
};

class GlyphGrid {
public:
    static constexpr int Size = 40;

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int column, int row) const { return column >= 0 && row >= 0 && column < m_width && row < m_height; }
    bool cell(int column, int row) const;
    void setCell(int column, int row, bool set);
    void toggle(int column, int row) { setCell(column, row, !cell(column, row)); }

    // Clears every cell and sets the character's size (cut to the grid).
    void reset(int width, int height);

    // The character's cells from its BITMAP text. Missing bytes repeat the text's last
    // byte; bits at and above horPixel are ignored.
    void DecodeGlyph(const QByteArray& bitmap, int horPixel, int horBytes, int verPixel);
    QByteArray EncodeGlyph(int horPixel, int horBytes) const;

    // Moves the block's cells so that its top left corner lies on (column, row); cells
    // that fall outside the character are dropped.
    void moveBlock(const GlyphBlock& block, int column, int row);

    bool operator==(const GlyphGrid& other) const = default;

private:
    // Column by column, 40 cells per column.
    std::array<std::uint8_t, Size * Size> m_cells{};
    int m_width = 8;
    int m_height = 16;
};

// A BITMAP text re-laid for another number of bytes per row: fewer drops the last
// bytes of every row, more appends "00" bytes.
QByteArray ChangeRowBytes(const QByteArray& bitmap, int oldHorBytes, int newHorBytes, int rows);
