/*
 * Builds and runs the main window: menus, status bar, output window, toolbars and colour bar
 * around an MDI area of child frames. The constructor creates the parts, restores their saved
 * layout, then routes the shared command registry to this window. SetViewType decides which bars
 * show for the active view, using the view type, each bar's own flag and the active document.
 * Closing asks about transfers and unsaved documents first, and destroys frames only when no
 * answer stopped it. The window also serves as the output host, through which messages reach the
 * output tabs.
 */
#include "CMainFrame.h"

#include "AppContext.h"
#include "BusyCommands.h"
#include "CChildFrame.h"
#include "CComboToolBar.h"
#include "CDrawToolBar.h"
#include "CDlgInfo.h"
#include "CDockWin.h"
#include "CStatusProgress.h"
#include "CViewToolBar.h"
#include "CColor16Bar.h"
#include "ColorBarDock.h"
#include "Company.h"
#include "CommandRegistry.h"
#include "FrameDocument.h"
#include "LanguageEvents.h"
#include "LanguagePack.h"
#include "MainStatusBar.h"
#include "PrivateProfile.h"
#include "ProgramLook.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"
#include "TempFolderList.h"
#include "ToolbarSets.h"
#include "ToolbarSummary.h"
#include "TransferState.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "WindowList.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>

using namespace SettingsKeys;

namespace {

constexpr unsigned TextIdlePrompt = 57345;
// Indicator texts whose length sets the width of panes 1 to 3.
constexpr unsigned PaneWidthTexts[] = {33131, 33133, 32937};
constexpr unsigned TextTransfersRunning = 700;
constexpr unsigned TextLanguageBarTitle = 51245;

const QString ToolbarStateName = QStringLiteral("Toolbar");
const QString ToolbarStateKey = QStringLiteral("State");
const QString MainFramePlacement = QStringLiteral("MainFrame");
const QString OutputBarName = QStringLiteral("DockedWindow");
const QString ColorBarName = QStringLiteral("Colors");

// The frame that last set the registry's route. The destructor compares it with itself, so a frame
// that was replaced does not clear its successor's route.
CMainFrame* g_routeOwner = nullptr;

// A title in the pack's words; the English name when the pack has none.
QString titleText(unsigned id, const char* english)
{
    // A text that is found but empty also counts as missing, so a title never comes out blank
    // here.
    bool found = false;
    const QString text = loadText(id, &found);
    return found && !text.isEmpty() ? text : QString::fromLatin1(english);
}

// The output window's title and its tabs by view id.
QString outputWindowTitle() { return titleText(84710, "Output"); }
QString outputViewTitle(int view)
{
    switch (view) {
    case 0: return titleText(84711, "Editor");
    case 1: return titleText(84712, "Clipboard");
    default: return titleText(84713, "Output");
    }
}

QString barTitle(int id)
{
    switch (id) {
    case ToolbarId::Editor:
        return titleText(84714, "Editor");
    case ToolbarId::Combo:
        return titleText(84715, "Text Attribute");
    case ToolbarId::Position:
        return titleText(84716, "Align");
    case ToolbarId::Language:
        return loadText(TextLanguageBarTitle);
    case ToolbarId::PrintTools:
    case ToolbarId::DrawTools:
        return titleText(84717, "Tools");
    case ToolbarId::Navigator:
        return titleText(84718, "Navigators");
    // Bars not listed, such as ToolbarId::Main, get an empty title.
    default:
        return QString();
    }
}

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(ProductIcon());
    updateTitle();
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::onSubWindowActivated);
    resize(1024, 720);

    // The fixed size set above stays in force when no placement was saved.
    WindowPlacement placement;
    if (LoadWindowPlacement(&placement, MainFramePlacement))
        applyPlacement(this, placement);

    registerCommands();
    m_menus = BuildMainMenu(menuBar());
    // Connected before the updateAll loop below. Qt calls slots in the order of connection, so the
    // window list is filled before the command states are refreshed.
    connect(m_menus.window, &QMenu::aboutToShow, this, [this] { FillWindowList(m_menus.window, m_mdiArea); });
    // Finds the menus that exist now, so this has to come after BuildMainMenu; a menu added later
    // would not refresh on opening.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, [] { theCommandRegistry().updateAll(); });
    ApplyCommandTexts();

    createStatusBar();
    setDockOptions(dockOptions() | QMainWindow::AllowNestedDocks);
    createOutputWindow();
    createToolBars();
    createColorBar();
    // The info window lives as long as the frame; it shows when something is to be told.
    setInfoDialog(new CDlgInfo(this));
    // restoreState finds bars and docks by object name and only among existing ones, so all of
    // them must be created before this. SetViewType comes after it because the view type, not the
    // saved layout, has the last word on which bars are visible.
    LoadToolbarState();
    SetViewType(0);

    g_pwndStatusBar = statusBar();
    setOutputHost(this);

    g_routeOwner = this;
    theCommandRegistry().setRoute([this] { return commandRoute(); });
    theCommandRegistry().setBusyCheck([] { return CStatusProgress::IsRunning(); });
    InstallBusyRefusal(theCommandRegistry(), [this] { return GetActiveDocument(); });
    connect(&theCommandRegistry(), &CommandRegistry::commandExecuted, this, &CMainFrame::updateCommandsSoon);

    m_tempFolderTimer.setInterval(TempFolderRetryPeriodMs);
    connect(&m_tempFolderTimer, &QTimer::timeout, this, &CMainFrame::OnTempFolderTimer);
    // Other code starts the retry timer through this function. Folders already in the list at
    // startup have nobody to call it, so the timer is started directly for them.
    setTempFolderRetryStarter([this] { m_tempFolderTimer.start(); });
    if (!g_aTempFolders.isEmpty())
        m_tempFolderTimer.start();

    // Only the period and the slot are set here; the timer is not started.
    m_flashTimer.setInterval(100);
    connect(&m_flashTimer, &QTimer::timeout, this, &CMainFrame::OnFlashTimer);

    // Menus and toolbars follow the route's states at idle.
    m_idleTimer.setInterval(250);
    connect(&m_idleTimer, &QTimer::timeout, this, [] { theCommandRegistry().updateAll(); });
    m_idleTimer.start();
    theCommandRegistry().updateAll();

    connect(&LanguageEvents::instance(), &LanguageEvents::languageChanged, this, &CMainFrame::retranslate);
}

