/*
 * Turns a stored font name and cell size into a character set, and that set into packed glyph
 * bitmaps. The CDBCSFont constructor gets face and character set from LanguageFontFace, resolves a
 * font file and fills the starting set; AddTextToFont then extends a restricted set.
 * CDBCSBitmapFont has FitLogFont size the face by the widest character and renders what the set
 * holds at that moment, so texts must be added before it is built. LanguageFontSlots owns the
 * descriptions and lets equal ones share one.
 */
#include "LanguageFonts.h"

#include "CFontNameList.h"
#include "CharSetCodePages.h"
#include "FontFileFaceName.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Restricted sets always hold what numbers need.
const QByteArray NumberCharacters = " +-.0123456789";
// Bounds the width search of FitLogFont: after 101 changes the extent is tested once more, then
// the fit is given up.
constexpr int MaxAdjustments = 101;

}  // namespace

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long n = static_cast<long long>(a) * b;
    // Half the divisor is added to the magnitude and the sign is put back afterwards, so both
    // directions round alike: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 gives -4.
    const long long q = (std::llabs(n) + std::llabs(c) / 2) / std::llabs(c);
    return int((n < 0) != (c < 0) ? -q : q);
}

void LanguageFontFace(const QString& name, QString* face, int* charSet)
{
    if (const sLogFont* listed = CFontNameList::application().FindFont(&name)) {
        *face = listed->faceName;
        *charSet = listed->charSet;
        return;
    }
    CFontNameList::SplitDisplayName(name, face, charSet);
}

CDBCSFont::CDBCSFont(const QString& name, int width, int height, int hSpacing, int vSpacing, bool restricted,
                     const fonts::FontResolver& resolver)
{
    if (name.isEmpty())
        return;
    // Built from the size as passed in, before the cell width is limited to the height below;
    // mergeEqual compares this text.
    m_description = QStringLiteral("%1 %2x%3").arg(name).arg(width).arg(height);
    QString faceName;
    LanguageFontFace(name, &faceName, &m_charSet);
    std::optional<fonts::ResolvedFace> face = resolver.resolve(faceName, m_charSet);
    // A project font's file carries a shortened face name; it is found by that.
    if (!face && fonts::fontFileFaceName(faceName) != faceName)
        face = resolver.resolve(fonts::fontFileFaceName(faceName), m_charSet);
    if (!face)
        return;
    m_face = *face;
    m_codePage = face->codePage ? face->codePage : fonts::codePageOfCharSet(m_charSet);
    // The cell is at most as wide as it is high: 24 by 16 becomes 16 by 16.
    m_cellWidth = std::min(width, height);
    m_hSpacing = std::min(hSpacing, vSpacing);
    m_cellHeight = height;
    m_vSpacing = vSpacing;
    m_restricted = restricted;
    if (m_cellWidth <= 0 || m_cellHeight <= 0)
        return;

    fonts::FontRasterizer rasterizer;
    if (!rasterizer.open(m_face.file))
        return;
    m_raster = !rasterizer.isScalable();
    if (m_raster) {
        // A raster font needs a strike within the cell.
        bool fits = false;
        // FitLogFont picks its strike within these same bounds.
        for (const QSize& strike : rasterizer.strikes())
            fits |= strike.height() <= m_cellHeight + m_vSpacing && strike.width() <= m_cellWidth + m_hSpacing;
        if (!fits)
            return;
    }
    if (!rasterizer.codeRange(m_codePage, &m_first, &m_last))
        return;
    if (m_first == 0)
        m_first = 0x20;
    m_failed = false;

    if (m_cellWidth >= 32)
        m_restricted = true;
    // Double-byte fonts are restricted whatever the caller asked, so their further characters come
    // from AddTextToFont instead of the whole code range.
    if (fonts::isDoubleByteCharSet(m_charSet))
        m_restricted = m_doubleByte = true;
    if (m_restricted) {
        AddString(NumberCharacters);
    } else {
        for (int c = std::max(m_first, 0x20); c <= m_last; ++c)
            AddCode(uint16_t(c));
    }
}

// Measures at the size currently set in the rasterizer, so it has to run again after a size
// change. With no glyph for any code the answer is 0, which FitLogFont treats as failure.
int CDBCSFont::widestExtent(fonts::FontRasterizer& rasterizer) const
{
    int widest = 0;
    for (uint16_t code : codes())
        if (const unsigned glyph = rasterizer.glyphOf(code, m_codePage))
            widest = std::max(widest, rasterizer.advance(glyph));
    return widest;
}

