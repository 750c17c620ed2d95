// Windows bitmap fonts converted into panel fonts: the panel cell, both versions, the
// descender estimate, a round trip through the writer and corrupt files.
#include "../GlyphsTestFiles.h"
#include "BmpFontFixtures.h"
#include "CFntFile.h"
#include "CFntWriter.h"
#include "ScriptedPrompts.h"
#include "TestFntFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bmpfonts_test;

namespace {

// The chosen cell is the one with the fewest pixels that still holds the width, counted in pixels
// and not in bytes. Width 20 could take 6 × 4 = 24, 7 × 3 = 21 or 8 × 3 = 24, so 7 × 3 wins. Width
// 36 takes 6 × 6 exactly, although 8 × 5 = 40 would need one byte less.
TEST(FntPanelCell, WidthsGoToTheSmallestCellOfSixSevenOrEightPixelBytes)
{
    const struct {
        int width, horPixel, horBytes;
    } cases[] = {{5, 6, 1}, {8, 8, 1}, {10, 6, 2}, {13, 7, 2}, {15, 8, 2}, {20, 7, 3}, {1, 6, 1}, {40, 8, 5}, {36, 6, 6}};
    for (const auto& c : cases) {
        const PanelCell cell = PanelCellOf(c.width);
        EXPECT_EQ(cell.horPixel, c.horPixel) << c.width;
        EXPECT_EQ(cell.horBytes, c.horBytes) << c.width;
    }
}

// Tests build a font from a spec or from raw bytes, run it through convert() and examine the panel
// font read back from disk. The prompts member records the messages shown, and texts keeps the
// English pack loaded so that captions carry the text numbers the tests look for.
class FntConvert : public ::testing::Test {
protected:
    QString fnt(const TestFntSpec& spec, const QString& name = QStringLiteral("in.fnt"))
    {
        return fntBytes(makeTestFnt(spec), name);
    }
    QString fntBytes(const QByteArray& bytes, const QString& name = QStringLiteral("in.fnt"))
    {
        const QString path = dir.filePath(name);
        writeBytes(path, bytes);
        return path;
    }
    // Converts and reads the panel font back from its file.
    std::unique_ptr<CPanelFont> convert(const QString& path, int* result = nullptr)
    {
        // The target name is the same for each call, so a font left by an earlier success would be
        // read back after a later failure. Tests that expect null therefore run their failing
        // conversions before a good one.
        const QString target = dir.filePath(QStringLiteral("out.ZZZ"));
        CFntFile file(nullptr, path);
        const int r = file.ConvertToPanelFont(target);
        if (result)
            *result = r;
        auto font = std::make_unique<CPanelFont>();
        // Null means that no panel font could be read from the target. The converter's own answer
        // travels separately through result, so that a test can check both.
        if (font->ReadPanelFont(target) != 1)
            return nullptr;
        return font;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    EnglishTexts texts;
};

TEST_F(FntConvert, VersionThreeGoesThroughTableAWithEachCharactersOwnCell)
{
    TestFntSpec spec;
    spec.first = 0x41;
    // "A" 10 wide with its two bottom rows empty, "B" 5 wide.
    spec.glyphs = {
        {"#........#", ".#......#.", "..######..", "..........", ".........."},
        {"#####", "#...#", "#####", "#...#", "#####"},
    };
    // Windows 0xFC ("ü") is panel 0x81 through table A.
    for (int c = 0x43; c < 0xFC; ++c)
        spec.glyphs.push_back({"..", "..", "..", "..", ".."});
    // The table has no gaps: from 0x41 on, two letters and 185 blanks come first, which makes this
    // glyph number 187 counted from zero, code 0xFC.
    spec.glyphs.push_back({"#.#", "...", "#.#", "#.#", ".##"});
    const auto font = convert(fnt(spec));
    ASSERT_TRUE(font);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_EQ(font->lineDistance(), 5);
    // This is the count of empty rows at the bottom of "A", two of its five.
    EXPECT_EQ(font->subLength(), 2);

    const sPanelFontChar a = font->GetPanelFontChar('A');
    EXPECT_EQ(a.horPixel, 6);
    EXPECT_EQ(a.horBytes, 2);
    EXPECT_EQ(a.verPixel, 5);
    EXPECT_EQ(a.comment, QByteArray("A"));
    // Ten pixels need two bytes of six, with the leftmost pixel in the lowest bit. In row 0, x = 0
    // gives 01, and x = 9 is bit 3 of the second byte, 08. In row 2, x = 2 to 5 gives 3C and x = 6
    // and 7 give 03.
    EXPECT_EQ(a.bitmap, QByteArray("01,08,02,04,3C,03,00,00,00,00"));
    EXPECT_EQ(panelRows(*font, 'B'), (std::vector<std::string>{"#####.", "#...#.", "#####.", "#...#.", "#####."}));
    EXPECT_EQ(panelRows(*font, 0x81), (std::vector<std::string>{"#.#...", "......", "#.#...", "#.#...", ".##..."}));
    // "@" is 0x40, one code before the font's first, so it must stay without a glyph.
    EXPECT_TRUE(font->GetPanelFontChar('@').bitmap.isEmpty());
}

TEST_F(FntConvert, SubLengthIsZeroWhenAFillsTheLastRow)
{
    TestFntSpec spec;
    // The last row has pixels, so there is no empty row to count as descender.
    spec.glyphs = {{"####", "#..#", "#..#"}};
    const auto font = convert(fnt(spec));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->subLength(), 0);
}

// Here 0xFC stays 0xFC, where the version 3 font above moves it to 0x81. Both glyphs share the
// cell of the widest one: 10 pixels give 6 × 2, also for the glyph that is only 3 wide.
TEST_F(FntConvert, VersionTwoTakesCodesDirectlyWithTheWidestCell)
{
    TestFntSpec spec;
    spec.version = 0x0200;
    spec.first = 0xFB;
    // A narrow glyph followed by a wide one: the narrow one's cell must not show its neighbour.
    spec.glyphs = {{"#..", ".#.", "..#"}, {"##########", "#........#", "##########"}};
    const auto font = convert(fnt(spec));
    ASSERT_TRUE(font);
    for (const int code : {0xFB, 0xFC}) {
        EXPECT_EQ(font->GetPanelFontChar(code).horPixel, 6);
        EXPECT_EQ(font->GetPanelFontChar(code).horBytes, 2);
    }
    // Columns 3 to 11 must be blank. Pixels there would mean that the glyph was read with the
    // common width instead of its own 3.
    EXPECT_EQ(panelRows(*font, 0xFB), (std::vector<std::string>{"#...........", ".#..........", "..#........."}));
    EXPECT_EQ(font->subLength(), 0);
}

TEST_F(FntConvert, CodesBelowSpaceAreLeftOut)
{
    TestFntSpec spec;
    spec.first = 0x10;
    // Sixteen codes, 0x10 to 0x1F, stand before the space in this table. The two codes from 0x20
    // on must still get their glyphs.
    for (int c = 0x10; c <= 0x21; ++c)
        spec.glyphs.push_back({"#", "#"});
    const auto font = convert(fnt(spec));
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->GetPanelFontChar(0x20).bitmap.isEmpty());
    EXPECT_FALSE(font->GetPanelFontChar(0x21).bitmap.isEmpty());
}

