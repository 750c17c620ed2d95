/*
 * Checks a plain draw object against a fake view: handles, cursors, hit testing, dragging,
 * snapping, texts, line and fill settings, and keys. Each test starts from the rectangle 10, 20 to
 * 50, 60 on a page of 320 by 240 with a grid of 8. The object reads the drag mode, handle and grid
 * from the view, so those are set before SetPosition is called. Many tests store inverted
 * rectangles on purpose, because the object keeps its corners as drawn.
 */
#include "CDrawObj.h"
#include "ColorTable.h"
#include "DrawObjFixture.h"
#include "LanguagePack.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DrawObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPalette256();
        obj = std::make_unique<CDrawObj>(corners(10, 20, 50, 60));
        obj->setView(&view);
    }
    // Declared before the object, so the view is destroyed after the object that points to it.
    FakeDrawView view;
    std::unique_ptr<CDrawObj> obj;
};

TEST_F(DrawObjTest, HandlesRunClockwiseFromTopLeft)
{
    // Handles are numbered from 1, hence the h - 1 when the table is read. The middles lie
    // halfway: 10 and 50 give 30.
    const QPoint expected[] = {{10, 20}, {30, 20}, {50, 20}, {50, 40}, {50, 60}, {30, 60}, {10, 60}, {10, 40}};
    EXPECT_EQ(obj->CountHandles(), 8);
    for (int h = 1; h <= 8; ++h)
        EXPECT_EQ(obj->HandlePoint(h), expected[h - 1]) << h;
    // Middles use the rectangle as stored, integer division.
    obj->m_rcPos = corners(50, 61, 10, 20);
    EXPECT_EQ(obj->HandlePoint(2), QPoint(30, 61));
    // The halving starts at the stored top: 61 + (20 - 61) / 2 is 61 - 20 = 41, as the division
    // truncates toward zero. (61 + 20) / 2 would give 40.
    EXPECT_EQ(obj->HandlePoint(4), QPoint(10, 41));
}

TEST_F(DrawObjTest, CursorsSwapWhenExactlyOneAxisIsInverted)
{
    const struct {
        QRect pos;
        Qt::CursorShape c1, c3;
    } cases[] = {
        {corners(10, 20, 50, 60), Qt::SizeFDiagCursor, Qt::SizeBDiagCursor},
        {corners(50, 20, 10, 60), Qt::SizeBDiagCursor, Qt::SizeFDiagCursor},
        {corners(10, 60, 50, 20), Qt::SizeBDiagCursor, Qt::SizeFDiagCursor},
        {corners(50, 60, 10, 20), Qt::SizeFDiagCursor, Qt::SizeBDiagCursor},
    };
    // Opposite corners share a cursor: 1 with 5 and 3 with 7. Inverting both axes swaps the
    // diagonal twice, so the last case equals the first.
    for (const auto& c : cases) {
        obj->m_rcPos = c.pos;
        EXPECT_EQ(obj->HandleCursor(1), c.c1);
        EXPECT_EQ(obj->HandleCursor(5), c.c1);
        EXPECT_EQ(obj->HandleCursor(3), c.c3);
        EXPECT_EQ(obj->HandleCursor(7), c.c3);
        EXPECT_EQ(obj->HandleCursor(2), Qt::SizeVerCursor);
        EXPECT_EQ(obj->HandleCursor(8), Qt::SizeHorCursor);
    }
}

