// The main window's commands, its editor windows, the messages of other threads and
// programs, and its timers.
#include "AppContext.h"
#include "CChildFrame.h"
#include "CComboToolBar.h"
#include "CDockWin.h"
#include "CMainFrame.h"
#include "CViewToolBar.h"
#include "ColorBarDock.h"
#include "CommandIds.h"
#include "CommandRegistry.h"
#include "EditorView.h"
#include "FrameDocument.h"
#include "InfoDialogHiding.h"
#include "LanguagePack.h"
#include "MissingService.h"
#include "MainFrameHooks.h"
#include "Module.h"
#include "OutText.h"
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"
#include "TempFolderList.h"
#include "TextPanelEditorSize.h"
#include "ToolbarSets.h"
#include "TransferState.h"
#include "UserMessages.h"
#include "WindowList.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>

using namespace SettingsKeys;

namespace {

constexpr unsigned TextCommandFailed = 61705;
const QString DrawViewPlacement = QStringLiteral("DrawView");
const QString ProjectViewPlacement = QStringLiteral("ProjectView");

// Shared by the failure exits of OpenPageEditor(), which then return null.
void commandFailed() { DisplayUserMessage(TextCommandFailed, CaptionError); }

// Named by the text of the command that runs.
void notAvailable() { reportMissingService("This command"); }

QString programFolder()
{
    QString folder = appContext().programFolder;
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + u'/';
    return folder;
}

// The screen size the sibling editor of text panels was set up for.
QSize textPanelScreen()
{
    const PrivateProfile ini(programFolder() + QStringLiteral("TavrexWin.ini"));
    return QSize(ini.getInt(ToolbarSummary, QStringLiteral("ScreenCX"), 1024),
                 ini.getInt(ToolbarSummary, QStringLiteral("ScreenCY"), 768));
}

void runFontEditor()
{
    // The library stays mapped after the close: Qt keeps the meta objects of its
    // dialogs registered. So every run starts by setting its tables back.
    std::unique_ptr<Module> module = Module::open(
        QDir(programFolder()).filePath(QStringLiteral("libGlyphen.so")).toStdString(), nullptr, Module::Unload::Never);
    using GlyphenFn = int (*)();
    auto glyphen = module ? module->function<GlyphenFn>("Glyphen") : nullptr;
    // A library that did not open and one without the entry point both end here, since glyphen is
    // null either way.
    if (!glyphen) {
        notAvailable();
        return;
    }
    using ResetFn = void (*)();
    if (auto reset = module->function<ResetFn>("ResetConvertTables"))
        reset();
    // IDOK or IDCANCEL; nothing depends on it.
    glyphen();
}

// A settings file without the key gets it written as 1, which leaves the upload disabled until the
// entry is set to 0. The update handler of Cmd::UploadVisu calls this each time, so nothing is
// cached here.
bool isUploadDisabledBySettings()
{
    PrivateProfile ini = ProgramSettings::profile();
    if (!ini.hasKey(Flags, AvoidVisuUpLoad))
        ini.writeInt(Flags, AvoidVisuUpLoad, 1);
    return ini.getInt(Flags, AvoidVisuUpLoad, 1) != 0;
}

}  // namespace

