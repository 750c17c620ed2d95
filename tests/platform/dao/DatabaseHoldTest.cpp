// The write hold, byte copies through the engine, held copies and paths the engine cannot take.
#include "Database.h"
#include "FileSignature.h"
#include "HeldTemporary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class DatabaseHoldTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Closing any descriptor of a file drops this process's POSIX locks on it. Reading a database
    // this way while it is held here would end the hold, so tests close the database first.
    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The returned database is still open. Tests that need just the file on disk call reset() on
    // the result at once.
    std::unique_ptr<dao::Database> filled(const QString& file)
    {
        dao::Error error;
        auto db = dao::Database::create(file, &error);
        EXPECT_TRUE(db) << qPrintable(error.message);
        EXPECT_TRUE(db->execute("CREATE TABLE \"T\" (\"x\" TEXT); INSERT INTO \"T\" VALUES ('a'), ('b')", &error));
        return db;
    }
};

TEST_F(DatabaseHoldTest, AHeldDatabaseRefusesEveryOtherOpenWithoutTheEnginesError)
{
    filled(path("held.mdb")).reset();
    dao::Error error;
    auto holder = dao::Database::open(path("held.mdb"), &error);
    ASSERT_TRUE(holder);
    // Held from here on, before anything is written.
    ASSERT_TRUE(holder->hold(&error)) << qPrintable(error.message);
    for (auto access : {dao::Database::Access::ReadWrite, dao::Database::Access::ReadOnly}) {
        dao::Error refused;
        auto second = dao::Database::open(path("held.mdb"), &refused, access);
        // A second open for writing may succeed as long as its hold is refused, whereas a
        // read-only open must fail outright. Either way, the refusal must carry HeldElsewhere.
        if (second && access == dao::Database::Access::ReadWrite)
            EXPECT_FALSE(second->hold(&refused));
        else
            EXPECT_EQ(second, nullptr);
        EXPECT_EQ(refused.kind, dao::ErrorKind::HeldElsewhere) << qPrintable(refused.message);
    }
    // Destroying the holder gives up the hold, so a new open and hold of the same file must work
    // straight away.
    holder.reset();
    auto free = dao::Database::open(path("held.mdb"), &error);
    ASSERT_TRUE(free);
    EXPECT_TRUE(free->hold(&error));
}

TEST_F(DatabaseHoldTest, AFileCopyThroughTheEngineIsTheFileByteForByte)
{
    auto db = filled(path("source.mdb"));
    ASSERT_TRUE(db->hold(nullptr));
    dao::Error error;
    ASSERT_TRUE(db->copyFileTo(path("copy.mdb"), &error)) << qPrintable(error.message);
    // The engine's locks are still there: nobody else got in.
    EXPECT_EQ(dao::Database::open(path("source.mdb"), &error, dao::Database::Access::ReadOnly), nullptr);
    // The source is closed before its bytes are compared, because bytesOf opens and closes the
    // file and would take the locks away from a live database.
    db.reset();
    EXPECT_EQ(bytesOf(path("copy.mdb")), bytesOf(path("source.mdb")));
    // Just the source and the copy may remain: no journal and no temporary file, hidden or not.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(DatabaseHoldTest, AHeldCopyIsSeenHeldUntilItIsRenamedOrDropped)
{
    const QString target = path("target.mdb");
    // The name is kept outside the block so that the file can be looked for after the copy's
    // destructor has run.
    QString name;
    {
        dao::HeldTemporary copy(target);
        ASSERT_TRUE(copy.isValid());
        name = copy.path();
        EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QStringLiteral(".target.mdb.")));
        EXPECT_TRUE(dao::fileHeld(name));
    }
    // A copy that was never renamed is deleted by its destructor.
    EXPECT_FALSE(QFileInfo::exists(name));
    {
        dao::HeldTemporary copy(target);
        ASSERT_EQ(::write(copy.handle(), "data", 4), 4);
        // Success is 0 here, not true. The rename puts the written bytes under the target's name
        // and also ends the hold, as the checks after the block show.
        EXPECT_EQ(copy.renameOver(target), 0);
    }
    EXPECT_EQ(bytesOf(target), QByteArray("data"));
    EXPECT_FALSE(dao::fileHeld(target));
    // A database open for writing holds its file as well.
    auto db = filled(path("open.mdb"));
    ASSERT_TRUE(db->hold(nullptr));
    EXPECT_TRUE(dao::fileHeld(path("open.mdb")));
}

