// Saving stamps the project and writes Project.ini; closing asks, restores or removes.
#include "LifecycleFixture.h"

#include "PrivateProfile.h"
#include "TransferState.h"

#include <QDate>
#include <QDir>

#include <sys/stat.h>

#include <functional>

namespace {

// Writes an 'A' record under a fresh master ID straight through the document's recordset, so the
// database changes as an edit would change it. Write returns 0 on success; a failure is only
// recorded, and the ID comes back either way.
qint32 addVariable(CVisuDoc& doc, const QString& name)
{
    svAMIB amib;
    amib.CommonID = doc.GetNewMasterID();
    amib.Name = name;
    EXPECT_EQ(doc.GetRecordsetForType('A')->Write(amib.CommonID, &amib), 0);
    return amib.CommonID;
}

// Looks the name up through a connection of its own, read-only so that the check cannot alter the
// file. Find returns 0 for a hit. A database that does not open also gives false, but records a
// failure first, so an EXPECT_FALSE on a missing file does not pass quietly.
bool hasVariable(const QString& database, const QString& name)
{
    dao::Error error;
    auto db = dao::Database::open(database, &error, dao::Database::Access::ReadOnly);
    EXPECT_TRUE(db) << str(error.message);
    if (!db)
        return false;
    CDaoUserRecordset set(VAMIB_Def, db.get());
    svAMIB row;
    return set.Find(QStringLiteral("[Name]"), name, &row, true) == 0;
}

// Reads the project info, record -2, from the file and not from a document. A file that does not
// open is not reported here: the result is then a default svCommon, so compare it with values that
// differ from the defaults.
svCommon storedInfo(const QString& database)
{
    dao::Error error;
    auto db = dao::Database::open(database, &error, dao::Database::Access::ReadOnly);
    svCommon info;
    if (db)
        CDaoUserRecordset(VCOMMON_Def, db.get()).Read(-2, &info);
    return info;
}

TEST_F(LifecycleFixture, SavingStampsTheProjectAndWritesProjectIni)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-53"));
    // The date and the reference language start out different from what the save must store (today
    // and 5), so the checks below cannot pass on old values.
    editProjectInfo(plant, [](svCommon& info) {
        info.Date = QStringLiteral("01.01.2000");
        info.ToolVersion = QStringLiteral("2.0");
        info.RefLanguageID = 3;
    });
    auto doc = open(plant);
    doc->setCurrentLanguage(2);
    doc->setReferenceLanguage(5);
    doc->setCurrentFont(1);
    doc->plcDrivers().SetLastStation(12, 34);
    doc->setGenerationState(1);
    addVariable(*doc, QStringLiteral("Level"));
    ASSERT_TRUE(doc->IsModified());

    // Here the save is reached by its command number; other cases call DoFileSave or OnFileSave
    // directly. It must also move the generation state from the 1 set above to 2.
    ASSERT_TRUE(doc->runCommand(57603));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->generationState(), 2);
    svCommon info;
    ASSERT_EQ(doc->GetProjectInfoSet()->Read(-2, &info), 0);
    EXPECT_EQ(info.Date, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(info.Date.size(), 10);
    EXPECT_EQ(info.ToolName, g_strProductName.left(30));
    EXPECT_FALSE(info.ToolVersion.isEmpty());
    EXPECT_EQ(info.LanguageID, 2);
    EXPECT_EQ(info.RefLanguageID, 5);
    EXPECT_EQ(info.FontID, 1);

    // Drops remembered values, so that the reads below come from the Project.ini on disk.
    PrivateProfile::clearCache();
    const PrivateProfile ini(folder() + QStringLiteral("Plant/Project.ini"));
    EXPECT_EQ(ini.getString(QStringLiteral("PcDefault"), QStringLiteral("DefaultDriverID")), QStringLiteral("12"));
    EXPECT_EQ(ini.getString(QStringLiteral("PcDefault"), QStringLiteral("DefaultStationID")), QStringLiteral("34"));
    // Each of the sixteen slots must hold its own index. The default of -1 keeps a missing used_0
    // from passing as 0.
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ(ini.getInt(QStringLiteral("Color"), QStringLiteral("used_%1").arg(slot), -1), slot);
    EXPECT_EQ(ini.getInt(QStringLiteral("Color"), QStringLiteral("Grafic_MODE"), -1), 0);
    // The backup is the saved state.
    doc.reset();
    // The document was released without CloseProject, which would have removed the backup.
    EXPECT_TRUE(hasVariable(folder() + QStringLiteral("Backup_Plant.mdb"), QStringLiteral("Level")));
}

