// What the engineer saved survives a program that stops: killed during File New or after
// a save, a full disk when the changes are discarded, another program that replaces the
// file; projects carrying SQL of a foreign hand; the left-overs of stopped programs.
#include "ChildProcess.h"
#include "LifecycleFixture.h"

#include "DisplayDaoException.h"
#include "DocumentShell.h"
#include "ProjectArchiveUnpack.h"
#include "ProjectSafety.h"
#include "StockSqlite.h"
#include "UserMessages.h"

#include <QDirIterator>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <zip.h>

namespace {

// Numbers of the message texts expected below. The checks load the text by number, so they follow
// a change of wording and break only when another message appears.
constexpr unsigned TextHeldElsewhere = 53840;
constexpr unsigned TextBringBackPrevious = 53880;
constexpr unsigned TextUnclosedSession = 53882;
constexpr unsigned TextNotRestored = 53883;
constexpr unsigned TextFileReplaced = 53884;
constexpr unsigned TextReplacedKept = 53885;
constexpr unsigned TextTriggers = 53886;
constexpr unsigned TextViewForTable = 53887;
constexpr unsigned TextUnpackStopped = 53888;
constexpr unsigned TextUnpackNoRoom = 80875;
constexpr unsigned TextNewProjectNotSaved = 53860;

// Environment variables that carry the project path and the marker folder from the parent test to
// its child. Both sides use these constants, so the names cannot drift apart.
const char* const ChildProject = "VISTREL_STOPPED_PROJECT";
const char* const ChildMarkers = "VISTREL_STOPPED_MARKERS";

// Every file below a folder, hidden ones included, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    // The keys are relative to the folder: the same map can be compared with a later one or
    // written back through path(). Hidden files must be asked for, since temporary files here
    // start with a dot and Qt would skip them otherwise.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(QDir(folder).relativeFilePath(file), fileBytes(file));
    }
    return files;
}

QStringList hiddenBelow(const QString& folder)
{
    // Only the last part of the path counts: "Plant/.x" is listed, "a/.b/c" is not. The map's keys
    // are sorted, so the list can be compared directly.
    QStringList hidden;
    for (const QString& name : filesBelow(folder).keys())
        if (QFileInfo(name).fileName().startsWith(u'.'))
            hidden << name;
    return hidden;
}

// What the parent tests and the child cases have in common: making projects that can be told apart
// by their comment, reading that comment from a file, and killing a child at a known point.
class StoppedWork : public LifecycleFixture {
protected:
    // Reads the comment from the file through a read-only connection. Failures come back as text
    // in angle brackets, which matches no expected comment and shows the cause in the failed
    // comparison.
    QString comment(const QString& database)
    {
        dao::Error error;
        auto db = dao::Database::open(database, &error, dao::Database::Access::ReadOnly);
        if (!db)
            return QStringLiteral("<%1>").arg(error.message);
        CDaoUserRecordset info(VCOMMON_Def, db.get());
        svCommon common;
        return info.Read(-2, &common) == 0 ? common.Comment : QStringLiteral("<unread>");
    }
    static void editComment(CVisuDoc& doc, const QString& text)
    {
        // The document's own copy too: a save writes it back.
        doc.projectInfo().Comment = text;
        // The record is written at once, without a save. This is how a test gets a database that
        // is ahead of its backup.
        ASSERT_EQ(doc.GetProjectInfoSet()->Write(-2, &doc.projectInfo()), 0);
    }
    // A saved project whose comment tells it apart.
    QString savedProject(const QString& name, const QString& text)
    {
        auto doc = newProject(name, QStringLiteral("QP-51"));
        editComment(*doc, text);
        // Without this save the project would still be a new one, and the close would remove it
        // again.
        doc->OnFileSave();
        const QString database = doc->GetPathName();
        prompts.clear();
        EXPECT_EQ(doc->CloseProject(), 1);
        return database;
    }
    // Runs the child case until it touches its "ready" marker, then kills it there.
    void killAtMarker(const char* childCase, const QString& project)
    {
        const QString markers = path(QStringLiteral("markers"));
        // A "ready" left by an earlier run would end the wait before the new child got there.
        QDir(markers).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(markers));
        QProcessEnvironment env;
        env.insert(QLatin1String(ChildProject), project);
        env.insert(QLatin1String(ChildMarkers), markers);
        QProcess child;
        // The child is this test program again with one disabled case chosen by name. It gets no
        // mounts of its own, because it has to work on the parent's files.
        safetychild::start(child, QStringLiteral("StoppedWorkChild.DISABLED_") + QLatin1String(childCase), env, false);
        ASSERT_TRUE(safetychild::waitForMarker(child, markers + QStringLiteral("/ready"), 120000))
            << child.readAll().toStdString();
        // processId is 0 once the child is gone, and kill with 0 would hit the test's own process
        // group. SIGKILL cannot be caught, so no destructor or cleanup of the child runs.
        if (const qint64 pid = child.processId(); pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        child.waitForFinished();
    }
    int errorBoxes() const
    {
        // Counts message boxes titled with the product name or an error caption; questions are
        // left out, so a test can ask for exactly one error next to the normal prompts.
        int n = 0;
        for (const auto& p : prompts.prompts())
            n += p.kind == QLatin1String("message") &&
                 (p.caption == g_strProductName || p.caption.startsWith(loadText(CaptionError)));
        return n;
    }
};