// Handlers run long after this method has returned, so the lambdas capture ids and modes by value.
// Bars and hooks are looked up when a command runs, which lets them be created or installed after
// registration.
void CMainFrame::registerCommands()
{
    auto pageEditor = [this](int viewType, unsigned kind) {
        return [this, viewType, kind] {
            m_nNextChildViewType = short(viewType);
            OpenPageEditor(viewType, kind);
        };
    };
    onCommand(Cmd::OpenPage1, pageEditor(4, 77));
    onCommand(Cmd::OpenPage2, pageEditor(4, 78));
    onCommand(Cmd::OpenHelpPage1, pageEditor(5, 79));
    onCommand(Cmd::OpenHelpPage2, pageEditor(5, 80));
    onCommand(Cmd::OpenPrintLayout1, [this] {
        m_nNextChildViewType = 11;
        OpenPrintLayout(51886);
    });
    onCommand(Cmd::OpenPrintLayout2, [this] {
        m_nNextChildViewType = 11;
        OpenPrintLayout(51887);
    });

    // The flag flips first and the bar's visibility follows it. The check mark reads the flag as
    // well, so it can stay set while the bar itself is hidden.
    onCommand(
        Cmd::ColorBar,
        [this] {
            m_wndColorBar->setShownFlag(!m_wndColorBar->shownFlag());
            m_wndColorBar->setVisible(m_wndColorBar->shownFlag());
        },
        [this](CommandUpdate& ui) { ui.SetCheck(m_wndColorBar->shownFlag()); });
    const std::pair<int, int> toggles[] = {
        {Cmd::DrawToolBar, ToolbarId::DrawTools},
        {Cmd::ComboToolBar, ToolbarId::Combo},
        {Cmd::PositionToolBar, ToolbarId::Position},
    };
    // Each bar id in the table needs a bar by the time commands are updated, because the update
    // handler uses the result of toolBar() directly.
    for (const auto& [command, barId] : toggles) {
        onCommand(
            command, [this, barId] { toggleBar(toolBar(barId)); },
            [this, barId](CommandUpdate& ui) { ui.SetCheck(toolBar(barId)->showFlag()); });
    }
    onCommand(
        Cmd::OutputWindow, [this] { ShowBarIfCreated(!m_wndDockWin->isVisible()); },
        [this](CommandUpdate& ui) { ui.SetCheck(m_wndDockWin->isVisible()); });

    auto upload = [](int mode) {
        return [mode] {
            if (mainFrameHooks().upload)
                mainFrameHooks().upload(mode);
            else
                notAvailable();
        };
    };
    auto notWhileUploading = [this](CommandUpdate& ui) { ui.Enable(!m_bUploadRunning); };
    onCommand(Cmd::UploadPanel, upload(1), notWhileUploading);
    onCommand(Cmd::UploadPanel2, upload(2), notWhileUploading);
    onCommand(Cmd::UploadVisu, upload(3),
              [this](CommandUpdate& ui) { ui.Enable(!isUploadDisabledBySettings() && !m_bUploadRunning); });

    onCommand(Cmd::FontEditor, runFontEditor);
    const auto disabled = [](CommandUpdate& ui) { ui.Enable(false); };
    onUpdate(Cmd::RecipeSend, disabled);
    onUpdate(Cmd::RecipeReceive, disabled);
    onCommand(Cmd::Nothing, [] {});
    // Goes by the project path, so a download of another project leaves the command enabled.
    // Without an active document it is off.
    onUpdate(Cmd::Generate, [](CommandUpdate& ui) {
        const FrameDocument* document = appContext().activeDocument;
        ui.Enable(document && !IsDownloadRunning(document->GetPathName()));
    });
    onCommand(Cmd::HelpIndex, [] {
        if (mainFrameHooks().openHelp)
            mainFrameHooks().openHelp();
        else
            notAvailable();
    });
    onCommand(Cmd::AppExit, [this] { close(); });
    onCommand(Cmd::WindowCascade, [this] { m_mdiArea->cascadeSubWindows(); });
    onCommand(Cmd::WindowTile, [this] { m_mdiArea->tileSubWindows(); });
    onCommand(Cmd::WindowArrange, [this] { m_mdiArea->tileSubWindows(); });
}

// The zero timer fires once control is back in the event loop, so the update handlers see the
// state after an activation has finished, not halfway through. With this as context, the call is
// dropped if the window is destroyed first.
void CMainFrame::updateCommandsSoon()
{
    QTimer::singleShot(0, this, [] { theCommandRegistry().updateAll(); });
}

// Runs from the most specific target to the most general. A view takes part only if its class also
// derives from CommandTarget, and the main window stands last in every case, so the route is never
// empty.
QList<CommandTarget*> CMainFrame::commandRoute() const
{
    QList<CommandTarget*> route;
    if (CChildFrame* frame = activeChildFrame()) {
        if (auto* view = dynamic_cast<CommandTarget*>(frame->activeView()))
            route.append(view);
        if (frame->document())
            route.append(frame->document());
    }
    route.append(const_cast<CMainFrame*>(this));
    return route;
}