TEST_F(FntConvert, WritingThenConvertingBackGivesTheSameGlyphs)
{
    CPanelFont source(nullptr, dir.filePath(QStringLiteral("source.ZZZ")));
    // A cell comes back unchanged only if it is the one PanelCellOf picks for its full width. That
    // holds for both used here: 12 pixels give 6 × 2, and the 8 pixels of "i" give 8 × 1. The
    // range stops at 0xFE because the writer's table ends there.
    fillFont(source, 0x20, 0xFE, 6, 2, 12);
    setGlyph(source, 'i', 8, 1, 12, [](int x, int y) { return x == 3 && y != 2; });
    CFntWriter writer(nullptr, &source, 0, 0, 0);
    ASSERT_EQ(writer.WriteWindowsFnt(dir.path() + u'/', QStringLiteral("Round")), 1);
    const auto back = convert(writer.outputPath());
    ASSERT_TRUE(back);
    for (int code = 0x20; code <= 0xFE; ++code) {
        SCOPED_TRACE(code);
        const sPanelFontChar was = source.GetPanelFontChar(code), now = back->GetPanelFontChar(code);
        EXPECT_EQ(now.horPixel, was.horPixel);
        EXPECT_EQ(now.horBytes, was.horBytes);
        EXPECT_EQ(now.bitmap, was.bitmap);
    }
}

