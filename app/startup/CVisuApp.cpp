/*
 * Carries the program from start to shutdown. The constructor registers the commands, InitInstance
 * sets up settings, folders, fonts, help and the event filter, creates the main window and only
 * then opens what the command line or a pending package names. ExitInstance writes back lists and
 * releases fonts, and the destructor takes down the window, the temporary folders and the global
 * registrations. Other code follows this through appContext(), which holds the folders, the active
 * document and the starting flag.
 */
#include "CVisuApp.h"

#include "AppContext.h"
#include "CAboutDlg.h"
#include "CMainFrame.h"
#include "CSplashWnd.h"
#include "CaseBlindLookup.h"
#include "CommandRegistry.h"
#include "ColorTable.h"
#include "Company.h"
#include "FaceSubstitutes.h"
#include "FileTree.h"
#include "FrameDocument.h"
#include "GlobalStrings.h"
#include "HelpIds.h"
#include "HelpIndex.h"
#include "HostFunctions.h"
#include "InstallFolder.h"
#include "NameFieldScope.h"
#include "ProgramGlobals.h"
#include "ProgramOptions.h"
#include "ProgramSettings.h"
#include "ProgramVersionText.h"
#include "ProjectFileCheck.h"
#include "SettingsKeys.h"
#include "TempFolderList.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>

using namespace SettingsKeys;

namespace {

constexpr int SplashBitmap = 143;
constexpr int SplashMilliseconds = 5000;
constexpr unsigned TextFileNotFound = 51562;
constexpr unsigned TextTempFolderLeft = 5647;
const QString HelpIndexFile = QStringLiteral("HtmlFind.ids");

// Set by the constructor and cleared by the destructor; outside that span instance() gives null,
// which callers have to check.
CVisuApp* g_theApp = nullptr;

// Qt wants a QObject as event filter; this one passes each event on to the application. Its
// pointer is not owning, so the filter must go before the application does.
class MessageFilter final : public QObject {
public:
    explicit MessageFilter(CVisuApp* app) : m_app(app) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return m_app->ProcessMessageFilter(watched, event); }

private:
    CVisuApp* m_app;
};

QString withSeparator(QString folder)
{
    // An empty folder stays empty, since a lone '/' would name the root of the file system.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// A file named on the command line under the spelling the file system gives its name;
// empty when none is given or found.
QString existingFile(const QString& given)
{
    if (given.isEmpty())
        return QString();
    const QFileInfo info(given);
    const QString found = findCaseBlind(info.absolutePath(), info.fileName());
    // A folder of the given name does not count, only a file.
    if (found.isEmpty() || !QFileInfo(found).isFile())
        return QString();
    return QFileInfo(found).absoluteFilePath();
}

}  // namespace

CVisuApp::CVisuApp(const StartupFolders& folders) : m_folders(folders)
{
    g_theApp = this;
    AppContext& app = appContext();
    // Stays true until InitInstance has shown the main window. The language switch is likewise
    // held off until that window exists.
    app.starting = true;
    app.activeDocument = nullptr;
    app.languageSwitch = false;
    registerCommands();
    // Libraries in the program's process look the open projects up by name.
    registerHostFunction("g_GetDocument", reinterpret_cast<void*>(&g_GetDocument));
}

CVisuApp::~CVisuApp()
{
    // The filter goes first, so that events sent while the window is torn down no longer reach
    // this half-destroyed object.
    m_messageFilter.reset();
    SetHelpLocations(QString(), QString());
    m_pMainWnd.reset();
    while (!g_aTempFolders.isEmpty()) {
        // The entry leaves the list before the delete is tried, so the loop ends even when a
        // folder cannot be removed.
        const QString folder = g_aTempFolders.takeFirst();
        if (QFileInfo::exists(folder) && !g_DeleteRecursive(folder))
            DisplayUserMessage(TextTempFolderLeft, CaptionWarning, MessageBox::Ok | MessageBox::IconWarning, folder);
    }
    // Global registrations are withdrawn only while they still point to this object; a later owner
    // keeps its own.
    if (theCommandRegistry().applicationTarget() == this)
        theCommandRegistry().setApplicationTarget(nullptr);
    if (g_theApp == this) {
        g_theApp = nullptr;
        setInstallationFolder(QString());
    }
}

CVisuApp* CVisuApp::instance() { return g_theApp; }

