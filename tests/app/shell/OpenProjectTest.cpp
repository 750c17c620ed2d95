/*
 * Hands paths to CVisuApp::OpenProject and checks the route each one takes, chiefly through an
 * ordered log of hook calls. Archives and packages go straight to their handlers, an existing
 * project is tested and then opened, and an older format is first converted to a new .mdb file
 * that takes the same two steps. Without a path the routine asks for one in a file dialog. Answers
 * have to be queued in m_prompts before the call that needs them, and the prompts shown are read
 * from it afterwards.
 */
#include "AppContext.h"
#include "ApplicationHooks.h"
#include "CVisuApp.h"
#include "FrameDocument.h"
#include "FrameFixtures.h"
#include "LanguagePack.h"
#include "ProgramGlobals.h"
#include "ProjectConversion.h"
#include "ScriptedPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The least the open hook can return: a document that knows its path and nothing else.
class StubDocument final : public FrameDocument {
public:
    explicit StubDocument(QString path) : m_path(std::move(path)) {}
    QString GetPathName() const override { return m_path; }

private:
    QString m_path;
};


// Drives the open routine with scripted prompts and recording hooks.
class OpenProjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        auto pack = std::make_shared<LanguagePack>();
        // A warning's caption joins this word with the number of its message, as in "Warning
        // 51889", and the path replaces %s in the text.
        pack->setText(51554, "Warning");
        pack->setText(51562, "%s was not found");
        pack->setText(9023, "%s is write-protected");
        pack->setText(51889, "%s is no project");
        pack->setText(61444, "Save As");
        setCurrentLanguagePack(pack);

        m_app = std::make_unique<CVisuApp>(StartupFolders{m_dir.filePath("program"), m_dir.filePath("vistrel.ini"),
                                                          m_dir.filePath("data/")});
        appContext().programFolder = m_dir.filePath("program/");
        // The closing slash belongs to the value, since file names are appended to it directly.
        appContext().projectsFolder = m_dir.filePath("projects/");
        QDir().mkpath(appContext().projectsFolder);
        // The start folder is global and moves with the dialog's choice, so it is set again for
        // each test.
        g_sSaveOpenDir = appContext().projectsFolder;

        ApplicationHooks& hooks = applicationHooks();
        hooks = ApplicationHooks();
        hooks.openArchive = [this](const QString& p) { m_log << "archive " + p; };
        hooks.installPackage = [this](const QString& p) { m_log << "package " + p; };
        hooks.testProjectDatabase = [this](const QString& p) {
            m_log << "test " + QFileInfo(p).fileName();
            // The name decides, not the content, so the one-byte files that write makes pass as
            // projects.
            return !p.endsWith("Broken.mdb");
        };
        // Reports success without making a file, so the rest of a conversion is followed by name
        // alone.
        hooks.createConversionTarget = [this](const QString& p) {
            m_log << "create " + QFileInfo(p).fileName();
            return true;
        };
        hooks.closeProjectsAt = [this](const QString& p) { m_log << "close " + QFileInfo(p).fileName(); };
        hooks.openDocument = [this](const QString& p) -> FrameDocument* {
            m_log << "open " + QFileInfo(p).fileName();
            // The routine gets a plain pointer. The fixture owns the document and keeps it until
            // after TearDown has destroyed the application.
            m_documents.push_back(std::make_unique<StubDocument>(p));
            return m_documents.back().get();
        };
    }
    void TearDown() override
    {
        applicationHooks() = ApplicationHooks();
        m_app.reset();
        setCurrentLanguagePack(nullptr);
    }
    QString write(const QString& relative, const QByteArray& content = "x")
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // A function that returns a value cannot use ASSERT_TRUE, so a failed open is noted and
        // the function goes on.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<CVisuApp> m_app;
    std::vector<std::unique_ptr<FrameDocument>> m_documents;
    QStringList m_log;
};

TEST_F(OpenProjectTest, ArchivesAndPackagesGoToTheirHandlersWithoutATest)
{
    // None of these files exists, and still no prompt appears: the ending, in either case, picks
    // the handler before the file is looked for.
    m_app->OpenProject("/x/Plant.ZIP");
    m_app->OpenProject("/x/plant.zip");
    m_app->OpenProject("/x/System.kvx");
    EXPECT_EQ(m_log, QStringList({"archive /x/Plant.ZIP", "archive /x/plant.zip", "package /x/System.kvx"}));
    EXPECT_TRUE(m_prompts.prompts().isEmpty());
}

TEST_F(OpenProjectTest, AProjectIsTestedOpenedAndRemembered)
{
    const QString path = write("projects/Line.mdb");
    m_app->OpenProject(path);
    EXPECT_EQ(m_log, QStringList({"test Line.mdb", "open Line.mdb"}));
    // value(0) gives an empty string for an empty list, so a missing entry fails the check instead
    // of reading out of range.
    EXPECT_EQ(m_app->recentFiles().entries().value(0), path);
}

TEST_F(OpenProjectTest, AFileThatFailsTheTestIsNotOpened)
{
    const QString path = write("projects/Broken.mdb");
    m_app->OpenProject(path);
    EXPECT_EQ(m_log, QStringList({"test Broken.mdb"}));
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    EXPECT_EQ(m_prompts.prompts()[0].caption, "Warning 51889");
    EXPECT_EQ(m_prompts.prompts()[0].text, path + " is no project");
}

