/*
 * Checks the geometry, hit testing and painting of rectangles, ellipses, lines and polygons in
 * memory, with no database. Shapes are attached to a fake view, whose mode, handle, snapping and
 * step steer how a new position is taken and whose modified flag records a change. Painting goes
 * into small images whose pixels are then compared. The palette is set up before each test of the
 * fixture; the polygon test runs without that fixture and builds its own view.
 */
#include "CDrawPoly.h"
#include "CDrawRect.h"
#include "ColorTable.h"
#include "DrawObjFixture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

class ShapesTest : public ::testing::Test {
protected:
    void SetUp() override { InitPalette256(); }
    // The vector owns the shapes. When it grows it moves the unique_ptrs and not the objects, so
    // pointers returned earlier stay valid.
    CDrawRect* make(int shape, const QRect& pos)
    {
        shapes.push_back(std::make_unique<CDrawRect>(pos));
        CDrawRect* s = shapes.back().get();
        s->m_nShape = shape;
        s->setView(&view);
        return s;
    }
    // Declared before the shapes and so destroyed after them, as they hold its address.
    FakeDrawView view;
    std::vector<std::unique_ptr<CDrawRect>> shapes;
};

TEST_F(ShapesTest, HandlesByShape)
{
    CDrawRect* round = make(ShapeRoundRect, corners(10, 10, 50, 40));
    CDrawRect* line = make(ShapeLine, corners(60, 50, 20, 10));
    CDrawRect* rect = make(ShapeEllipse, corners(10, 10, 50, 40));
    EXPECT_EQ(round->CountHandles(), 9);
    EXPECT_EQ(line->CountHandles(), 2);
    EXPECT_EQ(rect->CountHandles(), 8);
    // The ninth handle lies half a radius inside the right bottom corner: with a radius of 16, 50
    // - 8 = 42 and 40 - 8 = 32.
    EXPECT_EQ(round->HandlePoint(9), QPoint(42, 32));
    EXPECT_EQ(round->HandleCursor(9), Qt::SizeAllCursor);
    EXPECT_EQ(line->HandlePoint(1), QPoint(60, 50));
    EXPECT_EQ(line->HandlePoint(2), QPoint(20, 10));
    // One unit beside the end at (20, 10) still hits; the result is the handle's number, counted
    // from 1.
    EXPECT_EQ(line->HitTestPoint(21, 11, true), 2);
    line->DragHandle(2, 30, 90);
    EXPECT_EQ(line->m_rcPos, corners(60, 50, 30, 90));
}

TEST_F(ShapesTest, CornerHandleStaysBetweenTheMiddleAndTheEdge)
{
    CDrawRect* round = make(ShapeRoundRect, corners(10, 10, 50, 40));
    // The middle is (30, 25). The handle stops there, and the radius is twice its distance from
    // the edge: 40 across and 30 down.
    round->DragHandle(9, 0, 0);  // left of and above the middle
    EXPECT_EQ(round->m_nRadiusX, 2 * (50 - 30));
    EXPECT_EQ(round->m_nRadiusY, 2 * (40 - 25));
    round->DragHandle(9, 99, 99);  // beyond the corner: right - 1
    EXPECT_EQ(round->m_nRadiusX, 2);
    EXPECT_EQ(round->m_nRadiusY, 2);
    EXPECT_TRUE(view.modified);
}

TEST_F(ShapesTest, SizeModeRefusesShapesUnderTwoUnits)
{
    view.mode = 3;
    view.handle = 4;
    // With snapping off and steps of 1 the corners are taken as given, so the size alone decides.
    view.snap = false;
    view.step = QSize(1, 1);
    CDrawRect* rect = make(ShapeRectangle, corners(10, 10, 50, 40));
    rect->SetPosition(corners(10, 10, 11, 40));
    EXPECT_EQ(rect->m_rcPos, corners(10, 10, 50, 40));
    // A level line has no height, yet it is accepted at a length of 2; at 1 it is refused and
    // keeps the last accepted position.
    CDrawRect* line = make(ShapeLine, corners(10, 10, 50, 10));
    line->SetPosition(corners(10, 10, 12, 10));
    EXPECT_EQ(line->m_rcPos, corners(10, 10, 12, 10));
    line->SetPosition(corners(10, 10, 11, 10));
    EXPECT_EQ(line->m_rcPos, corners(10, 10, 12, 10));
}

