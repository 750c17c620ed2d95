/*
 * Follows temporary folders through their life: created by an object, removed with it, and kept in
 * g_aTempFolders for later retries if removal fails. That list and the retry starter are global,
 * so the fixture resets both before and after each test. The starter only counts its calls here;
 * the tests call g_RetryTempFolders by hand where a timer would otherwise do it.
 */
#include "TempFolder.h"
#include "TempFolderList.h"
#include "UndeletableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Points the system's temporary location at a folder of the test's own.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(root.path()));
        g_aTempFolders.clear();
        setTempFolderRetryStarter([this] { ++timerStarts; });
    }
    void TearDown() override
    {
        // The starter captures this, so it has to go before the fixture does; a later call would
        // reach a destroyed object.
        setTempFolderRetryStarter({});
        g_aTempFolders.clear();
        // qgetenv gives an empty value for an unset variable as well as for an empty one, so both
        // end up unset.
        if (m_oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
    }
    static void write(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    QTemporaryDir root;
    int timerStarts = 0;

private:
    QByteArray m_oldTmp;
};

TEST_F(TempFolderTest, LivesAsLongAsTheObject)
{
    QString first, second;
    {
        CTempFolder a;
        CTempFolder b;
        first = a.GetFolder();
        second = b.GetFolder();
        ASSERT_FALSE(first.isEmpty());
        EXPECT_NE(first, second);
        EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(root.path()).absoluteFilePath());
        EXPECT_TRUE(QDir(first).isEmpty());
        QDir(first).mkpath(QStringLiteral("Grafic/sub"));
        write(first + "/Grafic/sub/pic.bmp");
        // A read-only file in a nested folder must not stop the destructor from removing the tree.
        QFile::setPermissions(first + "/Grafic/sub/pic.bmp", QFile::ReadOwner);
    }
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(g_aTempFolders.isEmpty());
    EXPECT_EQ(timerStarts, 0);
}

TEST_F(TempFolderTest, NoFolderWhenTheTemporaryLocationIsMissing)
{
    qputenv("TMPDIR", QFile::encodeName(root.filePath(QStringLiteral("gone"))));
    // Starts non-empty to show that a failure clears the output.
    QString path = QStringLiteral("stale");
    EXPECT_FALSE(g_CreateTempFolder(&path));
    EXPECT_TRUE(path.isEmpty());
    {
        CTempFolder folder;
        EXPECT_TRUE(folder.GetFolder().isEmpty());
    }
    EXPECT_TRUE(g_aTempFolders.isEmpty());
}

TEST_F(TempFolderTest, RetryDropsFoldersThatAreGoneOrDeletable)
{
    const QString left = root.filePath(QStringLiteral("left"));
    QDir().mkpath(left + "/sub");
    write(left + "/sub/file.dat");
    rememberTempFolder(left);
    rememberTempFolder(root.filePath(QStringLiteral("vanished")));
    rememberTempFolder(QString());  // nothing to list
    // The empty path is not listed, which leaves two entries and one start of the timer for each.
    EXPECT_EQ(g_aTempFolders.size(), 2);
    EXPECT_EQ(timerStarts, 2);
    EXPECT_EQ(g_RetryTempFolders(), 0);
    EXPECT_FALSE(QFileInfo::exists(left));
}

TEST_F(TempFolderTest, FolderThatCannotGoIsRetriedUntilGone)
{
    QString path;
    // Declared outside the inner block so that the hold outlasts the CTempFolder, whose destructor
    // then fails to remove the folder and lists it.
    std::optional<UndeletableFile> held;
    {
        CTempFolder folder;
        path = folder.GetFolder();
        write(path + "/open.dat");
        held.emplace(path + "/open.dat");
        if (!held->active())
            GTEST_SKIP() << "holding a file against deletion needs root and the immutable flag";
    }
    ASSERT_EQ(g_aTempFolders, QStringList{path});
    EXPECT_EQ(timerStarts, 1);
    // The return value matches the number of entries still listed after the attempt.
    EXPECT_EQ(g_RetryTempFolders(), 1);  // still held
    EXPECT_TRUE(QFileInfo::exists(path + "/open.dat"));

    // A second entry that vanished by itself is dropped at the next tick as well.
    rememberTempFolder(root.filePath(QStringLiteral("vanished")));
    rememberTempFolder(path);  // listed once only
    EXPECT_EQ(g_aTempFolders.size(), 2);

    held->release();
    EXPECT_EQ(g_RetryTempFolders(), 0);
    EXPECT_TRUE(g_aTempFolders.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