// --- child frames --------------------------------------------------------------------

CChildFrame* CMainFrame::activeChildFrame() const
{
    // The current window stays current while another program has the focus.
    return m_mdiArea ? qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow()) : nullptr;
}

// Returns a separate list, which lets DestroyFramesOf() delete frames while it walks the result.
QList<CChildFrame*> CMainFrame::childFrames() const
{
    QList<CChildFrame*> frames;
    if (!m_mdiArea)
        return frames;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (auto* frame = qobject_cast<CChildFrame*>(window))
            frames.append(frame);
    }
    return frames;
}

FrameDocument* CMainFrame::GetActiveDocument() const
{
    CChildFrame* frame = activeChildFrame();
    return frame ? frame->document() : nullptr;
}

// The order matters: the previous frame is told first, then the context gets the new document and
// view kind, and only then does the new frame run OnActivated(true), so its code already finds the
// new values there.
void CMainFrame::onSubWindowActivated(QMdiSubWindow* window)
{
    auto* frame = qobject_cast<CChildFrame*>(window);
    if (!frame && m_mdiArea->currentSubWindow())
        return;  // the main window lost the focus; its current child stays
    if (m_activeChild && m_activeChild != window)
        if (auto* previous = qobject_cast<CChildFrame*>(m_activeChild.data()))
            previous->OnActivated(false);
    m_activeChild = window;
    updateTitle();
    if (!frame) {
        SetViewType(0);
        m_menus.draw->menuAction()->setVisible(false);
        // Frames can remain without one being current; the document then stays the active one.
        if (childFrames().isEmpty())
            appContext().activeDocument = nullptr;
        updateCommandsSoon();
        return;
    }
    appContext().activeDocument = frame->document();
    appContext().activeViewKind = frame->isEditor() ? frame->viewType() : 1;
    if (frame->document())
        SetPaneText(3, frame->document()->targetDeviceText());
    frame->OnActivated(true);
    updateCommandsSoon();
}

CChildFrame* CMainFrame::OpenDocumentFrame(FrameDocument* document)
{
    m_nNextChildViewType = 1;
    CChildFrame* frame = CChildFrame::Create(this, document);
    if (!frame)
        return nullptr;
    // A project window opens as the last one closed: maximised, or at its size.
    WindowPlacement placement;
    if (LoadWindowPlacement(&placement, ProjectViewPlacement))
        setNormalRect(frame, placement.normal);
    if (placement.showCmd == WindowPlacement::ShowMaximized)
        frame->showMaximized();
    else
        frame->show();
    m_mdiArea->setActiveSubWindow(frame);
    return frame;
}

// Has to run while the frame still exists, as its geometry is read from it. All projects share one
// entry, so the last one closed decides how the next one opens.
void CMainFrame::saveProjectPlacement(CChildFrame* frame)
{
    WindowPlacement placement = placementOf(frame);
    // A maximised child has no normal rectangle of its own: the one last kept stays.
    WindowPlacement kept;
    if (frame->isMaximized())
        placement.normal = LoadWindowPlacement(&kept, ProjectViewPlacement) ? kept.normal : QRect();
    placement.flags = frame->isMaximized() ? WindowPlacement::RestoreToMaximized : 0;
    SaveWindowPlacement(placement, ProjectViewPlacement);
}

// Works in two passes, because ProjectWindowTitle() takes the paths of all open projects along
// with the one it names; entry i of both lists belongs to the same frame. Closing a project
// changes that list, hence the call in DestroyFramesOf().
void CMainFrame::refreshProjectTitles()
{
    QList<CChildFrame*> projects;
    QStringList paths;
    for (CChildFrame* frame : childFrames()) {
        if (frame->isEditor() || !frame->document())
            continue;
        projects.append(frame);
        paths.append(frame->document()->GetPathName());
    }
    for (qsizetype i = 0; i < projects.size(); ++i)
        projects.at(i)->setWindowTitle(ProjectWindowTitle(paths.at(i), paths));
}

