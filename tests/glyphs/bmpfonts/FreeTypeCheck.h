/*
 * Checks a written Windows font against its own bytes and against the panel font it came from.
 * checkWithFreeType() opens the bytes in memory, compares the header fields with those le() reads
 * at fixed offsets, then renders each code in the font's range and compares its rows with
 * expectedRows(). The expected rows come from the panel font and its override file, never from the
 * written file, so an error in the writer cannot hide in both sides.
 */
#pragma once
// FreeType as the independent reader of the Windows fonts we write: its header fields
// must equal the bytes we wrote, and every glyph it renders must equal the source pixels.
#include "A2AOverrides.h"
#include "BmpFontFixtures.h"

#include <QByteArray>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <gtest/gtest.h>

#include <optional>

namespace bmpfonts_test {

// The highest byte is taken first and shifted up, so the bytes 00 03 give 0x0300. The cast keeps
// bytes from 0x80 on from being extended with their sign. The range must lie inside the array.
inline unsigned le(const QByteArray& b, int at, int size)
{
    unsigned v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | std::uint8_t(b[at + i]);
    return v;
}

// What a Windows code must show: its mapped panel character, else the default outline.
inline std::vector<std::string> expectedRows(const CPanelFont& font, int code, const A2AOverrides& overrides)
{
    // The first code from the space on that has a glyph sets the size of the outline. The search
    // stops at 0xFF.
    int first = 0x20;
    while (first < 0xFF && font.GetPanelFontChar(first).bitmap.isEmpty())
        ++first;
    const int panel = overrides.PanelCode(unsigned(code));
    // Panel code 255 counts as no glyph even if the font has one, as do codes below the space and
    // codes with an empty bitmap.
    if (panel != 255 && panel >= 0x20 && !font.GetPanelFontChar(panel).bitmap.isEmpty())
        return panelRows(font, panel);
    const sPanelFontChar d = font.GetPanelFontChar(first);
    return outlineRows(d.horPixel * d.horBytes, d.verPixel);
}

// A failed ASSERT leaves only this function; the calling test goes on.
inline void checkWithFreeType(const QByteArray& file, const CPanelFont& font)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    // FreeType reads from this memory without copying it, so the file's bytes must outlive the
    // face.
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(file.constData()), FT_Long(file.size()),
                                 0, &face),
              0);
    FT_WinFNT_HeaderRec h;
    ASSERT_EQ(FT_Get_WinFNT_Header(face, &h), 0);
    EXPECT_EQ(h.version, le(file, 0, 2));
    EXPECT_EQ(h.file_size, le(file, 2, 4));
    EXPECT_EQ(h.file_size, unsigned(file.size()));
    // Compared over all 60 bytes, so that the zeros behind the text count too.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h.copyright), 60), file.mid(6, 60));
    EXPECT_EQ(h.nominal_point_size, le(file, 68, 2));
    EXPECT_EQ(h.ascent, le(file, 74, 2));
    EXPECT_EQ(h.weight, le(file, 83, 2));
    EXPECT_EQ(h.pixel_width, le(file, 86, 2));
    EXPECT_EQ(h.pixel_height, le(file, 88, 2));
    EXPECT_EQ(h.pitch_and_family, le(file, 90, 1));
    EXPECT_EQ(h.avg_width, le(file, 91, 2));
    EXPECT_EQ(h.max_width, le(file, 93, 2));
    EXPECT_EQ(h.first_char, le(file, 95, 1));
    EXPECT_EQ(h.last_char, le(file, 96, 1));
    EXPECT_EQ(h.default_char, le(file, 97, 1));
    EXPECT_EQ(h.bytes_per_row, le(file, 99, 2));
    EXPECT_EQ(h.face_name_offset, le(file, 105, 4));
    EXPECT_EQ(h.bits_offset, le(file, 113, 4));
    EXPECT_EQ(h.flags, le(file, 118, 4));
    const QByteArray name = file.mid(int(h.face_name_offset));
    EXPECT_EQ(QByteArray(face->family_name), name.left(name.indexOf('\0')));

    ASSERT_GE(face->num_charmaps, 1);
    // FreeType selects only a Unicode map by itself, so the font's own map is set here before
    // codes are looked up.
    ASSERT_EQ(FT_Set_Charmap(face, face->charmaps[0]), 0);
    ASSERT_EQ(FT_Select_Size(face, 0), 0);
    const A2AOverrides overrides(font.path());
    for (int code = h.first_char; code <= h.last_char; ++code) {
        const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
        // Index 0 is FreeType's answer for a code without a glyph.
        ASSERT_NE(index, 0u) << code;
        ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0) << code;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        std::vector<std::string> rows;
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            std::string row;
            for (unsigned x = 0; x < bitmap.width; ++x) {
                const unsigned char byte = bitmap.buffer[y * unsigned(bitmap.pitch) + x / 8];
                // FreeType's leftmost pixel is the highest bit, the reverse of the panel bitmaps,
                // where it is the lowest.
                row += byte & (0x80 >> (x % 8)) ? '#' : '.';
            }
            rows.push_back(row);
        }
        EXPECT_EQ(rows, expectedRows(font, code, overrides)) << "code " << code;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace bmpfonts_test
