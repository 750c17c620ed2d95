// Windows bitmap fonts built from panel fonts: header and table by hand, every file read
// back by FreeType, the refusals before any file is written and a write that fails.
#include "../GlyphsTestFiles.h"
#include "CFntWriter.h"
#include "FreeTypeCheck.h"
#include "ScriptedPrompts.h"
#include "UserPrompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace bmpfonts_test;

namespace {

// The written table ends at this code whatever the panel font holds, so 255 never gets an entry.
// From a first code F it has Last - F + 2 entries: one for each code and a closing one.
constexpr int Last = 0xFE;

// write() runs the real writer into the temporary folder and hands back the bytes, which the tests
// compare with offsets worked out by hand and then pass to checkWithFreeType(). The captured
// prompts show whether the writer refused, and path keeps the file name for tests that check the
// name or the absence of the file.
class FntWriter : public ::testing::Test {
protected:
    // Writes the font under a face name; the file's bytes, empty when none was written.
    QByteArray write(CPanelFont& font, const QString& face = QStringLiteral("Test"), int* result = nullptr)
    {
        CFntWriter writer(nullptr, &font, 0, 0, 0);
        const int r = writer.WriteWindowsFnt(folder(), face);
        if (result)
            *result = r;
        // Kept even when nothing was written, so that a test can check that no such file exists.
        path = writer.outputPath();
        return readBytes(path);
    }
    // The writer takes the folder with its closing slash.
    QString folder() const { return dir.path() + u'/'; }
    // Table entry of a Windows code: width and glyph offset.
    static std::pair<unsigned, unsigned> entry(const QByteArray& file, int code)
    {
        // Byte 95 is the first code, and the entries follow the 148-byte header. With first code
        // 0x20, "A" is entry 33 at 148 + 6 × 33 = 346. The file must not be empty and the code not
        // below the first, as nothing is checked here.
        const int at = 148 + 6 * (code - int(le(file, 95, 1)));
        return {le(file, at, 2), le(file, at + 2, 4)};
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    EnglishTexts texts;
    QString path;
};

TEST_F(FntWriter, FixedEightBySixteenFontFromSpace)
{
    CPanelFont font(nullptr, dir.filePath(QStringLiteral("fixed.ZZZ")));
    // The panel font has a glyph for 0xFF as well, yet the last code in the header must be 0xFE.
    fillFont(font, 0x20, 0xFF, 8, 1, 16);
    const QByteArray file = write(font);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(prompts.prompts().isEmpty());

    // The glyphs start right behind the table: 224 entries of six bytes after the header give 148
    // + 1344 = 1492.
    const unsigned bits = 148 + 6 * (Last - 0x20 + 2);
    EXPECT_EQ(le(file, 0, 2), 0x0300u);
    EXPECT_EQ(le(file, 2, 4), unsigned(file.size()));
    EXPECT_EQ(file.mid(6, 19), QByteArray("KELMAR GmbH, Bremen"));
    EXPECT_EQ(file.mid(25, 41), QByteArray(41, '\0'));
    for (const int at : {68, 70, 72})
        EXPECT_EQ(le(file, at, 2), 16u);
    EXPECT_EQ(le(file, 74, 2), 14u);  // ascent: LINEDISTANCE - SUBLENGTH
    EXPECT_EQ(le(file, 83, 2), 400u);
    // A fixed font states its width here and has the lowest bit of the pitch byte clear. The font
    // with a wider "M" below has 0 and 0x31 instead.
    EXPECT_EQ(le(file, 86, 2), 8u);
    EXPECT_EQ(le(file, 88, 2), 16u);
    EXPECT_EQ(le(file, 90, 1), 0x30u);
    EXPECT_EQ(le(file, 91, 2), 8u);
    EXPECT_EQ(le(file, 93, 2), 8u);
    // Four single bytes read as one little-endian number, so the first code is the lowest byte.
    EXPECT_EQ(le(file, 95, 4), 0x2020FE20u);  // first, last, default, break
    EXPECT_EQ(le(file, 99, 2), unsigned(Last - 0x20 + 1));
    EXPECT_EQ(le(file, 113, 4), bits);
    EXPECT_EQ(le(file, 118, 4), 1u);
    EXPECT_EQ(entry(file, 0x20), std::make_pair(8u, bits));
    // Eight pixels are one byte in each of 16 rows, so neighbouring glyphs lie 16 bytes apart.
    EXPECT_EQ(entry(file, 0x21), std::make_pair(8u, bits + 16));
    // The closing entry points past the last glyph; a zero glyph, the face and maker follow.
    const unsigned end = bits + 16 * (Last - 0x20 + 1);
    EXPECT_EQ(entry(file, Last + 1), std::make_pair(8u, end));
    EXPECT_EQ(le(file, 105, 4), end + 16);
    EXPECT_EQ(file.mid(end, 16), QByteArray(16, '\0'));
    EXPECT_EQ(file.mid(end + 16), QByteArray("Test\0Panel Tools\0", 17));
    checkWithFreeType(file, font);
}

TEST_F(FntWriter, ThreeLettersGiveTheGoldenFileByteForByte)
{
    CPanelFont font(nullptr, dir.filePath(QStringLiteral("abc.ZZZ")));
    fillFont(font, 'A', 'C', 6, 1, 8);
    font.setStyle(true, false, true);
    CFntWriter writer(nullptr, &font, 1, 0, 1);
    ASSERT_EQ(writer.WriteWindowsFnt(folder(), QStringLiteral("ABC")), 1);
    const QByteArray file = readBytes(writer.outputPath());
    const QByteArray golden = readBytes(testData(QStringLiteral("abc6x8.fnt")));
    // readBytes() gives empty bytes for a missing file. Without this check, a missing golden file
    // and a failed write would compare as equal.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(file, golden);
    EXPECT_EQ(le(file, 80, 3), 0x010001u);  // italic, underline, strike-out
    // Equal bytes only show that nothing changed. This shows that the golden layout is readable
    // and has the right pixels.
    checkWithFreeType(file, font);
}

TEST_F(FntWriter, GlyphsFromAOnlyAndOneWiderCharacter)
{
    CPanelFont font(nullptr, dir.filePath(QStringLiteral("upper.ZZZ")));
    fillFont(font, 0x41, 0x5A, 6, 1, 10);
    // One glyph of 12 pixels among glyphs of 6 is enough to make the whole font variable in width.
    setGlyph(font, 'M', 6, 2, 10, [](int x, int y) { return x == y || x == 11; });
    const QByteArray file = write(font);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(le(file, 95, 4), 0x4141FE41u);
    EXPECT_EQ(le(file, 113, 4), unsigned(148 + 6 * (Last - 0x41 + 2)));
    EXPECT_EQ(le(file, 86, 2), 0u);
    EXPECT_EQ(le(file, 90, 1), 0x31u);
    EXPECT_EQ(le(file, 93, 2), 12u);
    EXPECT_EQ(le(file, 91, 2), 6u);  // the width of "X"
    EXPECT_EQ(entry(file, 'M').first, 12u);
    // Rows are padded to whole bytes, so 12 pixels take two bytes in each of the 10 rows.
    EXPECT_EQ(entry(file, 'N').second - entry(file, 'M').second, 2u * 10);
    checkWithFreeType(file, font);
}

TEST_F(FntWriter, UnusableMappingsGetTheDefaultOutline)
{
    const QString fontPath = dir.filePath(QStringLiteral("mapped.ZZZ"));
    // Windows "B" shows panel 0x7F (no glyph), "C" the code 255: both the outline.
    writeBytes(dir.filePath(QStringLiteral("mapped.A2A")), "[ANSI2ASCII]\r\n66=127\r\n67=255\r\n68=321\r\n");
    CPanelFont font(nullptr, fontPath);
    // Only "A" to "F" have glyphs, so the first of them gives the outline its size of 7 × 9.
    fillFont(font, 0x41, 0x46, 7, 1, 9);
    const QByteArray file = write(font);
    ASSERT_FALSE(file.isEmpty());
    const A2AOverrides overrides(fontPath);
    // The expectation itself is checked first, because checkWithFreeType() compares the file with
    // these same rows.
    EXPECT_EQ(expectedRows(font, 'B', overrides), outlineRows(7, 9));
    EXPECT_EQ(expectedRows(font, 'C', overrides), outlineRows(7, 9));
    EXPECT_EQ(expectedRows(font, 'D', overrides), panelRows(font, 'A'));  // 321 modulo 256
    checkWithFreeType(file, font);
}

TEST_F(FntWriter, FaultsFoundBeforeWritingShowTheirTextAndWriteNoFile)
{
    struct Case {
        const char* what;
        std::function<void(CPanelFont&)> make;
        QString text;
    };
    // Each font breaks one rule. The limits are passed by the smallest step the cell allows: 65
    // rows, and 9 bytes of 8 pixels = 72, against the 64 × 64 accepted below. The distance of 1000
    // is set after fillFont(), which would otherwise overwrite it with the row count.
    const Case cases[] = {
        {"no glyph", [](CPanelFont& f) { f.setLineDistance(8); }, QStringLiteral("61539")},
        {"line distance 1000", [](CPanelFont& f) { fillFont(f, 0x41, 0x42, 8, 1, 8); f.setLineDistance(1000); },
         QStringLiteral("61540")},
        {"heights differ", [](CPanelFont& f) { fillFont(f, 0x41, 0x42, 8, 1, 8); setGlyph(f, 0x50, 8, 1, 9, [](int x, int) { return x == 0; }); },
         QStringLiteral("61542")},
        {"65 rows", [](CPanelFont& f) { fillFont(f, 0x41, 0x42, 8, 1, 65); }, QStringLiteral("61543")},
        {"72 pixels wide", [](CPanelFont& f) { fillFont(f, 0x41, 0x42, 8, 9, 8); }, QStringLiteral("61544")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        CPanelFont font(nullptr, dir.filePath(QStringLiteral("bad.ZZZ")));
        c.make(font);
        int result = -1;
        EXPECT_TRUE(write(font, QStringLiteral("Bad"), &result).isEmpty());
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(QFileInfo::exists(path));
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_TRUE(prompts.prompts()[0].caption.contains(c.text)) << prompts.prompts()[0].caption.toStdString();
    }
}

TEST_F(FntWriter, LargeGlyphsAndTallCharactersAreWrittenWhole)
{
    // 64 × 64 everywhere: far more than 32 KB of glyphs.
    CPanelFont big(nullptr, dir.filePath(QStringLiteral("big.ZZZ")));
    fillFont(big, 0x20, 0xFE, 8, 8, 64);
    const QByteArray file = write(big);
    ASSERT_FALSE(file.isEmpty());
    const unsigned glyphs = 8u * 64 * (Last - 0x20 + 1);
    ASSERT_GT(glyphs, 32u * 1024);
    // A glyph takes 8 × 64 = 512 bytes, and 223 of them take 114176. The zero glyph behind them
    // has one byte for each row, 64 here, whatever the width of the font.
    EXPECT_EQ(le(file, 105, 4), unsigned(148 + 6 * (Last - 0x20 + 2)) + glyphs + 64);
    EXPECT_EQ(le(file, 2, 4), unsigned(file.size()));
    checkWithFreeType(file, big);

    // Five bytes wide and 60 rows high: the last rows arrive as well.
    CPanelFont tall(nullptr, dir.filePath(QStringLiteral("tall.ZZZ")));
    fillFont(tall, 0x30, 0x39, 8, 5, 60);
    // Rows 58 and 59 are solid and column 39 is set throughout, so a glyph cut short at the bottom
    // or at the right edge would show.
    setGlyph(tall, 0x31, 8, 5, 60, [](int x, int y) { return y >= 58 || x == 39; });
    const QByteArray tallFile = write(tall);
    ASSERT_FALSE(tallFile.isEmpty());
    checkWithFreeType(tallFile, tall);
}

TEST_F(FntWriter, ALongTitleGivesAThirteenCharacterFaceName)
{
    CPanelFont font(nullptr, dir.filePath(QStringLiteral("long.ZZZ")));
    fillFont(font, 0x41, 0x41, 8, 1, 8);
    const QString title = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    const QByteArray file = write(font, title);
    ASSERT_FALSE(file.isEmpty());
    // Only the face name inside the font is shortened to 13 characters; the file keeps the whole
    // title.
    EXPECT_TRUE(path.endsWith(title + QStringLiteral(".FNT")));
    EXPECT_EQ(file.mid(int(le(file, 105, 4))), QByteArray("ABCDEFGHIJKLM\0Panel Tools\0", 26));
    checkWithFreeType(file, font);
}

TEST_F(FntWriter, AWriteThatFailsLeavesNoFileAndSaysSo)
{
    CPanelFont font(nullptr, dir.filePath(QStringLiteral("cut.ZZZ")));
    fillFont(font, 0x20, 0xFE, 8, 1, 16);
    // The file system takes 1000 bytes of a file, no more.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process. When it is ignored, the
    // write returns an error that the writer can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process can raise the
    // soft one again.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = -1;
    const QByteArray file = write(font, QStringLiteral("Cut"), &result);
    // Restored before the checks, so that the limit cannot cut off other files written by the test
    // process, such as a log.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 0);
    EXPECT_TRUE(file.isEmpty());
    // The panel font was never saved, so the folder must be quite empty: the partly written file
    // has to be gone, under any name.
    EXPECT_EQ(folderEntries(dir.path()), QStringList());
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.contains(QStringLiteral("61546")));
}

}  // namespace