// Which file the backup is: every copy is a new file put in place.
QString fileIdentity(const QString& path)
{
    // Inode plus modification time to the nanosecond: a new file renamed into place changes the
    // first, a rewrite in place the second. A file that cannot be read gives an empty string, and
    // two of those are equal, so callers check for empty before they rely on a match.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1:%2.%3").arg(st.st_ino).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
}

// Each case makes one change and saves twice. The first save must put a new backup in place, the
// second, with nothing changed in between, must leave that file alone. The cases share one
// document, so their changes add up: the variable and language 3 are looked for in the backup at
// the end.
TEST_F(LifecycleFixture, ASaveCopiesTheDatabaseAgainOnlyWhenItChangedSinceTheLastBackup)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
    auto doc = open(plant);
    ASSERT_EQ(doc->DoFileSave(), 1);
    const QString backup = doc->GetBackupPath();
    QString copy = fileIdentity(backup);
    ASSERT_FALSE(copy.isEmpty());
    // Nothing written since but the same stamp: that copy is still the project.
    ASSERT_EQ(doc->DoFileSave(), 1);
    EXPECT_EQ(fileIdentity(backup), copy);

    struct Case {
        const char* what;
        std::function<void(CVisuDoc&)> change;
    };
    const Case cases[] = {
        {"a record written", [](CVisuDoc& d) { addVariable(d, QStringLiteral("Level")); }},
        {"a stamp that differs", [](CVisuDoc& d) { d.setCurrentLanguage(3); }},
        {"a table created",
         [](CVisuDoc& d) {
             dao::Error error;
             ASSERT_TRUE(d.GetDatabase()->execute("CREATE TABLE Extra (Value INTEGER)", &error));
         }},
        {"the backup put back by someone",
         [&](CVisuDoc&) {
             // The bytes put back are the same ones, yet the file is another. The save has to
             // notice that this is no longer the copy it made, although the content gives no hint.
             const QByteArray bytes = fileBytes(backup);
             ASSERT_TRUE(QFile::remove(backup));
             QFile file(backup);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(bytes);
         }},
        {"the backup removed", [&](CVisuDoc&) { ASSERT_TRUE(QFile::remove(backup)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = fileIdentity(backup);
        c.change(*doc);
        ASSERT_EQ(doc->DoFileSave(), 1);
        EXPECT_NE(fileIdentity(backup), before);
        EXPECT_NE(fileIdentity(backup), copy);
        copy = fileIdentity(backup);
        ASSERT_EQ(doc->DoFileSave(), 1);
        EXPECT_EQ(fileIdentity(backup), copy);
    }
    doc.reset();
    EXPECT_TRUE(hasVariable(backup, QStringLiteral("Level")));
    // The 3 was set by the case with the differing stamp; later cases must not lose it.
    EXPECT_EQ(storedInfo(backup).LanguageID, 3);
}

TEST_F(LifecycleFixture, TheFirstSaveKeepsTheCopyOfTheOpenOnlyWhileNothingWasWrittenSince)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
    // Once opened and saved, the project needs nothing from the next open.
    {
        auto first = open(plant);
        // This save brings the stamp up to date. Without it the save in the next block could
        // change the stored info and would then rightly make a new copy.
        ASSERT_EQ(first->DoFileSave(), 1);
    }
    {
        auto doc = open(plant);
        // The copy exists before any save, so it was made by the open. A save that changes nothing
        // has to accept it as its own backup.
        const QString copy = fileIdentity(doc->GetBackupPath());
        ASSERT_FALSE(copy.isEmpty());
        ASSERT_EQ(doc->DoFileSave(), 1);
        EXPECT_EQ(fileIdentity(doc->GetBackupPath()), copy);
    }
    auto doc = open(plant);
    const QString copy = fileIdentity(doc->GetBackupPath());
    addVariable(*doc, QStringLiteral("Level"));
    ASSERT_EQ(doc->DoFileSave(), 1);
    EXPECT_NE(fileIdentity(doc->GetBackupPath()), copy);
    // The path is fetched while the document still exists; the check follows after its release.
    const QString backup = doc->GetBackupPath();
    doc.reset();
    EXPECT_TRUE(hasVariable(backup, QStringLiteral("Level")));
}

// For this QP-21 project the save takes the language and the font from the document but leaves the
// stored reference language alone: 3 stays, although the document was set to 7. In the QP-53 case
// above the same save does store the document's reference language.
TEST_F(LifecycleFixture, ATextPanelKeepsItsReferenceLanguageWhenSaved)
{
    const QString text = makeProject(QStringLiteral("Text.mdb"), QStringLiteral("QP-21"));
    editProjectInfo(text, [](svCommon& info) { info.RefLanguageID = 3; });
    auto doc = open(text);
    doc->setCurrentLanguage(4);
    doc->setReferenceLanguage(7);
    doc->setCurrentFont(2);
    doc->OnFileSave();
    doc.reset();
    const svCommon info = storedInfo(text);
    EXPECT_EQ(info.RefLanguageID, 3);
    EXPECT_EQ(info.LanguageID, 4);
    EXPECT_EQ(info.FontID, 2);
}

TEST_F(LifecycleFixture, AProjectIniThatCannotBeWrittenIsReportedAndFailsTheSave)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
    // The file has to go first, because mkpath cannot make a folder where a file of that name
    // stands. The folder then blocks each attempt to write Project.ini.
    QFile::remove(folder() + QStringLiteral("Plant/Project.ini"));
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("Plant/Project.ini")));
    auto doc = open(plant);
    // Lines from the open are dropped, so that the count of one below covers the save alone.
    output.lines.clear();
    EXPECT_EQ(doc->DoFileSave(), 0);
    // Keeps the text in front of the first insert: "A %s B" would give "A ". The reported line is
    // compared by that start, whatever is inserted after it.
    const QString reported = loadText(53817).section(QStringLiteral("%s"), 0, 0);
    EXPECT_EQ(std::count_if(output.lines.begin(), output.lines.end(),
                            [&](const QString& line) { return line.startsWith(reported); }),
              1);
}

