/*
 * Starts the application with different command lines on temporary program, config and data
 * folders and checks what start-up leaves behind: splash, main window, settings, prompts and the
 * paths handed on. The document and package hooks only record their paths, so no project is really
 * opened or installed. Each CVisuApp object goes through InitInstance once; a test that needs a
 * second start builds a new object. The last test puts its own documents into the main window to
 * check the search for open ones.
 */
#include "AppContext.h"
#include "ApplicationHooks.h"
#include "CMainFrame.h"
#include "CSplashWnd.h"
#include "CVisuApp.h"
#include "HostFunctions.h"
#include "FrameFixtures.h"
#include "LanguagePack.h"
#include "PackFixture.h"
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class InitInstance : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("program");
        // The missing-file test finds both texts again in its prompt: 51553 as the first word of
        // the caption and 51562 with the path in place of %s.
        ASSERT_TRUE(writePack(QDir(m_dir.filePath("program")), "LNGGB.lng", "2.0.0", "English",
                              {{51553, "Error"}, {51562, "%s was not found"}}));
        appContext() = AppContext();
        applicationHooks() = ApplicationHooks();
        // Each database passes, so even the empty file of the spelling test gets as far as
        // openDocument.
        applicationHooks().testProjectDatabase = [](const QString&) { return true; };
        applicationHooks().openDocument = [this](const QString& path) -> FrameDocument* {
            m_opened << path;
            return nullptr;
        };
        applicationHooks().installPackage = [this](const QString& path) { m_packages << path; };
        m_app = std::make_unique<CVisuApp>(StartupFolders{m_dir.filePath("program"),
                                                          m_dir.filePath("config/vistrel.ini"),
                                                          m_dir.filePath("data/")});
    }
    void TearDown() override
    {
        // The hooks write into members that live as long as the fixture, so they may still be
        // called while the application is destroyed.
        m_app.reset();
        applicationHooks() = ApplicationHooks();
        setCurrentLanguagePack(nullptr);
    }
    PrivateProfile settings() const
    {
        PrivateProfile::clearCache();
        return PrivateProfile(m_dir.filePath("config/vistrel.ini"));
    }

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<CVisuApp> m_app;
    QStringList m_opened;
    QStringList m_packages;
};

TEST_F(InitInstance, WithoutBannerTheMainWindowComesUpAndTheFlagsAreKept)
{
    ASSERT_TRUE(m_app->InitInstance({"/nobanner", "-outputfile::off"}));
    EXPECT_EQ(m_app->splash(), nullptr);
    ASSERT_NE(m_app->mainFrame(), nullptr);
    EXPECT_TRUE(m_app->mainFrame()->isVisible());
    EXPECT_FALSE(appContext().starting);
    EXPECT_TRUE(appContext().languageSwitch);
    EXPECT_FALSE(g_strProductName.isEmpty());
    EXPECT_FALSE(g_strCompanyName.isEmpty());
    EXPECT_EQ(settings().getString("Flags", "OutPutFile"), "0");
    EXPECT_TRUE(m_prompts.prompts().isEmpty());
    EXPECT_EQ(m_app->ExitInstance(), 0);
    // Read after ExitInstance, so that settings saved on closing count as well.
    EXPECT_EQ(settings().getString("Clipboard options", "Name"), "Copy");
}

TEST_F(InitInstance, TheSplashShowsOnlyWithoutBannerFlagAndFileName)
{
    ASSERT_TRUE(m_app->InitInstance({}));
    ASSERT_NE(m_app->splash(), nullptr);
    EXPECT_TRUE(m_app->splash()->isShown());
    // Without an outputfile flag the parser leaves -1, and no key is written for it.
    EXPECT_FALSE(settings().hasKey("Flags", "OutPutFile"));
}

TEST_F(InitInstance, ACommandLineFileOpensUnderTheSpellingOnDisk)
{
    QDir(m_dir.path()).mkpath("work");
    QFile file(m_dir.filePath("work/Plant.mdb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The argument differs from the file on disk in case alone. On a case-sensitive file system
    // the path as given does not exist, so the real name has to be found in the folder.
    ASSERT_TRUE(m_app->InitInstance({m_dir.filePath("work/PLANT.MDB")}));
    EXPECT_EQ(m_app->splash(), nullptr);
    EXPECT_EQ(m_opened, QStringList({m_dir.filePath("work/Plant.mdb")}));
}

TEST_F(InitInstance, AMissingCommandLineFileIsReportedAndStartUpGoesOn)
{
    // Neither the file nor its folder exists.
    const QString missing = m_dir.filePath("work/Gone.mdb");
    ASSERT_TRUE(m_app->InitInstance({"-nobanner", missing}));
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    EXPECT_EQ(m_prompts.prompts()[0].caption, "Error 51562");
    EXPECT_EQ(m_prompts.prompts()[0].text, missing + " was not found");
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(m_app->mainFrame()->isVisible());
}

TEST_F(InitInstance, APendingPackageIsInstalledWhenNoFileIsGiven)
{
    // Packages install into the data folder; the program folder is read-only.
    QDir(m_dir.path()).mkpath("program/~TEMPINSTALL.KVX");
    ASSERT_TRUE(m_app->InitInstance({"/nobanner"}));
    EXPECT_TRUE(m_packages.isEmpty());
    m_app.reset();
    m_app = std::make_unique<CVisuApp>(StartupFolders{m_dir.filePath("program"), m_dir.filePath("config/vistrel.ini"),
                                                      m_dir.filePath("data/")});
    // Made after the first start, which therefore saw just the package in the program folder. That
    // one is still there, yet the second start hands on the data folder's package alone.
    QDir(m_dir.path()).mkpath("data/~TEMPINSTALL.KVX");
    ASSERT_TRUE(m_app->InitInstance({"/nobanner"}));
    EXPECT_EQ(m_packages, QStringList({m_dir.filePath("data/~TEMPINSTALL.KVX")}));
}

TEST_F(InitInstance, OpenDocumentsAreFoundByPathInAnyCase)
{
    ASSERT_TRUE(m_app->InitInstance({"/nobanner"}));
    EXPECT_EQ(g_GetDocument(QString()), nullptr);
    CMainFrame* frame = m_app->mainFrame();
    FakeDocument first(frame, "/p/First.mdb");
    FakeDocument second(frame, "/p/Second.mdb");
    frame->OpenDocumentFrame(&first);
    frame->OpenDocumentFrame(&second);
    // An empty path gives the document opened first, although Second was opened after it.
    EXPECT_EQ(g_GetDocument(QString()), &first);
    EXPECT_EQ(g_GetDocument("/P/SECOND.MDB"), &second);
    EXPECT_EQ(g_GetDocument("/p/Third.mdb"), nullptr);
    // Plug-ins and device libraries find the same function by its name.
    using Lookup = FrameDocument* (*)(const QString&);
    // The cast is not checked, so the alias has to repeat the signature of g_GetDocument exactly;
    // a call through any other type would be undefined.
    auto byName = reinterpret_cast<Lookup>(hostFunction("g_GetDocument"));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName(QStringLiteral("/p/first.MDB")), &first);
    // The documents are locals, while the main window lives on until TearDown. Their frames have
    // to go first, or they would be left with documents that no longer exist.
    frame->DestroyFramesOf(&first);
    frame->DestroyFramesOf(&second);
}

}  // namespace
