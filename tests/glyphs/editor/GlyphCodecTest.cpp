// The BITMAP text of a character and the pixel grid the editor shows of it.
#include "GlyphGrid.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Checks the conversion between BITMAP text, hex bytes separated by commas, and the cells of a
// GlyphGrid. gridRows prints a grid as one string per row, so expected values read as pictures. A
// row takes horBytes bytes, and each byte gives horPixel cells starting from its lowest bit.
QStringList gridRows(const GlyphGrid& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.height(); ++r) {
        QString row;
        for (int c = 0; c < grid.width(); ++c)
            row += grid.cell(c, r) ? u'#' : u'.';
        rows.append(row);
    }
    return rows;
}

// A row is horPixel * horBytes cells wide, so 6 and 2 give 12.
struct DecodeCase {
    const char* name;
    QByteArray bitmap;
    int horPixel, horBytes, verPixel;
    QStringList rows;
};

TEST(GlyphCodec, DecodesBitsFromTheLeftmostPixel)
{
    // In the blanks case 0f sets bits 0 to 3 and the single digit a sets bits 1 and 3.
    const DecodeCase cases[] = {
        {"least significant bit leftmost", "01,80", 8, 1, 2, {"#.......", ".......#"}},
        {"HORPIXEL 6 ignores bits 6 and 7", "C1,FF", 6, 1, 2, {"#.....", "######"}},
        {"second byte starts at HORPIXEL", "01,01", 6, 2, 1, {"#.....#....."}},
        {"short text repeats its last byte", "00,81", 8, 1, 4, {"........", "#......#", "#......#", "#......#"}},
        {"lower-case digits and blanks", " 0f ,a", 8, 1, 2, {"####....", ".#.#...."}},
        {"empty text leaves the grid empty", "", 6, 1, 2, {"......", "......"}},
    };
    for (const DecodeCase& c : cases) {
        GlyphGrid grid;
        grid.DecodeGlyph(c.bitmap, c.horPixel, c.horBytes, c.verPixel);
        EXPECT_EQ(gridRows(grid), c.rows) << c.name;
    }
}

TEST(GlyphCodec, EncodingADecodedCanonicalTextGivesItBack)
{
    // Canonical means two upper-case digits for each byte and no bits at or above horPixel; other
    // text would come back changed.
    const struct {
        QByteArray bitmap;
        int horPixel, horBytes, verPixel;
    } cases[] = {
        {"0C,12,21,21,3F,21,21,00", 6, 1, 8},
        {"01,3F,20,00,15,2A", 6, 2, 3},
        {"FF,00,80,7F,AA,55", 8, 3, 2},
    };
    for (const auto& c : cases) {
        GlyphGrid grid;
        grid.DecodeGlyph(c.bitmap, c.horPixel, c.horBytes, c.verPixel);
        EXPECT_EQ(grid.EncodeGlyph(c.horPixel, c.horBytes), c.bitmap);
    }
}

TEST(GlyphCodec, NumbersBeyondTheGridDecodeWithinIt)
{
    // A file accepts any integers; what does not fit the 40 x 40 grid is not shown.
    GlyphGrid grid;
    grid.DecodeGlyph("FF", 8, 100000, 100000);
    EXPECT_EQ(grid.width(), 40);
    EXPECT_EQ(grid.height(), 40);
    // The single FF repeats as far as the last corner.
    EXPECT_TRUE(grid.cell(39, 39));
    grid.DecodeGlyph("FF", -3, 2, 4);
    EXPECT_EQ(grid.width(), 0);
}

TEST(GlyphCodec, ChangeRowBytesReLaysEveryRow)
{
    EXPECT_EQ(ChangeRowBytes("11,22", 1, 3, 2), QByteArray("11,00,00,22,00,00"));
    // Narrowing loses the trailing bytes of each row, here 00,00 and 33,44.
    EXPECT_EQ(ChangeRowBytes("11,00,00,22,33,44", 3, 1, 2), QByteArray("11,22"));
    EXPECT_EQ(ChangeRowBytes("11,12,21,22", 2, 2, 2), QByteArray("11,12,21,22"));
}

TEST(GlyphCodec, MovedBlockDropsCellsOutsideTheCharacter)
{
    GlyphGrid grid;
    grid.DecodeGlyph("03,03,00", 6, 1, 3);
    // The 2 x 2 block lands at column 5, row 1. Its right column would be column 6 and is dropped,
    // and the cells it left are cleared.
    grid.moveBlock({0, 1, 0, 1}, 5, 1);
    EXPECT_EQ(gridRows(grid), (QStringList{"......", ".....#", ".....#"}));
}

}  // namespace
