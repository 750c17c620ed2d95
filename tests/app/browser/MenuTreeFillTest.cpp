// Filling the page menu from page rows, and the panel front's geometry and key codes:
// pure functions, no project needed.
#include "MenuTreeFill.h"
#include "PanelPicture.h"

#include <gtest/gtest.h>

#include <ios>

namespace {

// Children are indices into fill.items, not keys. A free position is returned with its key
// negated, so one list shows both the order and which places are taken.
std::vector<int> childKeys(const MenuTreeFill& fill, int index)
{
    std::vector<int> keys;
    for (const int child : fill.items[std::size_t(index)].children)
        keys.push_back(fill.items[std::size_t(child)].kind == sMenuTreeItem::Empty ? -fill.items[std::size_t(child)].key
                                                                                  : fill.items[std::size_t(child)].key);
    return keys;
}

MenuTreeFill fillOf(std::vector<MenuRow> rows)
{
    return FillMenuTree(rows, 0, {}, QStringLiteral("free"), QStringLiteral("Menu"));
}

TEST(MenuTreeFillTest, NoRowsGiveTheRootWithSixEmptyPositions)
{
    const MenuTreeFill fill = fillOf({});
    // The root and its six free positions. Free places are real items with keys of their own, not
    // gaps.
    ASSERT_EQ(fill.items.size(), 7u);
    EXPECT_EQ(fill.items[0].kind, sMenuTreeItem::Root);
    EXPECT_EQ(childKeys(fill, 0), (std::vector<int>{-1000, -2000, -3000, -4000, -5000, -6000}));
    EXPECT_TRUE(fill.unplaced.isEmpty());
}

TEST(MenuTreeFillTest, RowsWithoutAPlaceAreListedAndTheRestStillPlaced)
{
    struct Case {
        const char* what;
        std::vector<MenuRow> rows;
        std::vector<int> unplacedKeys;
        std::vector<int> mainMenu;
    };
    // 128 in a row's last field makes it a submenu, which other rows need above them. Page 1200
    // fails because 1000 lacks it, while 1700 fails for its digit although 1000 has it. Of two
    // equal keys the first row keeps the place. Each case ends with a good row, except the last,
    // to show that filling goes on after a refusal.
    const Case cases[] = {
        {"a page below a page", {{1, "A", 1000, 0}, {2, "B", 1200, 0}, {3, "C", 2000, 0}}, {1200},
         {1000, 2000, -3000, -4000, -5000, -6000}},
        {"a digit above six", {{1, "A", 1000, 128}, {2, "B", 1700, 0}, {3, "C", 3000, 0}}, {1700},
         {1000, -2000, 3000, -4000, -5000, -6000}},
        {"a repeated key", {{1, "A", 2000, 0}, {2, "B", 2000, 0}, {3, "C", 4000, 0}}, {2000},
         {-1000, 2000, -3000, 4000, -5000, -6000}},
        {"a submenu on level four",
         {{1, "A", 1000, 128}, {2, "B", 1100, 128}, {3, "C", 1110, 128}, {4, "D", 1111, 128}, {5, "E", 1112, 0},
          {6, "F", 5000, 0}},
         {1111}, {1000, -2000, -3000, -4000, 5000, -6000}},
        {"a key past the last position", {{1, "A", 6000, 0}, {2, "B", 7000, 0}}, {7000},
         {-1000, -2000, -3000, -4000, -5000, 6000}},
    };
    for (const Case& c : cases) {
        const MenuTreeFill fill = fillOf(c.rows);
        std::vector<int> unplaced;
        // Refused rows are handed back as whole rows; their keys are enough to identify them here.
        for (const MenuRow& row : fill.unplaced)
            unplaced.push_back(row.menuKey);
        EXPECT_EQ(unplaced, c.unplacedKeys) << c.what;
        EXPECT_EQ(childKeys(fill, 0), c.mainMenu) << c.what;
    }
    // Under the level-4 submenu row the level-3 menu shows it as free, and 1112 in place.
    const MenuTreeFill deep = fillOf(cases[3].rows);
    // Children are reached by item index, so the item with key 1110 has to be found first.
    int level3 = -1;
    for (std::size_t i = 0; i < deep.items.size(); ++i)
        if (deep.items[i].key == 1110)
            level3 = int(i);
    ASSERT_GE(level3, 0);
    EXPECT_EQ(childKeys(deep, level3), (std::vector<int>{-1111, 1112, -1113, -1114, -1115, -1116}));
}

TEST(MenuTreeFillTest, AFullMenuHasAllPositionsAndChildKeysFollowTheLevel)
{
    // The level picks the digit the position goes into: 2000 on level 1 with position 3 gives 2000
    // + 3 * 100 = 2300. Level 0 fills the thousands and level 3 the ones.
    EXPECT_EQ(MenuChildKey(2000, 1, 3), 2300);
    EXPECT_EQ(MenuChildKey(2300, 2, 1), 2310);
    EXPECT_EQ(MenuChildKey(2310, 3, 6), 2316);
    EXPECT_EQ(MenuChildKey(0, 0, 4), 4000);
}

TEST(PanelPictureSizeTest, GrowsInOnePercentStepsAndShowsThreeQuarters)
{
    // 400 x 300 on 1000 x 800: width stops first (the next step would reach 990).
    const PanelPictureSize small = ScalePanelPicture(QSize(400, 300), QSize(1000, 800));
    // Repeats the growth step by step, because each step cuts off the fraction and a single power
    // of 1.01 would give other numbers. The limits are 10 less than the screen width and 10 more
    // than its height.
    int right = 400, bottom = 300, acceptedRight = 400, acceptedBottom = 300;
    for (int r = int(right * 1.01), b = int(bottom * 1.01); r - 1 < 990 && b - 1 < 810;
         r = int(r * 1.01), b = int(b * 1.01)) {
        acceptedRight = r;
        acceptedBottom = b;
    }
    // The picture is shown at three quarters of the last accepted size, in whole pixels.
    EXPECT_EQ(small.rect.right(), acceptedRight * 3 / 4);
    EXPECT_EQ(small.rect.bottom(), acceptedBottom * 3 / 4);
    EXPECT_GT(small.rect.right(), 400 * 3 / 4);
    EXPECT_LT(acceptedRight - 1, 990);
    // One more step would reach the width limit, so growth did not stop early.
    EXPECT_GE(int(acceptedRight * 1.01) - 1, 990);
    // The scale comes from the final height, each side less one: 299 is 300 - 1.
    EXPECT_FLOAT_EQ(small.scale, float(small.rect.bottom() - 1) / 299.0f);

    // Larger than the screen: three quarters first, until it fits.
    const PanelPictureSize large = ScalePanelPicture(QSize(3000, 2000), QSize(1000, 800));
    EXPECT_LT(large.rect.right(), 1000);
    EXPECT_LT(large.rect.bottom(), 800);
    EXPECT_GT(large.rect.right(), 400);

    // A tiny picture still grows (1 % of a few pixels is less than one).
    const PanelPictureSize tiny = ScalePanelPicture(QSize(20, 10), QSize(1000, 800));
    // 20 * 1.01 cut to a whole number is 20 again, so growth by plain truncation would never leave
    // the start size.
    EXPECT_GT(tiny.rect.right(), 100);
}

TEST(PanelPictureSizeTest, KeyRectanglesAndModifierRows)
{
    // Each coordinate is scaled and then shifted by 10: 10 * 2 + 10 = 30 and 40 * 2 + 10 = 90.
    EXPECT_EQ(ScaleKeyRect(QRect(QPoint(10, 20), QPoint(30, 40)), 2.0f), QRect(QPoint(30, 50), QPoint(70, 90)));
    struct Case {
        int code, modifier, keyExt;
        bool aloneOnly;
        int wanted;
    };
    // Relative to the plain code, Shift is 0x10 lower, Alt 0x20 and Ctrl 0x30: 0xC3 becomes 0xB3,
    // 0xA3 or 0x93. 0xB5 with extension 0x40 is already in the Shift row, so Ctrl leads to 0x95,
    // counted from 0xC5. A result of -1 means there is no other code to look for.
    const Case cases[] = {
        {0xC3, 0x40, 0, false, 0xB3},    // Shift on a plain key: the Shift row
        {0xC3, 0x80, 0, false, 0x93},    // Ctrl
        {0xC3, 0xC0, 0, false, 0xA3},    // Alt
        {0xC3, 0, 0, false, -1},         // as it is
        {0xB5, 0x80, 0x40, true, -1},    // marker -1: only the plain group counts
        {0xB5, 0x80, 0x40, false, 0x95},
        {0x70, 0x40, 0, false, -1},      // a key of its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(WantedKeyCode(c.code, c.modifier, c.keyExt, c.aloneOnly), c.wanted) << std::hex << c.code;
    // Only one modifier is reported when several are held: Shift goes before Ctrl, and Ctrl before
    // Alt.
    EXPECT_EQ(KeyModifierOf(true, true, false), 0x40);
    EXPECT_EQ(KeyModifierOf(false, true, true), 0x80);
}

}  // namespace
