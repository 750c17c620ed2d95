#include "CCharSet.h"
#include "FaceSubstitutes.h"
#include "GlobalStrings.h"
#include "TestBitmapFace.h"

#include "TestApplication.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The system's fonts need a GUI application; one is made when the process has none.
bool charSetGuiReady()
{
    testApplication();
    return true;
}

class CharSetWithTestFace : public ::testing::Test {
protected:
    TestBitmapFaceScope face;
};

TEST_F(CharSetWithTestFace, BitmapFaceGivesDescriptionCellAndWidths)
{
    CCharSet set;
    ASSERT_NE(set.CreateCharSetFont(QStringLiteral("IBM437"), 8, 16), 0);
    EXPECT_TRUE(set.isBitmapFace());
    EXPECT_EQ(set.description(), QStringLiteral("IBM437 8x16"));
    QString out;
    set.GetDescription(out);
    EXPECT_EQ(out, QStringLiteral("IBM437 8x16"));
    EXPECT_EQ(set.fontType(), RasterFontType);
    for (int position = 0; position < 255; ++position)
        ASSERT_EQ(set.cellAdvance(position), 8) << position;
    for (int code = 32; code < 256; ++code)
        ASSERT_EQ(set.charWidth(code), 8) << code;

    // Scaled to another cell the widths follow the cell.
    CCharSet wide;
    ASSERT_NE(wide.CreateCharSetFont(QStringLiteral("IBM437"), 16, 16), 0);
    EXPECT_EQ(wide.charWidth('A'), 16);
}

// A face that is not installed is drawn in the program's substitute, in the code page the
// substitute names: the code page 437 font shows the 437 layout, not Windows-1252's. (A face
// name no other test installs: an application font stays for the whole process.)
TEST(CharSetSubstitutes, ASubstitutedFaceTakesTheSubstitutesCodePage)
{
    ASSERT_TRUE(charSetGuiReady());
    g_SetFaceSubstitutes([](const QString& face) {
        return face == QStringLiteral("PANEL437") ? FaceSubstitute{QStringLiteral("DejaVu Sans Mono"), 437}
                                                : FaceSubstitute{};
    });
    struct Back {
        ~Back() { g_SetFaceSubstitutes({}); }
    } back;
    CCharSet set;
    ASSERT_NE(set.CreateCharSetFont(QStringLiteral("PANEL437"), 8, 16), 0);
    EXPECT_EQ(set.codePage(), 437);
    EXPECT_EQ(set.charOf(0x80), QChar(0x00C7));  // Ç, where Windows-1252 has the euro sign
    EXPECT_EQ(set.charOf(0xDB), QChar(0x2588));  // the full block
    EXPECT_EQ(set.codeOf(QChar(0x00C7)), 0x80);
    // The same set made again for an installed face goes back to Windows-1252.
    ASSERT_NE(set.CreateCharSetFont(QStringLiteral("DejaVu Sans Mono"), 8, 16), 0);
    EXPECT_EQ(set.codePage(), 1252);
    EXPECT_EQ(set.charOf(0x80), QChar(0x20AC));
}

TEST_F(CharSetWithTestFace, NoFaceGivesNoFontAndKeepsTheCell)
{
    const QString savedNone = g_strNoneElement;
    g_strNoneElement = QStringLiteral("<none>");
    for (const QString& face : {QString(), QStringLiteral("   "), QStringLiteral("<none>")}) {
        CCharSet set;
        ASSERT_NE(set.CreateCharSetFont(QStringLiteral("IBM437"), 8, 16), 0);
        EXPECT_EQ(set.CreateCharSetFont(face, 6, 8), 0) << face.toStdString();
        EXPECT_TRUE(set.description().isEmpty());
        EXPECT_FALSE(set.hasFont());
        EXPECT_EQ(set.cellWidth(), 8);
        EXPECT_EQ(set.cellHeight(), 16);
    }
    g_strNoneElement = savedNone;
}

TEST_F(CharSetWithTestFace, MissingFaceFallsBackToIbm437)
{
    CCharSet set;
    ASSERT_NE(set.CreateCharSetFont(QStringLiteral("No Such Face"), 6, 8), 0);
    EXPECT_EQ(set.fontName(), QStringLiteral("No Such Face"));
    EXPECT_EQ(set.faceName(), QStringLiteral("IBM437"));
    EXPECT_EQ(set.description(), QStringLiteral("IBM437 6x8"));
}

