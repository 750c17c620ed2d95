// The bar-graph previews: frame and sample level for every direction and scale side, the
// scale's ticks and labels, and the bar made of characters, checked as numbers and as
// pixels on images.
#include "BarGraphPainters.h"
#include "CCharSet.h"
#include "ColorTable.h"
#include "LanguagePack.h"
#include "ProjectSchema.h"
#include "TestApplication.h"
#include "TestBitmapFace.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Checks the bar-graph code at two levels. barGraphGeometry, barScaleTickOffset, barScaleLayout
// and charBarFrame return numbers that are compared directly; PaintBarGraph, PaintBarScale and
// PaintCharBarGraph draw into a white QImage whose single pixels are then read. The fixture first
// fills the palette and makes a language pack current, since colours and scale labels are looked
// up there, and it drops the pack after each test.
QRect cornerRect(int l, int t, int r, int b)
{
    QRect rect;
    rect.setCoords(l, t, r, b);
    return rect;
}

std::string show(const QRect& c)
{
    return "(" + std::to_string(c.left()) + ", " + std::to_string(c.top()) + ", " + std::to_string(c.right()) + ", " +
           std::to_string(c.bottom()) + ")";
}

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// Tells only white from non-white, so a shape painted in white counts as no ink.
bool ink(const QImage& image, int x, int y) { return image.pixel(x, y) != qRgb(255, 255, 255); }

class BarGraphPaintersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        InitPalette256();
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        // The pack becomes current for the whole program, not just for this fixture, which is why
        // TearDown sets it back to null.
        setCurrentLanguagePack(pack);
    }
    void TearDown() override { setCurrentLanguagePack(nullptr); }
};

