/*
 * Connects the open project documents to the rest of the program, which reaches them through
 * tables of callbacks. ownedDocuments() owns each document; adopt() adds one and opens its window,
 * closeDocument() and releaseDocuments() take it out again. installDocumentHooks() fills the
 * callback tables, and the callbacks look up the main window and the active document on each call
 * instead of keeping pointers, so they follow changes and cope with neither being there.
 */
#include "DocumentHooks.h"

#include "ActiveDevice.h"
#include "AppContext.h"
#include "ApplicationHooks.h"
#include "CArchiveDlg.h"
#include "CCrossRefDlg.h"
#include "CChildFrame.h"
#include "CDaoUserRecordset.h"
#include "CListOfSymbols.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "CUpdateDatabase.h"
#include "CViewToolBar.h"
#include "CVisuApp.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DocumentMaintenance.h"
#include "DocumentObjectDelete.h"
#include "ExcelExportCommand.h"
#include "ExcelImportCommand.h"
#include "DocumentLanguageTexts.h"
#include "DocumentShell.h"
#include "HostFunctions.h"
#include "LanguagePack.h"
#include "LifecycleShell.h"
#include "MaintenanceServices.h"
#include "NewProjekt.h"
#include "OpenDocuments.h"
#include "ObjectServices.h"
#include "PlcDriverHooks.h"
#include "ProjectCodeGenerator.h"
#include "SecondProjectReader.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// Null before the main window is created and after it is gone, so each caller here tests the
// result.
CMainFrame* mainFrame()
{
    CVisuApp* app = CVisuApp::instance();
    return app ? app->mainFrame() : nullptr;
}

// The cast gives null both when nothing is active and when the active document is of another type.
CVisuDoc* activeProjectDocument() { return dynamic_cast<CVisuDoc*>(appContext().activeDocument); }

CVisuDoc* documentAt(const QString& path)
{
    // Paths are compared as text without regard to letter case; two different spellings of one
    // folder do not match. The list keeps ownership of the result.
    for (const auto& document : ownedDocuments()) {
        if (document->GetPathName().compare(path, Qt::CaseInsensitive) == 0)
            return document.get();
    }
    return nullptr;
}

// The project-info table is there and gives a row; nothing is changed. A project another
// program holds, an Access file and a path the engine cannot take count as projects here:
// the open that follows says what stands in the way.
bool isProjectDatabase(const QString& path)
{
    // An open project is known to be one, so its file is not opened a second time.
    if (documentAt(path))
        return true;
    dao::Error error;
    auto db = dao::Database::open(path, &error, dao::Database::Access::ReadOnly);
    if (!db)
        return error.kind == dao::ErrorKind::HeldElsewhere || error.kind == dao::ErrorKind::JetDatabase ||
               error.kind == dao::ErrorKind::PathTooLong;
    if (!db->tableExists(u"VCOMMON", &error))
        return false;
    dao::Statement* st = db->statement("SELECT 1 FROM \"VCOMMON\" LIMIT 1", &error);
    if (!st)
        return false;
    dao::StatementScope scope(st);
    // An existing but empty table gives no row, and the file then does not count as a project.
    return st->step() == SQLITE_ROW;
}

void activateFrameOf(CVisuDoc* document)
{
    CMainFrame* frame = mainFrame();
    if (!frame)
        return;
    for (CChildFrame* child : frame->childFrames()) {
        // The first window of the document is enough; further ones stay where they are.
        if (child->document() == document) {
            frame->mdiArea()->setActiveSubWindow(child);
            return;
        }
    }
}

// The document joins the open projects and gets its browser window.
CVisuDoc* adopt(std::unique_ptr<CVisuDoc> document)
{
    // Taken before the move, which leaves the unique_ptr empty.
    CVisuDoc* doc = document.get();
    ownedDocuments().push_back(std::move(document));
    // Set before the window opens, so that code run while the frame is built already finds the
    // document as the active one.
    appContext().activeDocument = doc;
    if (CMainFrame* frame = mainFrame())
        frame->OpenDocumentFrame(doc);
    return doc;
}

FrameDocument* openDocument(const QString& path)
{
    // A project is held only once: asking for it again brings its window to the front and returns
    // the same document.
    if (CVisuDoc* open = documentAt(path)) {
        activateFrameOf(open);
        return open;
    }
    auto document = std::make_unique<CVisuDoc>();
    // A document that fails to open was never put on the list, and the unique_ptr deletes it here.
    if (!document->OnOpenDocument(path))
        return nullptr;
    return adopt(std::move(document));
}

void newProject()
{
    auto document = std::make_unique<CVisuDoc>();
    if (document->OnNewDocument())
        adopt(std::move(document));
}

constexpr unsigned TextProjectIsOpen = 53815;
constexpr unsigned TextReplaceProject = 53821;

// The empty project database an older project is converted into. An open project there
// is never replaced, an existing file only after asking.
bool createConversionTarget(const QString& path)
{
    // Tested before the question, so the user is not asked about replacing a file that must stay.
    if (documentAt(path)) {
        DisplayUserMessage(TextProjectIsOpen, CaptionWarning, 0, QDir::toNativeSeparators(path));
        return false;
    }
    if (QFileInfo::exists(path)
        && DisplayUserMessage(TextReplaceProject, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion,
                              QDir::toNativeSeparators(path))
               != Answer::Yes)
        return false;
    std::unique_ptr<dao::Database> db;
    // The database handle ends with this function; the caller learns only whether the result was
    // 1.
    return NewProjekt(path, db) == 1;
}

}  // namespace