CMainFrame::~CMainFrame()
{
    // The route and the retry starter hold lambdas that captured this window, so they are emptied
    // before it goes.
    if (g_routeOwner == this) {
        g_routeOwner = nullptr;
        theCommandRegistry().setRoute({});
        theCommandRegistry().setCommandRefusal({});
        setTempFolderRetryStarter({});
    }
    if (outputHost() == this)
        setOutputHost(nullptr);
    // The child frames go first: their views may still ask this window.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    // Deleted by hand because the base class would delete it only after this class's members are
    // gone. The disconnect above keeps subWindowActivated from reaching onSubWindowActivated while
    // the frames close.
    delete m_mdiArea;
    m_mdiArea = nullptr;
    // With the window gone no document is active; the commands must not reach one.
    appContext().activeDocument = nullptr;
}

void CMainFrame::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    const QFontMetrics metrics(bar->font());
    // Pane 0 is the status bar's own message area, so labels start at 1.
    for (int pane = 1; pane < PaneCount; ++pane) {
        auto* label = new QLabel(bar);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setObjectName(QStringLiteral("Pane%1").arg(pane));
        // Pane 1 takes PaneWidthTexts[0] and pane 3 takes PaneWidthTexts[2]; the array has no
        // entry for later panes, which use the fixed sample instead.
        QString sample = pane <= 3 ? loadText(PaneWidthTexts[pane - 1]) : QString();
        if (sample.isEmpty())
            sample = pane <= 3 ? QStringLiteral("0000 x 0000") : QStringLiteral("CAP NUM");
        label->setMinimumWidth(metrics.horizontalAdvance(sample) + 8);
        bar->addPermanentWidget(label);
        m_panes[pane] = label;
    }
    bar->showMessage(loadText(TextIdlePrompt));
}

