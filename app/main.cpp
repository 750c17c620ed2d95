#include "CMainFrame.h"
#include "CPageFunction.h"
#include "CPagePc.h"
#include "CPageScaleAmib.h"
#include "CSheetKeyAssign.h"
#include "CSheetSystemMSG.h"
#include "CSheetFtast.h"
#include "CProjectFileDialog.h"
#include "CSheetRecipe.h"
#include "CSheetUserManagement.h"
#include "CSheetOption.h"
#include "CSheetOptionen.h"
#include "CSheetLnguDef.h"
#include "ApplicationHooks.h"
#include "BrowserViews.h"
#include "CVisuApp.h"
#include "CDrawView.h"
#include "PageRenderService.h"
#include "CharTableCommand.h"
#include "ColourControls.h"
#include "ContextHelpHooks.h"
#include "DocumentHooks.h"
#include "JetProjectConversion.h"
#include "InstallPropertySheets.h"
#include "CSheetTargetSystem.h"
#include "InstallTransferCommands.h"
#include "CSheetUpdate.h"
#include "ProgramLook.h"
#include "ProjectDialogs.h"
#include "ProgramOptions.h"
#include "ProgramSettings.h"
#include "QtUserPrompts.h"
#include "ColorPrompt.h"
#include "SymbolUpdateCommand.h"
#include "CSymbolImport.h"
#include "CRecipeStructExport.h"
#include "Company.h"

#include <QApplication>
#include <QColorDialog>
#include <QTimer>

int main(int argc, char** argv)
{
    {
        // From the first moment: Qt's own arguments are still among them, which at worst
        // starts a check that the open then drops.
        QStringList given;
        for (int i = 1; i < argc; ++i)
            given.append(QString::fromLocal8Bit(argv[i]));
        CVisuApp::StartProjectCheck(given);
    }
    QApplication app(argc, argv);
    // A window or box without a caption of its own shows the product's name, never the
    // program file's.
    QString product = QStringLiteral("vistrel");
    g_GetProductName(&product);
    QApplication::setApplicationName(product);
    InstallProgramLook();
    // The program ends when its main window closed, not when the splash picture did.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every question of the program goes through these dialogs.
    static QtUserPrompts prompts;
    setUserPrompts(&prompts);
    // Qt's own colour dialog: the same on every desktop, and it keeps the custom colours.
    setColorPrompt([](const QString& caption, QColor* color) {
        const QColor chosen = QColorDialog::getColor(*color, QApplication::activeWindow(), caption,
                                                     QColorDialog::DontUseNativeDialog);
        if (!chosen.isValid())
            return false;
        *color = chosen;
        return true;
    });
    applicationHooks().chooseProjectFile = [](const QString& folder) {
        CVisuApp* theApp = CVisuApp::instance();
        return ChooseProjectFile(folder, theApp ? theApp->mainFrame() : nullptr);
    };
    installDocumentHooks();
    installJetConversion();
    installSymbolUpdate();
    installSymbolImport();
    installRecipeStructExport();
    installContextHelpHooks();
    installBrowserViews();
    installProjectDialogs();
    installColourControls();
    installCharTableCommand();
    installPageEditor();
    installPageRenderer();
    installPropertySheets();
    installTransferCommands();
    installUpdateWizard();
    installFunctionPage();
    installPlcConnectionPage();
    installScalingPage();
    installSettingsSheets();
    installRecipeSheet();
    installMessageSheets();
    installUserManagement();
    installProgramOptions();
    installProjectOptions();
    installLanguageSheets();
    installKeyAssignSheet();
    installTargetSystemSheet();

    // The arguments Qt took for itself (-platform, ...) are gone from argv by now.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    const StartupFolders folders{QCoreApplication::applicationDirPath(), ProgramSettings::defaultFile(),
                                 defaultDataFolder()};
    CVisuApp theApp(folders);
    if (!theApp.InitInstance(arguments))
        return 1;

    // Lets CI and smoke tests start the program and have it close by itself.
    if (qEnvironmentVariableIsSet("VISTREL_QUIT_AFTER_MS")) {
        QTimer::singleShot(qEnvironmentVariableIntValue("VISTREL_QUIT_AFTER_MS"), &app, [&theApp] {
            if (theApp.mainFrame())
                theApp.mainFrame()->close();
            QCoreApplication::quit();
        });
    }
    const int result = QApplication::exec();
    releaseDocuments();
    const int exitCode = theApp.ExitInstance();
    return result != 0 ? result : exitCode;
}