void CMainFrame::DestroyFramesOf(FrameDocument* document)
{
    for (CChildFrame* frame : childFrames()) {
        if (frame->document() != document)
            continue;
        if (!frame->isEditor())
            saveProjectPlacement(frame);
        // A frame in the middle of closing leaves the area at once but is deleted later;
        // childFrames() no longer lists it, so refreshProjectTitles() below does not count it.
        if (frame->isClosing()) {
            // Asked from the frame's own close handling: it goes once that returned.
            m_mdiArea->removeSubWindow(frame);
            frame->deleteLater();
        } else {
            delete frame;
        }
    }
    // Removing frames may have activated another project's frame, whose document must stay, so the
    // pointer is cleared only if it is still the closing one.
    if (appContext().activeDocument == document)
        appContext().activeDocument = nullptr;
    refreshProjectTitles();
    // The style bar lets go of the closing document's lists.
    if (m_wndComboBar && m_wndComboBar->document() == document)
        m_wndComboBar->AttachDocument(nullptr);
}

// The frame takes its type from m_nNextChildViewType, and Create() builds its view, so the page to
// open and the type are set before that call; placing, showing and registering with the document
// come after it. A frame without an editor view is deleted again, so the document learns only of
// views that exist.
CChildFrame* CMainFrame::OpenPageEditor(int viewType, unsigned kindTextId)
{
    CChildFrame* active = activeChildFrame();
    FrameDocument* document = active ? active->document() : nullptr;
    if (!document) {
        // The command handlers have already set the type, so it is put back to the browser's here.
        m_nNextChildViewType = 1;
        commandFailed();
        return nullptr;
    }
    if (viewType != 11)
        document->setPageToOpen(document->currentObjectId());
    m_nNextChildViewType = short(viewType);
    CChildFrame* frame = CChildFrame::Create(this, document);
    if (!frame) {
        commandFailed();
        return nullptr;
    }
    m_wndComboBar->AttachDocument(document);
    EditorView* view = frame->activeEditorView();
    if (!view) {
        delete frame;
        commandFailed();
        return nullptr;
    }
    m_lastEditorFrame = frame;
    m_lastEditorView = view;

    WindowPlacement placement;
    if (LoadWindowPlacement(&placement, DrawViewPlacement)) {
        // For device family 1 the saved rectangle gives way to a size worked out from the panel
        // window and the zoom factor, or to a maximised window when TextPanelEditorMaximized()
        // says so for that screen. Without a saved placement this step is skipped.
        if (viewType != 11 && document->deviceFamily() == 1) {
            const QSize editor = TextPanelEditorSize(document->deviceWindowRect(1).size(), g_ZoomFaktor);
            if (TextPanelEditorMaximized(editor, textPanelScreen())) {
                placement.showCmd = WindowPlacement::ShowMaximized;
            } else {
                placement.showCmd = WindowPlacement::ShowNormal;
                placement.normal = QRect(QPoint(0, 0), editor);
            }
        }
        applyPlacement(frame, placement);
    }
    if (placement.showCmd == WindowPlacement::ShowMaximized)
        frame->showMaximized();
    else
        frame->show();
    m_mdiArea->setActiveSubWindow(frame);
    view->setFrame(frame, loadText(kindTextId));
    document->addEditorView(view);
    return frame;
}

CChildFrame* CMainFrame::OpenPrintLayout(unsigned kindTextId) { return OpenPageEditor(11, kindTextId); }

// This method itself deletes no frame; it calls QueryClose() on one editor view after the other.
// After a refusal the context keeps the refusing view's document, and the editors further down the
// list are not asked.
int CMainFrame::CloseEditorFrames(FrameDocument* document)
{
    AppContext& app = appContext();
    QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (windows.isEmpty()) {
        app.activeDocument = nullptr;
        return 1;
    }
    // The activation order puts the active window last: with A, B, C and C active, the walk goes
    // C, B, A.
    std::reverse(windows.begin(), windows.end());  // from the active one onwards
    int others = 0;
    for (QMdiSubWindow* window : windows) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        if (!frame)
            continue;
        if (!frame->isEditor()) {
            ++others;
            continue;
        }
        if (document && frame->document() != document)
            continue;
        EditorView* view = frame->activeEditorView();
        if (!view)
            continue;
        // QueryClose() may store a page, and code that looks up the active document in the context
        // then finds this view's one. The kind is 4 here for view types 5 and 11 too.
        app.activeDocument = view->document();
        app.activeViewKind = 4;
        // Only a page that was changed asks; opening or looking at one changes nothing.
        if (!view->QueryClose())
            return 0;
    }
    // The count takes in the browser frames of all projects, the given document's own included:
    // with one project open the context is cleared, with two it keeps the document set last. A
    // call for all documents clears it in any case.
    if (!document || others < 2)
        app.activeDocument = nullptr;
    return 1;
}

