/*
 * Turns the bitmap text of a glyph into rectangles and fills them in black. InitGlyphPreview has
 * to supply texts, metrics and target first; painting then goes through PixelRects to
 * GlyphPixelRects, which holds the geometry.
 */
#include "CGlyphPreview.h"

#include <QPainter>

#include <cmath>

QList<QRect> GlyphPixelRects(const QString& glyph, int glyphWidth, int glyphHeight, int bytesPerRow,
                             const QRect& target)
{
    QList<QRect> cells;
    // A font file without sizes draws nothing rather than dividing by zero.
    if (glyph.isEmpty() || glyphWidth <= 0 || glyphHeight <= 0 || bytesPerRow <= 0)
        return cells;
    const int left = target.left(), top = target.top();
    const int h = (target.bottom() - top) / glyphHeight;
    // The cell width follows the cell height in the glyph's proportions, rounded, plus one: h 10
    // for a glyph 8 wide, 16 high and 1 byte a row gives 5 + 1 = 6.
    const int w = int(std::floor(double(h) * bytesPerRow * glyphWidth / glyphHeight + 0.5)) + 1;
    int row = 0;
    int valueInRow = 0;
    for (const QString& part : glyph.split(QLatin1Char(','))) {
        bool ok = false;
        // A part that is no hexadecimal number sets no pixel but keeps its place, so the values
        // after it stay aligned.
        const unsigned value = part.trimmed().toUInt(&ok, 16);
        for (int bit = 0; bit < 8; ++bit) {
            // With two values a row and a width of 16, "01,80" sets columns 0 and 15.
            const int column = valueInRow * 8 + bit;
            if (column >= glyphWidth)
                break;
            // QRect corners are inclusive, so the -1 keeps neighbouring cells from overlapping.
            if (ok && (value >> bit) & 1u)
                cells << QRect(QPoint(left + column * w + 4, top + row * h + 5),
                               QPoint(left + (column + 1) * w + 4 - 1, top + (row + 1) * h + 5 - 1));
        }
        if (++valueInRow >= bytesPerRow) {
            valueInRow = 0;
            ++row;
        }
    }
    return cells;
}

void CGlyphPreview::InitGlyphPreview(int glyphWidth, int glyphHeight, int bytesPerRow, const QStringList& glyphs,
                                     int left, int top, int right, int bottom)
{
    m_width = glyphWidth;
    m_height = glyphHeight;
    m_bytesPerRow = bytesPerRow;
    m_glyphs = glyphs.mid(0, 255);
    m_target = QRect(QPoint(left, top), QPoint(right, bottom));
}

QList<QRect> CGlyphPreview::PixelRects(int index) const
{
    if (index < 0 || index >= m_glyphs.size())
        return {};
    return GlyphPixelRects(m_glyphs[index], m_width, m_height, m_bytesPerRow, m_target);
}

int CGlyphPreview::PaintGlyphPreview(int index, QPainter& painter) const
{
    if (index < 0 || index >= m_glyphs.size() || m_glyphs[index].isEmpty() || m_width <= 0 || m_height <= 0
        || m_bytesPerRow <= 0)
        return 0;
    for (const QRect& cell : PixelRects(index))
        painter.fillRect(cell, Qt::black);
    return 1;
}
