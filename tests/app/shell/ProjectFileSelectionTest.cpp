/*
 * Checks what selecting a file does to the project preview, the proposed database path and the
 * conversion globals, then checks the reader that supplies the previews. The selection tests use a
 * counting stub, so they can tell a fresh read from a remembered one, and write tiny files whose
 * names and places decide the outcome. The reader tests build real SQLite files and go through
 * projectInfoReader(). Both groups work in temporary folders, but the conversion globals outlive a
 * test and are reset before each selection test.
 */
#include "ProjectConversion.h"
#include "ProjectFileSelection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include "QStringPrint.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Accepts only paths ending in Good.mdb and fills in every field checked for leftovers later. A
// refused path still counts as a read and leaves the preview untouched.
class CountingReader final : public ProjectInfoReader {
public:
    bool ReadProjectInfo(const QString& path, ProjectPreview* info) override
    {
        ++reads;
        if (!path.endsWith("Good.mdb"))
            return false;
        info->comment = "Line 4";
        info->author = "Engineer";
        info->customer = "Works";
        info->version = "1.2";
        info->project = "Good";
        info->date = "1.2.2003";
        return true;
    }
    int reads = 0;
};

class ProjectFileSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash matters because the expected paths are formed by plain concatenation,
        // as in m_projects + "Plant.mdb". The folder itself exists only when a test writes a file
        // into it.
        m_projects = m_dir.filePath("projects/");
        g_bConvertProject = 0;
        g_strOldProjectDir.clear();
        g_strOldProjectName.clear();
    }
    // Creates missing parent folders and returns the full path. The local QFile closes on return,
    // so the content is on disk before the caller uses the path.
    QString write(const QString& relative, const QByteArray& content = "x")
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    QString writePin(const QString& relative)
    {
        // COMMENT1 ends in a blank, COMMENT2 is empty and COMMENT4 is absent, so the expected
        // comment "Line oneLine threeLine five" covers trimming, empty values and gaps at once.
        // There is no author, customer or version entry.
        return write(relative, "[P_INFO]\r\nCOMMENT1=Line one \r\nCOMMENT2=\r\nCOMMENT3=Line three\r\n"
                               "COMMENT5=Line five\r\nDATE=12.03.2001\r\n");
    }

    QTemporaryDir m_dir;
    QString m_projects;
    CountingReader m_reader;
};

TEST_F(ProjectFileSelectionTest, AnEarlierVersionIsProposedForTheProjectsFolder)
{
    const QString pin = writePin("old/Plant.PIN");
    ProjectFileSelection selection(m_projects, &m_reader);
    selection.ShowProjectInfo(pin);
    EXPECT_EQ(g_bConvertProject, 1);
    // The path moves from the selected old file to the database to be created: old/Plant.PIN gives
    // projects/Plant.mdb, while the globals keep the source folder and base name.
    EXPECT_EQ(selection.currentPath(), m_projects + "Plant.mdb");
    EXPECT_EQ(g_strOldProjectDir, m_dir.filePath("old/"));
    EXPECT_EQ(g_strOldProjectName, "Plant");
    const ProjectPreview& p = selection.preview();
    EXPECT_EQ(p.comment, "Line oneLine threeLine five");  // values lose their trailing blanks
    EXPECT_EQ(p.date, "12.03.2001");
    EXPECT_EQ(p.project, "Plant");
    // The preview of an old project comes from its own text file, so the database reader is not
    // consulted.
    EXPECT_EQ(m_reader.reads, 0);
}

TEST_F(ProjectFileSelectionTest, AnUploadedEarlierVersionGetsItsDatabaseBesideItsFolder)
{
    const QString pin = writePin("Uploaded/Plant/Plant.PIN");
    ProjectFileSelection selection(m_projects, &m_reader);
    selection.ShowProjectInfo(pin);
    // Here the target is one level above the selected file's folder, so Uploaded/Plant/Plant.PIN
    // gives Uploaded/Plant.mdb instead of a path in the projects folder.
    EXPECT_EQ(selection.currentPath(), m_dir.filePath("Uploaded/Plant.mdb"));
    EXPECT_EQ(g_bConvertProject, 1);
}

