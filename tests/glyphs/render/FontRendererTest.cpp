// Installed fonts rendered into panel fonts. Qt's rendering is not Windows' bitmap, so the
// cases check structure (cells, centring, full rows, limits) with DejaVu Sans.
#include "../GlyphsTestFiles.h"
#include "CFontRenderer.h"
#include "CPanelFont.h"
#include "ConvertTables.h"
#include "PanelBitmap.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Has CFontRenderer turn an installed font into character bitmaps, singly with RenderChar or as a
// whole file with RenderPanelFont, which CPanelFont then reads back. rowsOf unpacks a bitmap into
// rows of '#' and '.', so that edges and full rows can be compared. A renderer keeps state between
// calls: RenderChar rounds its width table up in place, and the underline rows found in the space
// fill later cells, so the order of calls matters. Fonts need a running QApplication, which the
// suite creates first.
const QString Face = QStringLiteral("DejaVu Sans");

class FontRendering : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            // QApplication holds on to argc and argv for as long as it lives, so they are static.
            // The object is not deleted and lasts until the process ends.
            static int argc = 1;
            static char name[] = "glyphs_render_test";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
    // In small letters on purpose: the written file gets the extension ZZZ, and reading by this
    // name still finds it.
    QString target() const { return dir.filePath(QStringLiteral("temp.zzz")); }
    QTemporaryDir dir;
};