TEST_F(ShapesTest, LineMeetsABandThatTouchesItsPen)
{
    CDrawRect* line = make(ShapeLine, corners(100, 10, 10, 100));  // right to left
    line->m_LinePen.width = QPoint(3, 3);
    // Left of the line's end, inside the pen's band only.
    EXPECT_TRUE(line->IntersectsRect(corners(5, 95, 9, 99)));
    // This band overlaps the line's bounding rectangle but lies far from the line itself, so
    // comparing rectangles would not be enough.
    EXPECT_FALSE(line->IntersectsRect(corners(0, 0, 20, 20)));
    // An upright line has a rectangle of no width and must still be found; the band's left side
    // lies on it.
    CDrawRect* vertical = make(ShapeLine, corners(30, 10, 30, 60));
    EXPECT_TRUE(vertical->IntersectsRect(corners(30, 20, 40, 30)));
}

TEST_F(ShapesTest, TransparentIndexDrawsNoFillOrNoOutline)
{
    const struct {
        int fill, line;
        bool inside, edge;
    } cases[] = {{254, 0, false, true}, {12, 254, true, false}, {12, 0, true, true}};
    for (const auto& c : cases) {
        CDrawRect* rect = make(ShapeRectangle, corners(10, 10, 50, 40));
        rect->SetFillColorIndex(c.fill, false);
        rect->SetLineColorIndex(c.line, false);
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The block ends the painter before the pixels are read.
            QPainter painter(&image);
            rect->Paint(painter);
        }
        EXPECT_EQ(image.pixel(30, 25) != qRgb(255, 255, 255), c.inside) << c.fill << "/" << c.line;
        // A false edge means no black outline; the pixel may still show the fill.
        EXPECT_EQ(image.pixel(10, 25) == qRgb(0, 0, 0), c.edge) << c.fill << "/" << c.line;
    }
}

TEST_F(ShapesTest, HatchesStayOnThePageGrid)
{
    CDrawRect* a = make(ShapeRectangle, corners(0, 0, 16, 16));
    // Shifted by 3 columns: hatches that began at each shape's own left side would be shifted too
    // and fail the comparison.
    CDrawRect* b = make(ShapeRectangle, corners(3, 0, 19, 16));
    for (CDrawRect* s : {a, b}) {
        s->m_FillBrush.style = BrushHatched;
        s->m_FillBrush.hatch = 1;  // vertical
        s->SetFillColorIndex(0, false);
        s->SetLineColorIndex(254, false);
    }
    QImage one(32, 32, QImage::Format_RGB32), two(32, 32, QImage::Format_RGB32);
    one.fill(Qt::white);
    two.fill(Qt::white);
    {
        QPainter p1(&one);
        a->Paint(p1);
        QPainter p2(&two);
        b->Paint(p2);
    }
    // Where both cover the page, the hatch lines fall on the same columns.
    for (int x = 4; x < 15; ++x)
        EXPECT_EQ(one.pixel(x, 8), two.pixel(x, 8)) << x;
}

TEST(PolygonTest, PointsGrowByTenAndRepeatsAreIgnored)
{
    FakeDrawView view;
    CDrawPoly poly;
    poly.setView(&view);
    EXPECT_FALSE(poly.m_bFill);
    poly.AddPoint({5, 5});
    EXPECT_EQ(poly.capacity(), 10);
    poly.AddPoint({5, 5});
    EXPECT_EQ(poly.pointCount(), 1);
    // Neighbouring points differ, so all ten are added; with the first that makes 11, one more
    // than the first block of 10 holds.
    for (int i = 1; i <= 10; ++i)
        poly.AddPoint({5 + 3 * i, 5 + (i % 2) * 20});
    EXPECT_EQ(poly.pointCount(), 11);
    EXPECT_EQ(poly.capacity(), 20);
    EXPECT_EQ(poly.m_rcPos, corners(5, 5, 35, 25));
    EXPECT_EQ(poly.CountHandles(), 11);
    EXPECT_EQ(poly.HandlePoint(2), QPoint(8, 25));
    // Same size, moved by 10 and 5, so the points move along and the first goes from (5, 5) to
    // (15, 10).
    poly.SetPosition(corners(15, 10, 45, 30));
    EXPECT_EQ(poly.HandlePoint(1), QPoint(15, 10));
    // Pulling one point outwards widens the enclosing rectangle; its right and bottom sides still
    // come from the other points.
    poly.DragHandle(1, 0, 0);
    EXPECT_EQ(poly.m_rcPos, corners(0, 0, 45, 30));
    EXPECT_TRUE(view.modified);
}

}  // namespace
