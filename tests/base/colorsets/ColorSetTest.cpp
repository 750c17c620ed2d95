/*
 * Tests how colour groups are stored and found again in the VCOLOR table, and how the nearest of
 * the first 16 palette entries is chosen. A write first looks for a group that already serves,
 * hands its id back in ParentID, and adds rows only if there is none; the tests therefore compare
 * ids and row counts around each write. Reads and searches use an array held by the set, and the
 * read count shows when it had to be loaded from the table again.
 */
#include "CDAOColorSet.h"
#include "ColorTable.h"
#include "SetFixture.h"

#include <vector>

namespace {

svColor colour(quint8 fg, quint8 bg, quint8 attrib = 0, quint8 state = 0)
{
    svColor c;
    c.FgColor = fg;
    c.BgColor = bg;
    c.Attrib = attrib;
    c.State = state;
    return c;
}

class ColorSet : public SetFixture {
protected:
    // Stores the colours as one group; returns its id.
    qint32 storeGroup(CDAOColorSet& set, std::vector<svColor> colours, int* rc = nullptr)
    {
        std::vector<svColor*> list;
        for (svColor& c : colours)
            list.push_back(&c);
        // Write takes no count, so the null pointer is what ends the list.
        list.push_back(nullptr);
        const int result = set.Write(list.data());
        if (rc)
            *rc = result;
        // Write reports the group through the entries it was given. These are the by-value copies
        // in colours, so the caller's own colours keep their old ids.
        return colours.front().ParentID;
    }
    long rows(CDAOColorSet& set) { return set.GetRecordCount(); }
};

TEST_F(ColorSet, SingleColourFindsTheGroupThatHasIt)
{
    CDAOColorSet set(db.get());
    svColor red = colour(4, 15);
    ASSERT_EQ(set.Write(0, &red), 0);
    EXPECT_EQ(red.ParentID, 1) << "group 0 is the default row's";
    EXPECT_GT(red.ID, 0);
    const long count = rows(set);
    const quint64 changes = db->changeCount(u"VCOLOR");

    svColor again = colour(4, 15);
    // The 77 must not steer the search: the match overwrites both ParentID and ID with those of
    // the stored row.
    again.ParentID = 77;
    ASSERT_EQ(set.Write(0, &again), 0);
    EXPECT_EQ(again.ParentID, red.ParentID);
    EXPECT_EQ(again.ID, red.ID);
    EXPECT_EQ(rows(set), count);
    EXPECT_EQ(db->changeCount(u"VCOLOR"), changes) << "nothing written";

    // The attribute takes part in the match, so the same two colours with another Attrib open a
    // group of their own.
    svColor blink = colour(4, 15, 1);
    ASSERT_EQ(set.Write(0, &blink), 0);
    EXPECT_EQ(blink.ParentID, 2);
    svColor fromDefault = colour(0, 15);  // the default row's colour: never a candidate
    ASSERT_EQ(set.Write(0, &fromDefault), 0);
    EXPECT_EQ(fromDefault.ParentID, 3);
}

TEST_F(ColorSet, ColourGroupsMatchWhenTheGroupHasEveryColourInOrder)
{
    CDAOColorSet set(db.get());
    const svColor red = colour(4, 0), green = colour(2, 0), blue = colour(1, 0), white = colour(15, 0);
    const qint32 rgb = storeGroup(set, {red, green, blue});
    const long count = rows(set);

    EXPECT_EQ(storeGroup(set, {red, blue}), rgb) << "a group with extra colours serves";
    EXPECT_EQ(storeGroup(set, {green, blue, blue}), rgb) << "repeats find the same row";
    EXPECT_EQ(rows(set), count);
    // Every further colour must follow the first one within the group.
    const qint32 br = storeGroup(set, {blue, red});
    // In the stored group blue is the last row, so no red follows it. The list {blue, red}
    // therefore gets a new group of two rows.
    EXPECT_NE(br, rgb);
    EXPECT_EQ(rows(set), count + 2);
    // Red alone would match, but white is in no row of that group, and one absent colour rules the
    // group out.
    EXPECT_NE(storeGroup(set, {red, white}), rgb);
}

TEST_F(ColorSet, GroupsHaveNoRowLimit)
{
    // A list of 20 or more colours is stored and found again whole: no answer of -1 that
    // leaves the caller's list unstored.
    CDAOColorSet set(db.get());
    for (const int size : {20, 21, 25}) {
        std::vector<svColor> big;
        // Using the size as background keeps the rounds apart: no colour of the 20-row group
        // occurs in the 21-row or 25-row one, so a match can come only from the same round.
        for (int i = 0; i < size; ++i)
            big.push_back(colour(quint8(i), quint8(size)));
        int rc = -9;
        const long before = rows(set);
        const qint32 group = storeGroup(set, big, &rc);
        ASSERT_EQ(rc, 0) << size;
        EXPECT_EQ(rows(set), before + size);
        const long count = rows(set);
        EXPECT_EQ(storeGroup(set, big, &rc), group) << size;
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(rows(set), count);

        big.back() = colour(200, quint8(size));  // the first 20 still match
        EXPECT_NE(storeGroup(set, big, &rc), group) << size;
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(rows(set), count + size);
    }
}

TEST_F(ColorSet, ReadsGroupsFromTheArrayAndFollowsOtherWriters)
{
    CDAOColorSet set(db.get());
    const qint32 group = storeGroup(set, {colour(1, 2), colour(3, 4)});
    svColor row;
    ASSERT_EQ(set.Read(group, &row), 0);
    EXPECT_EQ(row.FgColor, 1);
    // Key -1 goes on to the next row of the group that the last keyed read opened, and gives 1
    // once the group has no more rows. An unknown group such as 99 also gives 1.
    ASSERT_EQ(set.Read(-1, &row), 0);
    EXPECT_EQ(row.FgColor, 3);
    EXPECT_EQ(set.Read(-1, &row), 1);
    EXPECT_EQ(set.Read(99, &row), 1);
    ASSERT_EQ(set.Read(0, &row), 0);
    EXPECT_EQ(row.BgColor, 15) << "the default row";
    EXPECT_EQ(set.Del(group, 0, true), 0);
    ASSERT_EQ(set.Read(group, &row), 0) << "colour rows are never deleted here";

    // A row added through another set shows up in the array.
    const int reads = set.GetReadCount();
    CDaoUserRecordset other(VCOLOR_Def, db.get());
    svColor foreign = colour(9, 9);
    foreign.ParentID = 40;
    ASSERT_EQ(other.Write(0, &foreign), 0);
    svColor probe = colour(9, 9);
    // This write has to notice the row added by the other recordset, reload the array once, and
    // then find the colour in group 40 instead of adding a row. The read count rises by exactly
    // one for it.
    ASSERT_EQ(set.Write(0, &probe), 0);
    EXPECT_EQ(probe.ParentID, 40);
    EXPECT_EQ(set.GetReadCount(), reads + 1);
    // Our own writes keep the array in step without reading the table.
    storeGroup(set, {colour(7, 7), colour(8, 8)});
    EXPECT_EQ(set.GetReadCount(), reads + 1);
    ASSERT_NE(set.GetColorArray(), nullptr);
    EXPECT_EQ(set.GetColorArray()->GetSize(), rows(set));

    // The table itself: every row from the first.
    int walked = 0;
    // Key -2 starts at the first row of the table and -3 steps on, regardless of groups, so the
    // default row is counted too.
    for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row))
        ++walked;
    EXPECT_EQ(walked, rows(set));
}

