/*
 * Checks copying and removing of whole folder trees on the real file system. Both operations
 * return a result that tells whether the root succeeded and how many entries failed, and they pass
 * each failure to a callback while going on with the rest. The fixture collects these calls, so a
 * test can compare the count with the paths reported.
 */
#include "CopyTree.h"
#include "RemoveTree.h"
#include "UndeletableFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

class TreeOperationsTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes = "data")
    {
        // Makes the missing parent folders first, so a test can write a deeply nested file in one
        // call.
        QDir(dir.path()).mkpath(QFileInfo(path(name)).path());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        // The marker differs from an empty array, so a missing file is not mistaken for an empty
        // one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // QFileInfo::exists follows links and says false for one that leads nowhere; the second test
    // makes such a link count as present.
    bool exists(const QString& name) const { return QFileInfo::exists(path(name)) || QFileInfo(path(name)).isSymLink(); }
    // The target is used as given, not placed under the test folder, so tests pass a full path. It
    // need not exist.
    void link(const QString& target, const QString& name) { ASSERT_TRUE(QFile::link(target, path(name))); }

    struct Failure {
        QString path;
        int error;
    };
    // The callback holds a pointer to the fixture and must not outlive it. Failures of several
    // calls in one test add up in the same list.
    TreeFailure recorder() { return [this](const QString& p, int e) { failures.push_back({p, e}); }; }

    QTemporaryDir dir;
    std::vector<Failure> failures;
};

TEST_F(TreeOperationsTest, CopiesTreeIntoMissingParentsAndOverwrites)
{
    write("src/a.txt", "new");
    write("src/.hidden", "h");
    write("src/sub/deep/b.bin", "b");
    write("src/.svn/entries", "svn");
    write("dst/x/y/a.txt", "old");
    const TreeResult r = copyTree(path("src"), path("dst/x/y"), {.skipDotFolders = true}, recorder());
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(read("dst/x/y/a.txt"), "new");
    EXPECT_EQ(read("dst/x/y/.hidden"), "h");  // files are copied whatever their names
    EXPECT_EQ(read("dst/x/y/sub/deep/b.bin"), "b");
    EXPECT_FALSE(exists("dst/x/y/.svn"));

    const TreeResult fresh = copyTree(path("src"), path("new/a/b/c"));
    EXPECT_TRUE(fresh.ok());
    EXPECT_EQ(read("new/a/b/c/.svn/entries"), "svn");  // dot folders only skipped on request
}

TEST_F(TreeOperationsTest, CopyCountsEveryFailedEntryAndGoesOn)
{
    write("src/good1.txt");
    write("src/good2.txt");
    link(path("nowhere"), "src/dangling");         // a link to nothing cannot be read
    write("src/folder/inner.txt");                 // the destination has a file named "folder"
    write("src/file.txt");                         // ... and a folder named "file.txt"
    write("dst/folder", "a file");
    QDir().mkpath(path("dst/file.txt"));
    write("src/loop/x.txt");
    link(path("src"), "src/loop/back");            // leads into the tree being copied

    const TreeResult r = copyTree(path("src"), path("dst"), {}, recorder());
    EXPECT_TRUE(r.rootOk);
    // The four are the dangling link, the link back into the tree and the two clashes between file
    // and folder. The folder that clashes counts once; inner.txt in it is not counted again.
    EXPECT_EQ(r.failed, 4);
    EXPECT_FALSE(r.ok());
    ASSERT_EQ(failures.size(), 4u);
    QStringList failed;
    for (const Failure& f : failures)
        failed << QFileInfo(f.path).fileName();
    // The order in which a folder lists its entries is not fixed, so the names are sorted before
    // comparing.
    failed.sort();
    EXPECT_EQ(failed, QStringList({"back", "dangling", "file.txt", "folder"}));
    EXPECT_EQ(read("dst/good1.txt"), "data");
    EXPECT_EQ(read("dst/good2.txt"), "data");
    EXPECT_EQ(read("dst/loop/x.txt"), "data");
    EXPECT_EQ(read("dst/folder"), "a file");
}

