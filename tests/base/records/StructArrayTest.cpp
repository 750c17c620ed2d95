// Sorted record arrays, their payload, and the bit functions.
#include "BitFunctions.h"
#include "TypedStructArrays.h"

#include <QMap>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <gtest/gtest.h>

namespace {

#pragma pack(push, 1)
// Packed to single-byte alignment, so the record is two bytes long with its key at offset 0.
struct Keyed {
    qint8 key;
    char tag;
};
#pragma pack(pop)

// Unsorted, and sorted by a 1-byte key, for the generic cases.
class ByteKeyArray : public TypedStructArray<Keyed, 0, 1> {};

// Only id takes part in the ordering; the tag goes into count so that records with equal ids can
// be told apart.
svUseCount useCount(qint32 id, qint16 tag)
{
    svUseCount u;
    u.id = id;
    u.count = tag;
    return u;
}

// Walks up to the stored count, not GetSize, because an array can hold more slots than stored
// records.
QList<qint32> ids(CVUseCountArray& array)
{
    QList<qint32> result;
    for (int i = 0; i < array.GetStoredCount(); ++i)
        result << array.GetAt(i)->id;
    return result;
}

// A key changed in place through SetAt: a later Store still lands in key order, and
// FindNext still walks the highest key.
TEST(StructArray, AKeyChangedThroughSetAtKeepsStoreInOrder)
{
    CVUseCountArray array;
    // The temporary record is freed at the end of each statement, so the later reads hold only if
    // Store keeps its own copy.
    for (qint32 id : {1, 2, 3})
        array.Store(std::make_unique<svUseCount>(useCount(id, 0)).get());
    const svUseCount raised = useCount(9, 0);
    // Index 2 held id 3. Overwriting it gives 1, 2, 9, which is still ascending, so 5 belongs at
    // index 2, in front of the 9.
    array.SetAt(2, &raised);
    array.Store(std::make_unique<svUseCount>(useCount(5, 0)).get());
    EXPECT_EQ(ids(array), (QList<qint32>{1, 2, 5, 9}));
    array.Store(std::make_unique<svUseCount>(useCount(9, 7)).get());
    ASSERT_NE(array.Find(9), nullptr);
    ASSERT_NE(array.FindNext(9), nullptr);
    // FindNext leaves the position on the record it returned. The second 9 arrived with tag 7 and
    // the first with 0, so a 7 proves that the search moved on.
    EXPECT_EQ(array.GetAt(array.GetPos())->count, 7);
}

TEST(StructArray, SortedStoreKeepsEqualKeysInArrivalOrder)
{
    CVUseCountArray array;
    EXPECT_EQ(array.Find(5), nullptr) << "empty";
    // Naming std::pair on the first element fixes the type for the rest. Ids arrive as 5, 3, 5, 4,
    // and the tags 1 and 3 record which 5 came first.
    for (auto [id, tag] : {std::pair{5, 1}, {3, 2}, {5, 3}, {4, 4}})
        array.Store(std::make_unique<svUseCount>(useCount(id, qint16(tag))).get());
    EXPECT_EQ(ids(array), (QList<qint32>{3, 4, 5, 5}));
    svUseCount* first = array.Find(5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->count, 1);
    svUseCount* second = array.FindNext(5);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->count, 3);
    EXPECT_EQ(array.FindNext(5), nullptr);
    EXPECT_EQ(array.Find(6), nullptr);

    // A Remove whose key matches nothing must change neither the records nor the state flag, which
    // the four Store calls have also left at 0.
    const svUseCount absent = useCount(9, 0);
    array.Remove(&absent);
    EXPECT_EQ(ids(array), (QList<qint32>{3, 4, 5, 5}));
    EXPECT_EQ(array.GetStateFlag(), 0);
    // The stored record has tag 2 and this one has 0, so Remove has to match on the key alone, not
    // on the whole record.
    const svUseCount three = useCount(3, 0);
    array.Remove(&three);
    EXPECT_EQ(ids(array), (QList<qint32>{4, 5, 5}));
    EXPECT_EQ(array.GetStateFlag() & 1, 1);
}