TEST_F(ColorSet, NewGroupsSkipIdsInUse)
{
    CDaoUserRecordset other(VCOLOR_Def, db.get());
    // With 1, 2, 3 and 5 taken, the first new group fills the gap at 4, the next one has to pass
    // over 5 and gets 6, and the third gets 7.
    for (qint32 g : {1, 2, 3, 5}) {
        svColor c = colour(quint8(g), 0);
        c.ParentID = g;
        ASSERT_EQ(other.Write(0, &c), 0);
    }
    CDAOColorSet set(db.get());
    svColor c = colour(100, 0);
    ASSERT_EQ(set.Write(0, &c), 0);
    EXPECT_EQ(c.ParentID, 4);
    svColor d = colour(101, 0);
    ASSERT_EQ(set.Write(0, &d), 0);
    EXPECT_EQ(d.ParentID, 6);
    svColor e = colour(102, 0);
    // Group 3 exists but lacks this colour. The row does not join it; it goes into a new group.
    e.ParentID = 3;
    ASSERT_EQ(set.Write(0, &e), 0);
    EXPECT_EQ(e.ParentID, 7);
}

TEST_F(ColorSet, TargetColoursReplaceTheSpecialBackgroundOnSmallPalettes)
{
    CDAOColorSet set(db.get());
    const qint32 group = storeGroup(set, {colour(1, 0xFE), colour(2, 3)});
    CVColorArray* array = set.GetColorArray();
    ASSERT_NE(array, nullptr);
    // The first call sets 16 colours and background 9; the second changes only the background to
    // 7. With 16 colours the stored background 0xFE is then handed out as 7, while an ordinary
    // background such as 3 passes unchanged.
    array->InitTarget(16, 9);
    array->InitTarget(0, 7);
    EXPECT_EQ(array->GetTargetColorCount(), 16) << "0 keeps the count";
    const svColor* first = array->FindForTarget(group);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->BgColor, 7);
    EXPECT_EQ(array->Find(group)->BgColor, 0xFE) << "the array itself is untouched";
    const svColor* second = array->FindNextForTarget(group);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->BgColor, 3);
    EXPECT_EQ(array->FindNextForTarget(group), nullptr);
    // At 255 colours the special background is no longer replaced.
    array->InitTarget(255, 7);
    EXPECT_EQ(array->FindForTarget(group)->BgColor, 0xFE);
    // An out-of-range count does not keep the previous 255: it ends as 16.
    array->InitTarget(1000, 7);
    EXPECT_EQ(array->GetTargetColorCount(), 16);
}