TEST_F(CharSetWithTestFace, TextWidthCountsTheFirstCharacters)
{
    CCharSet set;
    ASSERT_NE(set.CreateCharSetFont(QStringLiteral("IBM437"), 8, 16), 0);
    const struct {
        const char* text;
        int count;
        int width;
    } cases[] = {
        {"ABC", -1, 24}, {"ABC", 3, 24}, {"ABC", 10, 24}, {"ABC", 2, 16},
        {"ABC", 0, 0},   {"ABC", -2, 0}, {"", -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(set.GetTextWidth(QString::fromLatin1(c.text), c.count), c.width) << c.text << " " << c.count;
    // Characters count by their code in the code page: the euro sign is 0x80 in 1252.
    EXPECT_EQ(set.codeOf(QChar(0x20AC)), 0x80);
    EXPECT_EQ(set.codeOf(QChar(0x4E00)), int('?'));
    set.setCodePage(437);
    EXPECT_EQ(set.codeOf(QChar(0x2591)), 0xB0);
    EXPECT_EQ(set.charOf(0xB0), QChar(0x2591));
}

TEST_F(CharSetWithTestFace, LongTextAdvancesOneCellPerCharacter)
{
    CCharSet set;
    ASSERT_NE(set.CreateCharSetFont(QStringLiteral("IBM437"), 8, 16), 0);
    const QString text(300, QLatin1Char('A'));  // ink in column 1 of each cell
    QImage image(300 * 8 + 16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        set.DrawCells(painter, QPoint(0, 0), text);
    }
    for (int i : {0, 254, 255, 256, 299})
        EXPECT_EQ(image.pixel(i * 8 + 1, 5), qRgb(0, 0, 0)) << "cell " << i;
    EXPECT_EQ(image.pixel(299 * 8 + 2, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(300 * 8 + 1, 5), qRgb(255, 255, 255));
    EXPECT_EQ(set.GetTextWidth(text), 2400);
}

TEST_F(CharSetWithTestFace, ACodeWithoutGlyphDrawsThePanelOutlineScaledToTheCell)
{
    CCharSet set;
    ASSERT_NE(set.CreateCharSetFont(QStringLiteral("IBM437"), 16, 32), 0);
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        set.DrawCells(painter, QPoint(0, 0), QString(QChar(5)) + QLatin1Char('A'));
    }
    const QRgb ink = qRgb(0, 0, 0), paper = qRgb(255, 255, 255);
    // The outline's border, every face pixel two screen pixels wide; inside it nothing.
    for (const QPoint p : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 31), QPoint(15, 31), QPoint(0, 16), QPoint(14, 16)})
        EXPECT_EQ(image.pixel(p), ink) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixel(7, 16), paper);
    // 'A' (0x41): its one column of ink, 1 in the face, 2..3 in the cell, over rows 4..27.
    EXPECT_EQ(image.pixel(16 + 2, 10), ink);
    EXPECT_EQ(image.pixel(16 + 3, 27), ink);
    EXPECT_EQ(image.pixel(16 + 4, 10), paper);
    EXPECT_EQ(image.pixel(16 + 2, 2), paper);
}

TEST(CharSetSystemFont, MissingFaceFallsBackToAListedFamily)
{
    if (!charSetGuiReady())
        GTEST_SKIP() << "no GUI application";
    ASSERT_EQ(g_FindBitmapFace(QStringLiteral("IBM437")), nullptr);
    CFontNameList list;
    const sLogFont* first = list.FindFont(nullptr);
    ASSERT_NE(first, nullptr) << "no fixed-pitch family installed";
    CCharSet set(&list);
    ASSERT_NE(set.CreateCharSetFont(QStringLiteral("No Such Face"), 8, 16), 0);
    EXPECT_FALSE(set.isBitmapFace());
    EXPECT_NE(set.faceName(), QStringLiteral("No Such Face"));
    EXPECT_EQ(set.description(), QStringLiteral("%1 8x16").arg(set.faceName()));
    EXPECT_NE(list.FindFont(&set.faceName()), nullptr);
}

TEST(CharSetSystemFont, SystemFontIsStretchedToTheCell)
{
    if (!charSetGuiReady())
        GTEST_SKIP() << "no GUI application";
    CCharSet set;
    ASSERT_NE(set.CreateCharSetFont(QStringLiteral("DejaVu Sans Mono"), 12, 16), 0);
    EXPECT_EQ(set.faceName(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(set.fontType(), TrueTypeFontType);
    EXPECT_NEAR(set.charWidth('M'), 12, 1);
    EXPECT_NEAR(set.GetTextWidth(QStringLiteral("MMMM")), 48, 4);
}

}  // namespace