bool CVisuApp::InitInstance(const QStringList& arguments)
{
    m_cmdInfo.ParseCommandLine(arguments);
    StartProjectCheck(arguments);
    InitPalette256();
    // On failure m_bInitialized stays false, which makes ExitInstance return without undoing what
    // was never set up. The early project check is dropped, as no open will ask for its answer.
    if (!InitProgram(m_folders)) {
        ProjectFileCheck::dropEarly();
        return false;
    }
    AppContext& app = appContext();
    app.programFolder = withSeparator(m_folders.program);
    app.projectsFolder = withSeparator(m_folders.data) + localSubFolder(programOptions().projectsSubFolder);
    // Packages install into the data folder, with the program folder's layout.
    setInstallationFolder(m_folders.data);
    InstallProgramFonts(m_fonts, app.programFolder);
    InstallFaceSubstitutes(app.programFolder);
    SetHelpLocations(app.programFolder, withSeparator(m_folders.data) + HelpIndexFile);
    g_SetNameFieldScope(nullptr);
    m_messageFilter = std::make_unique<MessageFilter>(this);
    QCoreApplication::instance()->installEventFilter(m_messageFilter.get());

    InitApplicationNames();
    // The shared texts and the table display names come from the pack just chosen.
    g_InitGlobalStrings();

    // No splash when a file is named or the banner is switched off.
    if (!m_cmdInfo.m_bNoBanner && m_cmdInfo.m_strFileName.isEmpty()) {
        m_splash = std::make_unique<CSplashWnd>();
        m_splash->Show(SplashBitmap, SplashMilliseconds);
    }
    // The value -1 means that the flag was not given, and the stored setting is then left alone.
    if (m_cmdInfo.m_nOutputFile == 0 || m_cmdInfo.m_nOutputFile == 1)
        ProgramSettings::writeInt(Flags, OutPutFile, m_cmdInfo.m_nOutputFile);

    GetProgramVersion(&m_strProgramVersion);
    m_recentFiles.ReadList();

    theCommandRegistry().setApplicationTarget(this);

    m_pMainWnd = std::make_unique<CMainFrame>();
    app.languageSwitch = true;
    m_pMainWnd->nextChildViewType() = 1;
    m_recentFiles.UpdateMenu();
    // Queued, so that the frame finishes its own close handling before the event loop is told to
    // quit.
    QObject::connect(m_pMainWnd.get(), &CMainFrame::frameClosed, QCoreApplication::instance(),
                     &QCoreApplication::quit, Qt::QueuedConnection);
    m_pMainWnd->show();
    app.starting = false;
    m_bInitialized = true;

    // Opened only now, when the window is shown and the starting flag is cleared: the project's
    // frame and any message need the main window.
    openFromCommandLine();
    // Whatever the early check still holds is dropped here, also when nothing was opened.
    ProjectFileCheck::dropEarly();

    // Both help modes show our HTML pages here (there is no WinHelp), so both need the index.
    UpdateHelpIndex(app.programFolder, withSeparator(m_folders.data) + HelpIndexFile);
    return true;
}

void CVisuApp::InitApplicationNames()
{
    g_strApplName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    g_GetProductName(&g_strProductName);
    g_GetCompanyName(&g_strCompanyName);
}

// The project named on the command line is checked on another core while the program
// starts: the check reads the whole file, and the open must have its answer.
void CVisuApp::StartProjectCheck(const QStringList& arguments)
{
    // Being static, this has no m_cmdInfo to use and parses the arguments into a parser of its
    // own.
    CVisuCommandLineInfo given;
    given.ParseCommandLine(arguments);
    const QString project = existingFile(given.m_strFileName);
    if (!project.isEmpty())
        ProjectFileCheck::startEarly(project);
}

QString CVisuApp::commandLineProject() const { return existingFile(m_cmdInfo.m_strFileName); }

void CVisuApp::openFromCommandLine()
{
    const QString given = m_cmdInfo.m_strFileName;
    // A named file has precedence: even when it is not found, the pending package folder is not
    // opened in this run.
    if (!given.isEmpty()) {
        const QString found = commandLineProject();
        if (!found.isEmpty())
            OpenProject(found);
        else
            DisplayUserMessage(TextFileNotFound, CaptionError, 0, given);
        return;
    }
    // Packages install into the installation folder; what they left pending waits there.
    const QString pending = pendingInstallFolder();
    if (QFileInfo::exists(pending))
        OpenProject(pending);
}

int CVisuApp::ExitInstance()
{
    if (!m_bInitialized)
        return 0;
    UninstallProgramFonts(m_fonts);
    g_SetFaceSubstitutes({});
    ExitProgram();
    m_recentFiles.WriteList();
    // Data this program put on the clipboard cannot outlive it.
    if (QGuiApplication::clipboard()->ownsClipboard())
        QGuiApplication::clipboard()->clear();
    return 0;
}

FrameDocument* CVisuApp::OpenDocumentFile(const QString& path)
{
    // OpenProject returns nothing, so the result is read from the active document.
    OpenProject(path);
    return appContext().activeDocument;
}

bool CVisuApp::ProcessMessageFilter(QObject* watched, QEvent* event)
{
    return FilterNameFieldMessage(watched, event);
}

bool CVisuApp::keepListSort() const { return programOptions().keepListSort != 0; }

FrameDocument* g_GetDocument(const QString& name)
{
    CVisuApp* app = CVisuApp::instance();
    // There is no main window early in start-up and late in shutdown, and libraries may ask at any
    // time.
    if (!app || !app->mainFrame())
        return nullptr;
    for (CChildFrame* frame : app->mainFrame()->childFrames()) {
        FrameDocument* document = frame->document();
        if (!document)
            continue;
        // With an empty name the first frame that has a document decides, so the order of
        // childFrames() matters.
        if (name.isEmpty() || document->GetPathName().compare(name, Qt::CaseInsensitive) == 0)
            return document;
    }
    return nullptr;
}