void CMainFrame::createOutputWindow()
{
    m_wndDockWin = new CDockWin(outputWindowTitle(), this);
    m_wndDockWin->setObjectName(OutputBarName);
    m_wndDockWin->setAllowedAreas(Qt::AllDockWidgetAreas);
    // Hides the dock's entry in the context menu that QMainWindow builds from these actions.
    m_wndDockWin->toggleViewAction()->setVisible(false);
    QStyle* s = style();
    m_wndDockWin->SetImageList({s->standardIcon(QStyle::SP_FileDialogDetailedView),
                                s->standardIcon(QStyle::SP_DialogSaveButton),
                                s->standardIcon(QStyle::SP_MessageBoxInformation)});
    // The ids 0 to 2 are the ones outputViewTitle knows; retranslate names the tabs by the same
    // numbers.
    for (int view = 0; view < 3; ++view)
        m_wndDockWin->AddView(view, outputViewTitle(view));
    // Docked at the bottom first, which stands when the settings have no section for it; otherwise
    // loadDockState moves it.
    addDockWidget(Qt::BottomDockWidgetArea, m_wndDockWin);
    loadDockState(m_wndDockWin, OutputBarName, Qt::BottomDockWidgetArea);
}

void CMainFrame::createToolBars()
{
    for (const ViewToolBarInfo& info : ViewToolBars) {
        CViewToolBar* bar = nullptr;
        if (info.id == ToolbarId::Combo) {
            m_wndComboBar = new CComboToolBar(info.id, info.mask, barTitle(info.id), this);
            bar = m_wndComboBar;
        } else if (info.id == ToolbarId::DrawTools) {
            auto* tools = new CDrawToolBar(info.id, info.mask, barTitle(info.id), this);
            // With no page active yet the bar gets only its fixed buttons.
            tools->Setup({});
            bar = tools;
        } else {
            bar = new CViewToolBar(info.id, info.mask, barTitle(info.id), this);
            bar->setCommands(ToolbarCommands(info.id));
        }
        addToolBar(Qt::TopToolBarArea, bar);
        // The position in this list also numbers the bar's section in SaveToolbarState.
        m_toolBars.append(bar);
    }
}

void CMainFrame::createColorBar()
{
    m_wndColorBar = new ColorBarDock(this);
    m_wndColorBar->setContent(new CColor16Bar(m_wndColorBar));
    addDockWidget(Qt::RightDockWidgetArea, m_wndColorBar);
    loadDockState(m_wndColorBar, ColorBarName, Qt::RightDockWidgetArea);
    // loadDockState may have shown the bar. It stays hidden until SetViewType meets an editor view
    // type with the bar's flag on.
    m_wndColorBar->hide();
}

void CMainFrame::updateTitle()
{
    refreshProjectTitles();
    // The product's name, followed by the active window's title as the frame adds it.
    QString title = applicationTitle();
    // A child frame titled "Page 1" gives the application title followed by " - [Page 1]"; without
    // a titled frame the application title stands alone.
    if (CChildFrame* frame = activeChildFrame(); frame && !frame->windowTitle().isEmpty())
        title += QStringLiteral(" - [%1]").arg(frame->windowTitle());
    setWindowTitle(title);
}

CViewToolBar* CMainFrame::toolBar(int id) const
{
    for (CViewToolBar* bar : m_toolBars) {
        if (bar->barId() == id)
            return bar;
    }
    return nullptr;
}

// Runs on a language change and takes each text from the same functions that gave it at creation,
// so a new title belongs in barTitle or outputViewTitle, not here.
void CMainFrame::retranslate()
{
    ApplyCommandTexts();
    RetranslateMainMenu(m_menus);
    if (m_wndColorBar)
        m_wndColorBar->retranslate();
    for (CViewToolBar* bar : m_toolBars)
        bar->setWindowTitle(barTitle(bar->barId()));
    m_wndDockWin->setWindowTitle(outputWindowTitle());
    for (int view = 0; view < m_wndDockWin->viewCount(); ++view)
        m_wndDockWin->SetViewTitle(view, outputViewTitle(view));
}

