#pragma once
// Draws text as a panel shows it: glyph by glyph from a bitmap font, pixel for pixel,
// enlarged only by whole factors and never smoothed. Serves the font editor pages, the
// report's panel texts and character tables and the page editor's character sets.
#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;
struct BitmapFace;

// Glyphs by Windows code. The font editor library gives a panel font's glyphs this way;
// a face added to the font table is one through BitmapFaceGlyphs.
class PanelGlyphSource {
public:
    virtual ~PanelGlyphSource() = default;
    // The line height in pixels.
    virtual int height() const = 0;
    // The glyph of a Windows code 0..255, ink where the pixel is set (one-bit images: index
    // 1; others: opaque and dark). A null image stands for the default outline.
    virtual QImage glyph(int code) const = 0;
    // Width and height of the default outline: a rectangle's border.
    virtual QSize defaultCell() const = 0;
};

class BitmapFaceGlyphs : public PanelGlyphSource {
public:
    explicit BitmapFaceGlyphs(std::shared_ptr<const BitmapFace> face);
    int height() const override;
    QImage glyph(int code) const override;
    QSize defaultCell() const override;

private:
    std::shared_ptr<const BitmapFace> m_face;
};

class PanelFontPainter {
public:
    PanelFontPainter() = default;
    explicit PanelFontPainter(std::shared_ptr<const PanelGlyphSource> source, int scale = 1);
    // A painter of the bitmap face of that name in the font table; null when there is none.
    static PanelFontPainter forFace(const QString& faceName, int scale = 1);

    bool isNull() const { return !m_source; }
    int scale() const { return m_scale; }
    void setScale(int scale) { m_scale = scale < 1 ? 1 : scale; }
    const std::shared_ptr<const PanelGlyphSource>& source() const { return m_source; }

    // Sizes at this painter's scale.
    int height() const;
    int textWidth(QByteArrayView codes) const;

    // The codes drawn side by side on paper; ink and paper may be transparent.
    QImage render(QByteArrayView codes, QColor ink = Qt::black, QColor paper = Qt::transparent) const;
    // Text through a single-byte code page first (Windows codes: 1252).
    QImage renderText(const QString& text, int codePage = 1252, QColor ink = Qt::black,
                      QColor paper = Qt::transparent) const;
    void draw(QPainter& painter, QPoint topLeft, QByteArrayView codes, QColor ink = Qt::black) const;

    // The default outline of a size: all pixels of the first and last row, the first and
    // last pixel of the others.
    static QImage outline(QSize cell);

private:
    std::shared_ptr<const PanelGlyphSource> m_source;
    int m_scale = 1;
};