// The frame leaves 5 percent free at both ends of the bar and 30 percent on each long side: 100 x
// 200 gives 30..70 across and 10..190 along. A plain bar fills 60 percent: of 180 pixels that is
// 108, so it starts at 190 - 108 = 82, or reversed ends at 10 + 108 = 118. With the zero in the
// middle it covers a quarter of the length from the centre, 100 - 45 = 55.
TEST_F(BarGraphPaintersTest, FillRectanglesForEveryDirectionAndScaleSide)
{
    // Direction bit 0 vertical, bit 1 zero in the middle, bit 3 reversed; [Axis] bits 0-1
    // the scale side (vertical: 2 right, else left; horizontal: 0 below, else above).
    const struct {
        int direction, axis;
        QRect rect, frame, fill;
    } cases[] = {
        // vertical on 100 x 200: frame (30, 10) - (70, 190)
        {1, 2, cornerRect(0, 0, 100, 200), cornerRect(30, 10, 70, 190), cornerRect(31, 82, 69, 189)},
        {9, 2, cornerRect(0, 0, 100, 200), cornerRect(30, 10, 70, 190), cornerRect(31, 11, 69, 118)},
        {1, 0, cornerRect(0, 0, 100, 200), cornerRect(30, 10, 70, 190), cornerRect(32, 82, 69, 189)},
        {9, 1, cornerRect(0, 0, 100, 200), cornerRect(30, 10, 70, 190), cornerRect(32, 11, 69, 118)},
        {3, 2, cornerRect(0, 0, 100, 200), cornerRect(30, 10, 70, 190), cornerRect(31, 55, 69, 100)},
        {11, 0, cornerRect(0, 0, 100, 200), cornerRect(30, 10, 70, 190), cornerRect(31, 100, 69, 145)},
        // vertical on 200 x 100: frame (60, 5) - (140, 95)
        {1, 2, cornerRect(0, 0, 200, 100), cornerRect(60, 5, 140, 95), cornerRect(61, 41, 139, 94)},
        {9, 2, cornerRect(0, 0, 200, 100), cornerRect(60, 5, 140, 95), cornerRect(61, 6, 139, 59)},
        {1, 3, cornerRect(0, 0, 200, 100), cornerRect(60, 5, 140, 95), cornerRect(62, 41, 139, 94)},
        {9, 0, cornerRect(0, 0, 200, 100), cornerRect(60, 5, 140, 95), cornerRect(62, 6, 139, 59)},
        {3, 0, cornerRect(0, 0, 200, 100), cornerRect(60, 5, 140, 95), cornerRect(61, 28, 139, 50)},
        {11, 2, cornerRect(0, 0, 200, 100), cornerRect(60, 5, 140, 95), cornerRect(61, 50, 139, 72)},
        // horizontal on 200 x 100: frame (10, 30) - (190, 70)
        {0, 0, cornerRect(0, 0, 200, 100), cornerRect(10, 30, 190, 70), cornerRect(11, 31, 118, 69)},
        {8, 0, cornerRect(0, 0, 200, 100), cornerRect(10, 30, 190, 70), cornerRect(82, 31, 189, 69)},
        {0, 1, cornerRect(0, 0, 200, 100), cornerRect(10, 30, 190, 70), cornerRect(11, 32, 118, 69)},
        {8, 2, cornerRect(0, 0, 200, 100), cornerRect(10, 30, 190, 70), cornerRect(82, 32, 189, 69)},
        {2, 0, cornerRect(0, 0, 200, 100), cornerRect(10, 30, 190, 70), cornerRect(100, 31, 145, 69)},
        {10, 1, cornerRect(0, 0, 200, 100), cornerRect(10, 30, 190, 70), cornerRect(55, 32, 100, 69)},
        // horizontal on 100 x 200: frame (5, 60) - (95, 140)
        {0, 0, cornerRect(0, 0, 100, 200), cornerRect(5, 60, 95, 140), cornerRect(6, 61, 59, 139)},
        {8, 0, cornerRect(0, 0, 100, 200), cornerRect(5, 60, 95, 140), cornerRect(41, 61, 94, 139)},
        {0, 3, cornerRect(0, 0, 100, 200), cornerRect(5, 60, 95, 140), cornerRect(6, 62, 59, 139)},
        {8, 1, cornerRect(0, 0, 100, 200), cornerRect(5, 60, 95, 140), cornerRect(41, 62, 94, 139)},
        {2, 0, cornerRect(0, 0, 100, 200), cornerRect(5, 60, 95, 140), cornerRect(50, 61, 72, 139)},
        {10, 2, cornerRect(0, 0, 100, 200), cornerRect(5, 60, 95, 140), cornerRect(27, 62, 50, 139)},
    };
    // A scale left of or above the bar moves that edge of the fill one pixel further in, 32
    // instead of 31. Vertical bars with a middle zero keep 31 or 61 on either side, horizontal
    // ones do move. A quarter of 90 is 22.5, and the results differ by direction: the vertical bar
    // starts at 50 - 22 = 28, the horizontal one at 27.
    for (const auto& c : cases) {
        const BarGraphGeometry g = barGraphGeometry(c.direction, c.axis, c.rect, true);
        EXPECT_EQ(show(g.frame), show(c.frame)) << "direction " << c.direction << " axis " << c.axis;
        EXPECT_EQ(show(g.fill), show(c.fill)) << "direction " << c.direction << " axis " << c.axis;
    }
    // Without scale room the frame is the whole (normalised) rectangle.
    for (int direction : {0, 1})
        EXPECT_EQ(show(barGraphGeometry(direction, 2, cornerRect(100, 200, 0, 0), false).frame),
                  show(cornerRect(0, 0, 100, 200)));
}

// The level takes the lower 60 percent, rows 82 to 189, so row 40 must show the bar's colour 2 and
// row 150 the level's colour 10.
TEST_F(BarGraphPaintersTest, BarGraphPaintsFrameBarAndLevel)
{
    svBMIB bar;
    bar.Direction = 1;
    bar.Axis = 2;   // no scale: bit 6 clear
    bar.FrameColor = 0;
    QImage image = blank(100, 200);
    {
        QPainter painter(&image);
        PaintBarGraph(bar, painter, nullptr, cornerRect(0, 0, 100, 200), 2, 10, 0, true);
    }
    EXPECT_EQ(image.pixel(5, 5), colorOfIndex(15).rgb());     // outside the frame
    EXPECT_EQ(image.pixel(30, 100), colorOfIndex(0).rgb());   // frame
    EXPECT_EQ(image.pixel(50, 40), colorOfIndex(2).rgb());    // bar above the level
    EXPECT_EQ(image.pixel(50, 150), colorOfIndex(10).rgb());  // level
    EXPECT_EQ(image.pixel(75, 100), colorOfIndex(15).rgb());  // no scale drawn
}

