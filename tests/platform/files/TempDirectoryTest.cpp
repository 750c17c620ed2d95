/*
 * Checks that a temporary folder is new, empty and open to its owner alone, that failures give an
 * empty path, and that free disk space comes as a number or not at all. The tests work on the real
 * file system, and one changes the TMPDIR variable for a moment.
 */
#include "DiskSpace.h"
#include "TempDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(TempDirectory, CreatesFreshPrivateFolders)
{
    QTemporaryDir parent;
    const QString a = makeTempDirectory(parent.path(), QStringLiteral("work-"));
    const QString b = makeTempDirectory(parent.path(), QStringLiteral("work-"));
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    for (const QString& path : {a, b}) {
        EXPECT_TRUE(path.startsWith(parent.path() + "/work-")) << path.toStdString();
        EXPECT_TRUE(QDir(path).isEmpty());
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask drops the file type bits; 0700 is full access for the owner and none for
        // anybody else.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

TEST(TempDirectory, DefaultsToTheSystemLocationAndFailsCleanly)
{
    const QString path = makeTempDirectory();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QDir(path).removeRecursively();

    EXPECT_TRUE(makeTempDirectory(QStringLiteral("/nonexistent/folder")).isEmpty());
    // The prefix must stay a plain name: "../x" would put the folder outside its parent.
    EXPECT_TRUE(makeTempDirectory(QString(), QStringLiteral("../x")).isEmpty());
    // The environment belongs to the whole process, so the old value is put back for the tests
    // that follow.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/nonexistent/folder");
    EXPECT_TRUE(makeTempDirectory().isEmpty());
    if (oldTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

TEST(DiskSpace, ReportsBytesOrNothing)
{
    const auto space = availableDiskSpace(QDir::tempPath());
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(*space, 0u);
    // Zero is a possible answer for a full disk, so failure is an empty optional instead.
    EXPECT_FALSE(availableDiskSpace(QStringLiteral("/nonexistent/folder")).has_value());
    EXPECT_FALSE(availableDiskSpace(QString()).has_value());
}

}  // namespace
