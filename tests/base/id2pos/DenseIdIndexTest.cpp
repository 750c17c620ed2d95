#include "DenseIdIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

// Every id, low or high, dense or scattered, reads back its last value; the index stays
// short for a few ids far up, and ids that went to the hash before the index reached them
// are still found once it does.
TEST(DenseIdIndex, EveryIdReadsBackItsLastValueWhereverItIsKept)
{
    DenseIdIndex index;
    std::map<qint32, qint32> expected;
    const auto put = [&](qint32 id, qint32 value) {
        index.insert(id, value);
        expected[id] = value;
    };
    // Far up first: kept in the hash, not in a quarter-million-slot index.
    put(200000, 1);
    put(DenseIdIndex::DenseBound + 5, 2);
    put(0, 3);
    put(-7, 4);
    EXPECT_EQ(index.indexSlots(), 0);
    // Then a dense run from 1 that grows past 200000, and values replaced on the way.
    std::mt19937 random(7);
    for (qint32 id = 1; id <= 210000; ++id) {
        put(id % 50000 == 0 ? 200000 : id, id * 3);
        if (random() % 97 == 0)
            put(qint32(random() % quint32(id)) + 1, -id);
    }
    ASSERT_EQ(index.size(), qsizetype(expected.size()));
    EXPECT_LE(index.indexSlots(), qsizetype(DenseIdIndex::DenseBound));
    for (const auto& [id, value] : expected) {
        qint32 found = 0;
        ASSERT_TRUE(index.find(id, &found)) << id;
        EXPECT_EQ(found, value) << id;
    }
    qint32 untouched = 42;
    for (const qint32 id : {210001, DenseIdIndex::DenseBound, DenseIdIndex::DenseBound + 6, -1})
        EXPECT_FALSE(index.find(id, &untouched)) << id;
    EXPECT_EQ(untouched, 42);
    EXPECT_EQ(index.value(-1, 9), 9);

    index.clear();
    EXPECT_EQ(index.size(), 0);
    EXPECT_FALSE(index.find(1, &untouched));
}