TEST_F(LifecycleFixture, ClosingWithNoPutsBackTheSavedState)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
    auto doc = open(plant);
    addVariable(*doc, QStringLiteral("Kept"));
    ASSERT_EQ(doc->DoFileSave(), 1);
    // Both references are taken after the save and before the edits below, so they hold "Kept" but
    // not "Discarded".
    const QByteArray savedIni = fileBytes(folder() + QStringLiteral("Plant/Project.ini"));
    const QByteArray backup = fileBytes(doc->GetBackupPath());

    addVariable(*doc, QStringLiteral("Discarded"));
    PrivateProfile ini(folder() + QStringLiteral("Plant/Project.ini"));
    // The save wrote used_1 as 1. Changing it to 77 on disk shows whether "No" restores
    // Project.ini as well as the database.
    ini.writeInt(QStringLiteral("Color"), QStringLiteral("used_1"), 77);
    PrivateProfile::clearCache();
    CVisuDoc* closed = nullptr;
    // Only records which document the shell is told to close. The test still owns the document and
    // can examine it after CloseProject.
    lifecycleShell().closeDocument = [&](CVisuDoc* d) { closed = d; };
    prompts.clear();
    prompts.answer(Answer::No);
    EXPECT_EQ(doc->CloseProject(), 1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("Plant")));
    EXPECT_EQ(closed, doc.get());
    EXPECT_EQ(doc->GetDatabase(), nullptr);
    EXPECT_FALSE(doc->IsProjectLoaded());
    EXPECT_EQ(appContext().activeDocument, nullptr);

    // Equal bytes ask for more than equal records: the project must be the backup as it was,
    // without a later write to it.
    EXPECT_EQ(fileBytes(plant), backup);
    EXPECT_TRUE(hasVariable(plant, QStringLiteral("Kept")));
    EXPECT_FALSE(hasVariable(plant, QStringLiteral("Discarded")));
    EXPECT_EQ(fileBytes(folder() + QStringLiteral("Plant/Project.ini")), savedIni);
    // Both backups are used up by the close. One left behind would make the next open ask about an
    // unclosed session.
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("Backup_Plant.mdb")));
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("Plant/Backup_Project.ini")));
}