// --- info dialog and messages ---------------------------------------------------------

void CMainFrame::ShowWindowLater(QWidget* window, bool show)
{
    // The QPointer turns null if the window is destroyed before the queued call runs.
    QPointer<QWidget> target = window;
    QMetaObject::invokeMethod(
        this,
        [target, show] {
            if (target)
                target->setVisible(show);
        },
        Qt::QueuedConnection);
}

void CMainFrame::HideInfoDialog(int nodeType, int command)
{
    if (!m_infoDialog)
        return;
    switch (InfoDialogHidingFor(nodeType, command)) {
    case InfoDialogHiding::Later:
        ShowWindowLater(m_infoDialog, false);
        break;
    case InfoDialogHiding::AtOnce:
        m_infoDialog->hide();
        break;
    case InfoDialogHiding::Keep:
        break;
    }
}

int CMainFrame::OnEditObjectRequest(char kind, qint32 id)
{
    FrameDocument* document = GetActiveDocument();
    return document ? document->EditObject(kind, id) : 0;
}

int CMainFrame::OnUploadFinished(int number, int second)
{
    if (mainFrameHooks().storeUploadedProject)
        mainFrameHooks().storeUploadedProject(number, second);
    return 0;
}

int CMainFrame::OnVisuUploadFinished(int number, int second)
{
    return mainFrameHooks().storeUploadedArchive ? mainFrameHooks().storeUploadedArchive(number, second) : 0;
}

int CMainFrame::OnScanPlcDrivers(FrameDocument* document, QStringList* names, QList<quint16>* types)
{
    if (!mainFrameHooks().scanPlcDrivers)
        return 0;
    // The hook reports success as 0, while this method's callers get 1 for it, so the value is
    // turned round: 0 becomes 1, and any other result becomes 0.
    return mainFrameHooks().scanPlcDrivers(document, names, types) == 0 ? 1 : 0;
}

// --- timers ------------------------------------------------------------------------------

void CMainFrame::OnTempFolderTimer()
{
    // The flash check runs from this timer too; OnFlashTimer() spaces its alerts by time, so being
    // called more often does not add alerts.
    OnFlashTimer();
    if (g_RetryTempFolders() == 0)
        m_tempFolderTimer.stop();
}

void CMainFrame::OnFlashTimer()
{
    if (!g_bMainWndMinimized.load() || !g_bFlashRequest.load())
        return;
    // Half the cursor blink period is the least gap between alerts: 1000 ms gives 500. A period of
    // 0 gives 1 instead. This is wall-clock time, so if the clock is set back, the first test lets
    // the alert through at once and the tick restarts from the new time.
    const quint64 now = quint64(QDateTime::currentMSecsSinceEpoch());
    const quint64 blink = quint64(std::max(QApplication::cursorFlashTime() / 2, 1));
    if (now < m_lastFlashTick || now - m_lastFlashTick >= blink) {
        QApplication::alert(this);
        m_lastFlashTick = now;
    }
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Only a return from the minimised state resets the flags; going from normal to maximised
    // takes neither branch. A flash request still open is dropped on that return.
    if (isMinimized()) {
        g_bMainWndMinimized = 1;
        m_flashTimer.start();
    } else if (g_bMainWndMinimized.load()) {
        m_flashTimer.stop();
        g_bMainWndMinimized = 0;
        g_bFlashRequest = 0;
        g_bReactivateRequest = 1;
    }
}
