/*
 * Converts between BITMAP text and a fixed array of cells, and moves blocks of cells. cell and
 * setCell guard the bounds of the array, while the character's own, often smaller size is tested
 * separately through contains or m_width. DecodeGlyph sets that size through reset, and
 * EncodeGlyph and moveBlock rely on it. ChangeRowBytes works on the text alone and needs no grid.
 */
#include "GlyphGrid.h"

#include <QList>

#include <algorithm>

namespace {

// One byte of a BITMAP text as "%02X" reads it: up to two hexadecimal digits after
// leading blanks; anything else gives 0.
std::uint8_t parseByte(QByteArrayView text)
{
    text = text.trimmed();
    int value = 0;
    int digits = 0;
    for (char c : text) {
        // A third digit is ignored, which keeps the value within a byte: "1FF" gives 31.
        if (digits == 2)
            break;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        value = value * 16 + digit;
        ++digits;
    }
    return std::uint8_t(value);
}

QList<QByteArray> bitmapBytes(const QByteArray& bitmap)
{
    // Splitting an empty text would give one empty item, which would pass for a byte of value 0.
    return bitmap.isEmpty() ? QList<QByteArray>() : bitmap.split(',');
}

}  // namespace

bool GlyphGrid::cell(int column, int row) const
{
    if (column < 0 || row < 0 || column >= Size || row >= Size)
        return false;
    // Cells lie column by column: column 2, row 3 is element 83.
    return m_cells[column * Size + row] != 0;
}

void GlyphGrid::setCell(int column, int row, bool set)
{
    if (column < 0 || row < 0 || column >= Size || row >= Size)
        return;
    m_cells[column * Size + row] = set ? 1 : 0;
}

void GlyphGrid::reset(int width, int height)
{
    // Clears the whole array, not just the new size; leftovers outside the character would make
    // equal characters compare as different.
    m_cells.fill(0);
    m_width = std::clamp(width, 0, int(Size));
    m_height = std::clamp(height, 0, int(Size));
}

// Both factors are cut to 40 before they are multiplied, so the width cannot overflow; reset then
// cuts the product, so 6 pixels by 8 bytes gives 40 columns, not 48.
void GlyphGrid::DecodeGlyph(const QByteArray& bitmap, int horPixel, int horBytes, int verPixel)
{
    // The file accepts any integers: the loops stay within the grid whatever it says.
    reset(std::clamp(horPixel, 0, int(Size)) * std::clamp(horBytes, 0, int(Size)), verPixel);
    const QList<QByteArray> bytes = bitmapBytes(bitmap);
    // The size is already set here, so an empty text gives a blank character of the right size.
    if (bytes.isEmpty() || horPixel <= 0 || horBytes <= 0)
        return;
    // A byte holds 8 pixels at most; with horPixel 10 the last two columns of each group stay
    // blank.
    const int bits = std::min(horPixel, 8);
    const std::uint8_t last = parseByte(bytes.back());
    for (int row = 0; row < m_height; ++row) {
        // Bytes right of the grid are never shown; only their place in the text counts.
        const int step = std::min(horPixel, int(Size));
        // Rounds up so that a partly visible byte counts: 40 columns at 6 pixels need 7 bytes.
        // With horPixel above 40 at most one byte is left, so b * horPixel below cannot overflow.
        const int shownBytes = std::min(horBytes, (m_width + step - 1) / step);
        for (int b = 0; b < shownBytes; ++b) {
            // Uses the full horBytes, including bytes that are not shown, and 64 bits because the
            // product can exceed an int.
            const qint64 index = qint64(row) * horBytes + b;
            const std::uint8_t value = index < bytes.size() ? parseByte(bytes[index]) : last;
            for (int k = 0; k < bits; ++k) {
                const int column = b * horPixel + k;
                if (column < m_width && (value & (1u << k)))
                    setCell(column, row, true);
            }
        }
    }
}

QByteArray GlyphGrid::EncodeGlyph(int horPixel, int horBytes) const
{
    QByteArray text;
    const int bits = std::min(horPixel, 8);
    horBytes = std::min(horBytes, int(Size));
    for (int row = 0; row < m_height; ++row) {
        for (int b = 0; b < horBytes; ++b) {
            unsigned value = 0;
            for (int k = 0; k < bits; ++k) {
                const qint64 column = qint64(b) * horPixel + k;
                if (column < m_width && cell(int(column), row))
                    value |= 1u << k;
            }
            // Pads to two digits: pixels in columns 0 and 2 give 5, written as "05".
            text += QByteArray::number(value, 16).toUpper().rightJustified(2, '0');
            text += ',';
        }
    }
    // Drops the comma after the last byte; an empty text stays empty.
    text.chop(1);
    return text;
}

void GlyphGrid::moveBlock(const GlyphBlock& block, int column, int row)
{
    if (block.isEmpty())
        return;
    // Source and target may overlap, so the pixels are read from a copy once the block is cleared.
    // Blank cells of the block are not written, so pixels already at the target show through.
    GlyphGrid copy = *this;
    for (int c = block.firstColumn; c <= block.lastColumn; ++c)
        for (int r = block.firstRow; r <= block.lastRow; ++r)
            setCell(c, r, false);
    for (int c = block.firstColumn; c <= block.lastColumn; ++c) {
        for (int r = block.firstRow; r <= block.lastRow; ++r) {
            const int toColumn = column + c - block.firstColumn;
            const int toRow = row + r - block.firstRow;
            if (copy.cell(c, r) && contains(toColumn, toRow))
                setCell(toColumn, toRow, true);
        }
    }
}

// With two rows of two bytes, "01,02,03,04" becomes "01,03" for one byte per row and
// "01,02,00,03,04,00" for three.
QByteArray ChangeRowBytes(const QByteArray& bitmap, int oldHorBytes, int newHorBytes, int rows)
{
    const QList<QByteArray> bytes = bitmapBytes(bitmap);
    if (oldHorBytes <= 0 || newHorBytes <= 0)
        return bitmap;
    rows = std::clamp(rows, 0, int(GlyphGrid::Size));
    newHorBytes = std::min(newHorBytes, int(GlyphGrid::Size));
    QList<QByteArray> out;
    for (int row = 0; row < rows; ++row) {
        for (int b = 0; b < newHorBytes; ++b) {
            const qsizetype index = qsizetype(row) * oldHorBytes + b;
            // A byte missing from the text becomes "00" here, whereas DecodeGlyph would repeat the
            // last one.
            out.append(b < oldHorBytes && index < bytes.size() ? bytes[index] : QByteArray("00"));
        }
    }
    return out.join(',');
}
