/*
 * Exercises deletion and copying of whole folder trees on a real file system. Each test builds its
 * tree in a fresh temporary folder, calls g_DeleteRecursive or TreeCopy, and then checks the
 * return value and what is left on disk. The copy tests also look at the recorded prompts, which
 * tells silent outcomes from reported ones.
 */
#include "FileTree.h"
#include "ScriptedPrompts.h"
#include "UndeletableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FileTreeTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes = "data")
    {
        QDir(dir.path()).mkpath(QFileInfo(path(name)).path());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    bool exists(const QString& name) const { return QFileInfo::exists(path(name)); }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
};

TEST_F(FileTreeTest, DeleteRecursiveTakesReadOnlyEntriesAndMissingPaths)
{
    write("tree/sub/ro.txt");
    QFile::setPermissions(path("tree/sub/ro.txt"), QFile::ReadOwner);
    // On POSIX, removing an entry needs write access to its folder, so for an ordinary user this
    // mode is the obstacle, more than that of the file itself.
    QFile::setPermissions(path("tree/sub"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(g_DeleteRecursive(path("tree")));
    EXPECT_FALSE(exists("tree"));

    write("ro.txt");
    QFile::setPermissions(path("ro.txt"), QFile::ReadOwner);
    EXPECT_TRUE(g_DeleteRecursive(path("ro.txt")));
    EXPECT_TRUE(g_DeleteRecursive(path("missing")));
    // Stored names with backslashes reach the same files.
    write("win/a.txt");
    EXPECT_TRUE(g_DeleteRecursive(dir.path() + "\\win"));
    EXPECT_FALSE(exists("win"));
}

TEST_F(FileTreeTest, DeleteRecursiveFailsWhileAFileIsHeld)
{
    write("tree/held.txt");
    UndeletableFile held(path("tree/held.txt"));
    if (!held.active())
        GTEST_SKIP() << "holding a file against deletion needs root and the immutable flag";
    EXPECT_FALSE(g_DeleteRecursive(path("tree")));
    // The hold must end before the second attempt, and before QTemporaryDir cleans up.
    held.release();
    EXPECT_TRUE(g_DeleteRecursive(path("tree")));
}

TEST_F(FileTreeTest, TreeCopyCreatesParentsAndSkipsDotFolders)
{
    write("proj/Project.ini", "ini");
    write("proj/Grafic/logo.bmp", "bmp");
    write("proj/.svn/entries", "svn");
    write("proj/.keep", "k");
    EXPECT_EQ(TreeCopy(path("proj"), path("a\\b\\copy")), 1);
    QFile copied(path("a/b/copy/Grafic/logo.bmp"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "bmp");
    EXPECT_TRUE(exists("a/b/copy/Project.ini"));
    // The dot rule concerns folders only: .svn stays behind, the file .keep is copied.
    EXPECT_TRUE(exists("a/b/copy/.keep"));
    EXPECT_FALSE(exists("a/b/copy/.svn"));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(FileTreeTest, TreeCopyReportsFailedEntries)
{
    write("proj/good.txt");
    write("proj/Grafic/pic.bmp");
    ASSERT_TRUE(QFile::link(path("nowhere"), path("proj/dangling.bmp")));
    write("dst/Grafic", "a file where the folder belongs");

    // The result is the negated number of failures: the link without a target is one, the Grafic
    // subtree the other, hence -2. The good file is copied all the same.
    EXPECT_EQ(TreeCopy(path("proj"), path("dst")), -2);
    ASSERT_EQ(prompts.prompts().size(), 2);  // one system message per failed entry
    EXPECT_EQ(prompts.prompts()[0].kind, QStringLiteral("message"));
    EXPECT_FALSE(prompts.prompts()[0].text.isEmpty());
    EXPECT_TRUE(exists("dst/good.txt"));
}

TEST_F(FileTreeTest, TreeCopyReturnCodesForDestinationAndSource)
{
    write("proj/a.txt");
    write("blocker", "file");
    // No folder can be made below a plain file, and 0 reports that without a prompt. The same code
    // comes back further down when the source is missing too.
    EXPECT_EQ(TreeCopy(path("proj"), path("blocker/sub")), 0);
    // A project without a folder of its own: nothing to copy, the destination still appears.
    EXPECT_EQ(TreeCopy(path("no-such-project"), path("fresh/copy")), 1);
    EXPECT_TRUE(QFileInfo(path("fresh/copy")).isDir());
    EXPECT_EQ(TreeCopy(path("no-such-project"), path("blocker/sub")), 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

}  // namespace
