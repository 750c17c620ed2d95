#pragma once
// One character of a panel font drawn from its bitmap text ("01,80": hexadecimal values,
// HORBYTES a glyph row, rows from the top, bit 0 the leftmost pixel of a value) into a
// rectangle, one filled cell a set pixel. The geometry is a pure function.
#include <QList>
#include <QRect>
#include <QStringList>

class QPainter;

// The cells of the set pixels of one glyph text; none for an empty text or a metric
// that is not positive.
QList<QRect> GlyphPixelRects(const QString& glyph, int glyphWidth, int glyphHeight, int bytesPerRow,
                             const QRect& target);

class CGlyphPreview {
public:
    // target: left, top, right, bottom as the caller's frame gives them.
    void InitGlyphPreview(int glyphWidth, int glyphHeight, int bytesPerRow, const QStringList& glyphs, int left,
                          int top, int right, int bottom);
    // 1 when the glyph of that index was drawn; 0 (nothing drawn) for no texts, an empty
    // text or metrics that are not positive.
    int PaintGlyphPreview(int index, QPainter& painter) const;
    QList<QRect> PixelRects(int index) const;
    void DestroyGlyphPreview() { m_glyphs.clear(); }

private:
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerRow = 0;
    QStringList m_glyphs;
    QRect m_target;
};
