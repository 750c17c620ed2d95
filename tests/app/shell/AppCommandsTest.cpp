#include "AppContext.h"
#include "ApplicationHooks.h"
#include "CVisuApp.h"
#include "CommandRegistry.h"
#include "FrameFixtures.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "PrivateProfile.h"
#include "ProgramOptions.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Receives the locations handed to the desktop instead of a file manager.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class AppCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ProgramSettings::setFile(m_dir.filePath("vistrel.ini"));
        setCurrentLanguagePack(std::make_shared<LanguagePack>());
        appContext() = AppContext();
        m_app = std::make_unique<CVisuApp>(
            StartupFolders{m_dir.filePath("program"), m_dir.filePath("vistrel.ini"), m_dir.filePath("data/")});
        theCommandRegistry().setApplicationTarget(m_app.get());
        theCommandRegistry().setRoute({});
        applicationHooks() = ApplicationHooks();
    }
    void TearDown() override
    {
        applicationHooks() = ApplicationHooks();
        m_app.reset();
        setCurrentLanguagePack(nullptr);
    }

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<CVisuApp> m_app;
};

TEST_F(AppCommands, TheLanguageCommandRestsWhileANewProjectIsMade)
{
    CommandRegistry& registry = theCommandRegistry();
    appContext().languageSwitch = true;
    bool enabledMeanwhile = true;
    applicationHooks().newProject = [&] { enabledMeanwhile = registry.state(33113).enabled; };
    EXPECT_TRUE(registry.state(33113).enabled);
    ASSERT_TRUE(registry.execute(57600));
    EXPECT_FALSE(enabledMeanwhile);
    EXPECT_TRUE(registry.state(33113).enabled);
    EXPECT_FALSE(registry.state(57610).enabled);
    EXPECT_FALSE(registry.state(33121).enabled);  // needs an active project
}

TEST_F(AppCommands, KeepListSortIsToggledAndKept)
{
    CommandRegistry& registry = theCommandRegistry();
    programOptions().keepListSort = 1;
    EXPECT_TRUE(registry.state(34174).checked.value_or(false));
    registry.execute(34174);
    EXPECT_FALSE(registry.state(34174).checked.value_or(true));
    PrivateProfile::clearCache();
    EXPECT_EQ(ProgramSettings::getString("SortItem", "KeepListSort"), "0");
}

TEST_F(AppCommands, TheProgramFolderIsHandedToTheDesktopAsALocation)
{
    // A folder name a shell would read as two commands stays one location.
    appContext().programFolder = m_dir.filePath("prog & calc; rm -rf x/");
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    theCommandRegistry().execute(34185);
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_TRUE(catcher.urls[0].isLocalFile());
    EXPECT_EQ(catcher.urls[0].toLocalFile(), appContext().programFolder);
}

// Without a launcher (no desktop here) the user is told, rather than nothing happening.
TEST_F(AppCommands, AProgramFolderNoLauncherOpensIsReported)
{
    class Lines final : public OutputHost {
    public:
        int addMessage(int, const QString& text, QRgb, bool, bool, bool, bool, bool) override
        {
            lines.append(text);
            return 1;
        }
        int clearEdit(int) override { return 1; }
        void showOutputWindow() override {}
        void pumpMessages() override {}
        QString activeProjectFolder() const override { return {}; }
        bool activeDocumentGenerating() const override { return false; }
        QStringList lines;
    } output;
    auto pack = std::make_shared<LanguagePack>();
    pack->setText(56104, "No program could be found to open %s.");
    setCurrentLanguagePack(pack);
    setOutputHost(&output);
    appContext().programFolder = m_dir.filePath("program/");
    theCommandRegistry().execute(34185);
    setOutputHost(nullptr);
    EXPECT_EQ(output.lines, QStringList({"No program could be found to open " + m_dir.filePath("program/") + "."}));
}

TEST_F(AppCommands, RecentEntriesOpenThroughTheOpenRoutine)
{
    QStringList opened;
    applicationHooks().openArchive = [&opened](const QString& path) { opened << path; };
    m_app->recentFiles().Add("/x/First.zip");
    m_app->recentFiles().Add("/x/Second.zip");
    theCommandRegistry().execute(57616);
    theCommandRegistry().execute(57617);
    theCommandRegistry().execute(57618);  // no third entry
    EXPECT_EQ(opened, QStringList({"/x/Second.zip", "/x/First.zip"}));
}

}  // namespace

#include "AppCommandsTest.moc"