TEST_F(DatabaseHoldTest, ACopyIsOwnerOnlyUntilFlushedThenTakesItsFinalMode)
{
    struct Case {
        const char* label;
        int targetMode;  // -1: no target yet
        mode_t umask;
        unsigned narrowTo;
        unsigned finalMode;
    };
    // A new file gets 0666 & ~022 = 0644, or 0666 & ~027 = 0640. An existing target hands on its
    // own mode: 0604 stays 0604, a value the umask alone would not give, and 0666 limited by
    // narrowTo 0600 becomes 0600.
    const Case cases[] = {
        {"new file", -1, 022, 0777, 0644},
        {"new file, narrower umask", -1, 027, 0777, 0640},
        {"replaced file keeps its mode", 0604, 022, 0777, 0604},
        {"replaced file narrowed by its source", 0666, 0, 0600, 0600},
    };
    // The umask belongs to the whole process, so the old value is kept and put back after the loop
    // for the tests that follow.
    const mode_t before = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString target = path("target.dat");
        // All cases share one target name. Without the removal, a case with targetMode -1 could
        // find the file of the case before.
        QFile::remove(target);
        if (c.targetMode >= 0) {
            ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
            // chmod sets the mode exactly, whereas the mode of a newly created file would be cut
            // by the umask.
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode_t(c.targetMode)), 0);
        }
        ::umask(c.umask);
        dao::HeldTemporary copy(target);
        ASSERT_TRUE(copy.isValid());
        copy.narrowTo(c.narrowTo);
        // Nobody but the owner can read it while it is written.
        struct stat made {};
        ASSERT_EQ(::stat(QFile::encodeName(copy.path()).constData(), &made), 0);
        // This must hold in each case, even where narrowTo is 0777: the wider final mode appears
        // no earlier than the rename.
        EXPECT_EQ(made.st_mode & 0777, 0600u) << std::oct << (made.st_mode & 0777);
        ASSERT_EQ(::write(copy.handle(), "secret", 6), 6);
        EXPECT_EQ(copy.renameOver(target), 0);
        struct stat done {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &done), 0);
        EXPECT_EQ(done.st_mode & 0777, c.finalMode) << std::oct << (done.st_mode & 0777);
    }
    ::umask(before);
}

// Whether another process finds the engine's write lock on the file (the lock bytes at 1 GiB).
bool lockedForOthers(const QString& file)
{
    // POSIX locks belong to a process: F_GETLK does not report the caller's own, and a forked
    // child does not inherit them. The child therefore sees the parent's lock as another process
    // would.
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        struct flock probe {};
        // A read lock conflicts with write locks but not with other readers. F_GETLK sets no lock:
        // it changes l_type to F_UNLCK if the lock could be had, or else describes the one in the
        // way.
        probe.l_type = F_RDLCK;
        probe.l_whence = SEEK_SET;
        // 0x40000000 is 1 GiB, where SQLite keeps its lock bytes. The 512 bytes cover its pending,
        // reserved and shared ranges together.
        probe.l_start = 0x40000000;
        probe.l_len = 512;
        // Exit code 0 means locked. A file that cannot be opened gives 1, like a free one. _exit
        // leaves out the exit handlers and stream flushes that belong to the parent test process.
        _exit(fd >= 0 && ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK ? 0 : 1);
    }
    int status = 0;
    // A failed fork or an abnormal end of the child also counts as not locked.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(DatabaseHoldTest, AFileHeldHereIsToldWithoutLettingGoOfIt)
{
    filled(path("free.mdb")).reset();
    EXPECT_FALSE(dao::fileHeldHere(path("free.mdb")));
    // Open without a lock is not held.
    QFile reading(path("free.mdb"));
    ASSERT_TRUE(reading.open(QIODevice::ReadOnly));
    EXPECT_FALSE(dao::fileHeldHere(path("free.mdb")));
    EXPECT_EQ(dao::detectFileFormat(path("free.mdb")), dao::FileFormat::SQLite);
    EXPECT_FALSE(dao::fileHeldHere(path("missing.mdb")));

    auto db = filled(path("held.mdb"));
    ASSERT_TRUE(db->hold(nullptr));
    // This proves that the lock exists beforehand. Otherwise the same check after the two calls
    // could not show that they left it alone.
    ASSERT_TRUE(lockedForOthers(path("held.mdb")));
    EXPECT_TRUE(dao::fileHeldHere(path("held.mdb")));
    // Its header is not read through a file of ours, whose close would end the hold.
    EXPECT_EQ(dao::detectFileFormat(path("held.mdb")), dao::FileFormat::SQLite);
    EXPECT_TRUE(lockedForOthers(path("held.mdb")));
    db.reset();
    EXPECT_FALSE(dao::fileHeldHere(path("held.mdb")));
    EXPECT_FALSE(lockedForOthers(path("held.mdb")));

    dao::HeldTemporary copy(path("target.mdb"));
    ASSERT_TRUE(copy.isValid());
    EXPECT_TRUE(dao::fileHeldHere(copy.path()));
}

TEST_F(DatabaseHoldTest, APathLongerThanTheEngineTakesIsNamedSo)
{
    QString deep = dir.path();
    // Each round adds one folder of at most 29 characters, which file systems accept, until the
    // path reaches 600 characters.
    while (deep.size() < 600)
        deep += QStringLiteral("/a_rather_long_folder_name_%1").arg(deep.size());
    // The folder must really exist, so that the failure below comes from the path's length and not
    // from a missing folder.
    ASSERT_TRUE(QDir().mkpath(deep));
    dao::Error error;
    EXPECT_EQ(dao::Database::create(deep + QStringLiteral("/project.mdb"), &error), nullptr);
    EXPECT_EQ(error.kind, dao::ErrorKind::PathTooLong);
    // The source path is short here, so the error must come from the length of the backup target.
    auto db = filled(path("short.mdb"));
    EXPECT_FALSE(db->backupTo(deep + QStringLiteral("/copy.mdb"), &error));
    EXPECT_EQ(error.kind, dao::ErrorKind::PathTooLong);
}

}  // namespace
