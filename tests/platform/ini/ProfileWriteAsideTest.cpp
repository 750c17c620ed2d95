/*
 * Shows that a profile write running on another thread cannot be overtaken by reads or writes of
 * the same file. Promises hold the write at a known point, other accesses are started meanwhile,
 * and then it is let go and the results are compared. Access to a different file must go ahead at
 * once. A write is started either as an object whose destruction waits for it, or through start(),
 * whose writes waitForStarted() collects.
 */
#include "PrivateProfile.h"
#include "ProfileWriteAside.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <optional>

namespace {

// A write aside held until the test lets it go, and another thread's access to the same
// file started while it is held: the access must see (and keep) what the write stores.
struct HeldWrite {
    std::promise<void> entered;
    std::promise<void> go;
    // Declared last, so it is destroyed first: its destructor waits for the job, which still uses
    // the promises above.
    std::optional<ProfileWriteAside> write;

    HeldWrite(const QString& path, const QString& key)
    {
        // A shared_future can be copied, and so can the lambda that captures it; a plain future
        // would make the lambda move-only.
        std::shared_future<void> released = go.get_future().share();
        write.emplace(path, [this, path, key, released] {
            entered.set_value();
            released.wait();
            // The job itself opens the same file through PrivateProfile, so the thread that runs
            // the write must not be made to wait for it.
            return PrivateProfile(path).writeString(QStringLiteral("Clipboard_VAMIB"), key, QStringLiteral("7|Plant"));
        });
        // Returns only once the job is running, so whatever the test starts next meets a write in
        // progress.
        entered.get_future().wait();
    }
};

class ProfileWriteAsideTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Project.ini")); }
};

TEST_F(ProfileWriteAsideTest, ReadsAndWritesOfTheFileWaitForIt)
{
    // Each spelling of the file's path must wait.
    const QString spellings[] = {path(), dir.path() + QStringLiteral("/./Project.ini")};
    int n = 0;
    for (const QString& other : spellings) {
        SCOPED_TRACE(other.toStdString());
        // A key of its own for each round, ID_1 and then ID_2, so the second cannot pass on what
        // the first one stored.
        const QString key = QStringLiteral("ID_%1").arg(++n);
        HeldWrite held(path(), key);
        std::promise<void> reading;
        auto reader = std::async(std::launch::async, [&] {
            reading.set_value();
            return PrivateProfile(other).getString(QStringLiteral("Clipboard_VAMIB"), key);
        });
        auto writer = std::async(std::launch::async, [&] {
            return PrivateProfile(other).writeString(QStringLiteral("Other"), key, QStringLiteral("1"));
        });
        // Proves only that the reader's thread has started, not that it is already blocked. The
        // expected value is the same either way.
        reading.get_future().wait();
        // Must come before the get() calls, which would otherwise wait forever on threads that
        // wait for the held write.
        held.go.set_value();
        EXPECT_EQ(reader.get(), QStringLiteral("7|Plant"));
        EXPECT_TRUE(writer.get());
        EXPECT_TRUE(held.write->wait());
        // Neither write is lost.
        PrivateProfile::clearCache();
        EXPECT_EQ(PrivateProfile(path()).getString(QStringLiteral("Clipboard_VAMIB"), key), QStringLiteral("7|Plant"));
        EXPECT_EQ(PrivateProfile(path()).getString(QStringLiteral("Other"), key), QStringLiteral("1"));
    }
}

TEST_F(ProfileWriteAsideTest, OtherFilesDoNotWaitAndTheEndWaitsForTheWrite)
{
    const QString other = dir.filePath(QStringLiteral("Settings.ini"));
    {
        HeldWrite held(path(), QStringLiteral("ID_3"));
        // Held until released: this thread would never come back if it waited.
        EXPECT_TRUE(PrivateProfile(other).writeString(QStringLiteral("Paste"), QStringLiteral("o"), QStringLiteral("1")));
        EXPECT_EQ(PrivateProfile(other).getString(QStringLiteral("Paste"), QStringLiteral("o")), QStringLiteral("1"));
        // Only releases the job. The end of the scope has to wait until it has stored its text, or
        // the file opened below might be missing or incomplete.
        held.go.set_value();
    }
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Clipboard_VAMIB]\r\nID_3=7|Plant\r\n"));
}

TEST_F(ProfileWriteAsideTest, AStartedWriteIsWaitedForByItsFilesReadersAndAtTheEnd)
{
    const QString file = path();
    std::promise<void> entered;
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    ProfileWriteAside::start(file, [&entered, released, file] {
        entered.set_value();
        released.wait();
        return PrivateProfile(file).writeString(QStringLiteral("Clipboard_VAMIB"), QStringLiteral("ID_5"),
                                                QStringLiteral("9|Plant"));
    });
    entered.get_future().wait();
    // The caller went on; a reader of the file started now still sees what the write stores.
    auto reader = std::async(std::launch::async, [&file] {
        return PrivateProfile(file).getString(QStringLiteral("Clipboard_VAMIB"), QStringLiteral("ID_5"));
    });
    go.set_value();
    EXPECT_EQ(reader.get(), QStringLiteral("9|Plant"));
    // start() gives nothing to wait on, so this call makes sure that the job has ended before the
    // file is checked and the promises it uses go away.
    ProfileWriteAside::waitForStarted();
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray("[Clipboard_VAMIB]\r\nID_5=9|Plant\r\n"));
}

}  // namespace
