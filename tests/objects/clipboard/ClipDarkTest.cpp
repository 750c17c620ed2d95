// Condition records of an object: loading, saving as a shared group, counting uses.
#include "CDark.h"
#include "CollectFixture.h"

namespace {

class ClipDark : public CollectFixture {
protected:
    void SetUp() override
    {
        CollectFixture::SetUp();
        analog(11, QStringLiteral("Level"));
        analog(12, QStringLiteral("Limit"));
    }
    static svCondition condition(qint32 mib, const char* mib1, quint8 type1, const char* mib2, quint8 type2)
    {
        svCondition c;
        c.MibID = mib;
        c.MibType = 'A';
        c.Mib1 = QString::fromLatin1(mib1);
        c.MibType1 = type1;
        c.Mib2 = QString::fromLatin1(mib2);
        c.MibType2 = type2;
        c.Condition = 2;
        c.ColorID = 7;
        return c;
    }
    int useCount(qint32 id)
    {
        svAMIB a;
        CDaoUserRecordset set(VAMIB_Def, database());
        set.Read(id, &a);
        return a.UseCount;
    }
    long conditionRows()
    {
        CDaoUserRecordset set(VCONDITION_Def, database());
        set.Open(VCONDITION_Def, database());
        return set.GetRecordCount();
    }
};

// Every owner naming a group is one use of its variables, whether its save wrote the group
// or found an equal one; a save moves the owner's uses from the group it named before.
TEST_F(ClipDark, EachOwnerNamingAGroupCountsItsVariablesOnce)
{
    CDark first(doc);
    first.records().push_back(condition(11, "A12", 'A', "K5", 'K'));
    first.setChanged();
    ASSERT_EQ(first.Save(), 0);
    const qint32 group = first.groupId();
    EXPECT_GT(group, 0);
    EXPECT_EQ(useCount(11), 1);
    EXPECT_EQ(useCount(12), 1);
    const long rows = conditionRows();

    CDark second(doc);
    second.records().push_back(condition(11, "A12", 'A', "K5", 'K'));
    second.setChanged();
    ASSERT_EQ(second.Save(), 0);
    EXPECT_EQ(second.groupId(), group);
    EXPECT_EQ(conditionRows(), rows);
    EXPECT_EQ(useCount(11), 2) << "a second owner takes up the group";
    EXPECT_EQ(useCount(12), 2);

    // Saved again by an owner that names the group already: its uses stand.
    ASSERT_EQ(second.Save(group), 0);
    EXPECT_EQ(useCount(11), 2);
    EXPECT_EQ(useCount(12), 2);

    // Edited into another group: the old naming is given back, the new one counted.
    second.records()[0] = condition(12, "K1", 'K', "K2", 'K');
    ASSERT_EQ(second.Save(group), 0);
    const qint32 moved = second.groupId();
    EXPECT_NE(moved, group);
    EXPECT_EQ(useCount(11), 1);
    EXPECT_EQ(useCount(12), 2) << "tested by the new group, an operand of the old one once";

    // Emptied: the owner names no group any more.
    second.records().clear();
    ASSERT_EQ(second.Save(moved), 0);
    EXPECT_EQ(second.groupId(), 0);
    EXPECT_EQ(useCount(11), 1);
    EXPECT_EQ(useCount(12), 1);
}

TEST_F(ClipDark, UnchangedOrEmptyListsWriteNothing)
{
    CDark stored(doc);
    stored.records().push_back(condition(11, "K1", 'K', "K2", 'K'));
    stored.setChanged();
    ASSERT_EQ(stored.Save(), 0);
    const long rows = conditionRows();

    CDark edited(doc);
    ASSERT_EQ(edited.Load(stored.groupId()), 0);
    edited.records()[0].Condition = 5;  // differs from the stored group, but not marked
    EXPECT_EQ(edited.Save(), 0);
    EXPECT_EQ(conditionRows(), rows);

    CDark empty(doc);
    empty.setChanged();
    EXPECT_EQ(empty.Save(), 0);
    EXPECT_EQ(empty.groupId(), 0);
    EXPECT_EQ(conditionRows(), rows);
    EXPECT_EQ(empty.Load(0), 0);
    EXPECT_TRUE(empty.records().empty());
}

TEST_F(ClipDark, LoadingTwiceDoublesAndClearIdsReusesAnEqualGroup)
{
    CDark source(doc);
    source.records().push_back(condition(11, "K1", 'K', "K2", 'K'));
    source.records().push_back(condition(12, "A11", 'A', "K0", 'K'));
    source.setChanged();
    ASSERT_EQ(source.Save(), 0);
    const qint32 group = source.groupId();

    CDark twice(doc);
    twice.Load(group);
    twice.Load(group);
    EXPECT_EQ(twice.records().size(), 4u);

    CDark copy(doc);
    copy.Load(group);
    EXPECT_EQ(copy.ClearIds(), 2);
    EXPECT_TRUE(copy.changed());
    EXPECT_EQ(copy.records()[1].ParentID, 0);
    ASSERT_EQ(copy.Save(), 0);
    EXPECT_EQ(copy.groupId(), group);

    CDark other(doc);
    other.Load(group);
    other.ClearIds();
    other.records()[0].Condition = 9;
    ASSERT_EQ(other.Save(), 0);
    EXPECT_NE(other.groupId(), group);
    EXPECT_GT(other.groupId(), 0);
    // A new group takes the first free id counted up from 0.
    EXPECT_EQ(other.groupId(), group + 1);

    other.Clear();
    EXPECT_TRUE(other.records().empty());
    EXPECT_FALSE(other.changed());
}

}  // namespace
