// The drawing tools' arithmetic: snapped offsets, moves that stop at the page edge
// together, the smallest shape kept, and the tools of the commands.
#include "PageAlign.h"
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

TEST(PageToolsRules, AlignmentTableWithTheFirstAsReference)
{
    // The reference 10..50 x 20..40, a rectangle 60..70 x 5..35 and a line from (100, 80) to (80, 90).
    const QList<AlignItem> items = {{corners(10, 20, 50, 40), false}, {corners(60, 5, 70, 35), false},
                                    {corners(100, 80, 80, 90), true}};
    const struct {
        int command;
        QRect rect, line;
    } cases[] = {
        {AlignCommand::Left, corners(10, 5, 20, 35), corners(30, 80, 10, 90)},
        {AlignCommand::Right, corners(40, 5, 50, 35), corners(50, 80, 30, 90)},
        {AlignCommand::Top, corners(60, 20, 70, 50), corners(100, 20, 80, 30)},
        {AlignCommand::Bottom, corners(60, 10, 70, 40), corners(100, 30, 80, 40)},
        // The line's width is measured by its points; its right-hand point is the first and moves.
        {AlignCommand::Width, corners(60, 5, 100, 35), corners(120, 80, 80, 90)},
        {AlignCommand::Height, corners(60, 5, 70, 25), corners(100, 80, 80, 100)},
        {AlignCommand::Size, corners(60, 5, 100, 25), corners(120, 80, 80, 100)},
        // Centred on 30 and 30: left = 30 - width / 2.
        {AlignCommand::CentreX, corners(25, 5, 35, 35), corners(40, 80, 20, 90)},
        {AlignCommand::CentreY, corners(60, 15, 70, 45), corners(100, 25, 80, 35)},
        {AlignCommand::None, corners(60, 5, 70, 35), corners(100, 80, 80, 90)},
    };
    for (const auto& c : cases) {
        const QList<QRect> out = AlignRects(c.command, items);
        ASSERT_EQ(out.size(), 3);
        EXPECT_EQ(out[1], c.rect) << c.command;
        EXPECT_EQ(out[2], c.line) << c.command;
        EXPECT_EQ(out[0], items[0].rect) << c.command;  // the reference stays where it is
    }
    // One object has nothing to align with.
    EXPECT_EQ(AlignRects(AlignCommand::Left, {items[1]}), QList<QRect>{items[1].rect});
}

}  // namespace
