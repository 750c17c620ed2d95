// Nothing a user saved or kept is lost: a project another program holds, an open that
// fails halfway, a language switch, unwritable projects and full disks, killed saves.
#include "ChildProcess.h"
#include "LifecycleFixture.h"

#include "DisplayDaoException.h"
#include "HeldTemporary.h"
#include "InPlaceRename.h"
#include "ProjectSafety.h"
#include "UserMessages.h"

#include <QDirIterator>
#include <QProcess>

#include <csignal>
#include <span>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

namespace {

// Runs whole documents against real project files and checks, mostly by comparing bytes before and
// after, that a refused, cancelled or failed operation leaves what was stored. Situations that
// need a second program, a mount, a file size limit or a kill are played by ProjectSafetyChild
// cases, whose DISABLED_ names keep them out of a normal run until a ProjectSafetyTest case starts
// them by name. Where the two must keep step they use marker files: the child touches ready once
// it has the project open, and the parent then does its part and touches close or kills the child.
// Where a child runs to its end, its exit code carries the result back.
constexpr unsigned TextHeldElsewhere = 53840;
constexpr unsigned TextPathTooLong = 53841;
constexpr unsigned TextNotWritable = 53842;
constexpr unsigned TextEngineReadOnly = 53844;
constexpr unsigned TextNotAFolder = 53853;
constexpr unsigned TextJetDatabase = 51252;

// Both names are written out again as literals in project() and marker() of the child class, so a
// change here must be made there too, or the child finds neither project nor markers.
const QString ChildProject = QStringLiteral("VISTREL_SAFETY_PROJECT");
const QString ChildMarkers = QStringLiteral("VISTREL_SAFETY_MARKERS");

// Every file below a folder with its bytes, hidden ones included.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    // Keyed by relative path, so two snapshots compare equal whatever order the directories are
    // read in. Folders are not recorded: a new empty folder does not change the result and needs a
    // check of its own.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(QDir(folder).relativeFilePath(file), fileBytes(file));
    }
    return files;
}

// Looks in the folder itself, not below it. The names begin with a dot, as in
// .Copy.mdb.0123456789ab.tmp, and would be left out without QDir::Hidden.
QStringList temporariesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.tmp"), QStringLiteral(".*.tmp-journal")},
                                  QDir::Files | QDir::Hidden);
}

class ProjectSafetyTest : public LifecycleFixture {
protected:
    // The error boxes of the database and file layers, and those of the numbered error caption.
    int errorBoxes() const
    {
        // The whole condition to the right of += is one bool, so a matching prompt adds 1 and
        // another adds 0. File dialogs and other kinds of prompt do not count, even under the same
        // caption.
        int n = 0;
        for (const auto& p : prompts.prompts())
            n += p.kind == QLatin1String("message") &&
                 (p.caption == g_strProductName || p.caption.startsWith(loadText(CaptionError)));
        return n;
    }
    // Changes the stored comment, as an edit of the engineer would.
    static void editComment(CVisuDoc& doc, const QString& comment)
    {
        // Starts from the stored information, so the other fields are written back as they were.
        svCommon info = doc.projectInfo();
        info.Comment = comment;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(doc.GetProjectInfoSet()->Write(-2, &info), 0);
    }
    QProcessEnvironment childEnvironment(const QString& project, const QString& markers) const
    {
        QProcessEnvironment env;
        env.insert(ChildProject, project);
        env.insert(ChildMarkers, markers);
        return env;
    }
};

// The other program's part; run only as a child of the cases below.
class ProjectSafetyChild : public ProjectSafetyTest {
protected:
    QString project() const { return qEnvironmentVariable("VISTREL_SAFETY_PROJECT"); }
    QString marker(const char* name) const
    {
        return qEnvironmentVariable("VISTREL_SAFETY_MARKERS") + u'/' + QLatin1String(name);
    }
};

}  // namespace

// ---- One project in two programs ------------------------------------------------------

