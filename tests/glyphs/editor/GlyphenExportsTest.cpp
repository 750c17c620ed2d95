// The library's exports as the main program calls them: code lookups, the table reset
// and the comments of a panel font for the semigraphic characters.
#include "../GlyphsTestFiles.h"
#include "CPanelFont.h"
#include "ConvertTables.h"
#include "EditorFixture.h"
#include "GlyphenExports.h"
#include "ModalDialogs.h"

#include <QDialog>

#include <QFile>

namespace {

using GlyphenExports = FontEditorFixture;

// A code above 255 is cut to its low byte: 0x180 looks up entry 0x80, and 0xFFFFFFC7 looks up
// 0xC7. The two tables undo each other here, since A turns 0x80 into 0xC7 and B turns 0xC7 back
// into 0x80.
TEST_F(GlyphenExports, LookupsUseTheLowByteOfTheCode)
{
    EXPECT_EQ(Convert_A(0x180), Convert_A(0x80));
    EXPECT_EQ(Convert_A(0x80), 0xC7u);
    EXPECT_EQ(Convert_B(0xFFFFFFC7u), 0x80u);
    EXPECT_EQ(Convert_B(0x41), 0x41u);
}

TEST_F(GlyphenExports, AChangedTableIsSeenUntilTheReset)
{
    // The lookup reads the live global table, so this write shows at once, and without the reset
    // the 200 would outlive the test.
    g_ConvertTableB[0x81] = 200;
    EXPECT_EQ(Convert_B(0x81), 200u);
    ResetConvertTables();
    EXPECT_EQ(Convert_B(0x81), unsigned(InitialConvertTableB()[0x81]));
    EXPECT_EQ(g_ConvertTableA, InitialConvertTableA());
}

TEST_F(GlyphenExports, FontCommentsInWindowsOrderThroughTableB)
{
    const QString fixture = testData(QStringLiteral("font8x8.ZZZ"));
    CPanelFont font;
    ASSERT_TRUE(font.ReadPanelFont(fixture));

    // The index is the code minus 32, so codes 32 to 255 need 224 entries; the surplus shows
    // whether the call writes past them.
    QStringList comments(255, QStringLiteral("untouched"));
    QStringList bitmaps(255, QStringLiteral("untouched"));
    std::vector<unsigned> metrics(3, 99);
    ASSERT_EQ(GetFontComments(fixture, nullptr, &comments, &bitmaps, &metrics), 1);
    EXPECT_EQ(metrics, (std::vector<unsigned>{1, 8, 8}));
    EXPECT_EQ(comments.size(), 255) << "never grown";
    EXPECT_EQ(comments[0x41 - 32], QStringLiteral("A"));
    EXPECT_EQ(bitmaps[0x41 - 32], QStringLiteral("0C,12,21,21,3F,21,21,00"));
    // Panel code 0x8E stands at Windows code A[0x8E].
    const int windows = Convert_A(0x8E);
    EXPECT_EQ(comments[windows - 32], font.GetPanelFontChar(0x8E).commentText());
    EXPECT_EQ(bitmaps[windows - 32], QStringLiteral("24,00,18,24,42,7E,42,00"));
    // This is the other direction: the entry for Windows code 0x8E is filled from the panel
    // character that table B names for it.
    EXPECT_EQ(bitmaps[0x8E - 32], QString::fromLatin1(font.GetPanelFontChar(Convert_B(0x8E)).bitmap));
    for (int code = 32; code <= 255; ++code)
        EXPECT_EQ(comments[code - 32], font.GetPanelFontChar(Convert_B(code)).commentText()) << code;
    // Index 224 would be code 256, the first one outside the table.
    EXPECT_EQ(comments[224], QStringLiteral("untouched"));

    // A path holding FONTQP21 keeps the panel's own order.
    const QString panelOrder = path("FONTQP21.ZZZ");
    // The copy has the same content as the fixture, so only the path can cause the different order
    // checked below.
    ASSERT_TRUE(QFile::copy(fixture, panelOrder));
    ASSERT_EQ(GetFontComments(panelOrder, nullptr, &comments, &bitmaps, &metrics), 1);
    EXPECT_EQ(bitmaps[0x8E - 32], QStringLiteral("24,00,18,24,42,7E,42,00"));
    EXPECT_EQ(comments[0x8E - 32], font.GetPanelFontChar(0x8E).commentText());
}

TEST_F(GlyphenExports, AnUnreadableFontTouchesNothing)
{
    // This file can be opened but its content is refused, while missing.ZZZ does not exist; both
    // must give 0 and leave the caller's lists alone.
    writeBytes(path("broken.ZZZ"), "[ASC_41]\r\nBITMAP=01\r\n");
    for (const QString& file : {path("broken.ZZZ"), path("missing.ZZZ")}) {
        QStringList comments(224, QStringLiteral("keep"));
        QStringList bitmaps(224, QStringLiteral("keep"));
        std::vector<unsigned> metrics(3, 7);
        EXPECT_EQ(GetFontComments(file, nullptr, &comments, &bitmaps, &metrics), 0);
        EXPECT_EQ(comments, QStringList(224, QStringLiteral("keep")));
        EXPECT_EQ(bitmaps, QStringList(224, QStringLiteral("keep")));
        EXPECT_EQ(metrics, (std::vector<unsigned>{7, 7, 7}));
    }
}

TEST_F(GlyphenExports, EntryAnswersTheSheetsResult)
{
    // QDialog itself reports a rejected dialog as 0, but the export answers 2, so callers must
    // compare with 1 and 2.
    for (const auto& [accepted, result] : {std::pair{true, 1}, std::pair{false, 2}}) {
        QString caption;
        SetModalRunner([&, accepted = accepted](QDialog& sheet) {
            caption = sheet.windowTitle();
            accepted ? sheet.accept() : sheet.reject();
            return sheet.result();
        });
        EXPECT_EQ(Glyphen(), result);
        EXPECT_EQ(caption, loadText(61505));
    }
    // The last runner still refers to a caption that ended with its loop pass, so it must not stay
    // installed.
    SetModalRunner(nullptr);
}

}  // namespace
