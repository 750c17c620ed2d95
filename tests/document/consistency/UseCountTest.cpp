// The use-counter buffer and the older list of changes.
#include "CUpdateUseCount.h"
#include "MaintenanceFixture.h"
#include "UseCountChanges.h"

namespace {

// The buffer treats the two directions differently: a use goes to the record at once, while a
// release is only noted and waits for Commit. Until then the stored counter can be too high, but
// not too low.
class UseCountTest : public MaintenanceFixture {};

// A use that follows a noted release of the same object cancels the note instead of writing, so
// neither AddUse nor Commit touches the record.
TEST_F(UseCountTest, ReleaseThenUseWithinOneEditWritesNothing)
{
    const long t5 = object('T', 3);
    CUpdateUseCount uses(project.get());
    writes = 0;
    EXPECT_EQ(uses.RemoveUse('T', t5), 0);
    EXPECT_EQ(uses.AddUse('T', t5), 0);
    EXPECT_EQ(uses.Commit(), 0);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(count('T', t5), 3);
}

// In this order nothing cancels out before the commit: the use is written as 3 + 1 = 4, the
// release is noted, and Commit writes 4 - 1 = 3.
TEST_F(UseCountTest, UseIsWrittenAtOnceAndReleasedAtCommit)
{
    const long t5 = object('T', 3);
    CUpdateUseCount uses(project.get());
    EXPECT_EQ(uses.AddUse('T', t5), 0);
    EXPECT_EQ(count('T', t5), 4);
    EXPECT_EQ(uses.RemoveUse('T', t5), 0);
    EXPECT_EQ(count('T', t5), 4);
    EXPECT_EQ(uses.GetUseCount('T', t5), 4);  // noted releases are not subtracted yet
    writes = 0;
    EXPECT_EQ(uses.Commit(), 0);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(count('T', t5), 3);
    EXPECT_EQ(uses.GetUseCount('T', t5), 3);
}

// Rollback undoes the two written uses with a single write, 3 - 2 = 1. The noted release never
// reached the record, so it is dropped without one.
TEST_F(UseCountTest, RollbackTakesBackAllUsesInOneMove)
{
    const long a7 = object('A', 1);
    CUpdateUseCount uses(project.get());
    EXPECT_EQ(uses.AddUse('A', a7), 0);
    EXPECT_EQ(uses.AddUse('A', a7), 0);
    EXPECT_EQ(count('A', a7), 3);
    EXPECT_EQ(uses.RemoveUse('A', a7), 0);
    writes = 0;
    EXPECT_EQ(uses.Rollback(), 0);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(count('A', a7), 1);
    // The dropped release is gone too: a commit now writes nothing.
    writes = 0;
    EXPECT_EQ(uses.Commit(), 0);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(uses.GetUseCount('A', a7), 1);
}

// Three releases against a counter of 2 would end at -1, but Commit writes 0, again as one write
// for the object.
TEST_F(UseCountTest, ReleasesBeyondTheCountStopAtZero)
{
    const long a7 = object('A', 2);
    CUpdateUseCount uses(project.get());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(uses.RemoveUse('A', a7), 0);
    writes = 0;
    EXPECT_EQ(uses.Commit(), 0);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(count('A', a7), 0);
    EXPECT_EQ(uses.GetUseCount('A', a7), 0);
}

// Changes reach the record as differences, not as the buffer's own number. The record goes 9 + 1 -
// 1 = 9, while the buffer counts on from the 5 it tracked to 6. Storing the buffer's number would
// wipe out what the other writer added.
TEST_F(UseCountTest, SeveralCyclesAndTrackingWhenTheEditorOpens)
{
    const long d = object('D', 5);
    CUpdateUseCount uses(project.get());
    EXPECT_EQ(uses.TrackObject('D', d), 0);
    project->setUseCount('D', d, 9);  // someone else writes meanwhile
    EXPECT_EQ(uses.GetUseCount('D', d), 5);  // the buffer keeps what it tracked
    EXPECT_EQ(uses.AddUse('D', d), 0);
    EXPECT_EQ(uses.Commit(), 0);
    EXPECT_EQ(uses.GetUseCount('D', d), 6);
    EXPECT_EQ(uses.RemoveUse('D', d), 0);
    EXPECT_EQ(uses.Commit(), 0);
    EXPECT_EQ(count('D', d), 9);
    // The entry outlives the commits, and later cycles use it again instead of adding another.
    EXPECT_EQ(uses.Entries().GetSize(), 1);
}

// Neither Begin nor the destructor commits. Both uses of a are already in the record, 1 + 1 + 1 =
// 3, but the releases of s existed only in the buffer, so s stays at 4. Code that releases uses
// has to call Commit itself.
TEST_F(UseCountTest, DestroyedOrRebegunBufferDropsReleasesAndKeepsUses)
{
    const long a = object('A', 1);
    const long s = object('S', 4);
    {
        CUpdateUseCount uses(project.get());
        uses.AddUse('A', a);
        uses.RemoveUse('S', s);
        uses.Begin(project.get());
        EXPECT_EQ(uses.Entries().GetSize(), 0);
        uses.AddUse('A', a);
        uses.RemoveUse('S', s);
    }
    EXPECT_EQ(count('A', a), 3);
    EXPECT_EQ(count('S', s), 4);
}

// A kind without a counter is answered with 0 rather than an error and leaves no entry, so callers
// can pass such kinds without asking IsCountedType first.
TEST_F(UseCountTest, TypesWithoutCounterDoNothing)
{
    CUpdateUseCount uses(project.get());
    writes = 0;
    for (qint16 type : {qint16('E'), qint16('W'), qint16('K'), qint16(131)}) {
        EXPECT_EQ(uses.TrackObject(type, 5), 0);
        EXPECT_EQ(uses.AddUse(type, 5), 0);
        EXPECT_EQ(uses.RemoveUse(type, 5), 0);
        EXPECT_EQ(uses.ReplaceUse(type, 5, 6), 0);
        EXPECT_EQ(uses.ResetUse(type, 5), 0);
        EXPECT_EQ(uses.GetUseCount(type, 5), 0);
        EXPECT_FALSE(CUpdateUseCount::IsCountedType(type));
    }
    EXPECT_EQ(uses.Commit(), 0);
    EXPECT_EQ(uses.Entries().GetSize(), 0);
    EXPECT_EQ(writes, 0);
    for (char letter : QByteArray("ABCDGHNPRSTUVXZdehopst"))
        EXPECT_TRUE(CUpdateUseCount::IsCountedType(letter)) << letter;
}

// For an id of 0 or below, AddUse, RemoveUse and GetUseCount answer -1, while TrackObject and
// ResetUse return 0 and do nothing.
TEST_F(UseCountTest, IdsNotAboveZero)
{
    CUpdateUseCount uses(project.get());
    for (long id : {0L, -4L}) {
        EXPECT_EQ(uses.AddUse('A', id), -1);
        EXPECT_EQ(uses.RemoveUse('A', id), -1);
        EXPECT_EQ(uses.GetUseCount('A', id), -1);
        EXPECT_EQ(uses.TrackObject('A', id), 0);
        EXPECT_EQ(uses.ResetUse('A', id), 0);
    }
    EXPECT_EQ(uses.Entries().GetSize(), 0);
}

TEST_F(UseCountTest, FailuresAreResultsOnly)
{
    const long a = object('A', 1);
    CUpdateUseCount unbound;
    EXPECT_EQ(unbound.AddUse('A', a), -1);  // no document: nothing can be written
    CUpdateUseCount uses(project.get());
    EXPECT_EQ(uses.AddUse('A', 999999), -1);  // no such row
    // A missing row reads as 0, just like an object without uses. RemoveUse only makes a note, so
    // the missing row does not show until Commit returns -1.
    EXPECT_EQ(uses.GetUseCount('A', 999999), 0);
    EXPECT_EQ(uses.RemoveUse('A', 999999), 0);
    EXPECT_EQ(uses.Commit(), -1);
    EXPECT_EQ(uses.Commit(), 0);  // a failed write is not retried
}

// ResetUse writes the record but leaves the tracked number alone, so the buffer and the record
// differ afterwards: 7 against 0.
TEST_F(UseCountTest, ResetUseSetsTheStoredCounterToZero)
{
    const long c = object('C', 7);
    CUpdateUseCount uses(project.get());
    uses.TrackObject('C', c);
    EXPECT_EQ(uses.ResetUse('C', c), 0);
    EXPECT_EQ(count('C', c), 0);
    EXPECT_EQ(uses.GetUseCount('C', c), 7);  // outside the bookkeeping
}

// An id of 0 stands for no object, so one side of the exchange drops out. The timing is that of
// AddUse and RemoveUse: n12 goes to 3 at once, and n13 stays at 2 until Commit makes it 1.
TEST_F(UseCountTest, ReplaceUse)
{
    CUpdateUseCount uses(project.get());
    const long n12 = object('N', 2);
    const long n13 = object('N', 2);
    // The same object twice: nothing.
    writes = 0;
    EXPECT_EQ(uses.ReplaceUse('N', n12, n12), 0);
    EXPECT_EQ(uses.Entries().GetSize(), 0);
    // From none: only adds.
    EXPECT_EQ(uses.ReplaceUse('N', 0, n12), 0);
    EXPECT_EQ(count('N', n12), 3);
    // To none: only notes a release.
    EXPECT_EQ(uses.ReplaceUse('N', n13, 0), 0);
    EXPECT_EQ(count('N', n13), 2);
    EXPECT_EQ(uses.Commit(), 0);
    EXPECT_EQ(count('N', n12), 3);
    EXPECT_EQ(count('N', n13), 1);

    // Same id, other kind: the use moves from one object to the other.
    svAMIB a;
    a.CommonID = 500;
    a.UseCount = 4;
    svDMIB d;
    d.CommonID = 500;
    d.UseCount = 1;
    ASSERT_EQ(project->set('A')->Write(0, &a), 0);
    ASSERT_EQ(project->set('D')->Write(0, &d), 0);
    // The last argument is the kind of the new object. With it the equal ids are no longer the
    // same object: A goes 4 - 1 = 3 and D goes 1 + 1 = 2.
    EXPECT_EQ(uses.ReplaceUse('A', 500, 500, 'D'), 0);
    EXPECT_EQ(uses.ReplaceUse('A', 500, 500, 'A'), 0);  // equal kind and id: nothing
    EXPECT_EQ(uses.Commit(), 0);
    EXPECT_EQ(count('A', 500), 3);
    EXPECT_EQ(count('D', 500), 2);
}

TEST_F(UseCountTest, ChangeListAppliesNonZeroItemsAndEmpties)
{
    const long a = object('A', 2);
    const long t = object('T', 0);
    const long d = object('D', 5);
    UseCountChangeList list;
    FindOrAddUseCountEntry(list, a, 'A').delta += 2;
    FindOrAddUseCountEntry(list, d, 'D');  // stays 0
    FindOrAddUseCountEntry(list, t, 'T').delta += 1;
    // The entry made for a under 'A' is found again and keeps that letter, so its delta is 2 - 1 =
    // 1 and the counter goes from 2 to 3. Two objects of different kinds with an equal id would
    // share one entry.
    FindOrAddUseCountEntry(list, a, 'X').delta -= 1;  // found by id alone
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.front().letter, 'A');
    UpdateUseCountList(project.get(), list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(count('A', a), 3);
    EXPECT_EQ(count('T', t), 1);
    EXPECT_EQ(count('D', d), 5);
}

// The result is the new counter, 1 + 3 = 4, and it stops at 0 where 4 - 6 would be -2. Kinds this
// function does not handle also give 0, so only -1 tells of a failure. 'N' is such a kind here,
// although CUpdateUseCount counts it.
TEST_F(UseCountTest, ChangeUseCountByKind)
{
    const long a = object('A', 1);
    EXPECT_EQ(ChangeUseCount(project.get(), a, 'A', 3), 4);
    EXPECT_EQ(ChangeUseCount(project.get(), a, 'A', -6), 0);
    EXPECT_EQ(count('A', a), 0);
    EXPECT_EQ(ChangeUseCount(project.get(), a, 'A', 0), 0);
    EXPECT_EQ(ChangeUseCount(project.get(), 999999, 'A', 1), -1);
    writes = 0;
    EXPECT_EQ(ChangeUseCount(project.get(), a, 'E', 2), 0);
    EXPECT_EQ(ChangeUseCount(project.get(), a, 'N', 2), 0);  // not a kind of this path
    EXPECT_EQ(writes, 0);
}

}  // namespace
