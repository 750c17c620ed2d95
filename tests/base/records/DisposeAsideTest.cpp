/*
 * Checks that disposeAside destroys the values handed to it exactly once and on another thread,
 * using an element type that records its own destruction.
 */
#include "DisposeAside.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

struct Counted {
    std::atomic<int>* freed;
    std::atomic<QThread*>* where;
    explicit Counted(std::atomic<int>* f, std::atomic<QThread*>* w) : freed(f), where(w) {}
    // The moved-from object gives up its counter, so vector growth and the hand-over leave the
    // count at one per value.
    Counted(Counted&& other) noexcept : freed(std::exchange(other.freed, nullptr)), where(other.where) {}
    ~Counted()
    {
        if (freed) {
            ++*freed;
            *where = QThread::currentThread();
        }
    }
};

TEST(DisposeAside, FreesWhatItIsGivenOnceAndOffTheCallersThread)
{
    std::atomic<int> freed = 0;
    std::atomic<QThread*> where = nullptr;
    std::vector<Counted> values;
    values.emplace_back(&freed, &where);
    values.emplace_back(&freed, &where);
    disposeAside(std::move(values));
    // The destruction runs in the global pool and must be over before the results are read.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(freed, 2);
    EXPECT_NE(where.load(), QThread::currentThread());
}

}  // namespace