void closeDocument(CVisuDoc* document)
{
    auto& list = ownedDocuments();
    auto it = std::find_if(list.begin(), list.end(), [document](const auto& d) { return d.get() == document; });
    // A document that is not, or no longer, on the list is ignored, so a second close request does
    // nothing.
    if (it == list.end())
        return;
    // The windows go while the document still exists, since they refer to it.
    if (CMainFrame* frame = mainFrame())
        frame->DestroyFramesOf(document);
    if (appContext().activeDocument == document)
        appContext().activeDocument = nullptr;
    // The close may come from the document's own command handler: it goes afterwards.
    CVisuDoc* released = it->release();
    // Off the list at once, so documentAt() no longer finds it while the deletion waits for the
    // event loop. Without the release() before it, erase would delete the document right here.
    list.erase(it);
    QTimer::singleShot(0, QCoreApplication::instance(), [released] { delete released; });
}

void releaseDocuments()
{
    auto& list = ownedDocuments();
    while (!list.empty()) {
        // Taken off the list before its windows go, and deleted at the end of each pass. Unlike
        // closeDocument() this does not wait for the event loop.
        std::unique_ptr<CVisuDoc> document = std::move(list.back());
        list.pop_back();
        if (CMainFrame* frame = mainFrame())
            frame->DestroyFramesOf(document.get());
    }
}

// Each assignment replaces the callback set before it.
void installDocumentHooks()
{
    ApplicationHooks& hooks = applicationHooks();
    hooks.testProjectDatabase = isProjectDatabase;
    hooks.openDocument = openDocument;
    SecondProjectReader::openProjects() = openProjectDatabase;
    CodeGeneratorSetup generator;
    generator.beep = [] { QApplication::beep(); };
    installCodeGenerator(generator);
    // Generation recounts the use counters first.
    maintenanceServices().RunUpdateDatabase = RunDocumentUpdate;
    installObjectDeleteServices();
    installWhereUsedServices();
    installExcelImport();
    installExcelExport();
    installProjectArchives();
    installLanguageTexts();
    installTableMaintenance();
    // Each project there goes through its close path: the engineer decides about its changes.
    hooks.closeProjectsAt = [](const QString& path) {
        // The loop relies on a successful close taking the document off the list. A refused close
        // must end it, or the same document would be found again without end.
        while (CVisuDoc* document = documentAt(path)) {
            if (!document->CloseByApplication())
                return;
        }
    };
    hooks.createConversionTarget = createConversionTarget;
    hooks.newProject = newProject;

    LifecycleShell& lifecycle = lifecycleShell();
    lifecycle.isProjectOpen = [](const QString& path, const CVisuDoc* except) {
        for (const auto& document : ownedDocuments()) {
            // The except argument lets a document ask whether its path is open elsewhere without
            // finding itself; null leaves nobody out.
            if (document.get() != except && document->GetPathName().compare(path, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    lifecycle.closeDocument = closeDocument;
    lifecycle.closeEditorFrames = [](CVisuDoc* document) {
        CMainFrame* frame = mainFrame();
        // Without a main window there are no editors to close, which counts as success.
        return !frame || frame->CloseEditorFrames(document) != 0;
    };
    lifecycle.clearTargetPane = [] {
        if (CMainFrame* frame = mainFrame())
            frame->SetPaneText(3, QString());
    };
    registerHostFunction("g_GetDocumentName", reinterpret_cast<void*>(&g_GetDocumentName));
    // Symbol lists on the plug-ins' pages find their files in the document's project folder.
    CListOfSymbols::SetProjectFolderOf(
        [](const CVisuDoc* document) { return document ? document->GetProjectFolder() : QString(); });
    installPlcDriverHooks();

    setActiveDeviceProvider([]() -> CDeviceDll* {
        // Asked afresh on each call, so the device changes along with the active document.
        CVisuDoc* document = activeProjectDocument();
        return document ? document->currentDevice() : nullptr;
    });
    // Every record write or delete changes the project of the active document.
    CDaoUserRecordset::SetModifiedHandler([] {
        // When the active document is not a project, no document is marked as changed.
        if (CVisuDoc* document = activeProjectDocument())
            document->SetModifiedFlag(true);
    });

    DocumentShell& shell = documentShell();
    shell.sendMainWindowCommand = [](int command) {
        if (CMainFrame* frame = mainFrame())
            frame->runCommand(command);
    };
    shell.showTargetDevice = [](CVisuDoc* document) {
        CMainFrame* frame = mainFrame();
        // Only the active document may write to the pane, so one in the background cannot replace
        // the device shown. It is the same pane that clearTargetPane empties.
        if (frame && appContext().activeDocument == document)
            frame->SetPaneText(3, document->targetDeviceText());
    };
    shell.addToRecentFiles = [](const QString& path) {
        if (CVisuApp* app = CVisuApp::instance())
            app->recentFiles().Add(path);
    };
    shell.isToolBarShown = [](int id) {
        CMainFrame* frame = mainFrame();
        CViewToolBar* bar = frame ? frame->toolBar(id) : nullptr;
        // An unknown tool bar or a missing window counts as not shown.
        return bar && bar->showFlag();
    };
    shell.showToolBar = [](int id, bool show) {
        CMainFrame* frame = mainFrame();
        if (CViewToolBar* bar = frame ? frame->toolBar(id) : nullptr) {
            // Flag and visibility are set together, because isToolBarShown reads the flag and not
            // the widget's state.
            bar->setShowFlag(show);
            bar->setVisible(show);
        }
    };
    shell.activeViewIsBrowser = [] {
        CMainFrame* frame = mainFrame();
        CChildFrame* child = frame ? frame->activeChildFrame() : nullptr;
        // False also when no child window is active, so a caller cannot take that for an editor
        // being in front.
        return child && !child->isEditor();
    };
}