TEST_F(ProjectSafetyChild, DISABLED_HoldsTheProjectUntilToldToCloseWithoutSaving)
{
    auto doc = open(project());
    ASSERT_NE(doc->GetDatabase(), nullptr);
    // Changed before the ready marker is set, so the parent meets a project that is held and has
    // an edit which the later "No" must undo.
    editComment(*doc, QStringLiteral("changed by the first program"));
    safetychild::touch(marker("ready"));
    ASSERT_TRUE(safetychild::waitForParent(marker("close")));
    prompts.clear();
    // The answer has to be queued before the close, which asks its question inside the call.
    prompts.answer(Answer::No);
    ASSERT_EQ(doc->CloseProject(), 1);
    // "No" brought the project back: nothing the other program tried got in the way.
    EXPECT_EQ(promptsWith(loadText(53819).left(20)), 0) << str(trace());
}

TEST_F(ProjectSafetyTest, AProjectOpenInAnotherProgramIsRefusedBeforeAnythingIsWritten)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-51"));
    // Taken before the child starts, as the state that "No" must bring back at the end.
    const QByteArray saved = fileBytes(plant);
    const QString markers = path(QStringLiteral("markers"));
    ASSERT_TRUE(QDir().mkpath(markers));

    QProcess first;
    safetychild::start(first, QStringLiteral("ProjectSafetyChild.DISABLED_HoldsTheProjectUntilToldToCloseWithoutSaving"),
                       childEnvironment(plant, markers), false);
    // Without this wait the second open could come first and get the project itself.
    ASSERT_TRUE(safetychild::waitForMarker(first, markers + QStringLiteral("/ready")))
        << first.readAll().toStdString();
    const QString backup = folder() + QStringLiteral("Backup_Plant.mdb");
    const QString backupIni = folder() + QStringLiteral("Plant/Backup_Project.ini");
    const QByteArray firstBackup = fileBytes(backup);
    const QByteArray firstBackupIni = fileBytes(backupIni);
    // Rules out that the later comparison passes merely because there was no backup at either
    // time.
    ASSERT_FALSE(firstBackup.isEmpty());

    prompts.clear();
    auto second = makeDocument();
    EXPECT_FALSE(second->OnOpenDocument(plant));
    ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(textAfterInsert(TextHeldElsewhere))) << str(trace());
    // The refused document is gone before the next look, so the child is the one holder left.
    second.reset();
    // A read-only look is told at once, without the engine's words.
    {
        dao::Error error;
        EXPECT_EQ(dao::Database::open(plant, &error, dao::Database::Access::ReadOnly), nullptr);
        EXPECT_EQ(error.kind, dao::ErrorKind::HeldElsewhere);
    }
    // The first program's backups are its own.
    EXPECT_EQ(fileBytes(backup), firstBackup);
    EXPECT_EQ(fileBytes(backupIni), firstBackupIni);

    safetychild::touch(markers + QStringLiteral("/close"));
    // The child closes its project and ends by itself; its exit code is 0 only if its own checks
    // passed too.
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAll().toStdString();
    // "No" in the first program gave back the project as it was saved.
    EXPECT_EQ(fileBytes(plant), saved);
    EXPECT_FALSE(QFileInfo::exists(backup));
    prompts.clear();
    // Opening once more shows that the hold ended with the first program and that the refused
    // attempt left nothing in the way.
    auto third = open(plant);
    EXPECT_NE(third->GetDatabase(), nullptr);
}

// ---- An open that does not finish -----------------------------------------------------

TEST_F(ProjectSafetyTest, ACancelledOpenLeavesTheFileAndItsFolderByteForByte)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-51"));
    // A project information table without a field and a device that is not there: the open
    // repairs the table and asks for the model, which is cancelled.
    {
        // The inner block closes this connection before the document opens the same file.
        dao::Error error;
        auto db = dao::Database::open(plant, &error);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("ALTER TABLE \"VCOMMON\" DROP COLUMN \"StdobjID\"", &error)) << str(error.message);
    }
    editProjectInfo(plant, [](svCommon& info) { info.TargetDLL = QStringLiteral("dev___gone.so"); });
    // Folder and backup are taken away before the snapshot, so if the cancelled open makes them
    // anew and leaves them, they show up as a difference.
    ASSERT_TRUE(QDir(folder() + QStringLiteral("Plant")).removeRecursively());
    QFile::remove(folder() + QStringLiteral("Backup_Plant.mdb"));
    const QMap<QString, QByteArray> before = filesBelow(dir.path());

    prompts.clear();
    // -1 stands for leaving the choice without picking a model.
    prompts.answerChoice(-1);
    auto doc = makeDocument();
    EXPECT_FALSE(doc->OnOpenDocument(plant));
    // Destroyed before the comparison, so whatever the document still does to the files on its way
    // out is counted.
    doc.reset();
    EXPECT_EQ(filesBelow(dir.path()), before);
    // filesBelow() lists files only; an empty Plant folder left behind would pass the comparison
    // above.
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("Plant")));
}

