// Per-font overrides of table B in the ".A2A" file beside a panel font.
#include "../GlyphsTestFiles.h"
#include "A2AOverrides.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(A2AOverrides, ValuesOverrideTableBModulo256)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("font.a2a"),
               "[ANSI2ASCII]\r\n65=300\r\n66=7\r\n67=-1\r\n68=abc\r\n300=1\r\n[OTHER]\r\n69=5\r\n");
    const A2AOverrides overrides(dir.filePath("font.ZZZ"));
    EXPECT_EQ(overrides.PanelCode(65), 44);
    EXPECT_EQ(overrides.PanelCode(66), 7);
    EXPECT_EQ(overrides.PanelCode(67), 255);
    EXPECT_EQ(overrides.PanelCode(68), 0);  // a value that is no number counts as 0
    EXPECT_EQ(overrides.PanelCode(69), 69);
    EXPECT_EQ(overrides.PanelCode(0xC7), 0x80);  // no key: table B
    EXPECT_FALSE(overrides.Override(0xC7).has_value());
    EXPECT_EQ(A2AOverrides::OverridePath(dir.filePath("font.ZZZ")), dir.filePath("font.a2a"));
}

TEST(A2AOverrides, NoFileMeansTableB)
{
    QTemporaryDir dir;
    const A2AOverrides overrides(dir.filePath("font.ZZZ"));
    for (unsigned c = 0; c < 256; ++c)
        EXPECT_EQ(overrides.PanelCode(c), g_ConvertTableB[c]);
    EXPECT_EQ(A2AOverrides::OverridePath(dir.filePath("my.font.ZZZ")), dir.filePath("my.font.A2A"));
}

}  // namespace
