/*
 * Turns strings of character codes into pixels: a glyph source gives one image per code, and the
 * ink of each is copied side by side into one picture. Measuring and rendering replace a missing
 * glyph by the same default cell, so the measured width fits what is drawn. Rendering works at
 * scale 1 and enlarges the finished picture last. Without a source the sizes are 0, rendering
 * gives a null image and drawing does nothing.
 */
#include "PanelFontPainter.h"

#include "BitmapFaces.h"
#include "CodePage.h"

#include <QPainter>

namespace {

bool isInk(const QImage& image, int x, int y)
{
    if (!image.valid(x, y))
        return false;
    // One-bit images are judged by index, not colour, because their colour table may map index 1
    // to anything.
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
        return image.pixelIndex(x, y) == 1;
    // With opaque greys, 127 is ink and 128 is paper.
    const QColor c = image.pixelColor(x, y);
    return c.alpha() >= 128 && c.lightness() < 128;
}

}  // namespace

BitmapFaceGlyphs::BitmapFaceGlyphs(std::shared_ptr<const BitmapFace> face) : m_face(std::move(face)) {}

int BitmapFaceGlyphs::height() const { return m_face ? m_face->cell.height() : 0; }

QImage BitmapFaceGlyphs::glyph(int code) const
{
    // Codes outside the 256 entries give a null image, which the painter replaces by the outline.
    return m_face && code >= 0 && code < 256 ? m_face->glyphs[std::size_t(code)] : QImage();
}

QSize BitmapFaceGlyphs::defaultCell() const { return m_face ? m_face->cell : QSize(); }

PanelFontPainter::PanelFontPainter(std::shared_ptr<const PanelGlyphSource> source, int scale)
    : m_source(std::move(source))
{
    setScale(scale);
}

PanelFontPainter PanelFontPainter::forFace(const QString& faceName, int scale)
{
    auto face = g_FindBitmapFace(faceName);
    if (!face)
        return PanelFontPainter();
    return PanelFontPainter(std::make_shared<BitmapFaceGlyphs>(std::move(face)), scale);
}

QImage PanelFontPainter::outline(QSize cell)
{
    QImage image(cell.expandedTo(QSize(0, 0)), QImage::Format_Mono);
    if (image.isNull())
        return image;
    // Index 1 must be the border, since isInk() reads one-bit glyphs by index.
    image.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0)});
    image.fill(0);
    const int w = cell.width(), h = cell.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            if (y == 0 || y == h - 1 || x == 0 || x == w - 1)
                image.setPixel(x, y, 1);
    }
    return image;
}

int PanelFontPainter::height() const { return m_source ? m_source->height() * m_scale : 0; }

int PanelFontPainter::textWidth(QByteArrayView codes) const
{
    if (!m_source)
        return 0;
    int width = 0;
    for (const char c : codes) {
        // Where char is signed, byte 0xE4 would arrive as -28 and miss its glyph; the cast makes
        // it 228.
        const QImage g = m_source->glyph(std::uint8_t(c));
        width += g.isNull() ? m_source->defaultCell().width() : g.width();
    }
    return width * m_scale;
}

QImage PanelFontPainter::render(QByteArrayView codes, QColor ink, QColor paper) const
{
    // textWidth() is already scaled, so the division is exact: 18 pixels at scale 2 come back as
    // 36 and give 18 again.
    const int width = textWidth(codes) / m_scale;
    const int h = m_source ? m_source->height() : 0;
    // This also returns when there is no source, so the loop below may use m_source unchecked.
    if (width <= 0 || h <= 0)
        return QImage();
    QImage image(width, h, QImage::Format_ARGB32);
    image.fill(paper);
    // setPixel() stores this value as it is: half-transparent ink replaces the paper and does not
    // blend with it.
    const QRgb inkRgb = ink.rgba();
    int x0 = 0;
    for (const char c : codes) {
        QImage g = m_source->glyph(std::uint8_t(c));
        if (g.isNull())
            g = outline(m_source->defaultCell());
        // Glyphs are aligned at the top; rows beyond the line height are cut off.
        for (int y = 0; y < std::min(h, g.height()); ++y)
            for (int x = 0; x < g.width(); ++x)
                if (isInk(g, x, y))
                    image.setPixel(x0 + x, y, inkRgb);
        x0 += g.width();
    }
    if (m_scale == 1)
        return image;
    return image.scaled(width * m_scale, h * m_scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage PanelFontPainter::renderText(const QString& text, int codePage, QColor ink, QColor paper) const
{
    return render(codepage::encode(text, codePage), ink, paper);
}

void PanelFontPainter::draw(QPainter& painter, QPoint topLeft, QByteArrayView codes, QColor ink) const
{
    const QImage image = render(codes, ink);
    if (image.isNull())
        return;
    painter.save();
    // Keeps pixels hard-edged when the caller's painter is itself scaled; restore() gives the
    // caller's hint back.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(topLeft, image);
    painter.restore();
}