// The child's part: run only by the cases below, each stops at its "ready" marker.
class StoppedWorkChild : public StoppedWork {
protected:
    // Set only for children that get their project from the parent. The cases started through
    // runChild make their own project and do not read it.
    QString project() const { return qEnvironmentVariable(ChildProject); }
    QString marker(const char* name) const { return qEnvironmentVariable(ChildMarkers) + u'/' + QLatin1String(name); }
    // Reports that the point is reached and then waits for the kill. It does not return, so the
    // caller's documents are neither closed nor destroyed, as in a program that stops there.
    [[noreturn]] void stopHere()
    {
        safetychild::touch(marker("ready"));
        for (;;)
            QThread::sleep(1);
    }
};

// A full disk for this process only: a small file system of its own when it may mount
// one (root, in a mount namespace of its own), else a file size limit, under which files
// larger than 60 KiB stand for a full disk. fill() takes the room, free() gives it back.
class FullDisk {
public:
    // Construct it before anything is put into the folder: the mount hides what was there, and
    // files made earlier would seem to be gone.
    explicit FullDisk(const QString& folder) : m_folder(folder)
    {
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=6m") == 0;
        // Without this a write beyond the limit would end the process with SIGXFSZ. Ignored, the
        // signal lets the write fail with EFBIG, which the code under test can report.
        if (!m_mounted)
            std::signal(SIGXFSZ, SIG_IGN);
    }
    // Room is given back first, so that the limit does not outlast the object. MNT_DETACH takes
    // the mount away even if something below it is still open.
    ~FullDisk()
    {
        free();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    // With a mount, about leftFreeKiB stay free. Under the size limit the argument has no effect:
    // files up to 60 KiB can still be written, larger ones fail whatever the disk holds.
    void fill(qint64 leftFreeKiB = 16)
    {
        if (!m_mounted) {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit is lowered. The hard one stays, so free() can raise the soft
            // limit again without special rights.
            limit.rlim_cur = 60 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return;
        }
        struct statvfs fs {};
        ::statvfs(QFile::encodeName(m_folder).constData(), &fs);
        const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        QFile filler(m_folder + QStringLiteral("/filler"));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'f');
        // Whole blocks are written until no more than the wanted rest is free. With 6 MiB free and
        // 250 KiB to leave, 1474 blocks are written and 248 KiB remain. A short write means the
        // disk is full already and ends the loop.
        for (qint64 written = 0; written < free - leftFreeKiB * 1024; written += block.size())
            if (filler.write(block) != block.size())
                break;
    }
    void free()
    {
        if (m_mounted) {
            QFile::remove(m_folder + QStringLiteral("/filler"));
            return;
        }
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Raises the soft limit to the hard one. That is the highest value allowed, not
        // necessarily the one in force before fill().
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

// Runs a child case to its end and takes over its verdict. A process of its own is needed because
// a mount or a file size limit would affect the whole test program.
void runChild(const char* childCase, bool ownMounts)
{
    QProcess child;
    safetychild::start(child, QStringLiteral("StoppedWorkChild.DISABLED_") + QLatin1String(childCase),
                       QProcessEnvironment(), ownMounts);
    ASSERT_TRUE(child.waitForFinished(180000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code alone is not enough: a test filter that matches nothing can also end with 0.
    // This line proves that one case ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace

// ---- File New stopped while it replaces a project ---------------------------------------

TEST_F(StoppedWorkChild, DISABLED_NewOverAProjectStopsBeforeTheSave)
{
    // The new project has taken the path and is being loaded: the program stops there.
    documentShell().addToRecentFiles = [this](const QString&) { stopHere(); };
    // The path of an existing project is given for the new one, so that File New has to ask about
    // replacing it.
    prompts.answerText(project());
    prompts.answer(Answer::Yes);  // replace
    prompts.answerChoice(choiceOf(QStringLiteral("QP-51")));
    makeDocument()->OnNewDocument();
    // Reached only if the hook was not called, since stopHere does not return.
    ADD_FAILURE() << "the new project was never loaded" << str(trace());
}

// A child is killed in File New after the new project has taken over the path. The next open must
// offer the previous project, bring it back with its Project.ini on Yes, drop it on No, and in
// both cases leave nothing that asks again.
TEST_F(StoppedWork, ANewProjectStoppedHalfwayOffersThePreviousProjectBack)
{
    const QString plant = savedProject(QStringLiteral("Plant.mdb"), QStringLiteral("saved before the new one"));
    const QString ini = folder() + QStringLiteral("Plant/Project.ini");
    const QByteArray savedBytes = fileBytes(plant);
    ASSERT_EQ(comment(plant), QStringLiteral("saved before the new one"));
    const QByteArray savedIni = fileBytes(ini);
    ASSERT_FALSE(savedIni.isEmpty());
    struct Case {
        int answer;
        bool previousBack;
    };
    // Yes has to come first: it restores the saved project, which the second child then replaces
    // again. After No the previous project is given up, and there would be nothing left to bring
    // back.
    for (const Case c : {Case{Answer::Yes, true}, Case{Answer::No, false}}) {
        SCOPED_TRACE(c.answer);
        killAtMarker("NewOverAProjectStopsBeforeTheSave", plant);
        // The path is never empty: it holds the unfinished project, the previous one is kept.
        ASSERT_TRUE(QFileInfo::exists(plant));
        // Different bytes show that the child really got as far as replacing the file.
        ASSERT_NE(fileBytes(plant), savedBytes);

        prompts.clear();
        prompts.answer(c.answer);
        auto doc = makeDocument();
        ASSERT_TRUE(doc->OnOpenDocument(plant)) << str(trace());
        EXPECT_EQ(promptsWith(textAfterInsert(TextBringBackPrevious)), 1) << str(trace());
        // Compares two truths, so the No case also fails if the old comment turns up.
        EXPECT_EQ(doc->projectInfo().Comment == QStringLiteral("saved before the new one"), c.previousBack);
        if (c.previousBack) {
            EXPECT_EQ(fileBytes(ini), savedIni);
        }
        prompts.clear();
        // The unfinished project may count as changed and then ask at the close. An answer is
        // queued only in that case.
        if (doc->IsModified())
            prompts.answer(Answer::No);
        EXPECT_EQ(doc->CloseProject(), 1);
        doc.reset();
        // Nothing hidden stays, and the next open asks nothing.
        EXPECT_EQ(hiddenBelow(dir.path()), QStringList()) << str(hiddenBelow(dir.path()).join(u' '));
        prompts.clear();
        // Opens the same path once more: the answer given before must be final, whichever it was.
        doc = open(plant);
        EXPECT_EQ(prompts.prompts().size(), 0) << str(trace());
        doc->CloseProject();
        doc.reset();
        if (c.previousBack) {
            EXPECT_EQ(comment(plant), QStringLiteral("saved before the new one"));
        }
    }
}

// ---- A session that never closed -------------------------------------------------------

TEST_F(StoppedWorkChild, DISABLED_SavesThenEditsAndStops)
{
    auto doc = open(project());
    editComment(*doc, QStringLiteral("saved"));
    doc->OnFileSave();
    // Written after the save, so the database holds this text while the backup still holds
    // "saved". The parent can tell the two files apart by it.
    editComment(*doc, QStringLiteral("edited after the save"));
    stopHere();
}

// The backup of a killed session may be the only copy of the saved state, and an open makes a
// backup of its own. The question must therefore come first: Cancel leaves all files alone, No
// goes on with the edited file, Yes returns to the backup.
TEST_F(StoppedWork, AnOpenAfterAStoppedSessionAsksBeforeTheBackupIsTouched)
{
    const QString plant = savedProject(QStringLiteral("Plant.mdb"), QStringLiteral("first"));
    killAtMarker("SavesThenEditsAndStops", plant);
    const QString backup = folder() + QStringLiteral("Backup_Plant.mdb");
    // What the killed session left, kept in memory. Each answer starts from these same files
    // without another child.
    const QMap<QString, QByteArray> left = filesBelow(dir.path());
    ASSERT_TRUE(left.contains(QStringLiteral("Backup_Plant.mdb")));
    ASSERT_EQ(comment(plant), QStringLiteral("edited after the save"));
    ASSERT_EQ(comment(backup), QStringLiteral("saved"));

    struct Case {
        int answer;
        bool opens;
        const char* comment;
    };
    for (const Case c : {Case{Answer::Cancel, false, "edited after the save"}, Case{Answer::No, true, "edited after the save"},
                         Case{Answer::Yes, true, "saved"}}) {
        SCOPED_TRACE(c.answer);
        // Writes the snapshot back, including the backup that the close in the case before has
        // removed.
        for (auto it = left.begin(); it != left.end(); ++it) {
            QFile file(path(it.key()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(it.value());
        }
        prompts.clear();
        prompts.answer(c.answer);
        auto doc = makeDocument();
        EXPECT_EQ(doc->OnOpenDocument(plant), c.opens) << str(trace());
        EXPECT_EQ(promptsWith(textAfterInsert(TextUnclosedSession)), 1) << str(trace());
        // With Cancel no document is loaded to ask, so the comment is read from the file.
        EXPECT_EQ(c.opens ? doc->projectInfo().Comment : comment(plant), QLatin1String(c.comment)) << str(trace());
        if (!c.opens) {
            // Cancel changed nothing at all (the program's settings aside).
            QMap<QString, QByteArray> now = filesBelow(dir.path());
            QMap<QString, QByteArray> was = left;
            now.remove(QStringLiteral("vistrel.ini"));
            was.remove(QStringLiteral("vistrel.ini"));
            EXPECT_EQ(now, was);
            continue;
        }
        // The open's own backup is of the state chosen.
        EXPECT_EQ(comment(backup), QLatin1String(c.comment));
        prompts.clear();
        if (doc->IsModified())
            prompts.answer(Answer::No);
        EXPECT_EQ(doc->CloseProject(), 1);
        doc.reset();
        EXPECT_EQ(comment(plant), QLatin1String(c.comment));
    }
}

// A killed session leaves its journal zeroed; the next open has nothing to roll back from it
// and takes it away, whether the recovery question came or not.
TEST_F(StoppedWork, TheNextOpenRemovesTheZeroedJournalOfAKilledSession)
{
    const QString plant = savedProject(QStringLiteral("Plant.mdb"), QStringLiteral("first"));
    killAtMarker("SavesThenEditsAndStops", plant);
    const QString journal = plant + QStringLiteral("-journal");
    const QMap<QString, QByteArray> left = filesBelow(dir.path());
    ASSERT_TRUE(left.contains(QStringLiteral("Plant.mdb-journal")));
    // SQLite's journal header is 28 bytes long. Zeroed, it marks a finished transaction: nothing
    // is rolled back, and the edit made before the kill counts as written.
    ASSERT_EQ(left[QStringLiteral("Plant.mdb-journal")].left(28), QByteArray(28, '\0'));

    // Runs the open with and without the recovery question, each time from the same snapshot, as
    // the journal must go on both ways.
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked);
        for (auto it = left.begin(); it != left.end(); ++it) {
            QFile file(path(it.key()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(it.value());
        }
        // Without the backups of the stopped session nothing is asked.
        if (!asked)
            RemoveLeftBackups(plant);
        prompts.clear();
        prompts.answer(Answer::No);
        auto doc = makeDocument();
        ASSERT_TRUE(doc->OnOpenDocument(plant)) << str(trace());
        EXPECT_EQ(promptsWith(textAfterInsert(TextUnclosedSession)), asked ? 1 : 0) << str(trace());
        // No keeps the file as it is, and without a question it is not touched either, so both
        // rounds end with the edit.
        EXPECT_EQ(doc->projectInfo().Comment, QStringLiteral("edited after the save"));
        prompts.clear();
        EXPECT_EQ(doc->CloseProject(), 1);
        doc.reset();
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_EQ(comment(plant), QStringLiteral("edited after the save"));
    }
}

// ---- "No" at close on a full disk --------------------------------------------------------

TEST_F(StoppedWorkChild, DISABLED_DiscardsChangesOnAFullDisk)
{
    // Comes before savedProject, since the mount would hide a project made earlier.
    FullDisk disk(dir.path());
    const QString plant = savedProject(QStringLiteral("Plant.mdb"), QStringLiteral("saved"));
    auto doc = open(plant);
    editComment(*doc, QStringLiteral("to be discarded"));
    const QByteArray backup = fileBytes(folder() + QStringLiteral("Backup_Plant.mdb"));
    // Under the size limit only files above 60 KiB fail. A smaller backup could be copied back in
    // spite of fill(), and the case would prove nothing.
    ASSERT_GT(backup.size(), 60 * 1024);

    disk.fill();
    prompts.clear();
    prompts.answer(Answer::No);
    // A restore that fails must act like Cancel: 0 is returned, the database is open again or
    // still, and the backup is unchanged, so the user can try once more.
    EXPECT_EQ(doc->CloseProject(), 0);
    // One box says it; the project stays open, its backup whole.
    EXPECT_EQ(errorBoxes(), 1) << str(trace());
    EXPECT_EQ(promptsWith(textAfterInsert(TextNotRestored)), 1) << str(trace());
    EXPECT_NE(doc->GetDatabase(), nullptr);
    EXPECT_EQ(fileBytes(folder() + QStringLiteral("Backup_Plant.mdb")), backup);

    // With room again the same "No" brings the saved state back.
    disk.free();
    // The second attempt uses the same document, which shows that the failed close left it in a
    // working state.
    prompts.clear();
    prompts.answer(Answer::No);
    EXPECT_EQ(doc->CloseProject(), 1) << str(trace());
    doc.reset();
    EXPECT_EQ(comment(plant), QStringLiteral("saved"));
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("Backup_Plant.mdb")));
}

// A save whose backup copy fails on a full disk says why, keeps the last good backup and
// still counts as saved; "No" at close then brings that backup back.
TEST_F(StoppedWorkChild, DISABLED_SavesOnAFullDiskThenDiscards)
{
    FullDisk disk(dir.path());
    const QString plant = savedProject(QStringLiteral("Plant.mdb"), QStringLiteral("saved"));
    auto doc = open(plant);
    const QString backupPath = folder() + QStringLiteral("Backup_Plant.mdb");
    const QByteArray backup = fileBytes(backupPath);
    ASSERT_GT(backup.size(), 60 * 1024);
    editComment(*doc, QStringLiteral("saved on a full disk"));

    disk.fill();
    prompts.clear();
    // The result is 1 and the changed flag is cleared, because the project itself was written.
    // Only the copy failed, and that is told in a box of its own.
    EXPECT_EQ(doc->DoFileSave(), 1) << str(trace());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(errorBoxes(), 1) << str(trace());
    // A full file system reports ENOSPC, the size limit EFBIG. The message must carry the system's
    // text for the error that really occurred.
    const int reason = disk.mounted() ? ENOSPC : EFBIG;
    EXPECT_EQ(promptsWith(QString::fromLocal8Bit(std::strerror(reason))), 1) << str(trace());
    EXPECT_EQ(fileBytes(backupPath), backup);
    // The half-written copy goes under a hidden name; none may be left after the failure.
    EXPECT_TRUE(hiddenBelow(dir.path()).isEmpty()) << str(hiddenBelow(dir.path()).join(u' '));

    disk.free();
    editComment(*doc, QStringLiteral("edited after the failed save"));
    prompts.clear();
    prompts.answer(Answer::No);
    EXPECT_EQ(doc->CloseProject(), 1) << str(trace());
    EXPECT_EQ(promptsWith(textAfterInsert(53819)), 0) << str(trace());
    doc.reset();
    // Both later comments are gone, the one from the failed save included, because the last good
    // backup is older than either.
    EXPECT_EQ(comment(plant), QStringLiteral("saved"));
}

TEST_F(StoppedWork, AFailedBackupKeepsTheLastGoodOneForNoAtClose)
{
    // The child gets its own mounts, so that it may put a small file system over its folder
    // without the rest of the system seeing it.
    runChild("SavesOnAFullDiskThenDiscards", true);
}

TEST_F(StoppedWork, NoAtCloseOnAFullDiskKeepsTheProjectOpenAndItsBackup)
{
    runChild("DiscardsChangesOnAFullDisk", true);
}

// ---- Another program and the project file ----------------------------------------------

TEST_F(StoppedWorkChild, DISABLED_HoldsAProject)
{
    auto doc = open(project());
    ASSERT_NE(doc->GetDatabase(), nullptr);
    // Stays alive with the project open, which makes it the other program in the test below.
    stopHere();
}

// Save As and the unpacking of an archive both want to write to Plant.mdb while a second process
// has it open. Each must refuse with one message and leave the file as it is.
TEST_F(StoppedWork, SaveAsAndArchiveImportRefuseAProjectAnotherProgramHolds)
{
    const QString plant = savedProject(QStringLiteral("Plant.mdb"), QStringLiteral("held"));
    const QString other = savedProject(QStringLiteral("Other.mdb"), QStringLiteral("other"));
    // The archive of another project named Plant, in a folder of its own.
    const QString archive = path(QStringLiteral("Plant.zip"));
    {
        int code = 0;
        zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_TRUE(z);
        // The buffer is not copied by zip_source_buffer and is read only in zip_close, so it has
        // to live until then.
        const QByteArray data = fileBytes(other);
        zip_file_add(z, "Plant.mdb", zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    const QString markers = path(QStringLiteral("markers"));
    ASSERT_TRUE(QDir().mkpath(markers));
    QProcessEnvironment env;
    env.insert(QLatin1String(ChildProject), plant);
    env.insert(QLatin1String(ChildMarkers), markers);
    QProcess holder;
    // Started here and not through killAtMarker, because the holder has to stay alive during the
    // checks and is killed after them.
    safetychild::start(holder, QStringLiteral("StoppedWorkChild.DISABLED_HoldsAProject"), env, false);
    ASSERT_TRUE(safetychild::waitForMarker(holder, markers + QStringLiteral("/ready"), 120000))
        << holder.readAll().toStdString();
    const QByteArray held = fileBytes(plant);

    auto doc = open(other);
    prompts.clear();
    prompts.answerText(plant);
    doc->OnFileSaveAs();
    EXPECT_EQ(promptsWith(textAfterInsert(TextHeldElsewhere)), 1) << str(trace());
    EXPECT_EQ(fileBytes(plant), held);

    prompts.clear();
    // The entry Plant.mdb in the archive would land on the held project, although its content
    // comes from Other.mdb.
    EXPECT_EQ(unpackProjectArchive({archive, QString(), false}, {}, nullptr), UnpackStatus::Failed);
    EXPECT_EQ(promptsWith(textAfterInsert(TextHeldElsewhere)), 1) << str(trace());
    EXPECT_EQ(fileBytes(plant), held);
    if (const qint64 pid = holder.processId(); pid > 0)
        ::kill(pid_t(pid), SIGKILL);
    holder.waitForFinished();
    doc->CloseProject();
}

TEST_F(StoppedWork, AHolderWhoseFileWasReplacedSaysSoAndLeavesTheFileAlone)
{
    const QString plant = savedProject(QStringLiteral("Plant.mdb"), QStringLiteral("first"));
    const QString other = savedProject(QStringLiteral("Other.mdb"), QStringLiteral("the other program's"));
    auto doc = open(plant);
    // Another program puts its file in this one's place.
    ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(plant).constData()), 0);
    const QByteArray replaced = fileBytes(plant);

    // The edit goes nowhere; the save says why, in words.
    prompts.clear();
    // Done by hand and not with editComment, which demands that Write succeeds. Here its result is
    // left open; what counts is the save afterwards.
    doc->projectInfo().Comment = QStringLiteral("edited here");
    doc->GetProjectInfoSet()->Write(-2, &doc->projectInfo());
    prompts.clear();
    EXPECT_EQ(doc->DoFileSave(), 0);
    ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.startsWith(loadText(TextFileReplaced))) << str(trace());

    prompts.clear();
    // Makes sure that the close asks. "No" would normally put the backup over the path, which here
    // would destroy the other program's file; instead a message says that the file was kept.
    doc->SetModifiedFlag(true);
    prompts.answer(Answer::No);
    EXPECT_EQ(doc->CloseProject(), 1);
    EXPECT_EQ(promptsWith(textAfterInsert(TextReplacedKept)), 1) << str(trace());
    EXPECT_EQ(fileBytes(plant), replaced);
}

// ---- SQL of a foreign hand ----------------------------------------------------------------

TEST_F(StoppedWork, TriggersGoOnlyAfterOneQuestionAndAViewForATableIsRefused)
{
    const QString plant = savedProject(QStringLiteral("Plant.mdb"), QStringLiteral("with a trigger"));
    // Opens and closes a connection for each statement, so that the project is changed while no
    // document has it open.
    const auto execute = [&](const char* sql) {
        dao::Error error;
        auto db = dao::Database::open(plant, &error);
        ASSERT_TRUE(db && db->execute(sql, &error)) << str(error.message);
    };
    // The trigger would empty the language table at the next update of the project info, which a
    // save performs. Whether that table still has its record shows if the trigger ran.
    execute("CREATE TRIGGER \"wipe\" AFTER UPDATE ON \"VCOMMON\" BEGIN DELETE FROM \"VLNGUDEFTAB\"; END");
    // A view under a name that is none of the program's tables. It is harmless to them and has to
    // survive the open.
    execute("CREATE VIEW \"My query\" AS SELECT * FROM \"VLNGUDEFTAB\"");
    const QByteArray before = fileBytes(plant);

    prompts.clear();
    prompts.answer(Answer::No);
    EXPECT_FALSE(makeDocument()->OnOpenDocument(plant));
    // Takes the part between the first and the second number insert and compares its first 24
    // characters, so the count in the message does not matter.
    EXPECT_EQ(promptsWith(loadText(TextTriggers).section(QStringLiteral("%d"), 1, 1).left(24)), 1) << str(trace());
    EXPECT_EQ(fileBytes(plant), before);

    prompts.clear();
    prompts.answer(Answer::Yes);
    {
        auto doc = open(plant);
        // This edit updates VCOMMON, the very table the trigger was set on.
        editComment(*doc, QStringLiteral("saved without the trigger"));
        doc->OnFileSave();
        prompts.clear();
        EXPECT_EQ(doc->CloseProject(), 1);
    }
    dao::Error error;
    auto db = dao::Database::open(plant, &error, dao::Database::Access::ReadOnly);
    ASSERT_TRUE(db);
    CDaoUserRecordset languages(VLNGUDEFTAB_Def, db.get());
    svLNGUDEFTAB language;
    EXPECT_EQ(languages.Read(-2, &language), 0) << "the trigger ran";
    EXPECT_TRUE(db->statement("SELECT * FROM \"My query\"", &error)) << "the stored query went";
    // The read-only connection is given up before the statements below change the file.
    db.reset();

    // The view takes the name of a table the program uses. Unlike a trigger this is no question
    // for the user: one message appears and the open fails.
    execute("DROP TABLE \"VFTAST\"");
    execute("CREATE VIEW \"VFTAST\" AS SELECT * FROM \"VLNGUDEFTAB\"");
    const QByteArray viewed = fileBytes(plant);
    prompts.clear();
    EXPECT_FALSE(makeDocument()->OnOpenDocument(plant));
    ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(loadText(TextViewForTable).section(QStringLiteral("%s"), 2, 2))) << str(trace());
    EXPECT_EQ(fileBytes(plant), viewed);
}

// CASEBLIND is a collation of this program; a plain SQLite tool does not know it and fails on an
// index that uses it. The open has to drop such an index and keep the ordinary ones.
TEST_F(StoppedWork, IndexesOfOurCollationFromAnEarlierBuildGoAtTheOpen)
{
    const QString plant = savedProject(QStringLiteral("Plant.mdb"), QStringLiteral("an earlier build's"));
    {
        dao::Error error;
        auto db = dao::Database::open(plant, &error);
        ASSERT_TRUE(db && db->execute("CREATE INDEX \"VLNGUDEFTAB_Name_CASEBLIND\" ON \"VLNGUDEFTAB\" "
                                      "(\"Name\" COLLATE CASEBLIND)",
                                      &error))
            << str(error.message);
        ASSERT_TRUE(db->createIndex(u"VLNGUDEFTAB", u"CommonID", &error));
    }
    // Proves the starting point: without the foreign collation in the file, the check after the
    // open would pass for nothing.
    EXPECT_EQ(stock_sqlite::foreignCollations(plant), QStringList{QStringLiteral("CASEBLIND")});
    {
        auto doc = open(plant);
        prompts.clear();
        EXPECT_EQ(doc->CloseProject(), 1);
    }
    // Run after the close, when the file is as another tool would find it.
    stock_sqlite::expectEveryToolOpens(plant, QStringLiteral("VLNGUDEFTAB"));
    // Our own plain indexes stay.
    EXPECT_TRUE(stock_sqlite::run(plant, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index';"))
                    .split(u'\n')
                    .contains(QStringLiteral("VLNGUDEFTAB_CommonID")));
}

// ---- Left-overs and failures that must fail the command ------------------------------------

TEST_F(StoppedWork, TheNextOpenRemovesWhatStoppedProgramsLeftButNotWhatIsInWork)
{
    const QString plant = savedProject(QStringLiteral("Plant.mdb"), QStringLiteral("plain"));
    // Names of several kinds: temporary files of a temporary file, one with a journal, and
    // unfinished unpacks. They lie beside the project, in its folder and one level deeper, so a
    // search of a single folder would miss some.
    const QStringList stale = {
        QStringLiteral(".Plant.mdb.new-0123abcd"),
        QStringLiteral("..Plant.mdb.new-0123abcd.new-89abcdef"),
        QStringLiteral("..Plant.mdb.new-0123abcd.new-89abcdef-journal"),
        QStringLiteral(".Plant.zip.0123456789ab.tmp"),
        QStringLiteral("Plant/..Project.ini.old-0123abcd.0123456789ab.tmp"),
        QStringLiteral(".Plant.mdb.unpacking"),
        QStringLiteral("Plant/.Symbol_1.mdb.unpacking"),
        QStringLiteral("Plant/Grafic/.pump.bmp.unpacking"),
    };
    for (const QString& name : stale) {
        // Plant/Grafic may not exist yet, and opening a file does not create its folder.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile(path(name)).open(QIODevice::WriteOnly);
    }
    // An unpack of another program writes this one at the moment.
    QFile inWork(path(QStringLiteral("Plant/.Symbol_2.mdb.unpacking")));
    ASSERT_TRUE(inWork.open(QIODevice::WriteOnly));
    // The lock tells work in progress from a left-over. It belongs to this open file, so it also
    // stands against another open in the same process, and no second program is needed. inWork
    // must stay open until the check is done, since closing it gives up the lock.
    ASSERT_EQ(::flock(inWork.handle(), LOCK_EX), 0);

    auto doc = open(plant);
    // The exact list shows both halves at once: the stale files are gone, the locked one is still
    // there.
    EXPECT_EQ(hiddenBelow(dir.path()), QStringList{QStringLiteral("Plant/.Symbol_2.mdb.unpacking")});
    doc->CloseProject();
}

TEST_F(StoppedWork, ANewProjectWhoseProjectIniCannotBeWrittenFails)
{
    // Project.ini cannot be written where a folder of that name stands.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Plant/Project.ini"))));
    prompts.clear();
    prompts.answerText(path(QStringLiteral("Plant.mdb")));
    prompts.answerChoice(choiceOf(QStringLiteral("QP-51")));
    auto doc = makeDocument();
    // A database without its Project.ini is not a project, so the whole command fails and the
    // database already made is taken away again.
    EXPECT_FALSE(doc->OnNewDocument());
    EXPECT_EQ(promptsWith(textAfterInsert(TextNewProjectNotSaved)), 1) << str(trace());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Plant.mdb"))));
}

TEST_F(StoppedWork, AProjectIniBeyondTheLimitIsRefusedWithItsSize)
{
    const QString plant = savedProject(QStringLiteral("Plant.mdb"), QStringLiteral("plain"));
    const QString ini = folder() + QStringLiteral("Plant/Project.ini");
    {
        QFile grown(ini);
        ASSERT_TRUE(grown.open(QIODevice::Append));
        // 20 << 20 is 20,971,520 bytes, the 20 MB that the message must name next to the limit of
        // 16 MB.
        ASSERT_TRUE(grown.resize(20 << 20));
    }
    const QByteArray saved = fileBytes(plant);
    prompts.clear();
    EXPECT_FALSE(makeDocument()->OnOpenDocument(plant));
    ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("20 MB"))) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("16 MB"))) << str(trace());
    EXPECT_EQ(fileBytes(plant), saved);
    // The refusal must not shorten or rewrite the file either.
    EXPECT_EQ(QFileInfo(ini).size(), 20 << 20);
}

