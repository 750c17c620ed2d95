/*
 * Renders a panel font's characters once, in the constructor, and then serves them from an array
 * by Windows code. Each code is mapped to a panel code, through the overrides when the font has a
 * path and through g_ConvertTableB otherwise, and panelGlyph turns that character's bitmap text
 * into a one-bit image.
 */
#include "PanelFontGlyphs.h"

#include "A2AOverrides.h"
#include "CPanelFont.h"
#include "PanelBitmap.h"

#include <optional>

QImage PanelFontGlyphs::panelGlyph(const CPanelFont& font, int panelCode)
{
    const sPanelFontChar c = font.GetPanelFontChar(panelCode);
    if (c.bitmap.isEmpty())
        return QImage();
    const PanelPixels pixels = PanelBitmapPixels(c.bitmap, c.horPixel, c.horBytes, c.verPixel);
    if (pixels.width <= 0 || pixels.height <= 0)
        return QImage();
    QImage image(pixels.width, pixels.height, QImage::Format_Mono);
    // Index 0 is fully transparent and index 1 opaque black, so clear pixels let the background
    // show.
    image.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0)});
    image.fill(0);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.at(x, y))
                image.setPixel(x, y, 1);
    return image;
}

PanelFontGlyphs::PanelFontGlyphs(const CPanelFont& font)
{
    m_height = font.lineDistance();
    // The first character with a bitmap sets the default cell; without one the size stays invalid.
    for (int code = CPanelFont::FirstCode; code < CPanelFont::LastCode; ++code) {
        const sPanelFontChar c = font.GetPanelFontChar(code);
        if (!c.bitmap.isEmpty()) {
            m_defaultCell = QSize(c.horPixel * c.horBytes, c.verPixel);
            break;
        }
    }
    const std::optional<A2AOverrides> overrides =
        font.path().isEmpty() ? std::nullopt : std::optional(A2AOverrides(font.path()));
    for (int c = 0; c < 256; ++c) {
        const int panel = overrides ? overrides->PanelCode(unsigned(c)) : g_ConvertTableB[std::size_t(c)];
        // A skipped code keeps the null image its slot started with.
        if (panel != 255 && panel >= CPanelFont::FirstCode)
            m_glyphs[std::size_t(c)] = panelGlyph(font, panel);
    }
}

QImage PanelFontGlyphs::glyph(int code) const
{
    return code >= 0 && code < 256 ? m_glyphs[std::size_t(code)] : QImage();
}
