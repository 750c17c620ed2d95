// Opening a project file through the application makes a project document.
#include "DocumentFixture.h"

#include "ActiveDevice.h"
#include "ApplicationHooks.h"
#include "CDeviceDll.h"
#include "CVisuApp.h"
#include "Database.h"
#include "DocumentHooks.h"
#include "FrameFixtures.h"
#include "ProgramGlobals.h"

#include <QDir>

namespace {

// Runs the application with the document hooks installed, on top of the temporary folder of the
// base fixture. Documents made this way belong to the application's list, not to the test, so the
// tests reach them through openDocuments().
class DocumentHooksTest : public DocumentFixture {
protected:
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // The settings file and data folder lie in the temporary folder, so a run neither reads
        // nor changes those of an installed program.
        app = std::make_unique<CVisuApp>(StartupFolders{QStringLiteral(VISTREL_BIN_DIR), dir.filePath("vistrel.ini"),
                                                        dir.filePath("data/")});
        appContext().programFolder = QStringLiteral(VISTREL_BIN_DIR "/");
        appContext().projectsFolder = dir.path() + u'/';
        g_sSaveOpenDir = appContext().projectsFolder;
        installDocumentHooks();
        // Leaves the demo file on disk but closed, for the tests to open through the application.
        openDemo().reset();
    }
    void TearDown() override
    {
        // The documents go first, while the application, its hooks and the device provider that
        // their closing may call on are still there.
        releaseDocuments();
        applicationHooks() = ApplicationHooks();
        setActiveDeviceProvider(nullptr);
        app.reset();
        DocumentFixture::TearDown();
    }
    std::unique_ptr<CVisuApp> app;
};

TEST_F(DocumentHooksTest, OpeningAProjectFileMakesTheActiveDocument)
{
    app->OpenProject(demoPath());
    ASSERT_EQ(openDocuments().size(), 1);
    CVisuDoc* doc = openDocuments().front();
    EXPECT_EQ(doc->GetPathName(), QFileInfo(demoPath()).absoluteFilePath());
    EXPECT_EQ(appContext().activeDocument, doc);
    EXPECT_TRUE(app->recentFiles().entries().contains(doc->GetPathName()));

    // The devices' callbacks ask the active document's panel.
    ASSERT_NE(activeDevice(), nullptr);
    EXPECT_EQ(activeDevice(), doc->currentDevice());
    int rect[4] = {};
    EXPECT_NE(GetDeviceWindow(rect, 1), 0);

    // Record writes mark it modified.
    doc->SetModifiedFlag(false);
    // The flag is cleared again after the new ID has been fetched, so that only the write can have
    // set it.
    svGROUP group;
    group.CommonID = doc->GetNewMasterID();
    doc->SetModifiedFlag(false);
    ASSERT_EQ(doc->GetRecordsetForType('X')->Write(group.CommonID, &group), 0);
    EXPECT_TRUE(doc->IsModified());

    // The same file again is the same document.
    app->OpenProject(demoPath());
    EXPECT_EQ(openDocuments().size(), 1);

    // The document's close command closes it; the device question has no answer then.
    ASSERT_TRUE(doc->runCommand(57602));
    EXPECT_TRUE(openDocuments().isEmpty());
    EXPECT_EQ(appContext().activeDocument, nullptr);
    EXPECT_EQ(activeDevice(), nullptr);
    QCoreApplication::processEvents();
}

TEST_F(DocumentHooksTest, OnlyDatabasesWithProjectInformationAreProjects)
{
    const QString other = dir.filePath(QStringLiteral("Other.mdb"));
    {
        // The inner block closes the database before the checks below open the file themselves.
        dao::Error error;
        auto db = dao::Database::create(other, &error);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("CREATE TABLE \"Other\" (\"x\" INTEGER)", &error));
    }
    EXPECT_TRUE(applicationHooks().testProjectDatabase(demoPath()));
    EXPECT_FALSE(applicationHooks().testProjectDatabase(other));
    app->OpenProject(other);
    EXPECT_TRUE(openDocuments().isEmpty());
    // The refusal is told to the user once, not passed over in silence.
    EXPECT_EQ(prompts.prompts().size(), 1);
}

TEST_F(DocumentHooksTest, ProjectsAtAPathAreClosedBeforeItIsReplaced)
{
    app->OpenProject(demoPath());
    ASSERT_EQ(openDocuments().size(), 1);
    // Another path in the same folder must leave the open project alone, so the whole path counts
    // and not just the folder.
    applicationHooks().closeProjectsAt(dir.filePath(QStringLiteral("Demo2.mdb")));
    EXPECT_EQ(openDocuments().size(), 1);
    // Letter case is ignored.
    applicationHooks().closeProjectsAt(QFileInfo(demoPath()).absoluteFilePath().toUpper());
    EXPECT_TRUE(openDocuments().isEmpty());
    QCoreApplication::processEvents();
}

}  // namespace
