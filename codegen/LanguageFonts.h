#pragma once
// The bitmap fonts of the download languages: four per language, each a Windows font
// name with a cell size, rendered into the panel's font images. CDBCSFont describes one
// font (its face, cell, code page and the characters it holds); CDBCSBitmapFont renders
// it; LanguageFontSlots holds the 16 font slots of a run (language slot * 4 + font), equal
// fonts shared by the later slot.
#include "CDBCSCharSet.h"
#include "FontRasterizer.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CDBCSFont : public CDBCSCharSet {
public:
    // resolver: where the font's face is looked for. Failed when the name is empty, the
    // face cannot be found, no strike of a raster face fits the cell, or the face has no
    // usable metrics.
    CDBCSFont(const QString& name, int width, int height, int hSpacing, int vSpacing, bool restricted,
              const fonts::FontResolver& resolver);

    // "name WxH" with the size as entered.
    const QString& GetDescription() const { return m_description; }
    bool failed() const { return m_failed; }
    bool restricted() const { return m_restricted; }
    bool doubleByte() const { return m_doubleByte; }
    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    int hSpacing() const { return m_hSpacing; }
    int vSpacing() const { return m_vSpacing; }
    int charSet() const { return m_charSet; }
    // The code page its texts are written in.
    int codePage() const { return m_codePage; }
    int firstChar() const { return m_first; }
    int lastChar() const { return m_last; }
    const fonts::ResolvedFace& face() const { return m_face; }
    bool isRaster() const { return m_raster; }

    // Opens the face in the rasterizer, sized so that the widest character of the set
    // fills the cell (a raster face: its largest strike within the cell). False when no
    // font results.
    bool FitLogFont(fonts::FontRasterizer& rasterizer) const;

private:
    int widestExtent(fonts::FontRasterizer& rasterizer) const;

    QString m_description;
    bool m_failed = true;
    bool m_restricted = false;
    bool m_doubleByte = false;
    bool m_raster = false;
    int m_first = 0x20;
    int m_last = 0xFF;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_hSpacing = 0;
    int m_vSpacing = 0;
    int m_charSet = 0;
    int m_codePage = 1252;
    fonts::ResolvedFace m_face;
};

// The glyphs of every character of a font's set, in set order: single-width glyphs of
// cell height rows of BytesPerRow bytes, double-width ones (double-byte characters of a
// double-byte font) twice as wide.
class CDBCSBitmapFont {
public:
    explicit CDBCSBitmapFont(const CDBCSFont& font);

    bool rendered() const { return m_rendered; }
    int BytesPerRow() const { return m_bytesPerRow; }
    // Bytes of a single-width glyph.
    int GlyphBytes() const { return m_bytesPerRow * m_font.cellHeight(); }
    // The glyph of the k-th character of the set and its size in bytes.
    const uint8_t* glyph(int k) const { return m_glyphs.data() + m_offsets[size_t(k)]; }
    int glyphSize(int k) const { return int(m_offsets[size_t(k) + 1] - m_offsets[size_t(k)]); }
    // Walks the buffer in single-width steps; null past its end.
    const uint8_t* FirstGlyph();
    const uint8_t* NextGlyph();

private:
    const CDBCSFont& m_font;
    bool m_rendered = false;
    int m_bytesPerRow = 0;
    std::vector<uint8_t> m_glyphs;
    std::vector<size_t> m_offsets;
    size_t m_cursor = 0;
};

// Whether a double-byte font holds a double-width glyph for this code.
inline bool IsDoubleWidth(const CDBCSFont& font, uint16_t code) { return font.doubleByte() && code > 0xFF; }

// Windows' MulDiv: a * b / c rounded half away from zero; -1 for c = 0.
int MulDiv(int a, int b, int c);

class LanguageFontSlots {
public:
    static constexpr int SlotCount = 16;

    void clear();
    // The description of a slot, shared or own; null when empty.
    CDBCSFont* font(int slot) const;
    // -1 when the slot owns its description (or is empty), else the slot it shares.
    int sharing(int slot) const { return m_sharing[size_t(slot)]; }
    void set(int slot, std::unique_ptr<CDBCSFont> font);
    // Slot t takes slot s's description (s < t).
    void share(int t, int s);
    // Equal descriptions (by description text) are merged into the earlier slot.
    void mergeEqual();

private:
    std::array<std::unique_ptr<CDBCSFont>, SlotCount> m_own;
    std::array<int, SlotCount> m_sharing{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// A font's image as the run stores it: empty when none is (size 0 too large, -1 not
// rendered), with whether the font is reported unusable.
struct DrawnFontImage {
    int size = 0;
    bool unusable = false;
    std::vector<uint8_t> image;
};

// What a run keeps of its language fonts, and where their faces are found.
struct LanguageFontState {
    LanguageFontSlots fontSlots;
    std::unique_ptr<fonts::FontResolver> resolver;
    // The images drawn in this command, by everything they are drawn from: the restart in
    // bank mode stores the same fonts as the pass it threw away.
    std::map<QByteArray, DrawnFontImage> drawnImages;
};

// Adds the text's characters (bytes in the font's code page) to a restricted set; pairs
// only in a double-byte font.
void AddTextToFont(CDBCSFont* font, const QByteArray& text);

// The face name and Windows character set of a stored font name such as
// "Courier New (Cyrillic)": the font-family list's entry, else the name split by the
// list's script names.
void LanguageFontFace(const QString& name, QString* face, int* charSet);
