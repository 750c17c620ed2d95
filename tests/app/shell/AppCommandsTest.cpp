/*
 * Runs application commands by number through the global command registry and checks what each one
 * leaves behind: a command state, a stored setting, Output window lines, a called hook or a
 * dialog. The fixture builds a fresh CVisuApp on a temporary folder and makes it the registry's
 * application target, so that execute and state work on that object. Hooks, context, language
 * pack, Output host, modal runner and file manager launcher are global and outlive a test. A test
 * that replaces one of the last three puts it back itself; the fixture sets the others anew.
 */
#include "AppContext.h"
#include "ApplicationHooks.h"
#include "CVisuApp.h"
#include "CommandIds.h"
#include "CommandRegistry.h"
#include "FolderLauncher.h"
#include "FrameFixtures.h"
#include "LanguagePack.h"
#include "ModalRunner.h"
#include "OutText.h"
#include "PrivateProfile.h"
#include "ProgramOptions.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"

#include <QAbstractButton>
#include <QDir>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>

namespace {

class AppCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The settings file lies in the temporary folder, so a command that stores an option
        // leaves the user's own settings alone.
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
        // The test body has returned by now, and a hook may still hold a lambda that refers to its
        // locals. The hooks go first, so that nothing can call them while the application is
        // destroyed.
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
    // InitInstance, which leaves this flag set, does not run here, so the test sets it itself.
    appContext().languageSwitch = true;
    // Starts as true so that a hook that is never called fails the check below.
    bool enabledMeanwhile = true;
    // The hook runs inside execute, which makes it the place to read the state while the command
    // is still at work.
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
    // The fallback is the opposite of the expected value, here and after the toggle, so a command
    // without any check state fails both times.
    EXPECT_TRUE(registry.state(34174).checked.value_or(false));
    registry.execute(34174);
    EXPECT_FALSE(registry.state(34174).checked.value_or(true));
    // With the cache emptied the value has to come from the file, which proves that the toggle was
    // written.
    PrivateProfile::clearCache();
    EXPECT_EQ(ProgramSettings::getString("SortItem", "KeepListSort"), "0");
}

// The program folder goes to the file manager whole, never through a shell, and the
// Output window tells what happened: "ls" stands for a file manager (it succeeds only when
// the folder arrives as one argument), a launcher that is not there for a desktop without one.
TEST_F(AppCommands, OpenProgramFolderSaysWhatItOpenedOrWhyItCouldNot)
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
    pack->setText(56706, "Opening %s in the file manager.");
    pack->setText(56707, "%s could not be opened in the file manager: %s");
    pack->setText(56708, "The folder %s does not exist.");
    setCurrentLanguagePack(pack);
    // The host is a local object registered by pointer, so it has to be taken out again before
    // this function ends.
    setOutputHost(&output);
    // A shell would read this name as three commands, the last one an rm, and ls would not get the
    // folder as one argument.
    const QString folder = m_dir.filePath("prog & calc; rm -rf x");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString launcher = fileManagerLauncher();
    struct Case {
        const char* launcher;
        QString folder;
        QStringList lines;
    };
    // The Opening line comes before the outcome is known, so a launcher that cannot start adds a
    // second line to it. A missing folder is noticed before any launch and gives a single line.
    const Case cases[] = {
        {"ls", folder, {"Opening " + folder + " in the file manager."}},
        {"/nonexistent/file-manager", folder,
         {"Opening " + folder + " in the file manager.", "No program could be found to open " + folder + "."}},
        {"ls", m_dir.filePath("gone"), {"The folder " + m_dir.filePath("gone") + " does not exist."}},
    };
    for (const Case& c : cases) {
        fileManagerLauncher() = QString::fromLatin1(c.launcher);
        appContext().programFolder = c.folder;
        output.lines.clear();
        theCommandRegistry().execute(34185);
        // The launch runs beside the test, so its end is awaited, for two minutes at most, before
        // the lines are compared. The pointer may be null when there is no launch to wait for.
        if (QProcess* process = lastFolderLaunch())
            process->waitForFinished(120000);
        // Objects given to deleteLater normally wait for an event loop. Sending these events by
        // hand deletes them now, before the next case asks for the last launch.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(output.lines, c.lines) << c.launcher;
    }
    fileManagerLauncher() = launcher;
    setOutputHost(nullptr);
    EXPECT_TRUE(QDir(folder).exists());
}

TEST_F(AppCommands, RecentEntriesOpenThroughTheOpenRoutine)
{
    QStringList opened;
    // Zip paths end at this hook, so neither file has to exist on disk.
    applicationHooks().openArchive = [&opened](const QString& path) { opened << path; };
    m_app->recentFiles().Add("/x/First.zip");
    m_app->recentFiles().Add("/x/Second.zip");
    // 57616 opens the newest entry and the next number the one before it: Second.zip was added
    // last and so opens first.
    theCommandRegistry().execute(57616);
    theCommandRegistry().execute(57617);
    theCommandRegistry().execute(57618);  // no third entry
    EXPECT_EQ(opened, QStringList({"/x/Second.zip", "/x/First.zip"}));
}

// File › Printer setup sets up the page (paper, orientation, margins) of one printer that
// the run keeps: no "Print" title, no "Print" button.
TEST_F(AppCommands, PrinterSetupIsAPageSetupOfThePrinterTheRunKeeps)
{
    QList<QPrinter*> printers;
    // The runner receives the dialog instead of the user and returns its result code. It returns
    // int, so it cannot use the ASSERT macros, which need a void function, and leaves by hand when
    // the dialog has the wrong type.
    setModalRunner([&printers](QDialog& dialog) {
        auto* setup = qobject_cast<QPageSetupDialog*>(&dialog);
        EXPECT_NE(setup, nullptr) << dialog.metaObject()->className();
        if (!setup)
            return int(QDialog::Rejected);
        printers << setup->printer();
        // The mnemonic mark is removed first, otherwise "&Print" would slip through the
        // comparison.
        EXPECT_NE(dialog.windowTitle().remove(u'&'), QStringLiteral("Print"));
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            EXPECT_NE(button->text().remove(u'&'), QStringLiteral("Print"));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(theCommandRegistry().execute(Cmd::FilePrintSetup));
    EXPECT_TRUE(theCommandRegistry().execute(Cmd::FilePrintSetup));
    // The runner refers to the local printer list and must not outlive it.
    setModalRunner(nullptr);
    ASSERT_EQ(printers.size(), 2);
    EXPECT_NE(printers[0], nullptr);
    EXPECT_EQ(printers[0], printers[1]);
}

}  // namespace

