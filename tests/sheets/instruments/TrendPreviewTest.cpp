// The trend preview drawn into images: plot area, axis ticks, fixed samples, the axes
// [Axis] asks for, the swapped labels and the direction of each hatch.
#include "CDrawTrend.h"
#include "ColorTable.h"
#include "InstrumentFixture.h"
#include "LanguagePack.h"
#include "QStringPrint.h"
#include "TrendRandom.h"
#include "TrendTexts.h"

#include <QImage>
#include <QPainter>

namespace {

// Each test draws the trend into an image in memory and checks pixels, or compares whole images
// with each other. SetUp replaces the random source with a repeatable number sequence, because the
// curves' samples are made from random numbers. The samples belong to the curve item and last
// until its kind changes, so the order of setting the source, changing the kind and drawing
// matters.
class TrendPreviewTest : public InstrumentFixture {
protected:
    void SetUp() override
    {
        InstrumentFixture::SetUp();
        InitPalette256();
        // The mask keeps the numbers within 0 to 32767. From the start value 1 follow 13448 and
        // then 1585, the same in each test.
        SetTrendRandomSource([this] { return m_next = (m_next * 1103 + 12345) & 0x7FFF; });
        doc->setCurrentObjectId(0);
        trend = std::make_unique<CDrawTrend>(doc.get());
    }
    void TearDown() override
    {
        // The trend was built on the fixture's document, so it goes before the base class tears
        // down.
        trend.reset();
        // The installed function captures this and must not stay behind when the test object is
        // gone.
        SetTrendRandomSource(nullptr);
        InstrumentFixture::TearDown();
    }
    CTrendCurveItem& addCurve(qint16 attribute, int colour = 4)
    {
        svHCURVE row;
        row.Attribute = attribute;
        row.Color = quint8(colour);
        trend->GetCurveArray().push_back(
            std::make_unique<CTrendCurveItem>(trend.get(), doc.get(), row, "c", GetKind(attribute)));
        // The array holds pointers, so the reference survives later additions, but not a clear()
        // of the array.
        return *trend->GetCurveArray().back();
    }
    static int GetKind(qint16 a) { return (a & 1) ? 2 : (a & 2) ? 3 : 1; }
    QImage draw(int mode = 1, QSize size = {200, 100})
    {
        QImage image(size, QImage::Format_RGB32);
        // On a white ground, a pixel of another colour was drawn by the preview.
        image.fill(Qt::white);
        QPainter painter(&image);
        trend->DrawPreview(painter, QRect(QPoint(0, 0), size), QFont(), mode, 4, 14);
        return image;
    }
    std::unique_ptr<CDrawTrend> trend;
    int m_next = 1;
};

TEST_F(TrendPreviewTest, PlotAreaAndAxisTicks)
{
    const QRect plot = CDrawTrend::PlotArea(QRect(0, 0, 200, 100), 1);
    // Mode 1 leaves 30 pixels free at the left and right of the 200, while mode 0 below goes to
    // the full width.
    EXPECT_EQ(plot.left(), 30);
    EXPECT_EQ(plot.right(), 170);
    EXPECT_EQ(plot.bottom(), 80);
    EXPECT_EQ(plot.top(), 10);
    const QRect whole = CDrawTrend::PlotArea(QRect(0, 0, 200, 100), 0);
    EXPECT_EQ(whole.right(), 200);
    // The offsets are length * l / 10 cut to whole pixels: 95 * 3 / 10 is 28.5 and gives 28.
    const int expected[11] = {0, 9, 19, 28, 38, 47, 57, 66, 76, 85, 95};
    for (int l = 0; l <= 10; ++l)
        EXPECT_EQ(CDrawTrend::AxisTickOffset(95, l), expected[l]) << l;
    // The margin is 35 on each side, so 10 grows to 10 + 2 * 35 = 80.
    EXPECT_EQ(CDrawTrend::InflateByMargin(QRect(0, 0, 10, 10)), QRect(-35, -35, 80, 80));
}

TEST_F(TrendPreviewTest, SamplesStayUntilTheKindChanges)
{
    CTrendCurveItem& item = addCurve(0);
    const QImage first = draw();
    const auto samples = item.samples();
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(item.samples(), samples);
    item.SetKind(2);
    // The item's kind and its record's attribute are separate, so both are changed to make it a
    // bar.
    item.GetCurveRecord().Attribute = 1;
    EXPECT_FALSE(item.samplesMade());
    draw();
    EXPECT_NE(item.samples(), samples);
}

TEST_F(TrendPreviewTest, AxisBitsChooseTheAxes)
{
    // Outside the plot area only axes and labels draw.
    auto inkOutsidePlot = [](const QImage& image, int x0, int x1, int y0, int y1) {
        int ink = 0;
        // The end values are exclusive: x from 0 to 30 stops at 29, just left of the plot edge at
        // 30.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ink += image.pixel(x, y) != qRgb(255, 255, 255);
        return ink;
    };
    trend->GetAxis1()->m_rec.ScalColor = 0;
    trend->m_rec.Axis = 0;
    addCurve(0);
    const QImage none = draw();
    EXPECT_EQ(inkOutsidePlot(none, 0, 30, 0, 100), 0);
    EXPECT_EQ(inkOutsidePlot(none, 0, 200, 81, 100), 0);
    EXPECT_EQ(inkOutsidePlot(none, 171, 200, 0, 100), 0);
    trend->m_rec.Axis = 7;
    const QImage all = draw();
    EXPECT_GT(inkOutsidePlot(all, 0, 30, 0, 100), 0);    // Y1 ticks and labels
    EXPECT_GT(inkOutsidePlot(all, 30, 171, 81, 100), 0); // X ticks and labels
    EXPECT_GT(inkOutsidePlot(all, 171, 200, 0, 100), 0); // Y2
}

TEST_F(TrendPreviewTest, AttributeBit3SwapsTheXLabels)
{
    trend->m_rec.Axis = 4;
    const QImage normal = draw(1, {300, 200});
    trend->m_rec.Attribute = 8;
    const QImage swapped = draw(1, {300, 200});
    EXPECT_NE(normal, swapped);
    // The left end of the swapped axis shows what the right end of the normal one shows.
    QImage expected(300, 200, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        trend->m_rec.Attribute = 0;
        // The end points are the bottom edge of the plot in a 300 by 200 image: 15 percent in from
        // each side gives 45 and 255, and 80 percent down gives 160.
        trend->DrawAxis(painter, QFont(), 0, 0, QPoint(45, 160), QPoint(255, 160), false, true, true);
    }
    // Just the strip below the left end is compared, since the full preview draws more than this
    // one axis.
    const QRect leftLabel(45, 166, 40, 30);
    EXPECT_EQ(swapped.copy(leftLabel), expected.copy(leftLabel));
    EXPECT_EQ(loadText(TrendText::MaxLabel), QStringLiteral("Max"));
}

TEST_F(TrendPreviewTest, HatchDirectionsOfTheBarFills)
{
    // Inside a bar: which neighbours of a set pixel are set tells the line's direction.
    struct Case {
        int fill;
        bool rising, falling, horizontal, vertical;
    };
    const Case cases[] = {{1, true, false, false, false}, {4, false, true, false, false},
                          {5, false, false, true, false}, {6, false, false, false, true}};
    for (const Case& c : cases) {
        trend->GetCurveArray().clear();
        trend->m_rec.Axis = 0;
        // Bit 0 makes it a bar and the fill goes into the high byte: fill 5 gives 0x501.
        CTrendCurveItem& item = addCurve(qint16(1 | (c.fill << 8)), 0);
        SetTrendRandomSource([] { return 32767; });  // every bar full height
        // The detour over kind 1 is a real change of kind, so the next draw takes its samples from
        // the source set above.
        item.SetKind(1);
        item.SetKind(2);
        const QImage image = draw(0, {400, 300});
        SetTrendRandomSource(nullptr);
        // A point well inside the first bar (x 13..27, y 201..300).
        const QRgb ink = qRgb(0, 0, 0);
        int rising = 0, falling = 0, horizontal = 0, vertical = 0;
        for (int y = 220; y < 280; ++y)
            for (int x = 15; x < 25; ++x) {
                if (image.pixel(x, y) != ink)
                    continue;
                // Image y grows downwards, so the neighbour at x + 1, y - 1 lies up and to the
                // right, which marks a rising line.
                rising += image.pixel(x + 1, y - 1) == ink;
                falling += image.pixel(x + 1, y + 1) == ink;
                horizontal += image.pixel(x + 1, y) == ink;
                vertical += image.pixel(x, y + 1) == ink;
            }
        EXPECT_EQ(rising > 0, c.rising) << c.fill;
        EXPECT_EQ(falling > 0, c.falling) << c.fill;
        EXPECT_EQ(horizontal > 0, c.horizontal) << c.fill;
        EXPECT_EQ(vertical > 0, c.vertical) << c.fill;
    }
}

}  // namespace