// --- view types ------------------------------------------------------------------

void CMainFrame::SetViewType(int viewType)
{
    CViewToolBar* navigator = toolBar(ToolbarId::Navigator);
    navigator->setShowFlag(true);
    m_nCurrentViewType = viewType;

    FrameDocument* document = GetActiveDocument();
    // The document is asked only for view type 8; other types, or no document, pass 0.
    const int hasObjects = (viewType == 8 && document) ? document->HasObjectsOfKind(document->currentNodeType()) : 0;
    const ToolbarSet set = ToolbarSetForViewType(viewType, hasObjects);
    navigator->setShowFlag(set.navigatorShown);
    // Without a document this passes null, which empties both lists.
    if (set.refillCombo)
        m_wndComboBar->AttachDocument(document);
    if (set.languageButtons)
        applyLanguageButtons(document);

    const bool editorType = viewType == 4 || viewType == 5 || viewType == 11;
    // The bar needs both its own flag and view type 4, 5 or 11. With the flag on, type 5 shows it
    // and type 8 hides it; the flag itself is not changed here, so the bar returns with the next
    // editor.
    const bool colorSwitch = m_wndColorBar->shownFlag() && editorType;
    const int family = document ? document->deviceFamily() : 0;

    const int order[] = {ToolbarId::Main,  ToolbarId::Browser,   ToolbarId::Editor,    ToolbarId::Position,
                         ToolbarId::PrintTools, ToolbarId::Combo, ToolbarId::Navigator, ToolbarId::DrawTools,
                         ToolbarId::Language};
    // Every id in the list must have a bar from createToolBars, as the pointer is used without a
    // test.
    for (int id : order) {
        CViewToolBar* bar = toolBar(id);
        const bool shown = IsToolbarShown(set, bar->viewMask(), bar->showFlag());
        // The lists are adjusted only when the bar is about to show. Device family 1 hides the
        // character-set list; with no document the family is 0, so the list shows.
        if (shown && bar == m_wndComboBar) {
            m_wndComboBar->EnableCombo(set.charSetSwitch);
            m_wndComboBar->EnableLanguageCombo(set.languageSwitch);
            m_wndComboBar->ShowCharSetCombo(family != 1);
        }
        if (shown && bar == navigator)
            navigator->setCommands(NavigatorCommands(set.navigatorCount));
        bar->setVisible(shown);
    }
    m_wndColorBar->setVisible(colorSwitch);
}

void CMainFrame::applyLanguageButtons(FrameDocument* document)
{
    CViewToolBar* bar = toolBar(ToolbarId::Language);
    const QList<bool> shown = LanguageButtonsForFamily(document ? document->deviceFamily() : 0);
    for (int i = 0; i < shown.size(); ++i) {
        // Button i has command 32924 + i, so the third entry governs 32926. A command that is not
        // on the bar is passed over.
        if (QAction* a = bar->commandAction(32924 + i))
            a->setVisible(shown.at(i));
    }
}

void CMainFrame::toggleBar(CViewToolBar* bar)
{
    // The flag is what SetViewType reads later, so the choice outlasts the next change of view;
    // setVisible alone would be undone by it.
    bar->setShowFlag(!bar->showFlag());
    bar->setVisible(bar->showFlag());
}

// --- layout in the settings file ---------------------------------------------------

void CMainFrame::LoadToolbarState()
{
    PrivateProfile ini = ProgramSettings::profile();
    // The summary is repaired before it is read. With no bars counted or no stored state, the
    // layout from the constructor remains.
    const int bars = RepairToolbarSummary(ini, ToolbarStateName);
    const QString state = ini.getString(ToolbarSummary, ToolbarStateKey);
    if (bars > 0 && !state.isEmpty())
        restoreState(QByteArray::fromBase64(state.toLatin1()));
}