// Tick k stands at length * k / 10, rounded down for each tick by itself: 105 * 5 / 10 gives 52
// and tick 10 reaches the full 105. Adding a fixed step of 10 would stop at 100, five pixels short
// of the end.
TEST_F(BarGraphPaintersTest, ScaleTicksSpreadTheRemainder)
{
    EXPECT_EQ(barScaleTickOffset(105, 10), 105);
    EXPECT_EQ(barScaleTickOffset(105, 5), 52);
    EXPECT_EQ(barScaleTickOffset(105, 1), 10);
    EXPECT_EQ(barScaleTickOffset(100, 7), 70);

    // A vertical scale up from (50, 150) to (50, 45): ticks right of it with side 0.
    for (int side : {0, 1}) {
        QImage image = blank(120, 200);
        {
            QPainter painter(&image);
            PaintBarScale(painter, nullptr, 0, side, 50, 150, 50, 45, QRect(), true, false, false, true, true);
        }
        const int away = side == 0 ? 1 : -1;
        for (int k = 0; k <= 10; ++k) {
            const int y = 150 - barScaleTickOffset(105, k);
            // Ticks 0, 5 and 10 are six pixels long, the others four. The length includes the
            // scale line itself: on side 0 a long tick covers columns 50 to 55 and leaves 56
            // white.
            const int length = k % 5 == 0 ? 6 : 4;
            EXPECT_TRUE(ink(image, 50 + away * (length - 1), y)) << "side " << side << " tick " << k;
            EXPECT_FALSE(ink(image, 50 + away * length, y)) << "side " << side << " tick " << k;
            EXPECT_FALSE(ink(image, 50 - away, y)) << "ticks point away from the bar";
        }
        EXPECT_TRUE(ink(image, 50 + away * 5, 45));   // tick 10 at 105
        EXPECT_TRUE(ink(image, 50 + away * 5, 98));   // tick 5 at 52
    }
    // A horizontal scale below its bar points down.
    QImage image = blank(200, 40);
    {
        QPainter painter(&image);
        PaintBarScale(painter, nullptr, 0, 0, 10, 10, 115, 10, QRect(), false, false, false, true, true);
    }
    // Tick 10 stands at 10 + 105 = 115 and tick 5 at 10 + 52 = 62, both down to row 15; tick 1 at
    // column 20 is short and ends at row 13.
    EXPECT_TRUE(ink(image, 115, 15));
    EXPECT_TRUE(ink(image, 62, 15));
    EXPECT_FALSE(ink(image, 20, 14));
    EXPECT_TRUE(ink(image, 20, 13));
}