// ---- Backups and the language ---------------------------------------------------------

TEST_F(ProjectSafetyTest, TheIniBackupOfTheOpenIsRestoredAndRemovedAfterALanguageSwitch)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-51"));
    const QString ini = folder() + QStringLiteral("Plant/Project.ini");
    const QByteArray savedIni = fileBytes(ini);
    ASSERT_FALSE(savedIni.isEmpty());
    auto doc = open(plant);
    const QString prefix = g_strBackupPrefix;
    // Switched between open and close: the backup was made under the old prefix, while the close
    // runs under the new one. A close that built the name afresh would look for
    // Sicherung_Project.ini and miss the real backup.
    g_strBackupPrefix = QStringLiteral("Sicherung_");
    {
        // The block closes the file, so the added lines are on the disk before the project is
        // closed.
        QFile changed(ini);
        ASSERT_TRUE(changed.open(QIODevice::Append));
        changed.write("[Changed]\r\nKey=1\r\n");
    }
    editComment(*doc, QStringLiteral("changed"));
    prompts.clear();
    prompts.answer(Answer::No);
    EXPECT_EQ(doc->CloseProject(), 1);
    // The prefix is global and would otherwise carry over into later tests of this process. The
    // check before it is an EXPECT, so a failed close still gets here.
    g_strBackupPrefix = prefix;
    EXPECT_EQ(fileBytes(ini), savedIni);
    // A complete list instead of a check for one name: a backup left under either prefix fails it.
    EXPECT_EQ(QDir(folder() + QStringLiteral("Plant")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Project.ini")});
}

// ---- Projects that cannot be written ----------------------------------------------------

TEST_F(ProjectSafetyTest, AWriteToAReadOnlyProjectShowsTheDatabaseErrorWithItsNumber)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-51"));
    {
        auto doc = open(plant);
        svAMIB variable;
        CDaoUserRecordset* variables = doc->recordset(TabAmib);
        // Record 0 fills the structure before it gets a key and a name of its own and is written
        // as record 1000.
        ASSERT_EQ(variables->Read(0, &variable), 0);
        variable.CommonID = 1000;
        variable.Name = QStringLiteral("Level");
        ASSERT_EQ(variables->Write(1000, &variable), 0);
        doc->OnFileSave();
    }
    dao::Error error;
    // Only this connection is read-only, the file is not, so the refusal of the write comes from
    // the engine and not from the file system.
    auto db = dao::Database::open(plant, &error, dao::Database::Access::ReadOnly);
    ASSERT_TRUE(db) << str(error.message);
    CDaoUserRecordset variables(VAMIB_Def, db.get());
    svAMIB stored;
    // The rename addresses the record by its key, so the key is taken from the record found by
    // name.
    ASSERT_EQ(variables.Find(QStringLiteral("[Name]"), QStringLiteral("Level"), &stored, true), 0);

    RenameRequest request;
    request.db = db.get();
    request.nodeType = 23;
    request.key = stored.CommonID;
    request.oldName = QStringLiteral("Level");
    request.newName = QStringLiteral("Height");
    prompts.clear();
    EXPECT_EQ(ApplyInPlaceRename(request), RenameOutcome::Failed);
    ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
    EXPECT_EQ(prompts.prompts()[0].caption, g_strProductName);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(loadText(TextEngineReadOnly))) << str(trace());
    // 8 is the value of SQLITE_READONLY; the number stays in the text beside the translated words.
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("(8)"))) << str(trace());
}