TEST_F(LifecycleFixture, YesSavesAndCancelKeepsTheProjectOpen)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
    auto doc = open(plant);
    addVariable(*doc, QStringLiteral("Level"));

    prompts.answer(Answer::Cancel);
    EXPECT_EQ(doc->CloseProject(), 0);
    EXPECT_TRUE(doc->IsProjectLoaded());
    EXPECT_NE(doc->GetDatabase(), nullptr);
    // After Cancel the session goes on, and a later "No" still needs this backup.
    EXPECT_TRUE(QFileInfo::exists(doc->GetBackupPath()));

    prompts.answer(Answer::Yes);
    EXPECT_EQ(doc->CloseProject(), 1);
    EXPECT_TRUE(hasVariable(plant, QStringLiteral("Level")));
    EXPECT_EQ(storedInfo(plant).Date, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("Backup_Plant.mdb")));

    // An unchanged project closes without a question.
    auto again = open(plant);
    // Clears the earlier questions, so that the empty list speaks for this close alone.
    prompts.clear();
    EXPECT_EQ(again->CloseProject(), 1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(LifecycleFixture, ANewProjectThatWasNeverSavedIsRemovedOnClose)
{
    auto doc = newProject(QStringLiteral("Draft.mdb"), QStringLiteral("QP-51"));
    ASSERT_TRUE(QFileInfo(path(QStringLiteral("Draft.mdb"))).isFile());
    ASSERT_TRUE(QFileInfo(folder() + QStringLiteral("Draft/Project.ini")).isFile());
    // The new project counts as changed even right after its first save.
    doc->SetModifiedFlag(false);
    prompts.clear();
    prompts.answer(Answer::No);
    EXPECT_EQ(doc->CloseProject(), 1);
    EXPECT_EQ(prompts.prompts().size(), 1);
    // "No" on a project that was never saved has no earlier state to return to, so the database,
    // its backup and the project folder all go.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Draft.mdb"))));
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("Backup_Draft.mdb")));
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("Draft")));

    // Saved with the save command it is an ordinary project.
    auto kept = newProject(QStringLiteral("Kept.mdb"), QStringLiteral("QP-51"));
    kept->OnFileSave();
    // The explicit save ends the new state. With it still set, the close would treat the project
    // as a draft, as above.
    EXPECT_FALSE(kept->isNewProject());
    EXPECT_EQ(kept->CloseProject(), 1);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Kept.mdb"))).isFile());
}

TEST_F(LifecycleFixture, AFailedBackupKeepsTheOlderOneToRestore)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
    auto doc = open(plant);
    ASSERT_TRUE(doc->isBackupValid());
    // The backup made by the open, from before "First" was added. The failed copy must leave
    // exactly these bytes.
    const QByteArray opened = fileBytes(doc->GetBackupPath());
    addVariable(*doc, QStringLiteral("First"));

    // The copy fails (a transaction is open): the save says so and goes on, the backup of
    // the opening stays whole.
    dao::Error error;
    ASSERT_TRUE(doc->GetDatabase()->begin(&error));
    prompts.clear();
    EXPECT_EQ(doc->DoFileSave(), 1);
    // Takes back only what was written since begin. "First" was added earlier and stays in the
    // database, so it is the restore at the close that has to remove it.
    doc->GetDatabase()->rollback();
    EXPECT_TRUE(doc->isBackupValid());
    EXPECT_EQ(fileBytes(doc->GetBackupPath()), opened);
    EXPECT_EQ(prompts.prompts().size(), 1);

    addVariable(*doc, QStringLiteral("Second"));
    prompts.clear();
    prompts.answer(Answer::No);
    EXPECT_EQ(doc->CloseProject(), 1);
    // "No" brings back the state of that backup.
    EXPECT_EQ(promptsWith(textAfterInsert(53819)), 0) << str(trace());
    EXPECT_FALSE(hasVariable(plant, QStringLiteral("First")));
    EXPECT_FALSE(hasVariable(plant, QStringLiteral("Second")));
}

TEST_F(LifecycleFixture, AProjectBeingDownloadedCannotBeClosed)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
    auto doc = open(plant);
    // Registers the path, not the document. While it is registered the close returns 0 and leaves
    // the project loaded; once it is unregistered the same call succeeds.
    RegisterDownload(doc->GetPathName());
    prompts.clear();
    EXPECT_EQ(doc->CloseProject(), 0);
    UnregisterDownload(doc->GetPathName());
    EXPECT_EQ(promptsWith(loadText(7214).left(20)), 1);
    EXPECT_TRUE(doc->IsProjectLoaded());
    EXPECT_EQ(doc->CloseProject(), 1);
}

}  // namespace