TEST(StructArray, FindAndFindNextAgreeWithAScanOverManyKeys)
{
    CVUseCountArray array;
    // A fixed seed repeats the same key sequence on every run with the same C library.
    std::srand(11);
    QMap<qint32, QList<qint16>> expected;
    for (qint16 i = 0; i < 500; ++i) {
        // Gives ids from -10 to 49. With 500 records over 60 possible ids, duplicates are certain,
        // and negative keys are in range too.
        const qint32 id = std::rand() % 60 - 10;
        const svUseCount u = useCount(id, i);
        array.Store(&u);
        expected[id] << i;
    }
    QList<qint32> sorted = ids(array);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    // Runs from -12 to 51, two keys beyond the possible range at each end. For a key that was
    // never stored, QMap::value returns an empty list, so Find must return null at once.
    for (qint32 key = -12; key < 52; ++key) {
        QList<qint16> found;
        // Find has to come first, since it sets the position from which FindNext continues; null
        // ends the run of equal keys.
        for (svUseCount* u = array.Find(key); u; u = array.FindNext(key))
            found << u->count;
        EXPECT_EQ(found, expected.value(key)) << "key " << key;
    }
}

TEST(StructArray, IncreasingKeysAppendAndSmallKeysAreSigned)
{
    CVUseCountArray array;
    for (qint32 id = 1; id <= 5; ++id) {
        const svUseCount u = useCount(id, 0);
        array.Store(&u);
        EXPECT_EQ(array.GetPos(), id - 1) << "appended behind the stored records";
    }
    ByteKeyArray bytes;
    const Keyed zero{0, 'z'};
    // Read as unsigned, 0xFF would be 255 and sort behind 0, so the order of these two records
    // shows the signedness of the comparison.
    const Keyed minusOne{qint8(0xFF), 'm'};
    bytes.Store(&zero);
    bytes.Store(&minusOne);
    EXPECT_EQ(bytes.GetAt(0)->tag, 'm') << "0xFF is -1 and sorts before 0";
    EXPECT_EQ(bytes.Find(-1)->tag, 'm');
}

TEST(StructArray, UnsortedStoreAndSetSize)
{
    CElementListArray elements;
    // Switches the sorting off, so the record simply lands at index 0.
    elements.SetSortMode(-1, 0);
    svElementList e;
    e.TargetID = 42;
    elements.Store(&e);
    // One Store grows the array to 25 slots but counts one record as stored. The last spare slot,
    // index 24, reads as zero.
    EXPECT_EQ(elements.GetSize(), 25);
    EXPECT_EQ(elements.GetStoredCount(), 1);
    EXPECT_EQ(elements.GetPos(), 0);
    const qint32 firstTarget = elements.GetAt(0)->TargetID;
    EXPECT_EQ(firstTarget, 42);
    const qint32 lastTarget = elements.GetAt(24)->TargetID;
    EXPECT_EQ(lastTarget, 0);

    CVUseCountArray array;
    array.SetSize(30);
    for (int i = 0; i < 3; ++i) {
        const svUseCount u = useCount(i, 0);
        array.InsertAt(i, &u);
    }
    EXPECT_EQ(array.GetStoredCount(), 3);
    // Shrinking to 10 makes the stored count equal to the size, although only three records were
    // inserted. RemoveAt(8, 2) then drops the last two slots, and both counts fall to 8.
    array.SetSize(10);
    EXPECT_EQ(array.GetSize(), 10);
    EXPECT_EQ(array.GetStoredCount(), 10);
    array.RemoveAt(8, 2);
    EXPECT_EQ(array.GetSize(), 8);
    EXPECT_EQ(array.GetStoredCount(), 8);
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.GetData(), nullptr);
}

TEST(StructArray, RemovingUnstoredRecordsKeepsTheStoredCount)
{
    CVUseCountArray array;
    for (qint32 id : {1, 2, 3}) {
        const svUseCount u = useCount(id, 0);
        array.Store(&u);
    }
    const svUseCount spare = useCount(99, 0);
    // Add appends behind the stored records without counting them: the size becomes 5 while the
    // stored count stays 3.
    array.Add(&spare);
    array.Add(&spare);
    ASSERT_EQ(array.GetSize(), 5);
    // Slots 3 and 4 lie beyond the stored count. If removing them lowered it to 1, ids would lose
    // records and the next Store would search too short a range.
    array.RemoveAt(3, 2);
    EXPECT_EQ(array.GetStoredCount(), 3);
    const svUseCount four = useCount(4, 0);
    array.Store(&four);
    EXPECT_EQ(ids(array), (QList<qint32>{1, 2, 3, 4}));
}