TEST_F(ProjectSafetyTest, DatabaseAndFileErrorsSpeakTheLanguagePackUnderTheProductName)
{
    prompts.clear();
    // Built by hand with the engine's English words, so the checks below can tell that the text of
    // the language pack comes first. No database is needed for it.
    DisplayDaoException(dao::Error::engine(SQLITE_READONLY, QStringLiteral("attempt to write a readonly database"),
                                           path(QStringLiteral("Plant.mdb"))));
    DisplayFileError(path(QStringLiteral("Plant/Project.ini")), ENOTDIR);
    ASSERT_EQ(prompts.prompts().size(), 2);
    for (const auto& p : prompts.prompts())
        EXPECT_EQ(p.caption, g_strProductName);
    EXPECT_TRUE(prompts.prompts()[0].text.startsWith(loadText(TextEngineReadOnly)));
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("(8)")));
    EXPECT_TRUE(prompts.prompts()[1].text.contains(loadText(TextNotAFolder)));
}

TEST_F(ProjectSafetyChild, DISABLED_OpensAProjectOnAReadOnlyFileSystem)
{
    // Only a file system of its own can be made read-only for root.
    if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=8m") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // Unmounts on every way out, a failed ASSERT included. It is declared before the document and
    // so destroyed after it; MNT_DETACH lets the unmount succeed even while something below is
    // still in use.
    struct Unmount {
        QString at;
        ~Unmount() { ::umount2(QFile::encodeName(at).constData(), MNT_DETACH); }
    } unmount{dir.path()};
    // The project has to be made while the file system still takes writes; the remount follows
    // after the snapshot.
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-51"));
    QFile::remove(folder() + QStringLiteral("Backup_Plant.mdb"));
    const QMap<QString, QByteArray> before = filesBelow(dir.path());
    // A remount keeps the source and type of the existing mount, so both may be null.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(dir.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    prompts.clear();
    auto doc = makeDocument();
    EXPECT_FALSE(doc->OnOpenDocument(plant));
    ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(textAfterInsert(TextNotWritable))) << str(trace());
    doc.reset();
    EXPECT_EQ(filesBelow(dir.path()), before);
}

TEST_F(ProjectSafetyTest, AProjectThatCannotBeWrittenIsNotOpenedAsWritable)
{
    // Permission bits do not stop root from writing, so the branch below them would prove nothing
    // there. Root runs the child with a read-only file system instead.
    if (::geteuid() == 0) {
        QProcess child;
        safetychild::start(child, QStringLiteral("ProjectSafetyChild.DISABLED_OpensAProjectOnAReadOnlyFileSystem"),
                           QProcessEnvironment(), true);
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // A skipped case also ends with exit code 0, so the skip is read from the output and
        // passed on instead of counting as a success.
        if (output.contains("[  SKIPPED ]"))
            GTEST_SKIP() << "no tmpfs can be mounted here";
        return;
    }
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-51"));
    QFile::remove(folder() + QStringLiteral("Backup_Plant.mdb"));
    QFile::setPermissions(plant, QFile::ReadOwner | QFile::ReadGroup);
    const QByteArray saved = fileBytes(plant);
    prompts.clear();
    // The document is a temporary and is gone at the end of this statement, before the bytes are
    // compared.
    EXPECT_FALSE(makeDocument()->OnOpenDocument(plant));
    ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(textAfterInsert(TextNotWritable))) << str(trace());
    EXPECT_EQ(fileBytes(plant), saved);
    QFile::setPermissions(plant, QFile::ReadOwner | QFile::WriteOwner);
}

// ---- Files the engine cannot take -------------------------------------------------------

TEST_F(ProjectSafetyTest, AnAccessFileAndAnOverlongPathAreNamedForWhatTheyAre)
{
    QByteArray jet(4096, '\0');
    // Overwrites exactly 15 bytes from offset 4 with the 15 characters of the signature, so the
    // length stays 4096. The rest is zero: the file has to be recognised by its header alone.
    jet.replace(4, 15, "Standard Jet DB");
    const QString access = path(QStringLiteral("Access.mdb"));
    {
        QFile out(access);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(jet);
    }
    prompts.clear();
    EXPECT_FALSE(makeDocument()->OnOpenDocument(access));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].text,
              formatMessage(loadText(TextJetDatabase), {FormatArg(QDir::toNativeSeparators(access))}));

    // A valid project 635 characters deep.
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-51"));
    // Each round adds 25 or 26 characters, so the loop ends between 560 and 585 and leaves 45 to
    // 70 characters for the file's base name. Every single name stays far below the usual limit of
    // 255, so the system accepts the path and the refusal has to come from the program.
    QString deep = dir.path();
    while (deep.size() < 560)
        deep += QStringLiteral("/folder_of_a_long_path_%1").arg(deep.size());
    ASSERT_TRUE(QDir().mkpath(deep));
    // The 5 is the slash and ".mdb": with a folder path of 570 characters the name gets 60
    // letters, and 570 + 1 + 60 + 4 is 635.
    const QString far = deep + u'/' + QString(635 - deep.size() - 5, u'p') + QStringLiteral(".mdb");
    ASSERT_EQ(far.size(), 635);
    ASSERT_TRUE(QFile::copy(plant, far));
    prompts.clear();
    EXPECT_FALSE(makeDocument()->OnOpenDocument(far));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(textAfterInsert(TextPathTooLong))) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("512"))) << str(trace());
}

