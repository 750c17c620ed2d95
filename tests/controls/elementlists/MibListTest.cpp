/*
 * Tests the row model beneath the list widget: numbering, compaction, protected removal, menu
 * masks and storing with use counts. Rows reach the model either through an array the test lends
 * it or through Fill from the database. Mode decides what Index means, and State carries the
 * element size in mode 0. The storing tests compare three places after each step, namely the rows
 * in memory, the records and the document's counters, because a store has to keep them in
 * agreement even when it fails.
 */
#include "CMibListCtrl.h"
#include "ElementListFixture.h"
#include "ElementListMenu.h"
#include "SchemaVariables.h"

namespace {

svMibList mibRow(int index, int type, qint32 id, int state)
{
    svMibList r;
    r.Index = qint16(index);
    r.MibType = quint8(type);
    r.MibID = id;
    r.State = quint8(state);
    return r;
}

QList<int> indexes(MibListRows& rows)
{
    QList<int> out;
    for (int i = 0; i < rows.GetCount(); ++i)
        out.append(rows.GetRow(i)->Index);
    return out;
}

class MibLists : public ElementListFixture {
protected:
    // The model works on the lent array, so it is a fixture member that outlives the model. It is
    // not cleared here: a second call goes on with whatever it still holds.
    void put(MibListRows& rows, std::initializer_list<svMibList> list)
    {
        CMibListArray* array = &own;
        for (const svMibList& r : list)
            array->Store(&r);
        rows.setRowArray(array);
    }
    CMibListArray own;
};

TEST_F(MibLists, ModeZeroReloadKeepsTheLastSizeForRowsBehindTheRunningOffset)
{
    MibListRows rows;
    rows.Init(doc.get());
    put(rows, {mibRow(0, 'A', ids.temperature, 4), mibRow(2, 'D', ids.pumpOn, 1), mibRow(4, 'D', ids.pumpOn, 1)});
    // The first row has size 4, so the running offset is 4. The second stands at 2, behind it, so
    // it moves to 4 and the step stays 4 instead of becoming its own 1. The third therefore lands
    // on 8.
    rows.Renumber();
    EXPECT_EQ(indexes(rows), (QList<int>{0, 4, 8}));

    // Mode 1 ignores sizes and numbers the rows one by one.
    rows.setMode(1);
    rows.Renumber();
    EXPECT_EQ(indexes(rows), (QList<int>{0, 1, 2}));
    // An append lands right behind the last row.
    rows.AppendObject('D', ids.pumpOn, 1);
    EXPECT_EQ(indexes(rows), (QList<int>{0, 1, 2, 3}));
}

TEST_F(MibLists, CompactDropsEmptySlotsAndSizesTheRest)
{
    MibListRows rows;
    rows.Init(doc.get());
    put(rows, {mibRow(0, ' ', 0, 4), mibRow(4, ' ', 0, 1)});
    rows.setMode(2);
    // Outside mode 0 Compact declines and leaves even empty slots in place.
    EXPECT_FALSE(rows.Compact());
    EXPECT_EQ(rows.GetCount(), 2);
    rows.setMode(0);
    EXPECT_TRUE(rows.Compact());
    EXPECT_EQ(rows.GetCount(), 0);

    // A string variable that no longer exists has size 0; an existing one its length.
    put(rows, {mibRow(0, 'S', 987654, 9), mibRow(9, 'S', ids.batchName, 3), mibRow(12, 'A', ids.pressure, 1)});
    EXPECT_EQ(rows.GetElementSize('S', 987654), 0);
    EXPECT_EQ(rows.GetElementSize('K', ids.pressure), 0);
    ASSERT_TRUE(rows.Compact());
    // The missing string takes no room, so the next row also starts at 0, and the 16 of the
    // existing one puts the last at 16. The State values passed in (9, 3, 1) are replaced by the
    // real sizes.
    EXPECT_EQ(indexes(rows), (QList<int>{0, 0, 16}));
    EXPECT_EQ(rows.GetRow(0)->State, 0);
    EXPECT_EQ(rows.GetRow(1)->State, 16);
    EXPECT_EQ(rows.GetRow(2)->State, 4);
}

// Flag 0x08 protects all rows, 0x20 those with a nonzero Index and 0x80 the one at Index 0.
// Dragging lifts the protection, so a move can still empty the list.
TEST_F(MibLists, RemovalFollowsTheProtectionFlags)
{
    struct Case {
        quint32 flags;
        bool dragging;
        QList<int> left;  // the [Index] values left of rows 0, 1, 2
    };
    const Case cases[] = {
        {0x01, false, {}},
        {0x08, false, {0, 1, 2}},
        {0x08, true, {}},
        {0x20, false, {1, 2}},
        {0x80, false, {0}},
        {0xA0, true, {}},
    };
    for (const Case& c : cases) {
        MibListRows rows;
        rows.Init(doc.get());
        // Mode 1 makes removal delete rows outright; mode 0 would leave empty slots and blur the
        // comparison.
        rows.setMode(1);
        CMibListArray array;
        for (int i = 0; i < 3; ++i) {
            const svMibList r = mibRow(i, 'A', ids.temperature, 4);
            array.Store(&r);
        }
        rows.setRowArray(&array);
        rows.setFlags(c.flags);
        rows.RemoveRows({0, 1, 2}, c.dragging);
        EXPECT_EQ(indexes(rows), c.left) << "flags " << c.flags << " dragging " << c.dragging;
    }
}

TEST_F(MibLists, ContextMaskRules)
{
    // The rows differ in what the rules look at: a nonzero Index, Index 0, and the blank type of
    // an emptied slot.
    const svMibList indexed = mibRow(4, 'A', 1, 4);
    const svMibList first = mibRow(0, 'A', 1, 4);
    const svMibList empty = mibRow(8, ' ', 0, 4);
    struct Case {
        const svMibList* row;
        quint32 flags;
        int mode;
        int mask;
    };
    // A cleared bit removes a menu entry: 0xFFFB lacks 0x4, Delete, and 0xFFFD lacks 0x2,
    // compaction. -1 stands for no menu at all.
    const Case cases[] = {
        {nullptr, 0, 0, -1},           // empty space of a list without flags: no menu
        {nullptr, 1, 0, 0xFFFF},
        {nullptr, 1, 1, -1},
        {&indexed, 1, 0, 0xFFFF},
        {&empty, 1, 0, 0xFFFB},        // an empty slot cannot be deleted
        {&indexed, 0x08 | 1, 0, 0xFFFB},
        {&indexed, 0x20 | 1, 0, 0xFFFB},
        {&first, 0x20 | 1, 0, 0xFFFF},
        {&first, 0x80 | 1, 0, 0xFFFB},
        {&indexed, 1, 1, 0xFFFD},      // no compaction outside mode 0
        {&indexed, 0, 0, 0xFFFD},
        {&indexed, 0x100 | 1, 2, 0xFFFC},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MibListRows::ContextMask(c.row, c.flags, c.mode), c.mask) << c.flags << " " << c.mode;

    // Menu 435 under the mask: Properties needs one selected row under the point, Delete any.
    auto handled = [](int) { return true; };
    const auto plan = PlanElementMenu(ElementMenuItems(ElementMenu::MibList), 0xFFFB, handled, true, 2);
    // A masked entry is left out of the plan altogether, whereas one that merely does not apply
    // stays in it, disabled. With two rows selected, that is the case for Properties.
    ASSERT_EQ(plan.size(), 2);
    EXPECT_EQ(plan[0].command, ElementMenu::CmdProperties);
    EXPECT_FALSE(plan[0].enabled);
    EXPECT_EQ(plan[1].command, ElementMenu::CmdCompact);
    EXPECT_TRUE(PlanElementMenu(ElementMenuItems(ElementMenu::MibList), 0xFFFF, handled, false, 0)[2].command ==
                ElementMenu::CmdDelete);
    EXPECT_FALSE(PlanElementMenu(ElementMenuItems(ElementMenu::MibList), 0xFFFF, handled, false, 0)[2].enabled);
}

TEST_F(MibLists, StoreAndFillRoundTripWithUseCounts)
{
    const qint32 list = collectionList();
    const int temperature = counter('A', ids.temperature);
    const int pump = counter('D', ids.pumpOn);
    MibListRows rows;
    rows.Init(doc.get());
    rows.setMode(1);
    ASSERT_EQ(rows.Fill(list), 0);
    rows.Renumber();
    ASSERT_EQ(rows.GetCount(), 2);
    rows.AppendObject('D', ids.pumpOn, 1);
    // The append counts at once, and the store further down must not count the same row again.
    EXPECT_EQ(counter('D', ids.pumpOn), pump + 1);
    rows.RemoveRows({0}, false);
    ASSERT_EQ(rows.Store(list), 2);
    EXPECT_EQ(counter('D', ids.pumpOn), pump + 1);
    EXPECT_EQ(counter('A', ids.temperature), temperature - 1);
    EXPECT_EQ(storedRows("VMIBLIST", list), 2);

    MibListRows again;
    again.Init(doc.get());
    ASSERT_EQ(again.Fill(list), 0);
    ASSERT_EQ(again.GetCount(), 2);
    const qint32 firstId = again.GetRow(0)->MibID;
    EXPECT_EQ(firstId, ids.pressure);
    const qint32 secondId = again.GetRow(1)->MibID;
    EXPECT_EQ(secondId, ids.pumpOn);
    // Reading the list back yields the same record ids in the same order, so the first model
    // learned its new ids from the store.
    EXPECT_EQ(again.recordIds(), rows.recordIds());

    // Stored under a new parent every row is a new record and counted once more.
    const qint32 copy = doc->GetNewMasterID();
    ASSERT_EQ(again.Store(copy), 2);
    EXPECT_EQ(storedRows("VMIBLIST", copy), 2);
    EXPECT_EQ(storedRows("VMIBLIST", list), 2);
    // One reference from the original list and one from the copy make two more than at the start.
    EXPECT_EQ(counter('D', ids.pumpOn), pump + 2);
    EXPECT_NE(again.recordIds(), rows.recordIds());
}

TEST_F(MibLists, AFailingWriteLeavesRowsIdsAndCountersAsTheyWere)
{
    const qint32 list = collectionList();
    const int pressure = counter('A', ids.pressure);
    MibListRows rows;
    rows.Init(doc.get());
    ASSERT_EQ(rows.Fill(list), 0);
    rows.Renumber();
    // Taken before the appends: a failed store must not leave ids behind for the two new rows.
    const QVector<qint32> before = rows.recordIds();
    rows.AppendObject('D', ids.pumpOn, 1);
    rows.AppendObject('S', ids.batchName, 16);
    const int pump = counter('D', ids.pumpOn);
    // The digital row comes before the string row, so its insert goes through before the refusal
    // and has to be taken back as well. Two stored records prove that it was.
    refuseInsert("VMIBLIST", "NEW.\"MibType\" = 83");  // 'S'

    EXPECT_EQ(rows.Store(list), -1);
    EXPECT_EQ(rows.recordIds(), before);
    // The unsaved rows stay in memory, so the edit is not lost with the failed write.
    EXPECT_EQ(rows.GetCount(), 4);
    EXPECT_EQ(storedRows("VMIBLIST", list), 2);
    EXPECT_EQ(counter('D', ids.pumpOn), pump);

    // A copy that fails moves no counter either.
    const qint32 copy = doc->GetNewMasterID();
    EXPECT_EQ(rows.Store(copy), -1);
    EXPECT_EQ(storedRows("VMIBLIST", copy), 0);
    EXPECT_EQ(counter('A', ids.pressure), pressure);
    EXPECT_EQ(counter('D', ids.pumpOn), pump);
    // A failed copy must not rebind the rows to the new parent.
    EXPECT_EQ(rows.parentId(), list);

    // Cancelling the edit takes back what the appends counted.
    rows.Fill(list);
    // pump was read after the append, so one less is the value from before the edit.
    EXPECT_EQ(counter('D', ids.pumpOn), pump - 1);
}

}  // namespace