TEST_F(FntConvert, CorruptFilesGiveAMessageAndDamagedGlyphsStayEmpty)
{
    TestFntSpec spec = tinyFntSpec();
    const QByteArray good = makeTestFnt(spec);
    const QString target = dir.filePath(QStringLiteral("out.ZZZ"));
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    QByteArray version = good;
    // The version is a little-endian word at offset 0, so its high byte turns 0x0300 into 0x0100.
    version[1] = 0x01;
    QByteArray range = good;
    // Byte 96 is the last character code. Raising it to 0xFF makes the file claim more table
    // entries than it has bytes for.
    range[96] = char(0xFF);
    const Case cases[] = {
        {"one byte", good.left(1), QStringLiteral("61560")},
        {"cut in the header", good.left(100), QStringLiteral("61560")},
        {"cut in the table", good.left(150), QStringLiteral("61560")},
        {"version 1", version, QStringLiteral("61508")},
        {"range past the end", range, QStringLiteral("61560")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        int result = -1;
        EXPECT_FALSE(convert(fntBytes(c.bytes), &result));
        EXPECT_EQ(result, 0);
        // A refused file must not leave a target behind, not even an empty one.
        EXPECT_FALSE(QFileInfo::exists(target));
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_TRUE(prompts.prompts()[0].caption.contains(c.text));
    }

    prompts.clear();
    int result = -1;
    EXPECT_FALSE(convert(dir.filePath(QStringLiteral("missing.fnt")), &result));
    EXPECT_EQ(result, 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("missing.fnt")));

    // "B"'s glyph lies past the end: only "B" is left empty.
    QByteArray badGlyph = good;
    // Entries are six bytes, a 2-byte width and a 4-byte offset, so the offset of "B" starts at
    // 148 + 6 + 2. Setting its lowest and highest bytes makes it at least 0x7F0000F0, far past the
    // end but still positive as a signed number.
    badGlyph[148 + 6 + 2] = char(0xF0);
    badGlyph[148 + 6 + 5] = char(0x7F);
    prompts.clear();
    const auto font = convert(fntBytes(badGlyph), &result);
    ASSERT_TRUE(font);
    // One unreadable glyph does not fail the font: the conversion succeeds without a message.
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_FALSE(font->GetPanelFontChar('A').bitmap.isEmpty());
    EXPECT_TRUE(font->GetPanelFontChar('B').bitmap.isEmpty());
}

TEST_F(FntConvert, CellsBeyondFortyPixelsAreRefusedAndAnExistingTargetIsReplaced)
{
    const QString target = dir.filePath(QStringLiteral("out.ZZZ"));
    // These bytes are not a panel font, so convert() still returns null after a refusal. That the
    // target was left alone is shown only by comparing its bytes.
    writeBytes(target, "old contents");
    TestFntSpec tall;
    tall.glyphs = {TestFntGlyph(41, "#")};
    int result = -1;
    EXPECT_FALSE(convert(fnt(tall), &result));
    EXPECT_EQ(result, 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.contains(QStringLiteral("61561")));
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("41")));
    EXPECT_EQ(readBytes(target), QByteArray("old contents"));

    TestFntSpec wide;
    // The width limit is tested apart from the height: two rows are low enough, but 64 pixels
    // exceed the widest cell of 40.
    wide.glyphs = {{std::string(64, '#'), std::string(64, '.')}};
    prompts.clear();
    EXPECT_FALSE(convert(fnt(wide), &result));
    EXPECT_EQ(prompts.prompts().size(), 1);

    const auto font = convert(fnt(tinyFntSpec()), &result);
    ASSERT_TRUE(font);
    EXPECT_NE(readBytes(target), QByteArray("old contents"));
}

}  // namespace