// ---- A new project over an old one on a full disk --------------------------------------

TEST_F(ProjectSafetyChild, DISABLED_ReplacesAProjectOnAFullDisk)
{
    const bool mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=4m") == 0;
    // Does nothing if the mount failed; otherwise it unmounts on every way out, including the
    // early return from the loop.
    struct Unmount {
        QString at;
        bool active;
        ~Unmount()
        {
            if (active)
                ::umount2(QFile::encodeName(at).constData(), MNT_DETACH);
        }
    } unmount{dir.path(), mounted};
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-51"));
    QFile::remove(folder() + QStringLiteral("Backup_Plant.mdb"));
    const QMap<QString, QByteArray> before = filesBelow(dir.path());

    // The disk fills at another step each time: while the database is built, while it
    // takes the old one's place, while the defaults are written, while it is saved.
    const qint64 freeKiB[] = {60, 120, 250, 300, 350, 400, 450, 500};
    // Without the mount only the first level, 60, is run, because the file size limit below does
    // not depend on the level.
    for (qint64 leftFree : mounted ? std::span<const qint64>(freeKiB) : std::span<const qint64>(freeKiB, 1)) {
        SCOPED_TRACE(leftFree);
        if (mounted) {
            // The filler of the round before goes first, so statvfs counts its space as free
            // again.
            QFile::remove(path(QStringLiteral("filler")));
            struct statvfs fs {};
            ASSERT_EQ(::statvfs(QFile::encodeName(dir.path()).constData(), &fs), 0);
            const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
            QFile filler(path(QStringLiteral("filler")));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'f');
            // Writes whole blocks until at most leftFree KiB remain. With 3000 KiB free and a
            // level of 60, that is 2940 KiB or 735 blocks. The file closes at the end of this
            // branch, so its buffered data is on the disk before the new project is begun.
            for (qint64 written = 0; written < free - leftFree * 1024; written += block.size())
                ASSERT_EQ(filler.write(block), block.size());
        } else {
            // Without a file system of its own, files larger than 60 KiB stand for a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending
            // the process. The old project was made before the limit applies.
            const rlimit limit{60 * 1024, 60 * 1024};
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        }

        prompts.clear();
        output.lines.clear();
        // Three answers for one run: the file name, the consent to replace, and the device.
        prompts.answerText(plant);
        prompts.answer(Answer::Yes);  // replace
        prompts.answerChoice(choiceOf(QStringLiteral("QP-51")));
        auto doc = makeDocument();
        if (doc->OnNewDocument()) {
            // Enough room after all: nothing to see at this level.
            ASSERT_GE(leftFree, 300) << str(trace());
            return;
        }
        EXPECT_EQ(errorBoxes(), 1) << str(trace());
        EXPECT_EQ(doc->GetDatabase(), nullptr);
        doc.reset();
        QMap<QString, QByteArray> after = filesBelow(dir.path());
        // The snapshot was taken without the filler, so it must not count as a leftover.
        after.remove(QStringLiteral("filler"));
        // Names are compared first, so a stray or missing file is reported by name and not only as
        // differing bytes.
        EXPECT_EQ(after.keys(), before.keys()) << str(trace());
        EXPECT_EQ(after, before);
    }
}

