/*
 * Checks the 256-entry colour table that InitPalette256 fills: fixed values at chosen indexes, the
 * make-up of the colour cube in entries 16 to 223, and the zeroing of a later entry on a refill.
 * The table is one global array, so the fixture refills it before each test, and a test may
 * overwrite entries.
 */
#include "ColorTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class ColorTable : public ::testing::Test {
protected:
    void SetUp() override { InitPalette256(); }
};

TEST_F(ColorTable, EntriesHoldTheirValues)
{
    const struct {
        int index;
        std::uint32_t value;
    } cases[] = {
        {0, 0x000000},   {1, 0x000080},   {7, 0xC0C0C0},   {8, 0x808080},   {9, 0x0000FF},
        {15, 0xFFFFFF},  {16, 0x330000},  {17, 0x660000},  {19, 0xCC0000},  {20, 0x003300},
        {223, 0xCCFFFF}, {224, 0},        {253, 0},        {254, 0x000008}, {255, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c_color256[c.index], c.value) << "entry " << c.index;
}

TEST_F(ColorTable, CubeHoldsEveryStepOnceWithoutItsCorners)
{
    // 208 entries are 6 x 6 x 6 = 216 less the 8 corners; a set of that size shows that no value
    // repeats.
    std::set<std::uint32_t> cube(c_color256 + 16, c_color256 + 224);
    EXPECT_EQ(cube.size(), 208u);
    for (std::uint32_t v : cube) {
        for (int shift : {0, 8, 16})
            EXPECT_EQ(((v >> shift) & 0xFF) % 51, 0u) << std::hex << v;
        const bool corner = ((v & 0xFF) == 0 || (v & 0xFF) == 0xFF) && (((v >> 8) & 0xFF) == 0 || ((v >> 8) & 0xFF) == 0xFF)
            && ((v >> 16) == 0 || (v >> 16) == 0xFF);
        EXPECT_FALSE(corner) << std::hex << v;
    }
    // Red is the outer loop: the last entries carry full red.
    EXPECT_EQ(c_color256[222] & 0xFF, 0xFFu);
}

TEST_F(ColorTable, RefillingClearsWhatWasWritten)
{
    c_color256[240] = 0x123456;
    InitPalette256();
    EXPECT_EQ(c_color256[240], 0u);
    EXPECT_EQ(colorOfIndex(12), QColor(0, 0, 0xFF));  // 0xFF0000 keeps blue in its third byte
}

}  // namespace
