// The built-in conversion tables between panel codes and Windows codes.
#include "ConvertTables.h"

#include <gtest/gtest.h>

namespace {

TEST(ConvertTables, AIsAPermutationAndBItsInverse)
{
    const ConvertTable& a = InitialConvertTableA();
    const ConvertTable& b = InitialConvertTableB();
    bool seen[256] = {};
    for (int c = 0; c < 256; ++c) {
        // 256 codes that never give the same value twice cover all 256 values, which is what lets
        // table B undo table A in both directions.
        EXPECT_FALSE(seen[a[c]]) << c;
        seen[a[c]] = true;
        EXPECT_EQ(a[b[c]], c) << c;
        EXPECT_EQ(b[a[c]], c) << c;
    }
}

TEST(ConvertTables, InitialContents)
{
    const ConvertTable& a = InitialConvertTableA();
    const ConvertTable& b = InitialConvertTableB();
    for (int c = 0; c < 0x80; ++c) {
        EXPECT_EQ(a[c], c);
        EXPECT_EQ(b[c], c);
    }
    // Two conditions are compared, so this checks both ways: in the upper half 0xFE and 0xFF map
    // to themselves and every other code must change.
    for (int c = 0x80; c < 0x100; ++c)
        EXPECT_EQ(a[c] == c, c == 0xFE || c == 0xFF) << c;
    EXPECT_EQ(b[0xC7], 0x80);
    EXPECT_EQ(b[0xFC], 0x81);
    EXPECT_EQ(b[0x84], 0xB0);
    for (int i = 0; i < 20; ++i)  // panel 0xB0..0xC3 pair with Windows 0x84..0x97 in order
        EXPECT_EQ(a[0xB0 + i], 0x84 + i);
    struct Sample {
        int panel;
        int windows;
    } samples[] = {{0x88, 0x80}, {0x8E, 0xC4}, {0x99, 0xD6}, {0x9A, 0xDC}, {0xE6, 0xB5}, {0xF8, 0xB0}, {0xFD, 0xB2}};
    for (const Sample& s : samples)
        EXPECT_EQ(a[s.panel], s.windows) << s.panel;
}

TEST(ConvertTables, LiveTablesStartFromTheBuiltInOnes)
{
    // This holds as long as nothing earlier in the process has left the live tables changed. Tests
    // that edit them have to put them back, as FontConversions does with ResetConvertTables().
    EXPECT_EQ(g_ConvertTableA, InitialConvertTableA());
    EXPECT_EQ(g_ConvertTableB, InitialConvertTableB());
    const ConvertTable identity = IdentityConvertTable();
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(identity[c], c);
}

}  // namespace