TEST_F(TreeOperationsTest, CopyRefusesDestinationThatIsAFileOrMissingSource)
{
    write("src/a.txt");
    write("target", "file");
    TreeResult r = copyTree(path("src"), path("target/sub"), {}, recorder());
    // Nothing can be created below a plain file, so the destination root itself fails, and that
    // counts as the one failure.
    EXPECT_FALSE(r.rootOk);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(read("target"), "file");

    r = copyTree(path("missing"), path("out"));
    // In a copy, rootOk speaks of the destination: a missing source is a failed entry but leaves
    // it true.
    EXPECT_TRUE(r.rootOk);
    EXPECT_EQ(r.failed, 1);
}

TEST_F(TreeOperationsTest, CopyIntoOwnSubfolderStops)
{
    write("src/a.txt");
    write("src/sub/b.txt");
    // The destination lies inside the source. A copy that walked into its own output would go on
    // as copy/sub/copy/sub and so forth; the last check shows that the new folder is left out.
    const TreeResult r = copyTree(path("src"), path("src/sub/copy"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(read("src/sub/copy/a.txt"), "data");
    EXPECT_EQ(read("src/sub/copy/sub/b.txt"), "data");
    EXPECT_FALSE(exists("src/sub/copy/sub/copy"));
}

TEST_F(TreeOperationsTest, RemoveDeletesTreesButNeverFollowsLinks)
{
    write("outside/keep.txt");
    write("tree/a/b/c.txt");
    write("tree/ro.txt");
    QFile::setPermissions(path("tree/ro.txt"), QFile::ReadOwner);
    // Deleting an entry needs write permission on its folder, not on the entry. For an ordinary
    // user ro.txt is therefore the easy case, and c.txt goes only if the rights of b are changed
    // first.
    QFile::setPermissions(path("tree/a/b"), QFile::ReadOwner | QFile::ExeOwner);  // no write: entries stuck
    link(path("outside"), "tree/link");
    link(path("nowhere"), "tree/dangling");

    const TreeResult r = removeTree(path("tree"), recorder());
    EXPECT_TRUE(r.ok());
    // Seven entries: the files c.txt and ro.txt, two links, and the folders b, a and tree. What
    // lies behind a link is not counted.
    EXPECT_EQ(r.done, 7);
    EXPECT_FALSE(exists("tree"));
    EXPECT_EQ(read("outside/keep.txt"), "data");

    // A path that does not exist is already in the wanted state, so removing it succeeds.
    EXPECT_TRUE(removeTree(path("never-there")).ok());
    write("single.txt");
    EXPECT_TRUE(removeTree(path("single.txt")).ok());
    EXPECT_FALSE(exists("single.txt"));
}

TEST_F(TreeOperationsTest, RemoveCountsEntriesItCannotDelete)
{
    write("tree/a.txt");
    write("tree/stuck/held.txt");
    write("tree/stuck/gone.txt");
    UndeletableFile held(path("tree/stuck/held.txt"));
    if (!held.active())
        GTEST_SKIP() << "holding a file against deletion needs root and the immutable flag";

    const TreeResult r = removeTree(path("tree"), recorder());
    // In a removal, rootOk is false because the root folder is still there, kept by the held file
    // deep inside it.
    EXPECT_FALSE(r.rootOk);
    EXPECT_EQ(r.failed, 1);  // the folders kept only because of it do not count again
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, path("tree/stuck/held.txt"));
    EXPECT_NE(failures[0].error, 0);
    EXPECT_FALSE(exists("tree/a.txt"));
    EXPECT_FALSE(exists("tree/stuck/gone.txt"));

    // Once the hold is gone, a second call clears what the first left behind, so a partly failed
    // removal can simply be repeated.
    held.release();
    EXPECT_TRUE(removeTree(path("tree")).ok());
}

}  // namespace