void CMainFrame::SaveToolbarState()
{
    // One parse for all bars, and a store only when a value changed: this runs on every exit,
    // mostly with nothing new.
    const PrivateProfile profile = ProgramSettings::profile();
    PrivateProfile::Batch ini(profile);
    const auto write = [&ini](const QString& section, const QString& key, const QString& value) {
        if (ini.getString(section, key) != value)
            ini.writeString(section, key, value);
    };
    for (int i = 0; i < m_toolBars.size(); ++i) {
        const QString section = ToolbarBarSection(ToolbarStateName, i);
        write(section, BarID, QString::number(m_toolBars.at(i)->barId()));
        write(section, QStringLiteral("Visible"), m_toolBars.at(i)->isVisible() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    write(ToolbarSummary, Bars, QString::number(m_toolBars.size()));
    // saveState gives binary data, so it is stored as Base64 text; LoadToolbarState decodes it.
    write(ToolbarSummary, ToolbarStateKey, QString::fromLatin1(saveState().toBase64()));
    ini.commit();
}

void CMainFrame::loadDockState(QDockWidget* dock, const QString& name, Qt::DockWidgetArea defaultArea)
{
    PrivateProfile ini = ProgramSettings::profile();
    // Without a saved section the dock keeps the place its creator gave it.
    if (!ini.hasSection(name))
        return;
    const int area = ini.getInt(name, QStringLiteral("Area"), defaultArea);
    // Only the four single areas are accepted. A stored 3, which is left and right combined, falls
    // back to defaultArea.
    const Qt::DockWidgetArea dockArea =
        (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea || area == Qt::TopDockWidgetArea
         || area == Qt::BottomDockWidgetArea)
            ? Qt::DockWidgetArea(area)
            : defaultArea;
    addDockWidget(dockArea, dock);
    dock->setFloating(ini.getInt(name, QStringLiteral("Floating"), 0) != 0);
    const int width = ini.getInt(name, QStringLiteral("Width"), 0);
    const int height = ini.getInt(name, QStringLiteral("Height"), 0);
    if (dock->isFloating()) {
        if (width > 0 && height > 0)
            dock->resize(width, height);
    } else {
        // A docked window has one free dimension: width at the left or right, height at the top or
        // bottom. A missing or zero size leaves it alone.
        const bool sideways = dockArea == Qt::LeftDockWidgetArea || dockArea == Qt::RightDockWidgetArea;
        const int size = sideways ? width : height;
        if (size > 0)
            resizeDocks({dock}, {size}, sideways ? Qt::Horizontal : Qt::Vertical);
    }
    dock->setVisible(ini.getInt(name, QStringLiteral("Visible"), 1) != 0);
}

void CMainFrame::saveDockState(QDockWidget* dock, const QString& name)
{
    PrivateProfile ini = ProgramSettings::profile();
    ini.writeInt(name, QStringLiteral("Area"), int(dockWidgetArea(dock)));
    ini.writeInt(name, QStringLiteral("Floating"), dock->isFloating() ? 1 : 0);
    ini.writeInt(name, QStringLiteral("Visible"), dock->isVisible() ? 1 : 0);
    ini.writeInt(name, QStringLiteral("Width"), dock->width());
    ini.writeInt(name, QStringLiteral("Height"), dock->height());
}

// --- closing -----------------------------------------------------------------------

bool CMainFrame::confirmCloseWhileTransfers()
{
    // Atomic, because transfers can end while the window is asking.
    if (g_nRunningTransfers.load() <= 0)
        return true;
    if (DisplayUserMessage(TextTransfersRunning, CaptionWarning, MessageBox::OkCancel | MessageBox::IconWarning)
        != Answer::Ok)
        return false;
    // Counted again, since the last transfer may have ended while the question was open; then
    // closing goes on at once.
    if (g_nRunningTransfers.load() > 0) {
        // The last transfer to end closes the window.
        g_bCloseAfterTransfer = 1;
        return false;
    }
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Refused from the start, so each early return below leaves the window open; only the end of
    // the method accepts the event.
    event->ignore();
    if (!confirmCloseWhileTransfers())
        return;
    clearouttextwin(0);
    if (!CloseEditorFrames(nullptr))
        return;
    // The layout is saved before the documents are asked, so it is stored even if the user then
    // cancels the close.
    SaveToolbarState();
    WindowPlacement placement = placementOf(this);
    placement.flags = isMaximized() ? WindowPlacement::RestoreToMaximized : 0;
    SaveWindowPlacement(placement, MainFramePlacement);

    // The documents close; each may still be asked whether to save.
    QList<FrameDocument*> documents;
    for (CChildFrame* frame : childFrames()) {
        // Several frames can show one document; the test makes sure it is asked about once.
        if (frame->document() && !documents.contains(frame->document()))
            documents.append(frame->document());
    }
    // All documents are asked before any frame is destroyed. If the second of three is cancelled,
    // all three keep their frames.
    for (FrameDocument* document : documents) {
        if (!document->SaveModified())
            return;
    }
    for (FrameDocument* document : documents)
        DestroyFramesOf(document);
    // Takes the frames that are left, such as those without a document, which the loop above did
    // not cover.
    for (CChildFrame* frame : childFrames())
        delete frame;

    saveDockState(m_wndDockWin, OutputBarName);
    saveDockState(m_wndColorBar, ColorBarName);
    // The bar's own flag is saved rather than its visibility, which also depends on the view type.
    if (auto* bar = qobject_cast<CColor16Bar*>(m_wndColorBar->widget()))
        bar->SaveState(m_wndColorBar->shownFlag());
    event->accept();
    emit frameClosed();
}

// --- output window -----------------------------------------------------------------

void CMainFrame::ShowBarIfCreated(bool show)
{
    if (m_wndDockWin)
        m_wndDockWin->setVisible(show);
}

void CMainFrame::SetPaneText(int pane, const QString& text)
{
    // Pane 0 goes to the message area and the others to their labels; a number out of range is
    // ignored.
    if (pane == 0)
        statusBar()->showMessage(text);
    else if (pane > 0 && pane < PaneCount)
        m_panes[pane]->setText(text);
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Qt sends an empty tip when the pointer leaves a menu entry; the idle prompt then
        // returns. The event ends here, as QMainWindow would show the empty tip and blank the
        // line.
        statusBar()->showMessage(tip.isEmpty() ? loadText(TextIdlePrompt) : tip);
        return true;
    }
    return QMainWindow::event(event);
}

QString CMainFrame::paneText(int pane) const
{
    if (pane == 0)
        return statusBar()->currentMessage();
    return pane > 0 && pane < PaneCount ? m_panes[pane]->text() : QString();
}

int CMainFrame::addMessage(int tab, const QString& text, QRgb colour, bool underline, bool bold, bool italic,
                           bool lineEnd, bool toFront)
{
    return m_wndDockWin->AddMessage(tab, text, colour, underline, bold, italic, lineEnd, toFront);
}

int CMainFrame::clearEdit(int tab) { return m_wndDockWin->ClearEdit(tab); }

void CMainFrame::showOutputWindow()
{
    // isHidden looks at the dock's own state, so a dock that is merely inside a main window not
    // yet shown is left alone.
    if (m_wndDockWin->isHidden())
        m_wndDockWin->show();
}

// Held input is not lost; Qt delivers it when events are next processed without this flag. Timer
// slots, such as the idle refresh of the commands, can run before this returns, so callers must be
// in a consistent state.
void CMainFrame::pumpMessages()
{
    // Repaints and timers run; the user's input waits for the operation to end, so a
    // click cannot start a second command in the middle of the first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The project folder sits beside the database and bears its name.
QString CMainFrame::activeProjectFolder() const
{
    const FrameDocument* document = GetActiveDocument();
    if (!document || document->GetPathName().isEmpty())
        return {};
    const QFileInfo database(document->GetPathName());
    // completeBaseName drops only the last suffix: "/work/plant.v2.db" gives "/work/plant.v2/".
    // The slash at the end lets callers append a file name directly.
    return database.path() + u'/' + database.completeBaseName() + u'/';
}

bool CMainFrame::activeDocumentGenerating() const
{
    const FrameDocument* document = GetActiveDocument();
    // With no active document the answer is false.
    return document && document->isGenerating();
}