TEST_F(ProjectFileSelectionTest, AnOlderProductsProjectShowsItsNameAndDate)
{
    // The first letter of the base name is not part of the project name: AHall becomes Hall, in
    // the preview, the proposed path and the global alike.
    const QString dbf = write("legacy/AHall.DBF");
    QFile f(dbf);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The file holds only "x", so the date shown can come only from its modification time. Qt can
    // set that time only on an open file. Day and month are expected without leading zeros:
    // 7.3.2004.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2004, 3, 7), QTime(10, 0)), QFileDevice::FileModificationTime));
    f.close();
    ProjectFileSelection selection(m_projects, &m_reader);
    selection.ShowProjectInfo(dbf);
    EXPECT_EQ(selection.preview().project, "Hall");
    EXPECT_EQ(selection.preview().date, "7.3.2004");
    EXPECT_TRUE(selection.preview().comment.isEmpty());
    EXPECT_EQ(selection.currentPath(), m_projects + "Hall.mdb");
    EXPECT_EQ(g_strOldProjectName, "Hall");
    EXPECT_EQ(g_bConvertProject, 1);
}

TEST_F(ProjectFileSelectionTest, ADatabaseIsReadOnceAndANonProjectClearsThePreview)
{
    const QString good = write("Good.mdb");
    const QString other = write("Other.mdb");
    ProjectFileSelection selection(m_projects, &m_reader);
    selection.ShowProjectInfo(good);
    // Selecting the same path again must reuse the preview already loaded, which is why the count
    // stays at one.
    selection.ShowProjectInfo(good);
    EXPECT_EQ(m_reader.reads, 1);
    EXPECT_EQ(selection.preview().author, "Engineer");
    EXPECT_EQ(g_bConvertProject, 0);

    // A different path does reach the reader, which refuses it. The earlier preview must go, and
    // the last shown path with it, rather than describe the wrong file.
    selection.ShowProjectInfo(other);
    EXPECT_EQ(m_reader.reads, 2);
    EXPECT_TRUE(selection.preview().isEmpty());
    EXPECT_TRUE(selection.lastShownPath().isEmpty());
}

TEST_F(ProjectFileSelectionTest, AnEarlierVersionAfterADatabaseLeavesNoForeignFields)
{
    const QString good = write("Good.mdb");
    const QString pin = writePin("Plant.pin");
    ProjectFileSelection selection(m_projects, &m_reader);
    selection.ShowProjectInfo(good);
    // The old file supplies no author, customer or version, so "Engineer", "Works" and "1.2" from
    // the database would remain visible if the preview were filled without being cleared first.
    selection.ShowProjectInfo(pin);
    EXPECT_TRUE(selection.preview().author.isEmpty());
    EXPECT_TRUE(selection.preview().customer.isEmpty());
    EXPECT_TRUE(selection.preview().version.isEmpty());
    EXPECT_EQ(selection.preview().project, "Plant");
}

TEST_F(ProjectFileSelectionTest, AProposedDatabaseThatExistsKeepsTheOldProjectsPreview)
{
    // Puts a file exactly where the proposal for old/Plant.PIN will point.
    write("projects/Plant.mdb");
    const QString pin = writePin("old/Plant.PIN");
    ProjectFileSelection selection(m_projects, &m_reader);
    selection.ShowProjectInfo(pin);
    EXPECT_EQ(m_reader.reads, 0);  // the preview never looks into the target
    EXPECT_EQ(selection.preview().date, "12.03.2001");
}

TEST_F(ProjectFileSelectionTest, AMissingFileClearsEverything)
{
    const QString good = write("Good.mdb");
    ProjectFileSelection selection(m_projects, &m_reader);
    selection.ShowProjectInfo(good);
    // Set by hand because selecting a database leaves the flag at 0; only then does the later
    // check prove that a missing file resets it.
    g_bConvertProject = 1;
    selection.ShowProjectInfo(m_dir.filePath("gone.mdb"));
    EXPECT_EQ(g_bConvertProject, 0);
    EXPECT_TRUE(selection.preview().isEmpty());
    // The typed path is kept even though nothing exists there; only the preview and the flag are
    // cleared.
    EXPECT_EQ(selection.currentPath(), m_dir.filePath("gone.mdb"));
}