TEST_F(ProjectSafetyTest, ANewProjectOverAnOldOneOnAFullDiskKeepsTheOldOne)
{
    // Runs in a process of its own because the mount or the lowered file size limit would
    // otherwise affect this one.
    QProcess child;
    safetychild::start(child, QStringLiteral("ProjectSafetyChild.DISABLED_ReplacesAProjectOnAFullDisk"),
                       QProcessEnvironment(), true);
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

// ---- Copies left by killed saves --------------------------------------------------------

TEST_F(ProjectSafetyChild, DISABLED_SavesUntilKilled)
{
    auto doc = open(project());
    ASSERT_NE(doc->GetDatabase(), nullptr);
    safetychild::touch(marker("ready"));
    // Takes turns: round 0 goes to Copy.mdb, round 1 saves the project itself, and so on. The
    // comment differs in each round, so there is something new to write. The count is only an
    // upper bound; the parent is expected to kill the child long before.
    for (int i = 0; i < 100000; ++i) {
        editComment(*doc, QStringLiteral("save %1").arg(i));
        prompts.clear();
        if (i % 2) {
            doc->OnFileSave();
        } else {
            prompts.answerText(path(QStringLiteral("Copy.mdb")));
            prompts.answer(Answer::Yes);  // replace the copy
            doc->OnFileSaveAs();
        }
    }
}

TEST_F(ProjectSafetyTest, CopiesOfAKilledSaveGoWhenTheProjectIsOpenedOrSaved)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
    const QString markers = path(QStringLiteral("markers"));
    ASSERT_TRUE(QDir().mkpath(markers));
    // Kills the saving program while a copy is on the disk; a few runs may end between copies.
    QStringList left;
    for (int attempt = 0; attempt < 20 && left.isEmpty(); ++attempt) {
        // A marker from the attempt before would end the wait before the new child has opened the
        // project.
        QFile::remove(markers + QStringLiteral("/ready"));
        QProcess saving;
        safetychild::start(saving, QStringLiteral("ProjectSafetyChild.DISABLED_SavesUntilKilled"),
                           childEnvironment(plant, markers), false);
        ASSERT_TRUE(safetychild::waitForMarker(saving, markers + QStringLiteral("/ready")))
            << saving.readAll().toStdString();
        // Polls without a pause, because a copy may be on the disk only for a moment.
        while (temporariesIn(dir.path()).isEmpty() && saving.state() != QProcess::NotRunning)
            ;
        // A child that ended has no id any more: kill(0) would hit this process's group.
        if (const qint64 pid = saving.processId(); pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        // SIGKILL leaves the child no chance to clean up. Only after it has ended is a file found
        // here really left over and not still being written.
        saving.waitForFinished();
        left = temporariesIn(dir.path());
    }
    ASSERT_FALSE(left.isEmpty()) << "no save was caught halfway";

    // A copy another program is writing at this moment stays.
    dao::HeldTemporary writing(plant);
    ASSERT_TRUE(writing.isValid());
    auto doc = open(plant);
    // Comparing with exactly one name checks both halves: the leftovers of the killed child are
    // gone and the held copy is still there.
    EXPECT_EQ(temporariesIn(dir.path()), QStringList{QFileInfo(writing.path()).fileName()});

    // The same for a save, and for the target of Save As.
    const auto orphan = [&](const QString& target) {
        // Builds a leftover nobody holds: Copy.mdb gives .Copy.mdb.0123456789ab.tmp in the same
        // folder. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
        const QFileInfo info(target);
        const QString name = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".0123456789ab.tmp");
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return name;
    };
    // Named after the backup, not the project, so the save has to clear leftovers of that target
    // as well.
    const QString stale = orphan(folder() + QStringLiteral("Backup_Plant.mdb"));
    doc->OnFileSave();
    EXPECT_FALSE(QFileInfo::exists(stale));
    const QString staleCopy = orphan(path(QStringLiteral("Copy.mdb")));
    // An empty file at the target gives Save As something to replace, which the queued Yes agrees
    // to.
    QFile(path(QStringLiteral("Copy.mdb"))).open(QIODevice::WriteOnly);
    prompts.clear();
    prompts.answerText(path(QStringLiteral("Copy.mdb")));
    prompts.answer(Answer::Yes);
    doc->OnFileSaveAs();
    EXPECT_FALSE(QFileInfo::exists(staleCopy));
    EXPECT_EQ(temporariesIn(dir.path()), QStringList{QFileInfo(writing.path()).fileName()});
}
