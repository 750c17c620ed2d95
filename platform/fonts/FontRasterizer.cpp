#include "FontRasterizer.h"

#include "CodePage.h"
#include "FreeTypeLibrary.h"

#include FT_TRUETYPE_TABLES_H
#include FT_FONT_FORMATS_H

#include <QString>

#include <cmath>
#include <cstring>

namespace fonts {

FT_Library freeTypeLibrary()
{
    struct Holder {
        FT_Library library = nullptr;
        Holder()
        {
            if (FT_Init_FreeType(&library) != 0)
                library = nullptr;
        }
        ~Holder()
        {
            if (library)
                FT_Done_FreeType(library);
        }
    };
    thread_local Holder holder;
    return holder.library;
}

FontRasterizer::FontRasterizer() = default;

FontRasterizer::~FontRasterizer() { close(); }

void FontRasterizer::close()
{
    if (m_face)
        FT_Done_Face(m_face);
    m_face = nullptr;
}

bool FontRasterizer::open(const FaceFile& file)
{
    close();
    FT_Library library = freeTypeLibrary();
    if (!library || FT_New_Face(library, file.path.toLocal8Bit().constData(), file.index, &m_face) != 0) {
        m_face = nullptr;
        return false;
    }
    const char* format = FT_Get_Font_Format(m_face);
    m_byteIndexed = format && std::strcmp(format, "Windows FNT") == 0;
    m_unicode = !m_byteIndexed && FT_Select_Charmap(m_face, FT_ENCODING_UNICODE) == 0;
    // Windows bitmap fonts leave their one charmap (the byte codes) unselected.
    if (!m_unicode && !m_face->charmap && m_face->num_charmaps > 0)
        FT_Set_Charmap(m_face, m_face->charmaps[0]);
    return true;
}

bool FontRasterizer::isScalable() const { return m_face && FT_IS_SCALABLE(m_face); }

std::vector<QSize> FontRasterizer::strikes() const
{
    std::vector<QSize> sizes;
    for (int i = 0; m_face && i < m_face->num_fixed_sizes; ++i)
        sizes.emplace_back(m_face->available_sizes[i].width, m_face->available_sizes[i].height);
    return sizes;
}

bool FontRasterizer::selectStrike(int index)
{
    if (!m_face || index < 0 || index >= m_face->num_fixed_sizes || FT_Select_Size(m_face, index) != 0)
        return false;
    m_ascent = int(m_face->size->metrics.ascender >> 6);
    return true;
}

bool FontRasterizer::setLogicalSize(int height, int width)
{
    if (!isScalable() || height <= 0)
        return false;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    double ascender = m_face->ascender;
    double descender = -m_face->descender;
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    const double average = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth
                                                                                     : m_face->max_advance_width;
    if (ascender + descender <= 0 || average <= 0)
        return false;
    const double units = m_face->units_per_EM;
    const double yPpem = height * units / (ascender + descender);
    const double xPpem = width > 0 ? width * units / average : yPpem;
    if (FT_Set_Char_Size(m_face, FT_F26Dot6(std::lround(xPpem * 64)), FT_F26Dot6(std::lround(yPpem * 64)), 72, 72) != 0)
        return false;
    m_ascent = int(std::lround(ascender * yPpem / units));
    return true;
}

unsigned FontRasterizer::glyphOf(uint16_t code, int codePage) const
{
    if (!m_face)
        return 0;
    if (!m_unicode)
        return code <= 0xFF ? FT_Get_Char_Index(m_face, code) : 0;
    QByteArray bytes;
    if (code >> 8)
        bytes.append(char(code >> 8));
    bytes.append(char(code & 0xFF));
    const QList<uint> points = codepage::decode(bytes, codePage).toUcs4();
    if (points.size() != 1 || points.front() == 0xFFFD)
        return 0;
    return FT_Get_Char_Index(m_face, points.front());
}

bool FontRasterizer::codeRange(int codePage, int* first, int* last) const
{
    int low = -1, high = -1;
    for (int c = 0; c <= 0xFF; ++c) {
        if (glyphOf(uint16_t(c), codePage) == 0)
            continue;
        if (low < 0)
            low = c;
        high = c;
    }
    if (low < 0)
        return false;
    *first = low;
    *last = high;
    return true;
}

int FontRasterizer::advance(unsigned glyph) const
{
    if (!m_face || FT_Load_Glyph(m_face, glyph, FT_LOAD_TARGET_MONO) != 0)
        return 0;
    return int((m_face->glyph->advance.x + 32) >> 6);
}

void FontRasterizer::render(unsigned glyph, int width, int height, uint8_t* cell, int bytesPerRow) const
{
    if (!m_face || FT_Load_Glyph(m_face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return;
    const FT_GlyphSlot slot = m_face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int advancePixels = int((slot->advance.x + 32) >> 6);
    const int left = (width - advancePixels) / 2 + slot->bitmap_left;
    const int top = m_ascent - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + int(row);
        if (y < 0 || y >= height)
            continue;
        const unsigned char* source = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = left + int(column);
            if (x < 0 || x >= width)
                continue;
            const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (source[column >> 3] >> (7 - (column & 7))) & 1
                                                                     : source[column] >= 128;
            if (ink)
                cell[std::ptrdiff_t(y) * bytesPerRow + (x >> 3)] |= uint8_t(0x80 >> (x & 7));
        }
    }
}

}  // namespace fonts