TEST(StructArray, SerializeWritesCountEscapeAndRecords)
{
    CElementListArray small;
    for (qint16 i = 0; i < 3; ++i) {
        svElementList e;
        e.Index = i;
        e.TargetID = 100 + i;
        small.InsertAt(i, &e);
    }
    const QByteArray payload = small.ToPayload();
    // A 2-byte count followed by three records of 20 bytes. The count is little-endian, and the
    // explicit length keeps its zero byte in the QByteArray.
    ASSERT_EQ(payload.size(), 2 + 60);
    EXPECT_EQ(payload.left(2), QByteArray("\x03\x00", 2));
    EXPECT_EQ(payload.mid(2 + 20 + 8, 2), QByteArray("\x01\x00", 2)) << "record 1, [Index] at offset 8";

    CElementListArray back;
    ASSERT_TRUE(back.FromPayload(payload));
    ASSERT_EQ(back.GetSize(), 3);
    const qint32 thirdTarget = back.GetAt(2)->TargetID;
    EXPECT_EQ(thirdTarget, 102);

    CElementListArray large;
    // 70000 does not fit in 16 bits, so the count is written as FF FF followed by four bytes:
    // 70000 is 0x11170, stored as 70 11 01 00.
    large.SetSize(70000);
    large.GetAt(69999)->TargetID = 7;
    const QByteArray big = large.ToPayload();
    ASSERT_EQ(big.size(), 2 + 4 + 70000 * 20);
    EXPECT_EQ(big.left(6), QByteArray("\xFF\xFF\x70\x11\x01\x00", 6));
    // The target still holds three records from the first round trip, so loading must replace them
    // rather than append.
    ASSERT_TRUE(back.FromPayload(big));
    EXPECT_EQ(back.GetSize(), 70000);
    const qint32 lastTarget = back.GetAt(69999)->TargetID;
    EXPECT_EQ(lastTarget, 7);
}

TEST(StructArray, TruncatedOrOversizedPayloadIsRefused)
{
    CElementListArray source;
    for (qint16 i = 0; i < 3; ++i) {
        svElementList e;
        e.Index = i;
        source.InsertAt(i, &e);
    }
    const QByteArray payload = source.ToPayload();
    // The escape followed by a count of 0x7FFFFFFF and no record data at all.
    const QByteArray huge("\xFF\xFF\xFF\xFF\xFF\x7F", 6);
    // The other cases are a last record one byte short, half a count, no bytes, and a count of 5
    // with data for three records.
    for (const QByteArray& bad : {payload.left(payload.size() - 1), payload.left(1), QByteArray(), huge,
                                  QByteArray("\x05\x00", 2) + payload.mid(2)}) {
        // Starts with one record in place, because a refused payload must leave the existing
        // contents as they were.
        CElementListArray target;
        svElementList kept;
        kept.TargetID = 5;
        target.InsertAt(0, &kept);
        EXPECT_FALSE(target.FromPayload(bad)) << bad.size() << " bytes";
        ASSERT_EQ(target.GetSize(), 1) << "the array is unchanged";
        const qint32 keptTarget = target.GetAt(0)->TargetID;
        EXPECT_EQ(keptTarget, 5);
    }
}

TEST(BitFunctions, WordsCountFromTheTopBytesFromTheBottom)
{
    quint16 words[3] = {};
    bitset(words, 0);
    // 17 is 16 + 1: word 1, second bit from the top, hence 0x4000.
    bitset(words, 17);
    EXPECT_EQ(words[0], 0x8000);
    EXPECT_EQ(words[1], 0x4000);
    EXPECT_EQ(bitest(words, 17), 1);
    EXPECT_EQ(bitest(words, 16), 0);
    bitclr(words, 0);
    EXPECT_EQ(words[0], 0);
    bitset(words, 0x10000 + 32);  // taken as 16 bits: bit 32
    EXPECT_EQ(words[2], 0x8000);

    quint8 bytes[3] = {};
    bitset_(bytes, 0);
    // 17 is 2 * 8 + 1: byte 2, second bit from the bottom, hence 0x02.
    bitset_(bytes, 17);
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[2], 0x02);
    EXPECT_EQ(bitest_(bytes, 17), 1);
    bitclr_(bytes, 17);
    EXPECT_EQ(bitest_(bytes, 17), 0);
}

}  // namespace