TEST_F(OpenProjectTest, AMissingFileIsReported)
{
    m_app->OpenProject(m_dir.filePath("projects/Gone.mdb"));
    EXPECT_TRUE(m_log.isEmpty());
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    EXPECT_EQ(m_prompts.prompts()[0].caption, "Warning 51562");
}

TEST_F(OpenProjectTest, AWriteProtectedProjectIsAskedForAndOpenedWritable)
{
    const QString path = write("projects/Locked.mdb");
    // Leaves the owner the right to read and nothing else, which is what brings up the
    // write-protection prompt.
    QFile::setPermissions(path, QFile::ReadOwner);
    m_prompts.answer(Answer::Cancel);
    m_app->OpenProject(path);
    // Cancel stops the routine before the first hook and leaves the permissions as they were.
    EXPECT_TRUE(m_log.isEmpty());
    EXPECT_FALSE(QFile::permissions(path) & QFile::WriteOwner);

    m_prompts.answer(Answer::Ok);
    m_app->OpenProject(path);
    EXPECT_TRUE(QFile::permissions(path) & QFile::WriteOwner);
    EXPECT_EQ(m_log, QStringList({"test Locked.mdb", "open Locked.mdb"}));
    // One prompt for each call; the second is the one answered with Ok.
    ASSERT_EQ(m_prompts.prompts().size(), 2);
    EXPECT_EQ(m_prompts.prompts()[1].caption, "Warning 9023");
}

TEST_F(OpenProjectTest, AnOlderProjectIsConvertedUnderTheFirstFreeName)
{
    // Plant.mdb and Plant_1.mdb are both taken, so the name offered for Plant.PIN is Plant_2.mdb.
    write("projects/Plant.mdb");
    write("projects/Plant_1.mdb");
    const QString pin = write("old/Plant.PIN", "[P_INFO]\r\nDATE=1.1.2000\r\n");
    const QString chosen = m_dir.filePath("projects/Plant_2.mdb");
    m_prompts.answerText(chosen);
    m_app->OpenProject(pin);
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    EXPECT_EQ(m_prompts.prompts()[0].kind, "save");
    // A save prompt records the name it offers. It equals the queued answer, so this is a user who
    // accepts the suggestion.
    EXPECT_EQ(m_prompts.prompts()[0].text, chosen);
    // Projects open at the target are closed before it is created; after that the new file is
    // tested and opened like any other project.
    EXPECT_EQ(m_log, QStringList({"close Plant_2.mdb", "create Plant_2.mdb", "test Plant_2.mdb", "open Plant_2.mdb"}));
    EXPECT_EQ(m_app->conversionFlag(), 1);
    EXPECT_EQ(g_strOldProjectName, "Plant");
}

TEST_F(OpenProjectTest, ACancelledConversionOpensNothing)
{
    const QString dbf = write("legacy/AHall.DBF");
    // No answer is queued, and the save prompt then counts as cancelled.
    m_app->OpenProject(dbf);
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    // The leading A of the file name is dropped: AHall.DBF is offered as Hall.mdb.
    EXPECT_EQ(m_prompts.prompts()[0].text, appContext().projectsFolder + "Hall.mdb");
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(OpenProjectTest, TheDialogsChoiceMovesTheStartFolder)
{
    const QString path = write("elsewhere/Line.mdb");
    m_prompts.answerText(path);
    m_app->OpenProject();
    EXPECT_EQ(m_prompts.prompts()[0].kind, "open");
    // The dialog starts in the old folder; g_sSaveOpenDir moves to the chosen file's folder,
    // closing slash included, once the choice is made.
    EXPECT_EQ(m_prompts.prompts()[0].text, appContext().projectsFolder);
    EXPECT_EQ(g_sSaveOpenDir, m_dir.filePath("elsewhere/"));
    EXPECT_EQ(m_log.last(), "open Line.mdb");

    m_prompts.answerText(m_dir.filePath("elsewhere/Pack.ZIP"));
    m_app->OpenProject();
    EXPECT_EQ(m_log.last(), "archive " + m_dir.filePath("elsewhere/Pack.ZIP"));
}

TEST_F(OpenProjectTest, WithoutADocumentLayerOnlyDatabasesPassTheTest)
{
    ApplicationHooks& hooks = applicationHooks();
    // With this hook empty the routine falls back on its own check, which looks at the content of
    // the file.
    hooks.testProjectDatabase = nullptr;
    hooks.openDocument = nullptr;
    const QString text = write("projects/Notes.mdb", "just text");
    // The length of 16 is given because the signature ends in a zero byte that a plain string
    // would lose. With 84 more zeros the file has 100 bytes, the size of an SQLite header.
    const QString database = write("projects/Real.mdb", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0'));
    m_app->OpenProject(text);
    m_app->OpenProject(database);
    // The single prompt belongs to Notes.mdb; Real.mdb passes without one.
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    EXPECT_EQ(m_prompts.prompts()[0].caption, "Warning 51889");
    // With no open hook no document comes about, so even the database that passed is not
    // remembered.
    EXPECT_TRUE(m_app->recentFiles().entries().isEmpty());
}

}  // namespace
