// Save As copies the database and the project folder and leaves the document on its project.
#include "LifecycleFixture.h"

#include <QDate>
#include <QDir>

namespace {

// Runs Save As through the document's command with scripted answers, then looks at the disk, the
// prompts and the document itself. SetUp makes and opens Plant.mdb with a picture in its folder,
// and clears prompts and recent last, so a test sees only what it caused itself. saveAs() queues
// the name before running the command, because the dialog takes it during the call. The recent
// list serves as the sign of success: a finished copy appears in it, while refused, partial,
// cancelled and plain saves leave it empty.
class SaveAsTest : public LifecycleFixture {
protected:
    void SetUp() override
    {
        LifecycleFixture::SetUp();
        plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
        QFile picture(folder() + QStringLiteral("Plant/Grafic/pump.bmp"));
        QDir().mkpath(folder() + QStringLiteral("Plant/Grafic"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write("BM");
        // Closed so that the bytes are on the disk before Save As copies the folder.
        picture.close();
        doc = open(plant);
        documentShell().addToRecentFiles = [this](const QString& p) { recent << p; };
        recent.clear();
        prompts.clear();
    }
    void TearDown() override
    {
        // The document is a member of this class and would otherwise outlive the teardown of the
        // fixture it was made with.
        doc.reset();
        LifecycleFixture::TearDown();
    }
    // Save As answered with name; what the document was left with.
    void saveAs(const QString& name)
    {
        prompts.answerText(name);
        doc->runCommand(57604);
    }
    static bool isProject(const QString& database)
    {
        dao::Error error;
        auto db = dao::Database::open(database, &error, dao::Database::Access::ReadOnly);
        svCommon info;
        // A file that does not open ends the test at db, before a recordset is built on a null
        // connection. The date must be today's, in a form such as 05.03.2024.
        return db && CDaoUserRecordset(VCOMMON_Def, db.get()).Read(-2, &info) == 0
               && info.Date == QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    }

    QString plant;
    std::unique_ptr<CVisuDoc> doc;
    QStringList recent;
};

TEST_F(SaveAsTest, ACopyOfDatabaseAndFolderIsMadeAndTheDocumentStaysOnItsProject)
{
    svGROUP group;
    // The group is written to the open project but not saved, so the document counts as modified
    // and the copy can be checked for it.
    group.CommonID = doc->GetNewMasterID();
    group.Name = QStringLiteral("Fresh");
    ASSERT_EQ(doc->GetRecordsetForType('X')->Write(group.CommonID, &group), 0);
    ASSERT_TRUE(doc->IsModified());
    const QString copy = path(QStringLiteral("Copy.mdb"));

    saveAs(copy);
    EXPECT_TRUE(isProject(copy));
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("Copy/Grafic/pump.bmp")).isFile());
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("Copy/Project.ini")).isFile());
    EXPECT_EQ(recent, QStringList{copy});
    // The window keeps the old project, changed as it was.
    EXPECT_EQ(doc->GetPathName(), plant);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->isSaveAs());
    EXPECT_NE(doc->GetDatabase(), nullptr);
    // The copy holds the state of the moment, the new group too.
    dao::Error error;
    auto db = dao::Database::open(copy, &error, dao::Database::Access::ReadOnly);
    ASSERT_TRUE(db);
    svGROUP stored;
    EXPECT_EQ(CDaoUserRecordset(VGROUP_Def, db.get()).Read(group.CommonID, &stored), 0);
}

TEST_F(SaveAsTest, ANameWithoutExtensionGetsTheDatabaseButNoFolder)
{
    const QString copy = path(QStringLiteral("Bare"));
    saveAs(copy);
    EXPECT_TRUE(isProject(copy));
    // The folder takes the database name without its extension, Copy for Copy.mdb. For Bare that
    // would be the path of the database file itself.
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("Bare/Grafic")));
}

TEST_F(SaveAsTest, TheOwnNameInOtherLetterCaseIsAPlainSave)
{
    // Removed first, so that finding it again below proves that an ordinary save took place.
    QFile::remove(doc->GetBackupPath());
    doc->SetModifiedFlag(true);
    saveAs(path(QStringLiteral("PLANT.MDB")));
    // Where letter case matters, treating the name as a different file would have left a second
    // database here.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("PLANT.MDB"))));
    EXPECT_TRUE(QFileInfo(doc->GetBackupPath()).isFile());
    EXPECT_TRUE(recent.isEmpty());
}

TEST_F(SaveAsTest, AnExistingFileIsReplacedOnlyAfterAskingAndAnOpenProjectNever)
{
    const QString other = makeProject(QStringLiteral("Other.mdb"), QStringLiteral("QP-21"));
    const QByteArray before = fileBytes(other);
    prompts.clear();
    recent.clear();
    prompts.answerText(other);
    prompts.answer(Answer::No);
    doc->runCommand(57604);
    ASSERT_EQ(prompts.prompts().size(), 2);
    // Our question alone: the file dialog is told not to ask as well.
    EXPECT_EQ(prompts.prompts()[0].kind, "save");
    EXPECT_EQ(prompts.prompts()[0].type, 0u);
    EXPECT_EQ(fileBytes(other), before);

    auto holder = open(other);
    recent.clear();
    // Answers for holder alone, and not when holder itself is the one asking.
    lifecycleShell().isProjectOpen = [&](const QString& p, const CVisuDoc* except) {
        return except != holder.get() && p == holder->GetPathName();
    };
    prompts.clear();
    saveAs(other);
    EXPECT_EQ(promptsWith(textAfterInsert(53815)), 1);
    EXPECT_TRUE(recent.isEmpty());
    holder.reset();
    // The function refers to the local holder and must not stay installed after this test.
    lifecycleShell().isProjectOpen = nullptr;

    prompts.clear();
    prompts.answerText(other);
    prompts.answer(Answer::Yes);
    doc->runCommand(57604);
    EXPECT_TRUE(isProject(other));
    EXPECT_EQ(recent, QStringList{other});
    auto copied = open(other);
    // The replaced file was made for QP-21; the family now read has to be that of Plant, made for
    // QP-60.
    EXPECT_EQ(copied->deviceFamily(), 3);
}

TEST_F(SaveAsTest, AFolderCopiedOnlyInPartIsReportedAsAFailure)
{
    // A link to a file that does not exist cannot be copied, while pump.bmp beside it can. The
    // copy is reported as failed, but what was copied stays.
    ASSERT_TRUE(QFile::link(folder() + QStringLiteral("nowhere"), folder() + QStringLiteral("Plant/broken.bmp")));
    saveAs(path(QStringLiteral("Partial.mdb")));
    EXPECT_EQ(promptsWith(textAfterInsert(53816)), 1);
    EXPECT_TRUE(recent.isEmpty());
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("Partial/Grafic/pump.bmp")).isFile());
}

TEST_F(SaveAsTest, CancellingTheDialogChangesNothing)
{
    doc->SetModifiedFlag(true);
    // No answer is queued, which stands for cancelling the dialog.
    doc->runCommand(57604);
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(recent.isEmpty());
    // The two are Plant.mdb and its Backup_Plant.mdb; a copy made in spite of the cancel would be
    // a third.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.mdb")}, QDir::Files).size(), 2);
}

}  // namespace