// The pixels of a rendered character, ink as '#'.
std::vector<std::string> rowsOf(const QByteArray& bitmap, int horPixel, int horBytes, int height)
{
    const PanelPixels p = PanelBitmapPixels(bitmap, horPixel, horBytes, height);
    std::vector<std::string> rows;
    for (int y = 0; y < p.height; ++y) {
        std::string row;
        for (int x = 0; x < p.width; ++x)
            row += p.at(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST_F(FontRendering, RequestedHeightIsTheCellOfAscentAndDescent)
{
    for (int height : {6, 16, 40}) {
        const QFontMetrics metrics(CFontRenderer::MakeFont(Face, height, false, false, false, false));
        EXPECT_LE(metrics.ascent() + metrics.descent(), height);
        // Fonts do not come in every height, so up to two pixels may stay unused, but the cell is
        // never exceeded.
        EXPECT_GE(metrics.ascent() + metrics.descent(), height - 2) << height;
    }
    const std::array<int, 256> widths = CFontRenderer::AdvanceWidths(CFontRenderer::MakeFont(Face, 16, 0, 0, 0, 0));
    // Windows-1252 assigns no character to these five codes, so they must be as wide as the
    // missing glyph, for which code 1 serves.
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(widths[std::size_t(undefined)], widths[0x01]) << "the missing glyph's width";
    EXPECT_LT(widths['i'], widths['W']);
}

TEST_F(FontRendering, ANarrowLetterIsCentredInItsCell)
{
    CFontRenderer renderer(nullptr, Face, 0, 16, 0, 0, 0, 0, 0);
    // Has to be looked at before RenderChar, which raises this entry to the cell width of 6.
    ASSERT_LE(renderer.widths()['i'], 6);
    int horBytes = 0;
    int horPixel = 0;
    const QByteArray bitmap = renderer.RenderChar('i', &horBytes, &horPixel);
    EXPECT_EQ(horBytes, 1);
    EXPECT_EQ(horPixel, 6);
    EXPECT_EQ(renderer.widths()['i'], 6) << "rounded up in place";
    // Start values outside the cell: without ink, maxX stays below minX and the check after the
    // loop catches it.
    int minX = 6;
    int maxX = -1;
    for (const std::string& row : rowsOf(bitmap, 6, 1, 16))
        for (int x = 0; x < 6; ++x)
            if (row[std::size_t(x)] == '#') {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, minX);
    // Ink two pixels wide leaves four free and starts in column 2. With an odd number left over,
    // the division puts the extra column on the right.
    EXPECT_EQ(minX, (6 - (maxX - minX + 1)) / 2);
}

TEST_F(FontRendering, UnderlineRowsOfTheSpaceFillEveryLaterCell)
{
    CFontRenderer renderer(nullptr, Face, 0, 16, 0, 1, 0, 0, 0);
    int horBytes = 0;
    int horPixel = 0;
    // The space goes first: it has no ink of its own, so each row showing in it belongs to the
    // underline, and the renderer needs these rows for the characters that follow.
    const QByteArray spaceBitmap = renderer.RenderChar(' ', &horBytes, &horPixel);
    const std::vector<std::string> space = rowsOf(spaceBitmap, horPixel, horBytes, 16);
    ASSERT_EQ(space.size(), 16u);
    std::vector<int> fullRows;
    for (int y = 0; y < 16; ++y)
        if (space[std::size_t(y)].find('#') != std::string::npos)
            fullRows.push_back(y);
    ASSERT_FALSE(fullRows.empty()) << "the underline shows in the space";
    for (int code : {'W', 'i', '.'}) {
        const QByteArray bitmap = renderer.RenderChar(code, &horBytes, &horPixel);
        const std::vector<std::string> rows = rowsOf(bitmap, horPixel, horBytes, 16);
        // Across the full cell, including the margins beside a centred letter, so that the line
        // has no gaps between neighbours.
        for (int y : fullRows)
            EXPECT_EQ(rows[std::size_t(y)], std::string(std::size_t(horPixel * horBytes), '#')) << code << " row " << y;
    }
}

TEST_F(FontRendering, AFixedWidthGivesOneCellForAll)
{
    CFontRenderer renderer(nullptr, Face, 8, 16, 0, 0, 0, 0, 1);
    ASSERT_EQ(renderer.RenderPanelFont(target()), 0);
    CPanelFont font;
    ASSERT_EQ(font.ReadPanelFont(target()), 1);
    EXPECT_EQ(font.lineDistance(), 16);
    for (int code = CPanelFont::FirstCode; code <= CPanelFont::LastCode; ++code) {
        const sPanelFontChar c = font.GetPanelFontChar(code);
        ASSERT_EQ(c.horPixel, 8) << code;
        ASSERT_EQ(c.horBytes, 1) << code;
        ASSERT_EQ(c.verPixel, 16) << code;
        ASSERT_EQ(c.comment, QByteArray(1, char(code))) << code;
    }
    // Panel code ch holds Windows code A[ch].
    CFontRenderer direct(nullptr, Face, 8, 16, 0, 0, 0, 0, 1);
    int horBytes = 0;
    int horPixel = 0;
    // Table B leads the other way, from the Windows code of 'W' to the panel code under which the
    // file keeps it.
    const int panel = g_ConvertTableB['W'];
    EXPECT_EQ(font.GetPanelFontChar(panel).bitmap, direct.RenderChar('W', &horBytes, &horPixel));
}

TEST_F(FontRendering, CellsOfMoreThanHundredBytesWriteNothing)
{
    // At height 40, a proportional face has cells of three bytes and more.
    CFontRenderer wide(nullptr, Face, 0, 40, 0, 0, 0, 0, 0);
    // Three bytes in each of 40 rows make 120, more than the 100 allowed.
    EXPECT_EQ(wide.RenderPanelFont(target()), CFontRenderer::CellTooBig);
    EXPECT_TRUE(folderEntries(dir.path()).isEmpty());
    // Width 8 needs one byte per row, 40 in all, and width 12 needs two, 80 in all; both stay
    // within the limit.
    for (int width : {8, 12}) {
        CFontRenderer narrow(nullptr, Face, width, 40, 0, 0, 0, 0, 1);
        EXPECT_EQ(narrow.RenderPanelFont(target()), 0) << width;
        CPanelFont font;
        ASSERT_EQ(font.ReadPanelFont(target()), 1);
        EXPECT_EQ(font.GetPanelFontChar('A').horBytes, width / 6 == 2 ? 2 : 1);
    }
}

TEST_F(FontRendering, ATargetThatCannotBeDeletedIsRefused)
{
    // A non-empty folder of that name cannot be removed, not even by root.
    ASSERT_TRUE(QDir().mkpath(target() + QStringLiteral("/inside")));
    CFontRenderer renderer(nullptr, Face, 8, 16, 0, 0, 0, 0, 1);
    EXPECT_EQ(renderer.RenderPanelFont(target()), CFontRenderer::TargetNotDeleted);
    EXPECT_TRUE(QFileInfo(target()).isDir());
}

TEST_F(FontRendering, SubLengthCountsTheEmptyRowsBelowTheA)
{
    struct Case {
        const char* bitmap;
        int horBytes;
        int expected;
    };
    // Rows are counted from the bottom up to the first one with ink. In the second case, two bytes
    // form a row, so the last four bytes are two empty rows. Where no sensible count comes out,
    // the answer is 4.
    const Case cases[] = {
        {"1C,22,3E,22,00,00,00", 1, 3},
        {"1C,00,22,00,00,00,00,00", 2, 2},
        {"1C,22,3E,22,22", 1, 4},  // reaching the bottom row
        {"00,00,00", 1, 4},        // nothing else
        {"1C,22,00", 2, 4},        // less than a row
        {"", 1, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFontRenderer::SubLengthOf(c.bitmap, c.horBytes), c.expected) << c.bitmap;

    // DejaVu's A stands on the base line, above the descent.
    CFontRenderer renderer(nullptr, Face, 0, 16, 0, 0, 0, 0, 0);
    const int estimate = renderer.EstimateSubLength();
    EXPECT_GE(estimate, 2);
    EXPECT_LE(estimate, 5);
    // The estimate has to look at the A, and rendering rounds widths up in place. A new renderer
    // supplies the untouched width to compare with.
    EXPECT_EQ(renderer.widths()['A'], CFontRenderer(nullptr, Face, 0, 16, 0, 0, 0, 0, 0).widths()['A'])
        << "the estimate leaves the widths as they were";
}

TEST_F(FontRendering, ProgressShowsInTheStatusWindowAndIsRestored)
{
    QObject status;
    status.setProperty("windowTitle", QStringLiteral("Sheet"));
    CFontRenderer renderer(&status, Face, 8, 16, 0, 0, 0, 0, 1);
    ASSERT_EQ(renderer.RenderPanelFont(target()), 0);
    EXPECT_EQ(status.property("windowTitle").toString(), QStringLiteral("Sheet"));
}

}  // namespace