TEST_F(StoppedWorkChild, DISABLED_UnpacksOnAFullDisk)
{
    FullDisk disk(dir.path());
    // Thirty entries of 100 KiB: the disk fills after a few.
    const QString archive = path(QStringLiteral("Plant.zip"));
    {
        int code = 0;
        zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_TRUE(z);
        QByteArray data(100 * 1024, '\0');
        // Fills the entry with changing bytes: index 1 gives 7919 >> 3 = 989, stored as its low
        // byte 221. The largest product, 102399 * 7919, still fits an int.
        for (int i = 0; i < data.size(); ++i)
            data[i] = char((i * 7919) >> 3);
        // The thirty entries share one buffer, which is read in zip_close and therefore outlives
        // it. Together they declare 3000 KiB.
        for (int i = 0; i < 30; ++i)
            zip_file_add(z, QStringLiteral("Plant/picture%1.bmp").arg(i).toUtf8().constData(),
                         zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    // On the mount 250 KiB leave room for two of the 100 KiB entries, so the write fails in the
    // middle of the archive. Under the size limit the first entry is already too large.
    disk.fill(250);
    // Only the mount shows the unpack a small free space. Under the size limit the real disk would
    // be measured, and this check would tell nothing.
    if (disk.mounted()) {
        // The sizes the archive declares do not fit: refused before anything is written.
        prompts.clear();
        EXPECT_EQ(unpackProjectArchive({archive, QString(), true}, {}, nullptr), UnpackStatus::Failed);
        ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
        EXPECT_TRUE(prompts.prompts()[0].text.contains(textAfterInsert(TextUnpackNoRoom))) << str(trace());
        EXPECT_EQ(hiddenBelow(dir.path()), QStringList()) << str(hiddenBelow(dir.path()).join(u' '));
    }
    // Space another program takes after that check fails the write itself.
    prompts.clear();
    output.lines.clear();
    ProjectUnpackJob job{archive, QString(), true};
    // Claims 2^40 bytes of free space, so that the check made beforehand passes and the failure
    // comes from the write.
    job.freeSpace = quint64(1) << 40;
    EXPECT_EQ(unpackProjectArchive(job, {}, nullptr), UnpackStatus::Failed);
    disk.free();
    // One box names the file and the full disk; no line reports success.
    ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(textAfterInsert(TextUnpackStopped))) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("picture"))) << str(trace());
    // This wording is what an error number unknown to the system turns into. Its absence shows
    // that the real reason reached the message.
    EXPECT_FALSE(prompts.prompts()[0].text.contains(QStringLiteral("Unknown error"))) << str(trace());
    EXPECT_EQ(linesWith(QStringLiteral("restored")), 0) << str(trace());
    // The picture being written when the room ran out must not remain under its temporary name.
    EXPECT_EQ(hiddenBelow(dir.path()), QStringList()) << str(hiddenBelow(dir.path()).join(u' '));
}

TEST_F(StoppedWork, AnUnpackOnAFullDiskStopsWithOneMessage)
{
    runChild("UnpacksOnAFullDisk", true);
}
