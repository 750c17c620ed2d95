// The pack and unpack dialogs over the demo project: pack into a folder, open the archive
// from the file dialog or a given path, when the unpacked project is opened, the upload
// pack with its password warning, and the hooks the application calls.
#include "DocumentFixture.h"

#include "ApplicationHooks.h"
#include "CArchiveDlg.h"
#include "CArchivePackDlg.h"
#include "ControlIds.h"
#include "LifecycleShell.h"
#include "ModalRunner.h"
#include "TestApplication.h"
#include "ZipReader.h"
#include "ZipWriter.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Runs the pack and unpack dialogs without a user. The openDocument hook records paths instead of
// loading a project, prompts hands out queued answers, and a modal runner can press the buttons.
// Tests then compare the returned database path, the recorded paths and the files in outFolder.
class ArchiveDialogs : public DocumentFixture {
protected:
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        savedHooks = applicationHooks();
        // Returning null creates no second document, so the tests can count open requests without
        // loading the unpacked database.
        applicationHooks().openDocument = [this](const QString& path) -> FrameDocument* {
            opened << path;
            return nullptr;
        };
        document = openDemo();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so packDemo can use
        // document without checking it. TearDown still runs.
        ASSERT_TRUE(document);
        outFolder = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(outFolder);
    }
    void TearDown() override
    {
        // The runner and hooks come off before the document goes. Test bodies install lambdas that
        // capture their locals by reference, and those locals are already gone here; a call during
        // the destruction would read dead variables.
        setModalRunner(nullptr);
        applicationHooks() = savedHooks;
        lifecycleShell() = LifecycleShell();
        document.reset();
        DocumentFixture::TearDown();
    }
    // Packs the open demo into outFolder through the dialog; the archive's path.
    QString packDemo()
    {
        // The dialog is never executed. click() runs its handler before returning, so lastStatus
        // and the list can be read on the next lines. The static casts rely on each control id
        // belonging to that widget class.
        CArchivePackDlg dialog(document.get(), nullptr, 0);
        dialog.setFolder(outFolder);
        static_cast<QPushButton*>(GetDlgItem(&dialog, CArchivePackDlg::IdPack))->click();
        EXPECT_EQ(dialog.lastStatus(), PackStatus::Packed);
        auto* list = static_cast<QListWidget*>(GetDlgItem(&dialog, CArchivePackDlg::IdList));
        EXPECT_FALSE(list->findItems(QStringLiteral("Demo.mdb"), Qt::MatchExactly).isEmpty());
        // The list reads paths the Linux way, as the archive stores them.
        expectLinuxPaths(list);
        // The archive is read back and compared with the list in one direction: a row without an
        // entry fails, while an entry missing from the list does not.
        ZipReader zip;
        QString error;
        EXPECT_TRUE(zip.open(outFolder + QStringLiteral("/Demo.zip"), &error)) << str(error);
        QStringList stored;
        for (const ZipEntry& entry : zip.entries())
            stored << entry.name;
        for (int i = 0; i < list->count(); ++i)
            EXPECT_TRUE(stored.contains(list->item(i)->text())) << str(list->item(i)->text());
        // A picture for a look by eye, beside the other screenshots of the build.
        const QString shots = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
        QDir().mkpath(shots);
        dialog.show();
        dialog.grab().save(shots + QStringLiteral("/archive_pack.png"));
        dialog.hide();
        return outFolder + QStringLiteral("/Demo.zip");
    }

    // Checks the path style of a dialog's list. The rows "Demo.mdb" and "Demo/Project.ini" pass;
    // "Demo.mdb" alone fails, because inFolder stays false. Without that flag an empty list would
    // pass too.
    static void expectLinuxPaths(const QListWidget* list)
    {
        bool inFolder = false;
        for (int i = 0; i < list->count(); ++i) {
            EXPECT_FALSE(list->item(i)->text().contains(u'\\')) << str(list->item(i)->text());
            inFolder = inFolder || list->item(i)->text().startsWith(QStringLiteral("Demo/"));
        }
        EXPECT_TRUE(inFolder);
    }

    ApplicationHooks savedHooks;
    std::unique_ptr<CVisuDoc> document;
    // Paths given to openDocument, in call order. A test that unpacks more than once clears it if
    // it counts per run.
    QStringList opened;
    QString outFolder;
};

