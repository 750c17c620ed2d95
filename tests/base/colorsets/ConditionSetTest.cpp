/*
 * Tests how groups of conditions are stored, matched and read. Writing a null-terminated list
 * removes duplicates, then looks for a group with the same conditions and the same number of rows,
 * in whatever order, and stores a new group if there is none; IsNewGroup tells which of the two
 * happened. Writing by key instead changes or adds a single row. The set answers from an array
 * that has to follow both kinds of write, so the tests mix them and watch the read count.
 */
#include "CDAOConditionSet.h"
#include "SetFixture.h"

#include <vector>

namespace {

svCondition condition(qint32 mib, quint8 op, const char16_t* operand, qint32 colourGroup = 0)
{
    svCondition c;
    c.MibID = mib;
    c.MibType = 'A';
    c.Condition = op;
    c.Mib1 = u"K0";
    c.Mib2 = operand;
    c.ColorID = colourGroup;
    return c;
}

class ConditionSet : public SetFixture {
protected:
    // The rows are taken by value because Write changes its input: it can shorten the pointer list
    // and overwrite the first entry. The group id comes back in that first entry.
    qint32 storeGroup(CDAOConditionSet& set, std::vector<svCondition> rows, int* rc = nullptr)
    {
        std::vector<svCondition*> list;
        for (svCondition& c : rows)
            list.push_back(&c);
        list.push_back(nullptr);
        const int result = set.Write(list.data());
        if (rc)
            *rc = result;
        return rows.front().ParentID;
    }
    long rows(CDAOConditionSet& set) { return set.GetRecordCount(); }
};

TEST_F(ConditionSet, GroupsMatchOnlyAGroupOfTheSameSize)
{
    CDAOConditionSet set(db.get());
    const svCondition a = condition(5, 1, u"K10"), b = condition(6, 2, u"K20"), c = condition(7, 3, u"K30", 4);
    const qint32 abc = storeGroup(set, {a, b, c});
    EXPECT_TRUE(set.IsNewGroup());
    const long count = rows(set);

    const qint32 ab = storeGroup(set, {a, b});
    EXPECT_NE(ab, abc) << "a smaller group is not the three-row one";
    EXPECT_TRUE(set.IsNewGroup());
    EXPECT_EQ(rows(set), count + 2);

    // The same conditions in another order: found; the first entry gets the group's first row.
    std::vector<svCondition> cab = {c, a, b};
    std::vector<svCondition*> list = {&cab[0], &cab[1], &cab[2], nullptr};
    ASSERT_EQ(set.Write(list.data()), 0);
    EXPECT_FALSE(set.IsNewGroup());
    EXPECT_EQ(cab[0].ParentID, abc);
    // cab[0] went in as condition c with MibID 7. On a match the group's first stored row,
    // condition a with MibID 5, is copied over it, so a caller cannot count on its first entry
    // staying as it was.
    EXPECT_EQ(cab[0].MibID, 5) << "all of the group's first row";
    EXPECT_EQ(rows(set), count + 2);

    // The type bytes take no part in the comparison.
    svCondition otherType = a;
    otherType.MibType = 'D';
    otherType.MibType1 = 'X';
    EXPECT_EQ(CDAOConditionSet::ElementCompare(&a, &otherType), 0);
    svCondition otherOperand = a;
    otherOperand.Mib2 = u"K11";
    EXPECT_EQ(CDAOConditionSet::ElementCompare(&a, &otherOperand), 1);
}

TEST_F(ConditionSet, DuplicatesLeaveTheListBeforeItIsStored)
{
    CDAOConditionSet set(db.get());
    svCondition rows3[] = {condition(5, 1, u"K1"), condition(6, 1, u"K1"), condition(5, 1, u"K1")};
    // The array must be writable, as Write closes the gap in place: the third pointer repeats the
    // first and its slot becomes the new end of the list.
    svCondition* list[] = {&rows3[0], &rows3[1], &rows3[2], nullptr};
    ASSERT_EQ(set.Write(list), 0);
    EXPECT_EQ(list[2], nullptr) << "the duplicate left the list";
    EXPECT_EQ(list[1], &rows3[1]);
    const qint32 group = rows3[0].ParentID;
    svCondition row;
    int inGroup = 0;
    for (int rc = set.Read(group, &row); rc == 0; rc = set.Read(-1, &row))
        ++inGroup;
    EXPECT_EQ(inGroup, 2);
}

TEST_F(ConditionSet, GroupsHaveNoRowLimit)
{
    // A list of more than 20 conditions is stored whole, none dropped, and matches only
    // its own group.
    CDAOConditionSet set(db.get());
    for (const int size : {21, 25}) {
        std::vector<svCondition> big;
        // The MibIDs run from 2100 to 2120 in the first round and from 2500 to 2524 in the second,
        // so the groups have no condition in common.
        for (int i = 0; i < size; ++i)
            big.push_back(condition(100 * size + i, 1, u"K1"));
        const qint32 group = storeGroup(set, big);
        ASSERT_TRUE(set.IsNewGroup());
        svCondition row;
        int stored = 0;
        for (int rc = set.Read(group, &row); rc == 0; rc = set.Read(-1, &row))
            ++stored;
        EXPECT_EQ(stored, size) << "nothing cut";
        EXPECT_EQ(storeGroup(set, big), group);
        EXPECT_FALSE(set.IsNewGroup());

        big.back() = condition(999, 1, u"K1");  // the first 20 are the same
        EXPECT_NE(storeGroup(set, big), group) << size;
        EXPECT_TRUE(set.IsNewGroup());
    }
}

TEST_F(ConditionSet, KeyedWritesKeepTheArrayInStep)
{
    CDAOConditionSet set(db.get());
    const svCondition a = condition(5, 1, u"K1"), b = condition(6, 1, u"K1");
    const qint32 g1 = storeGroup(set, {a});
    const qint32 g2 = storeGroup(set, {b});
    const int reads = set.GetReadCount();

    // Move a's row into b's group: g1 is gone, g2 now has two rows.
    svCondition moved;
    // The read supplies the row's ID. Writing with that non-zero key updates this one row and does
    // not search for a matching group.
    ASSERT_EQ(set.Read(g1, &moved), 0);
    moved.ParentID = g2;
    ASSERT_EQ(set.Write(moved.ID, &moved), 0);
    svCondition row;
    EXPECT_EQ(set.Read(g1, &row), 1);
    EXPECT_EQ(storeGroup(set, {b, a}), g2);
    EXPECT_FALSE(set.IsNewGroup());
    // Condition a now exists only in g2, which has two rows, so the sizes differ and a new group
    // is stored. It must not come back under the emptied id g1.
    EXPECT_NE(storeGroup(set, {a}), g1) << "a single a is no group any more";
    EXPECT_EQ(set.GetReadCount(), reads);

    // A new row by key 0 joins its group.
    svCondition added = condition(8, 2, u"K2");
    // A single row written with key 0 is added under the ParentID it carries, and its new ID is
    // filled in. From here on g2 matches only a list of three.
    added.ParentID = g2;
    ASSERT_EQ(set.Write(0, &added), 0);
    EXPECT_GT(added.ID, 0);
    EXPECT_EQ(storeGroup(set, {a, b, condition(8, 2, u"K2")}), g2);
    // Del reports success, but the group can still be read afterwards.
    EXPECT_EQ(set.Del(g2, 0, true), 0);
    EXPECT_EQ(set.Read(g2, &row), 0);
}

TEST_F(ConditionSet, ANewGroupKeepsOffTheIdsOfDisplayItems)
{
    // A display item's colour conditions go under the item's own id: a hide group there would
    // share its rows.
    CDAOConditionSet set(db.get());
    const qint32 first = storeGroup(set, {condition(5, 1, u"K1")});
    CDaoUserRecordset items(VDDIB_Def, db.get());
    // The plain SQL below needs the VDDIB table, and a count of 0 or more confirms that it can be
    // read.
    ASSERT_GE(items.GetRecordCount(), 0);
    dao::Error error;
    // The two items occupy first + 1 and first + 2. The next free group id is therefore first + 3,
    // although no condition row uses the two before it.
    ASSERT_TRUE(db->execute("INSERT INTO VDDIB (ParentID, ID) VALUES (1, " + QByteArray::number(first + 1) + "), (1, " +
                                QByteArray::number(first + 2) + ")",
                            &error));
    EXPECT_EQ(storeGroup(set, {condition(6, 1, u"K1")}), first + 3);
    EXPECT_EQ(storeGroup(set, {condition(7, 1, u"K1")}), first + 4);
    // An item's own colour conditions, asked for under its id, take it.
    svCondition own = condition(8, 1, u"K1");
    // A ParentID set by the caller is honoured when the list is stored, even though a display item
    // has that id; only ids chosen by the set itself avoid the items.
    own.ParentID = first + 2;
    EXPECT_EQ(storeGroup(set, {own}), first + 2);
}

TEST_F(ConditionSet, ReadsTheDefaultRowAndWalksTheTable)
{
    CDAOConditionSet set(db.get());
    storeGroup(set, {condition(5, 1, u"K1"), condition(6, 1, u"K1")});
    svCondition row;
    ASSERT_EQ(set.Read(0, &row), 0);
    EXPECT_EQ(row.ParentID, 0);
    EXPECT_EQ(row.Mib1.toString(), QStringLiteral("K0")) << "the definition's default";
    int walked = 0;
    for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row))
        ++walked;
    // The two stored conditions and the default row of group 0.
    EXPECT_EQ(walked, 3);
    ASSERT_NE(set.GetConditionArray(), nullptr);
    EXPECT_EQ(set.GetConditionArray()->GetSize(), 3);
}

}  // namespace