TEST_F(DrawObjTest, HitTestSelectedFindsHandlesOnly)
{
    // A selected object answers with the handle number, and a handle reaches two units from its
    // point: 8, 18 still hits handle 1 at 10, 20, while 7, 20 misses. An unselected one answers 1
    // for its body, where right and bottom are excluded: 49, 59 hits and 50, 40 does not.
    const struct {
        int x, y;
        bool selected;
        int hit;
    } cases[] = {
        {12, 22, true, 1},  {8, 18, true, 1},  {7, 20, true, 0},   {52, 62, true, 5}, {30, 40, true, 0},
        {30, 40, false, 1}, {10, 20, false, 1}, {50, 40, false, 0}, {30, 60, false, 0}, {49, 59, false, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(obj->HitTestPoint(c.x, c.y, c.selected), c.hit) << c.x << "," << c.y << " " << c.selected;
}

TEST_F(DrawObjTest, RubberBandFindsZeroWidthObjectsThroughTheirCorners)
{
    EXPECT_TRUE(obj->IntersectsRect(corners(40, 50, 100, 100)));
    EXPECT_FALSE(obj->IntersectsRect(corners(51, 61, 100, 100)));
    // The bottom-right corner lies in the band although the areas only touch.
    EXPECT_TRUE(obj->IntersectsRect(corners(50, 60, 100, 100)));
    obj->m_rcPos = corners(30, 20, 30, 60);  // zero width
    // The band is drawn from bottom right to top left, so it has to be normalised before the
    // corners are tested.
    EXPECT_TRUE(obj->IntersectsRect(corners(100, 100, 0, 0)));
    EXPECT_FALSE(obj->IntersectsRect(corners(31, 0, 100, 100)));
}

TEST_F(DrawObjTest, DraggedHandleStopsAtThePageEdges)
{
    obj->DragHandle(1, -30, -5);
    EXPECT_EQ(obj->m_rcPos, corners(0, 0, 50, 60));
    obj->DragHandle(5, 900, 900);
    EXPECT_EQ(obj->m_rcPos, corners(0, 0, 320, 240));
    // Handle 6 is the middle of the bottom edge, so the x of 100 is ignored and only the bottom
    // moves.
    obj->DragHandle(6, 100, 100);
    EXPECT_EQ(obj->m_rcPos, corners(0, 0, 320, 100));
    EXPECT_TRUE(view.modified);
}

TEST_F(DrawObjTest, SnappingByDragMode)
{
    // Move: the normalised top-left snaps, truncating toward zero.
    view.mode = 2;
    // Normalised, the rectangle starts at 13, 11, which snaps to 8, 8. The size of 40 by 20 is
    // kept, giving 48, 28 for the other corner.
    obj->SetPosition(corners(53, 31, 13, 11));
    EXPECT_EQ(obj->m_rcPos, corners(8, 8, 48, 28));
    // Size: only the dragged edges.
    view.mode = 3;
    view.handle = 4;
    // Handle 4 moves the right edge, so 61 becomes 56 while the other three edges stay off the
    // grid.
    obj->SetPosition(corners(9, 9, 61, 29));
    EXPECT_EQ(obj->m_rcPos, corners(9, 9, 56, 29));
    // Snapping off: where it was put.
    view.snap = false;
    view.mode = 2;
    obj->SetPosition(corners(3, 5, 13, 15));
    EXPECT_EQ(obj->m_rcPos, corners(3, 5, 13, 15));
    // Nothing changes for the same rectangle.
    view.modified = false;
    obj->SetPosition(corners(3, 5, 13, 15));
    EXPECT_FALSE(view.modified);
}

TEST_F(DrawObjTest, LineMovedWithSnappingRunsLeftToRight)
{
    obj->m_nShape = ShapeLine;
    view.mode = 2;
    // The ends are swapped so that the line starts at 30, 43. That start snaps to 24, 40, a shift
    // of -6, -3, and the other end moves with it from 70, 13 to 64, 10.
    obj->SetPosition(corners(70, 13, 30, 43));  // drawn right to left, falling to the left
    EXPECT_EQ(obj->m_rcPos, corners(24, 40, 64, 10));
    EXPECT_EQ(obj->StatusText(), QStringLiteral("24, 40;  64, 10;  "));
    obj->m_rcPos = corners(70, 13, 30, 43);
    // The status text names the left end first without changing the stored rectangle.
    EXPECT_EQ(obj->StatusText(), QStringLiteral("30, 43;  70, 13;  "));
    // Sizing a line by handle 2 snaps its end.
    view.mode = 3;
    view.handle = 2;
    obj->SetPosition(corners(3, 3, 21, 21));
    EXPECT_EQ(obj->m_rcPos, corners(3, 3, 16, 16));
}

TEST_F(DrawObjTest, StatusAndTypeTexts)
{
    auto pack = std::make_shared<LanguagePack>();
    ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
    setCurrentLanguagePack(pack);
    obj->m_rcPos = corners(50, 60, 10, 20);
    obj->UpdateTypeText();
    EXPECT_EQ(obj->m_strTypeText, QStringLiteral("Rectangle,  "));
    obj->ShowStatus();
    EXPECT_EQ(view.status, QStringLiteral("10, 20;  40 x 40;  Rectangle,  "));
    obj->m_nShape = ShapeTouchField;
    obj->UpdateTypeText();
    EXPECT_EQ(obj->m_strTypeText, loadText(26) + QStringLiteral(",  "));
    for (int shape : {13, 14, 15, 20}) {
        obj->m_nShape = shape;
        obj->UpdateTypeText();
        EXPECT_TRUE(obj->m_strTypeText.isEmpty()) << shape;
    }
    // The language pack is global, so it is taken away again for the tests that follow.
    setCurrentLanguagePack(nullptr);
}

TEST_F(DrawObjTest, LineAndFillChoicesRoundTrip)
{
    const struct {
        bool fill;
        int style, hatch;
        int choice;
    } cases[] = {{false, 0, 0, 1}, {true, 0, 0, 0}, {true, 2, 0, 6}, {true, 2, 1, 7},
                 {true, 2, 2, 2},  {true, 2, 3, 5}, {true, 2, 4, 3}, {true, 2, 5, 4}};
    // Each choice is checked in both directions: from the brush to the choice number, then from
    // that number into a fresh object. The hatch is compared for hatched brushes only.
    for (const auto& c : cases) {
        obj->m_bFill = c.fill;
        obj->m_FillBrush.style = c.style;
        obj->m_FillBrush.hatch = c.hatch;
        EXPECT_EQ(obj->fillChoice(), c.choice);
        CDrawObj back;
        back.ApplyLineFill(c.choice, 2, 3);
        EXPECT_EQ(back.m_bFill, c.fill);
        if (c.fill) {
            EXPECT_EQ(back.m_FillBrush.style, c.style);
            if (c.style == BrushHatched) {
                EXPECT_EQ(back.m_FillBrush.hatch, c.hatch);
            }
        }
        EXPECT_EQ(back.m_LinePen.style, 2);
        EXPECT_EQ(back.m_LinePen.width, QPoint(3, 3));
    }
    // Zero for both line values switches the line off, yet the width choice still reads 1.
    obj->ApplyLineFill(0, 0, 0);
    EXPECT_FALSE(obj->m_bLine);
    EXPECT_EQ(obj->lineWidthChoice(), 1);
    EXPECT_EQ(qtHatchStyle(4), Qt::CrossPattern);
    EXPECT_EQ(qtPenStyle(3), Qt::DashDotLine);
}

TEST_F(DrawObjTest, ColoursByIndexAndKeys)
{
    // With true the number is a palette index, which is kept and looked up for the brush. With
    // false it is a colour value, and the stored index becomes 0.
    obj->SetFillColorIndex(9, true);
    EXPECT_EQ(obj->m_nFillColor, 9);
    EXPECT_EQ(obj->m_FillBrush.color, c_color256[9]);
    EXPECT_TRUE(view.modified);
    obj->SetLineColor(0x123456, false);
    EXPECT_EQ(obj->m_nLineColor, 0);
    EXPECT_EQ(obj->KeyDown(16, 1, 0), 1);
    EXPECT_EQ(obj->KeyDown(17, 1, 0), 1);
    // Key 17 sets bit 1 and key 16 sets bit 2. Both together give 3, and releasing 16 leaves 1.
    EXPECT_EQ(obj->m_wKeyState, 3);
    EXPECT_EQ(obj->KeyUp(16, 1, 0), 1);
    EXPECT_EQ(obj->m_wKeyState, 1);
    EXPECT_EQ(obj->KeyDown(46, 1, 0), -1);
    EXPECT_EQ(obj->KeyDown(65, 1, 0), 0);
}

}  // namespace