// Unpacks the same archive twice, answering the final question with No and then Yes. Both runs
// return the database path; the answer decides just whether openDocument is called.
TEST_F(ArchiveDialogs, PackThenOpenFromTheFileDialogAsksBeforeOpening)
{
    const QString archive = packDemo();
    ASSERT_TRUE(QFileInfo::exists(archive));
    // The engineer picks the archive, presses Unpack and closes the dialog.
    setModalRunner([this](QDialog& dialog) {
        // Before the unpack the dialog tells where it goes.
        EXPECT_EQ(static_cast<QLineEdit*>(GetDlgItem(&dialog, CArchiveDlg::IdFolder))->text(), outFolder);
        static_cast<QPushButton*>(GetDlgItem(&dialog, CArchiveDlg::IdUnpack))->click();
        expectLinuxPaths(static_cast<QListWidget*>(GetDlgItem(&dialog, CArchiveDlg::IdList)));
        dialog.show();
        dialog.grab().save(QStringLiteral(VISTREL_BIN_DIR "/../screenshots/archive_unpack.png"));
        dialog.accept();
        return int(QDialog::Accepted);
    });
    for (const int answer : {Answer::No, Answer::Yes}) {
        // Counts below are per round, so both records start empty. Answers are queued in the order
        // of the questions: archive path, replace if needed, then open.
        prompts.clear();
        opened.clear();
        prompts.answerText(archive);
        // The second time the database is there: replacing it is asked first.
        const bool replaces = QFileInfo::exists(outFolder + QStringLiteral("/Demo.mdb"));
        if (replaces)
            prompts.answer(Answer::Yes);
        prompts.answer(answer);
        // An empty path makes the dialog ask for the archive first, which is why the first
        // recorded prompt has the kind "open".
        const QString database = runArchiveDialog(QString());
        EXPECT_EQ(database, outFolder + QStringLiteral("/Demo.mdb"));
        // Round one asks for the file and for opening, 2 prompts; round two adds the replace
        // question, 3. The check is fatal because the next lines index into the list.
        ASSERT_EQ(prompts.prompts().size(), replaces ? 3 : 2);
        EXPECT_EQ(prompts.prompts()[0].kind, "open");
        EXPECT_EQ(prompts.prompts().back().caption, QStringLiteral("Note 8936"));
        EXPECT_EQ(prompts.prompts().back().type, MessageBox::YesNo | MessageBox::IconWarning);
        EXPECT_EQ(opened.size(), answer == Answer::Yes ? 1 : 0);
    }
    EXPECT_EQ(QFile(outFolder + QStringLiteral("/Demo.mdb")).size(), QFile(demoPath()).size());
}

// A path passed in skips the file dialog and the opening question. The first archive is opened at
// once; the one named Import_QP-62 in a templates folder is unpacked and its path returned, but it
// is never opened.
TEST_F(ArchiveDialogs, AGivenPathOpensAtOnceButATemplateNever)
{
    const QString archive = packDemo();
    // Installed as the application's archive step.
    installProjectArchives();
    // Goes through the hook that installProjectArchives set, as the application would. outFolder
    // holds no Demo.mdb yet, so no replace question comes either.
    applicationHooks().openArchive(archive);
    EXPECT_EQ(opened, QStringList{outFolder + QStringLiteral("/Demo.mdb")});
    EXPECT_TRUE(prompts.prompts().isEmpty());

    opened.clear();
    const QString folder = dir.filePath(QStringLiteral("templates"));
    QDir().mkpath(folder);
    ZipWriter writer;
    QString error;
    ASSERT_TRUE(writer.create(folder + QStringLiteral("/Import_QP-62.zip"), &error));
    writer.addFile(demoPath(), QStringLiteral("Import_QP-62.mdb"));
    ASSERT_TRUE(writer.close({}, &error));
    EXPECT_EQ(runArchiveDialog(folder + QStringLiteral("/Import_QP-62.zip")),
              folder + QStringLiteral("/Import_QP-62.mdb"));
    EXPECT_TRUE(opened.isEmpty());
}