TEST_F(ColorSet, AGroupIsWrittenWholeOrNotAtAll)
{
    CDAOColorSet set(db.get());
    storeGroup(set, {colour(1, 1)});
    const long count = rows(set);
    // The second row of the next group is refused by the database.
    ASSERT_TRUE(db->execute("CREATE TRIGGER refuse BEFORE INSERT ON VCOLOR WHEN NEW.FgColor = 99 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                            nullptr));
    set.SetDisplayMode(0);
    int rc = 0;
    storeGroup(set, {colour(2, 2), colour(99, 2)}, &rc);
    EXPECT_LT(rc, 0);
    EXPECT_EQ(rows(set), count);
    // A leftover of the failed group would show here even if it were only in the set's array: the
    // probe would match it and add no row.
    svColor probe = colour(2, 2);
    ASSERT_EQ(set.Write(0, &probe), 0);
    EXPECT_EQ(rows(set), count + 1) << "the first row of the failed group was not kept";
}

TEST(NearestColour, ExactMatchOrNearestWithTiesToTheLowerIndex)
{
    // The palette is shared by the whole test program, so the 16 entries changed here are kept and
    // put back afterwards.
    std::uint32_t saved[16];
    std::copy(c_color256, c_color256 + 16, saved);
    // Far away from everything asked below, except the entries named.
    std::fill(c_color256, c_color256 + 16, 0xFFFFFFu);
    c_color256[3] = 0x000000;   // black
    c_color256[5] = 0x000014;   // red 20 (red in the low byte)
    c_color256[9] = 0x03C801;   // red 1, green 200, blue 3
    // The pixel 0x01C803 is red 1, green 200, blue 3. Entry 9 holds the same colour with red and
    // blue swapped in the word, so this is an exact match only if the byte orders are converted.
    EXPECT_EQ(GetColor16ColorNearestIndex(0x01C803), 9) << "pixels hold red in the third byte";
    EXPECT_EQ(GetColor16IndexNearestIndex(9), 9);
    // Red 10 is 10 away from black and 10 away from red 20, so the lower index 3 wins. Red 11 is
    // 11 from black but 9 from red 20, which gives 5.
    EXPECT_EQ(GetColor16ColorNearestIndex(0x0A0000), 3) << "red 10: as near to 3 as to 5";
    EXPECT_EQ(GetColor16ColorNearestIndex(0x0B0000), 5);
    std::copy(saved, saved + 16, c_color256);

    InitPalette256();
    // Because ties go to the lower index, an entry equal to an earlier one would not find itself;
    // the loop thus also shows that the 16 real colours differ.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(GetColor16IndexNearestIndex(i), i) << i;
}

}  // namespace