TEST_F(BarGraphPaintersTest, ScaleLabelsZeroAndReversal)
{
    const QSize cell(4, 6);
    const QString max = loadText(51489), min = loadText(51490);
    ASSERT_FALSE(max.isEmpty());
    const BarScaleLayout plain = barScaleLayout({50, 150}, {50, 45}, true, 0, false, false, cell);
    EXPECT_FALSE(plain.showZero);
    EXPECT_EQ(plain.startLabel, min);
    EXPECT_EQ(plain.endLabel, max);
    // Right of the scale a label starts behind the longest tick and one free pixel, 50 + 6 + 1 =
    // 57; the start label sits one cell height above the scale's foot, 150 - 6 = 144.
    EXPECT_EQ(plain.startLabelAt, QPoint(57, 144));
    EXPECT_EQ(plain.endLabelAt, QPoint(57, 41));

    const BarScaleLayout reversed = barScaleLayout({50, 150}, {50, 45}, true, 1, true, true, cell);
    EXPECT_TRUE(reversed.showZero);
    EXPECT_EQ(reversed.startLabel, max);
    EXPECT_EQ(reversed.endLabel, min);
    EXPECT_EQ(reversed.zeroAt, QPoint(36, 92));
    // On the left side the text has to end before the ticks, so its width, 4 pixels for each
    // character, is subtracted as well.
    EXPECT_EQ(reversed.startLabelAt, QPoint(50 - 6 - 4 * int(max.size()) - 1, 144));

    const BarScaleLayout above = barScaleLayout({10, 20}, {115, 20}, false, 1, true, false, cell);
    EXPECT_EQ(above.startLabelAt, QPoint(10, 20 - 6 - 6 - 1));
    // The zero is centred on tick 5: column 10 + 52 = 62 less half of the 4-pixel cell. The start
    // label begins at the scale's start and the end label finishes at its end, 115.
    EXPECT_EQ(above.zeroAt, QPoint(62 - 2, 7));
    EXPECT_EQ(above.endLabelAt, QPoint(115 - 4 * int(max.size()), 7));

    // The "0" is drawn only with the middle-zero flag.
    TestBitmapFaceScope face;
    CCharSet font;
    ASSERT_TRUE(font.CreateCharSetFont(QStringLiteral("IBM437"), 8, 16));
    for (bool middle : {false, true}) {
        QImage image = blank(120, 200);
        {
            QPainter painter(&image);
            PaintBarScale(painter, &font, 0, 0, 30, 150, 30, 45, QRect(), true, middle, false, true, true);
        }
        // "0" (code 48) inks column 0 of its cell at (37, 92), rows 2..13.
        EXPECT_EQ(ink(image, 37, 92 + 5), middle);
    }
}

// The frame is five pixels larger than the cell across the bar: 16 + 5 = 21 makes rows 49 to 70, 8
// + 5 = 13 makes columns 47 to 60. One character stands inside each end, and the middle stays
// white.
TEST_F(BarGraphPaintersTest, CharacterBarDrawsTheFillCharacterAtBothEnds)
{
    TestBitmapFaceScope face;
    CCharSet set;
    ASSERT_TRUE(set.CreateCharSetFont(QStringLiteral("IBM437"), 8, 16));
    svBMIB bar;
    bar.FrameColor = 1;
    // '#' (35) inks column 3 of its cell, rows 2..13.
    const QString fill = QStringLiteral("#");

    // Horizontal on 200 x 100: frame (10, 49) - (190, 70).
    QImage image = blank(200, 100);
    {
        QPainter painter(&image);
        PaintCharBarGraph(bar, painter, fill, &set, cornerRect(0, 0, 200, 100), 0, 0, 0, true);
    }
    EXPECT_EQ(show(charBarFrame(0, cornerRect(0, 0, 200, 100), QSize(8, 16), true)), show(cornerRect(10, 49, 190, 70)));
    EXPECT_EQ(image.pixel(10, 60), colorOfIndex(1).rgb());
    // The first cell lies three pixels inside the frame, at column 13; column 3 of '#' is then 16,
    // and row 52 + 5 = 57 is within its inked rows.
    EXPECT_TRUE(ink(image, 10 + 3 + 3, 49 + 3 + 5));            // first cell
    EXPECT_TRUE(ink(image, 190 - 8 - 3 + 3, 49 + 3 + 5));       // last cell
    EXPECT_FALSE(ink(image, 100, 49 + 3 + 5));                  // nothing between

    // Vertical on 100 x 200: frame (47, 10) - (60, 190).
    bar.Direction = 1;
    image = blank(100, 200);
    {
        QPainter painter(&image);
        PaintCharBarGraph(bar, painter, fill, &set, cornerRect(0, 0, 100, 200), 0, 0, 0, true);
    }
    EXPECT_EQ(show(charBarFrame(1, cornerRect(0, 0, 100, 200), QSize(8, 16), true)), show(cornerRect(47, 10, 60, 190)));
    EXPECT_TRUE(ink(image, 47 + 3 + 3, 10 + 3 + 5));
    EXPECT_TRUE(ink(image, 47 + 3 + 3, 190 - 16 - 2 + 5));
    EXPECT_FALSE(ink(image, 47 + 3 + 3, 100));
}

}  // namespace
