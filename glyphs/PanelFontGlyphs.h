#pragma once
// A panel font's glyphs by Windows code, for PanelFontPainter: a Windows code reaches its
// panel character through the font's ".A2A" overrides or table B; a code without a usable
// character draws the outline of the font's first character.
#include "PanelFontPainter.h"

#include <array>

class CPanelFont;

class PanelFontGlyphs : public PanelGlyphSource {
public:
    // Takes a copy: later edits of the font need a new source.
    explicit PanelFontGlyphs(const CPanelFont& font);

    int height() const override { return m_height; }
    QImage glyph(int code) const override;
    QSize defaultCell() const override { return m_defaultCell; }

    // The glyph of a panel code as it stands in the font; null without a bitmap.
    static QImage panelGlyph(const CPanelFont& font, int panelCode);

private:
    int m_height = 0;
    QSize m_defaultCell;
    std::array<QImage, 256> m_glyphs;  // by Windows code
};
