// Fonts taken out of font resource files: listed, copied out and converted, and the
// messages for files and numbers that do not exist.
#include "../GlyphsTestFiles.h"
#include "BmpFontFixtures.h"
#include "CFonScanner.h"
#include "ScriptedPrompts.h"
#include "TestFntFile.h"
#include "WinFntFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bmpfonts_test;

namespace {

// SetUp() lays two fonts into one file between filler bytes, and each test scans it and then asks
// for entries by number. The fonts differ in size and face, and their bytes are kept so that a
// copy can be compared exactly.
class FonScanner : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestFntSpec first = tinyFntSpec();
        first.face = "First";
        TestFntSpec second;
        second.face = "Second";
        second.first = 0x41;
        second.glyphs = {{"##########", "#........#", "##########", ".........."}};
        fonts = {makeTestFnt(first), makeTestFnt(second)};
        fon = dir.filePath(QStringLiteral("pack.fon"));
        // There is no resource table, just the two leading letters and filler, so the first font
        // starts at offset 62. The nine bytes between the fonts show that the second is found
        // where it really starts.
        writeBytes(fon, QByteArray("MZ", 2) + QByteArray(60, 'x') + fonts[0] + QByteArray(9, 'y') + fonts[1]);
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    EnglishTexts texts;
    QString fon;
    std::vector<QByteArray> fonts;
};

TEST_F(FonScanner, FoundFontsAreListedCopiedOutAndConverted)
{
    CFonScanner scanner(nullptr, dir.path() + u'/');
    // The second argument selects the font version, and both fonts are version 3. The next scan
    // finds two, so an earlier empty result does not linger.
    EXPECT_EQ(scanner.Scan(fon, 2), 0);
    EXPECT_EQ(scanner.Scan(fon, 3), 2);
    QByteArray header;
    ASSERT_EQ(scanner.ReadEntryHeader(&header, 1), 1);
    // Entries count from zero in file order, so 1 is the font of 10 × 4 pixels.
    EXPECT_EQ(winfnt::parseHeader(header)->maximumWidth, 10);
    EXPECT_EQ(winfnt::parseHeader(header)->pixelHeight, 4);
    EXPECT_EQ(scanner.ReadEntryVersion(0), 0x0300);

    const QString extracted = dir.filePath(QStringLiteral("second.fnt"));
    ASSERT_EQ(scanner.ExtractEntry(1, extracted), 1);
    // Equal bytes mean that the copy starts and ends exactly at the font's bounds, without filler.
    EXPECT_EQ(readBytes(extracted), fonts[1]);

    const QString target = dir.filePath(QStringLiteral("second.ZZZ"));
    ASSERT_EQ(scanner.ConvertEntry(1, target), 1);
    CPanelFont font;
    ASSERT_EQ(font.ReadPanelFont(target), 1);
    EXPECT_EQ(font.GetPanelFontChar('A').horBytes, 2);
    // The 10 pixels sit in a cell of 6 × 2 = 12, which leaves two blank columns on the right.
    EXPECT_EQ(panelRows(font, 'A')[1], "#........#..");
    // No working copy of the entry may stay in the scanner's folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("temp1.fnt"))));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(FonScanner, MissingFilesAndNumbersGiveTheirMessages)
{
    CFonScanner scanner(nullptr, dir.path() + u'/');
    QByteArray header;
    // Nothing has been scanned yet, which has a message of its own, different from that for a
    // wrong number.
    EXPECT_EQ(scanner.ReadEntryHeader(&header, 0), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.contains(QStringLiteral("9156")));

    prompts.clear();
    // A file that cannot be read gives -1, whereas a readable file without matching fonts gives 0.
    EXPECT_EQ(scanner.Scan(dir.filePath(QStringLiteral("none.fon")), 3), -1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("none.fon")));

    ASSERT_EQ(scanner.Scan(fon, 3), 2);
    prompts.clear();
    EXPECT_EQ(scanner.ConvertEntry(2, dir.filePath(QStringLiteral("x.ZZZ"))), 0);
    EXPECT_EQ(scanner.ReadEntryVersion(-1), -1);
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_TRUE(prompts.prompts()[0].caption.contains(QStringLiteral("9157")));
    // The message names the highest valid number, 1 for two fonts.
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral(" 1.")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.ZZZ"))));

    // The file shrank since the scan: its fonts are gone, said so, nothing copied.
    writeBytes(fon, QByteArray(70, 'x'));
    prompts.clear();
    // The entry is still listed from the scan, but its bytes now lie past the end of the 70-byte
    // file. The copy has to fail before a target is left behind.
    EXPECT_EQ(scanner.ExtractEntry(1, dir.filePath(QStringLiteral("gone.fnt"))), 0);
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone.fnt"))));
}

}  // namespace