bool CDBCSFont::FitLogFont(fonts::FontRasterizer& rasterizer) const
{
    if (m_failed || codes().empty() || !rasterizer.open(m_face.file))
        return false;
    const int height = m_cellHeight - m_vSpacing;
    int width = m_cellWidth - m_hSpacing;
    if (!rasterizer.isScalable()) {
        // The tallest strike that fits the cell; raster fonts are not stretched.
        int best = -1;
        int bestHeight = 0;
        const std::vector<QSize> strikes = rasterizer.strikes();
        for (size_t i = 0; i < strikes.size(); ++i)
            if (strikes[i].height() <= m_cellHeight + m_vSpacing && strikes[i].width() <= m_cellWidth + m_hSpacing &&
                strikes[i].height() > bestHeight) {
                best = int(i);
                bestHeight = strikes[i].height();
            }
        return best >= 0 && rasterizer.selectStrike(best);
    }

    // A double-byte set is measured against two cell widths, because its wide characters fill two
    // cells.
    const int target = m_doubleByte ? 2 * width : width;
    if (!rasterizer.setLogicalSize(height, width))
        return false;
    int extent = widestExtent(rasterizer);
    if (m_doubleByte)
        width *= 2;
    bool grown = false;
    for (int adjustments = 0;; ++adjustments) {
        if (extent <= 0)
            return false;  // a face without advances cannot be fitted
        if (target - 1 <= extent && extent <= target)
            return true;
        if (adjustments >= MaxAdjustments)
            return false;
        bool last = false;
        if (extent > target) {
            if (!grown) {
                // With width 16 and extent 20 this takes off MulDiv(16, 4, 20) = 3 and tries 13.
                // At least 1 comes off, so the search moves on.
                width -= std::max(1, MulDiv(width, extent - width, extent));
            } else {
                // Growing went too far, so this returns to the width before the last step. It is
                // accepted without another test, or the search would swing between the two widths
                // until the limit.
                width -= 1;
                last = true;
            }
        } else {
            width += 1;
            grown = true;
        }
        extent = width > 0 && rasterizer.setLogicalSize(height, width) ? widestExtent(rasterizer) : target;
        if (last)
            return true;
    }
}

// The font is kept by reference and must outlive this object. When fitting fails the offsets stay
// empty, so glyph and glyphSize need rendered() to be true.
CDBCSBitmapFont::CDBCSBitmapFont(const CDBCSFont& font) : m_font(font)
{
    const int width = font.cellWidth();
    const int height = font.cellHeight();
    m_bytesPerRow = width > 0 ? (width + 7) / 8 : 0;
    fonts::FontRasterizer rasterizer;
    if (!font.FitLogFont(rasterizer))
        return;
    // A 12 by 16 cell has 2 bytes per row and 32 per glyph; a double-width glyph takes 64.
    const int single = m_bytesPerRow * height;
    size_t total = 0;
    m_offsets.reserve(font.codes().size() + 1);
    for (uint16_t code : font.codes()) {
        m_offsets.push_back(total);
        total += size_t(IsDoubleWidth(font, code) ? 2 * single : single);
    }
    // The closing offset lets glyphSize subtract neighbours for the last character too.
    m_offsets.push_back(total);
    m_glyphs.assign(total, 0);
    for (size_t k = 0; k < font.codes().size(); ++k) {
        const uint16_t code = font.codes()[k];
        const bool wide = IsDoubleWidth(font, code);
        const unsigned glyph = rasterizer.glyphOf(code, font.codePage());
        // A code the face lacks stays blank.
        if (glyph != 0)
            rasterizer.render(glyph, wide ? 2 * width : width, height, m_glyphs.data() + m_offsets[k],
                              wide ? 2 * m_bytesPerRow : m_bytesPerRow);
    }
    m_rendered = true;
}

const uint8_t* CDBCSBitmapFont::FirstGlyph()
{
    m_cursor = 0;
    return NextGlyph();
}

const uint8_t* CDBCSBitmapFont::NextGlyph()
{
    // A double-width glyph takes two of these steps. A step of zero, from an empty cell, ends the
    // walk instead of repeating one address.
    const size_t step = size_t(GlyphBytes());
    if (step == 0 || m_cursor + step > m_glyphs.size())
        return nullptr;
    const uint8_t* at = m_glyphs.data() + m_cursor;
    m_cursor += step;
    return at;
}

void LanguageFontSlots::clear()
{
    for (int s = 0; s < SlotCount; ++s) {
        m_own[size_t(s)].reset();
        m_sharing[size_t(s)] = -1;
    }
}

CDBCSFont* LanguageFontSlots::font(int slot) const
{
    if (slot < 0 || slot >= SlotCount)
        return nullptr;
    // One link is followed and no more, so a shared slot must point at one that owns its font.
    const int owner = m_sharing[size_t(slot)];
    return owner >= 0 ? m_own[size_t(owner)].get() : m_own[size_t(slot)].get();
}

void LanguageFontSlots::set(int slot, std::unique_ptr<CDBCSFont> font)
{
    // Unlike font(), this makes no range check: slot must lie in 0 to 15. A font the slot owned
    // before is destroyed.
    m_own[size_t(slot)] = std::move(font);
    m_sharing[size_t(slot)] = -1;
}

void LanguageFontSlots::share(int t, int s)
{
    // This destroys slot t's own font, so pointers got earlier from font(t) are no longer valid.
    m_own[size_t(t)].reset();
    m_sharing[size_t(t)] = s;
}

void LanguageFontSlots::mergeEqual()
{
    for (int s = 0; s < SlotCount - 1; ++s) {
        if (m_sharing[size_t(s)] >= 0 || !m_own[size_t(s)])
            continue;
        for (int t = s + 1; t < SlotCount; ++t)
            if (m_sharing[size_t(t)] < 0 && m_own[size_t(t)] &&
                m_own[size_t(t)]->GetDescription() == m_own[size_t(s)]->GetDescription())
                share(t, s);
    }
}

void AddTextToFont(CDBCSFont* font, const QByteArray& text)
{
    if (!font || !font->restricted())
        return;
    if (font->doubleByte()) {
        font->AddString(text);
        return;
    }
    // A single-byte page has no pairs: "\xE9t" is two characters there.
    for (char byte : text)
        font->AddCode(uint8_t(byte));
}