// The database reader the program installs, on small project files of its own.
class DatabasePreviewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // A project file holding one project-info row; the connection stays open when asked.
    sqlite3* makeProject(const QString& name, bool keepOpen = false)
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(m_dir.filePath(name)).constData(), &db), SQLITE_OK);
        // The comment holds non-ASCII UTF-8 text and the customer is NULL, so reading the row back
        // also covers decoding and a missing value, which is expected as an empty string.
        EXPECT_EQ(sqlite3_exec(db,
                               "CREATE TABLE VCOMMON (ToolName TEXT, Comment LONGTEXT, Author LONGTEXT, "
                               "Custumer LONGTEXT, Version LONGTEXT, Project LONGTEXT, Date TEXT(12));"
                               "INSERT INTO VCOMMON VALUES ('x', 'Hall 3 – Linie Ä', 'Engineer', NULL, '1.2', "
                               "'Plant', '01.02.2003');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The caller then owns the connection and has to close it. Otherwise the result is null
        // and the file is already closed.
        if (keepOpen)
            return db;
        sqlite3_close(db);
        return nullptr;
    }
    // Hashes the whole content, so comparing two digests shows whether a read changed any byte of
    // the file.
    QByteArray digest(const QString& name) const
    {
        QFile f(m_dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    QTemporaryDir m_dir;
};

TEST_F(DatabasePreviewTest, ReadsTheProjectInfoRecord)
{
    // In an SQLite URI, an unescaped ? starts the parameters and # the fragment. The reader has to
    // treat both as ordinary characters of the file name, or it would open a different path.
    makeProject("Plant #1?.mdb");
    ProjectPreview p;
    ASSERT_TRUE(projectInfoReader().ReadProjectInfo(m_dir.filePath("Plant #1?.mdb"), &p));
    EXPECT_EQ(p.comment, QString::fromUtf8("Hall 3 – Linie Ä"));
    EXPECT_EQ(p.author, "Engineer");
    EXPECT_EQ(p.customer, "");
    EXPECT_EQ(p.version, "1.2");
    EXPECT_EQ(p.project, "Plant");
    EXPECT_EQ(p.date, "01.02.2003");
}

// Another program holds the project with an exclusive lock, as an open project is held:
// the preview still reads it, without waiting and without a journal of its own.
TEST_F(DatabasePreviewTest, AProjectHeldElsewhereIsReadWithoutALock)
{
    sqlite3* holder = makeProject("Held.mdb", true);
    // The uncommitted update keeps a write transaction open under the exclusive lock, so an
    // ordinary locking read from another connection would be refused as busy. It rewrites the
    // author with the same value, and the commit comes only after the preview was read.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                                   "UPDATE VCOMMON SET Author = 'Engineer';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ProjectPreview p;
    EXPECT_TRUE(projectInfoReader().ReadProjectInfo(m_dir.filePath("Held.mdb"), &p));
    EXPECT_EQ(p.project, "Plant");
    EXPECT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
}

TEST_F(DatabasePreviewTest, DamagedOrForeignFilesShowNothingAndStayAsTheyWere)
{
    makeProject("Good.mdb");
    QFile good(m_dir.filePath("Good.mdb"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    // The first two keep the 100-byte SQLite header of a real project, so they pass a signature
    // check and fail only further in. The Jet header needs its explicit length of 20, as its first
    // byte is zero and would end a C string; 4076 zeros fill it up to 4096 bytes.
    const std::pair<const char*, QByteArray> files[] = {
        {"Truncated.mdb", bytes.left(1500)},
        {"Scrambled.mdb", bytes.left(100) + QByteArray(bytes.size() - 100, '\xA5')},
        {"Jet.mdb", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4076, '\0')},
        {"Empty.mdb", QByteArray()},
        {"Text.mdb", QByteArray("not a project\n")},
    };
    for (const auto& [name, content] : files) {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const QByteArray before = digest(name);
        ProjectPreview p;
        // A marker in the output shows that a failed read leaves the caller's preview alone
        // instead of clearing or partly filling it.
        p.project = "unchanged";
        EXPECT_FALSE(projectInfoReader().ReadProjectInfo(m_dir.filePath(name), &p)) << name;
        EXPECT_EQ(p.project, "unchanged") << name;
        EXPECT_EQ(digest(name), before) << name;
        // A leftover journal would mean that the preview had started to write beside a file it
        // should only look at.
        EXPECT_FALSE(QFile::exists(m_dir.filePath(QString::fromLatin1(name) + "-journal"))) << name;
    }
    // A database without the project table, and a folder, are no projects either.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(m_dir.filePath("Other.mdb")).constData(), &other), SQLITE_OK);
    // This file is a valid database, so it is the lookup of VCOMMON that has to fail, not the
    // opening.
    sqlite3_exec(other, "CREATE TABLE T (A INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(projectInfoReader().ReadProjectInfo(m_dir.filePath("Other.mdb"), nullptr));
    // The name carries the project extension, so the extension alone must not make the reader
    // accept it.
    QDir(m_dir.path()).mkdir("Folder.mdb");
    EXPECT_FALSE(projectInfoReader().ReadProjectInfo(m_dir.filePath("Folder.mdb"), nullptr));
}

}  // namespace