// closeProjectsAt only records here and leaves stillOpen true, which looks to the dialog like a
// cancelled close. It must then return an empty path and unpack nothing.
TEST_F(ArchiveDialogs, AnOpenTargetIsClosedFirstAndCancelStops)
{
    const QString archive = packDemo();
    QStringList closed;
    bool stillOpen = true;
    // The hook captures stillOpen by reference, so setting it to false further down is enough for
    // the second run to go through.
    lifecycleShell().isProjectOpen = [&](const QString&, const CVisuDoc*) { return stillOpen; };
    applicationHooks().closeProjectsAt = [&](const QString& path) { closed << path; };
    EXPECT_EQ(runArchiveDialog(archive), QString());
    EXPECT_EQ(closed.size(), 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outFolder + QStringLiteral("/Demo")));
    stillOpen = false;
    EXPECT_EQ(runArchiveDialog(archive), outFolder + QStringLiteral("/Demo.mdb"));
}

// The archive is called Renamed.zip but its entries write Demo.mdb. The project to close must be
// found from the entries, not from the archive's name.
TEST_F(ArchiveDialogs, ARenamedArchiveClosesTheOpenProjectItWouldReplace)
{
    const QString renamed = outFolder + QStringLiteral("/Renamed.zip");
    ASSERT_TRUE(QFile::rename(packDemo(), renamed));
    const QString database = outFolder + QStringLiteral("/Demo.mdb");
    // Puts a database in the way, so that the second run has something to replace and asks about
    // it.
    ASSERT_TRUE(QFile::copy(demoPath(), database));
    // Demo.mdb is open here; the first time it stays open (its close was cancelled).
    QStringList closed;
    bool open = true, closes = false;
    // Answers yes for Demo.mdb alone. A dialog asking about Renamed.mdb would hear that nothing is
    // open and unpack over the open project.
    lifecycleShell().isProjectOpen = [&](const QString& path, const CVisuDoc*) { return open && path == database; };
    applicationHooks().closeProjectsAt = [&](const QString& path) {
        closed << path;
        // With closes false, open stays true and the run stops; with closes true, open becomes
        // false and the run goes on.
        open = !closes;
    };
    EXPECT_EQ(runArchiveDialog(renamed), QString());
    EXPECT_EQ(closed, QStringList{database});
    EXPECT_FALSE(QFileInfo::exists(outFolder + QStringLiteral("/Demo")));
    closes = true;
    prompts.answer(Answer::Yes);  // replace
    EXPECT_EQ(runArchiveDialog(renamed), database);
    EXPECT_EQ(closed.size(), 2);
    EXPECT_EQ(opened, QStringList{database});
}

// Packs through the static call, with no dialog for the caller to run. The missing password is
// reported as one Output line instead of a prompt, so the upload is not held up by a question.
TEST_F(ArchiveDialogs, UploadModePacksWithoutAskingAndWarnsWithoutPassword)
{
    EXPECT_EQ(CArchivePackDlg::SetUploadPassword(document.get()), PackStatus::Packed);
    // The file name is appended directly, so GetProjectFolder has to end with a separator.
    EXPECT_TRUE(QFileInfo::exists(document->GetProjectFolder() + QStringLiteral("Project.zip")));
    EXPECT_EQ(linesWith(QStringLiteral("can be uploaded by anyone")), 1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

}  // namespace
