// The application's commands: those that need no open project or concern the program
// as a whole. They come here after the view, the document and the main window declined.
#include "AppContext.h"
#include "ApplicationHooks.h"
#include "CAboutDlg.h"
#include "CDlgLanguage.h"
#include "CMainFrame.h"
#include "CVisuApp.h"
#include "CommandIds.h"
#include "FolderLauncher.h"
#include "FrameDocument.h"
#include "LanguageLibrary.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "MissingService.h"
#include "ModalRunner.h"
#include "LanguagePackList.h"
#include "OutText.h"
#include "ProgramOptions.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"

#include <QDir>
#include <QPageSetupDialog>

using namespace SettingsKeys;

namespace {

constexpr unsigned TextListRead = 56709;

// Named by the text of the command that runs.
void notAvailable() { reportMissingService("This command"); }

void runHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
    else
        notAvailable();
}

QWidget* dialogParent()
{
    CVisuApp* app = CVisuApp::instance();
    return app ? app->mainFrame() : nullptr;
}

}  // namespace

void CVisuApp::registerCommands()
{
    ApplicationHooks& hooks = applicationHooks();

    onCommand(Cmd::FileNew, [&hooks] {
        // No language switch while the new project is being made.
        appContext().languageSwitch = false;
        runHook(hooks.newProject);
        appContext().languageSwitch = true;
    });
    onCommand(Cmd::FileOpen, [this] { OpenProject(); });
    onCommand(Cmd::FilePrintSetup, [this] {
        if (!m_printer)
            m_printer = std::make_unique<QPrinter>();
        // Paper, orientation and margins of the printer the program prints on; printing
        // itself asks for its own dialog.
        QPageSetupDialog dialog(m_printer.get(), dialogParent());
        runModal(dialog);
    });
    onUpdate(Cmd::FileUpdate, [](CommandUpdate& ui) { ui.Enable(false); });
    onCommand(Cmd::AppAbout, [] {
        CAboutDlg about(dialogParent());
        about.exec();
    });
    onCommand(Cmd::UpdateWizard, [&hooks] {
        if (hooks.installPackage)
            hooks.installPackage(QString());
        else
            notAvailable();
    });
    onCommand(Cmd::ArchiveImport, [&hooks] {
        if (hooks.openArchive)
            hooks.openArchive(QString());
        else
            notAvailable();
    });
    onCommand(
        Cmd::Language,
        [] {
            CDlgLanguage dialog(dialogParent());
            dialog.exec();
            // The help files follow the language; this program has no help registration.
        },
        [](CommandUpdate& ui) { ui.Enable(appContext().languageSwitch); });
    onCommand(
        Cmd::SymbolUpdate,
        [&hooks] {
            if (hooks.updateSymbols)
                hooks.updateSymbols(appContext().activeDocument);
            else
                notAvailable();
        },
        [](CommandUpdate& ui) { ui.Enable(appContext().activeDocument != nullptr); });
    onCommand(Cmd::RefreshList, [] {
        if (FrameDocument* document = appContext().activeDocument) {
            document->RefreshListView();
            outtext_outp(loadText(TextListRead), OutNormal);
        }
    }, [](CommandUpdate& ui) { ui.Enable(appContext().activeDocument != nullptr); });
    onCommand(
        Cmd::KeepListSort,
        [] {
            ProgramOptions& options = programOptions();
            options.keepListSort = options.keepListSort ? 0 : 1;
            ProgramSettings::writeInt(SortItem, KeepListSort, options.keepListSort);
        },
        [](CommandUpdate& ui) { ui.SetCheck(programOptions().keepListSort != 0); });
    onCommand(Cmd::ProgramFolder, [] {
        openFolderInFileManager(appContext().programFolder);
    });
    onCommand(Cmd::ProgramOptions, [&hooks] { runHook(hooks.programOptions); });
    onCommand(Cmd::TransparentColor, [&hooks] { runHook(hooks.transparentColor); });
    onCommandRange(Cmd::FileMru1, Cmd::FileMruLast, [this](int id) {
        const int index = id - Cmd::FileMru1;
        if (index < m_recentFiles.entries().size())
            OpenProject(m_recentFiles.entries().at(index));
    });
}
