// The drawing tools' arithmetic: snapped offsets, moves that stop at the page edge
// together, the smallest shape kept, and the tools of the commands.
#include "PageTools.h"

#include <gtest/gtest.h>

namespace {

QRect corners(int l, int t, int r, int b)
{
    QRect rect;
    rect.setCoords(l, t, r, b);
    return rect;
}

TEST(PageToolsRules, OffsetsSnapHalfAStepAwayFromZero)
{
    const struct {
        QPoint offset, snapped;
    } cases[] = {
        {{-5, 0}, {-8, 0}}, {{-3, 0}, {0, 0}}, {{-4, 0}, {-8, 0}}, {{4, 3}, {8, 0}}, {{12, -12}, {16, -16}},
        {{11, 20}, {8, 24}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapOffset(c.offset, QSize(8, 8)), c.snapped) << c.offset.x() << "," << c.offset.y();
    EXPECT_EQ(SnapOffset(QPoint(-5, 3), QSize(1, 1)), QPoint(-5, 3));
    EXPECT_EQ(SnapPoint(QPoint(11, 12), QSize(8, 8)), QPoint(8, 16));
}

TEST(PageToolsRules, GroupStopsTogetherAtTheLeftEdge)
{
    const QList<QRect> saved = {corners(10, 10, 30, 30), corners(40, 20, 60, 50)};
    const QList<QRect> moved = MoveRects(saved, QPoint(-24, 0), QSize(400, 300));
    EXPECT_EQ(moved[0], corners(0, 10, 20, 30));
    EXPECT_EQ(moved[1], corners(30, 20, 50, 50));  // the distance stays 30
    // Past the far edge each one is shifted back on its own.
    const QList<QRect> far = MoveRects(saved, QPoint(350, 0), QSize(400, 300));
    EXPECT_EQ(far[0], corners(360, 10, 380, 30));
    EXPECT_EQ(far[1], corners(380, 20, 400, 50));
}

TEST(PageToolsRules, SmallShapesAndToolCommands)
{
    EXPECT_FALSE(IsTooSmall(corners(0, 0, 1, 5), true));  // a line 1 x 5 is kept
    EXPECT_TRUE(IsTooSmall(corners(0, 0, 1, 5), false));  // a rectangle is not
    EXPECT_TRUE(IsTooSmall(corners(3, 3, 4, 4), true));
    EXPECT_FALSE(IsTooSmall(corners(5, 5, 3, 1), false));
    EXPECT_EQ(ToolOfCommand(32770), Tool::Select);
    EXPECT_EQ(ToolOfCommand(32771), Tool::Line);
    EXPECT_EQ(ToolOfCommand(32772), Tool::Rectangle);
    EXPECT_EQ(ToolOfCommand(32774), Tool::Ellipse);
    EXPECT_EQ(ToolOfCommand(32812), -1);
    EXPECT_EQ(CommandOfTool(Tool::Text), 32815);
}

}  // namespace
