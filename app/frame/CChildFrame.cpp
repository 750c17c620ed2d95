/*
 * Builds a project browser or a page editor as an MDI child window, keeps the shared main menus in
 * step with it, and decides whether it may close. Creation picks the kind from the view type and
 * fills the frame with one splitter. On activation the frame passes its view type to the main
 * window and rebuilds the editor and section entries in menus that the frames share, so it first
 * clears what an earlier activation left there. A close request goes to the editor or the browser
 * path, and the browser path closes the document's editors before the document itself.
 */
#include "CChildFrame.h"

#include "AppContext.h"
#include "CComboToolBar.h"
#include "CDrawToolBar.h"
#include "CDrawSplitterWnd.h"
#include "CMainFrame.h"
#include "ChildViewFactory.h"
#include "CommandIds.h"
#include "CommandRegistry.h"
#include "EditorView.h"
#include "FrameDocument.h"
#include "LanguageEvents.h"
#include "LanguagePack.h"
#include "MainStatusBar.h"
#include "ProgramLook.h"
#include "ToolbarSets.h"
#include "TransferState.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QTimer>

namespace {

constexpr unsigned TextDownloadRunning = 7214;
constexpr unsigned TextEmptyPageClipboard = 2005;
constexpr unsigned TextCharSetMenu = 51750;
const QString DrawViewPlacement = QStringLiteral("DrawView");

// Object-kind commands that the editor menu lists, when the view offers them.
constexpr int ObjectKindCommands[] = {32771, 32772, 32773, 32774, 32815, 32816, 32817, 32818, 32819,
                                      32820, 32825, 32914, 32915, 33143, 33148, 34167, 51716};

bool isListedObjectKind(int command)
{
    return std::find(std::begin(ObjectKindCommands), std::end(ObjectKindCommands), command)
        != std::end(ObjectKindCommands);
}

}  // namespace

CChildFrame* CChildFrame::Create(CMainFrame* mainFrame, FrameDocument* document)
{
    const short viewType = mainFrame->nextChildViewType();
    // The type is reset before anything can fail, so a refused type is not left over for the next
    // window.
    mainFrame->nextChildViewType() = 1;
    if (viewType != 1 && viewType != 4 && viewType != 5 && viewType != 11)
        return nullptr;
    auto* frame = new CChildFrame(mainFrame, document, viewType);
    // The frame has not been added to the MDI area yet, so nothing else owns it and it is deleted
    // by hand.
    if (!frame->OnCreateClient()) {
        delete frame;
        return nullptr;
    }
    QMdiSubWindow* window = mainFrame->mdiArea()->addSubWindow(frame);
    // A browser window opens large enough to work in.
    if (viewType == 1 && window) {
        const QSize area = mainFrame->mdiArea()->size();
        // An area of 1000 x 800 gives a window of 900 x 720; an area of 400 x 300 or less gets the
        // fixed 900 x 560.
        window->resize(area.width() > 400 && area.height() > 300 ? area * 0.9 : QSize(900, 560));
    }
    return frame;
}

CChildFrame::CChildFrame(CMainFrame* mainFrame, FrameDocument* document, short viewType)
    : m_nViewType(viewType), m_pMainFrame(mainFrame), m_document(document)
{
    // An accepted close event therefore also deletes the frame, while an ignored one leaves it
    // alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ProductIcon());
    setObjectName(isEditor() ? QStringLiteral("EditorFrame") : QStringLiteral("BrowserFrame"));
    connect(&LanguageEvents::instance(), &LanguageEvents::languageChanged, this, &CChildFrame::retranslate);
}

void CChildFrame::retranslate()
{
    if (m_charSetMenu)
        m_charSetMenu->setTitle(loadText(TextCharSetMenu));
    // Qt makes the window menu once, in its translation of that moment; its entries, in the
    // order Qt makes them, take the new translation's words.
    static const char* const entries[] = {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "Stay on &Top",
                                          "&Close"};
    QList<QAction*> actions;
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                actions.append(action);
    }
    // Names are paired with entries by position alone, so with a count other than seven nothing is
    // renamed rather than the wrong entry.
    if (actions.size() != int(std::size(entries)))
        return;
    for (qsizetype i = 0; i < actions.size(); ++i)
        actions[i]->setText(QMdiSubWindow::tr(entries[i]));
}

// The character-set menu is created without a parent, so the frame has to delete it. The guarded
// pointer is null if the menu has already gone.
CChildFrame::~CChildFrame() { delete m_charSetMenu.data(); }

bool CChildFrame::OnCreateClient()
{
    if (m_nViewType == 1) {
        m_wndBrowserSplitter = new QSplitter(Qt::Horizontal, this);
        m_wndBrowserSplitter->setObjectName(QStringLiteral("BrowserSplitter"));
        QWidget* tree = makeTreeView(m_document, m_wndBrowserSplitter);
        QWidget* list = makeListView(m_document, m_wndBrowserSplitter);
        // The splitter is a child of the frame, so it goes with the frame when Create deletes it
        // after this failure.
        if (!tree || !list)
            return false;
        m_wndBrowserSplitter->addWidget(tree);
        m_wndBrowserSplitter->addWidget(list);
        m_wndBrowserSplitter->setSizes({200, 600});
        m_activeBrowserView = tree;
        // Remembers the pane that holds the focus widget. When focus leaves the program or moves
        // outside both panes, the last pane stays remembered, so a command from a menu or toolbar
        // still finds its view. With the frame as context the connection ends when the frame does.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!now || !m_wndBrowserSplitter)
                return;
            for (int i = 0; i < m_wndBrowserSplitter->count(); ++i) {
                QWidget* pane = m_wndBrowserSplitter->widget(i);
                if (pane == now || pane->isAncestorOf(now))
                    m_activeBrowserView = pane;
            }
        });
        setWidget(m_wndBrowserSplitter);
        setWindowTitle(m_document ? QFileInfo(m_document->GetPathName()).fileName() : QString());
        return true;
    }
    m_wndSplitter = new CDrawSplitterWnd(this);
    m_wndSplitter->setObjectName(QStringLiteral("EditorSplitter"));
    FrameDocument* document = m_document;
    const int viewType = m_nViewType;
    // The splitter receives a function that makes a view, not a finished view, so further panes
    // can be made from the same document and type. The lambda holds copies of both and does not
    // depend on the frame's members.
    const bool made = m_wndSplitter->Create(
        [document, viewType](QWidget* parent) { return makeEditorView(document, viewType, parent); });
    if (!made)
        return false;
    setWidget(m_wndSplitter);
    return true;
}

void CChildFrame::setViewType(short viewType)
{
    m_nViewType = viewType;
    // A frame in the background only notes its new type; the main window learns it from
    // OnActivated later.
    if (m_pMainFrame->activeChildFrame() == this)
        m_pMainFrame->SetViewType(viewType);
}

QWidget* CChildFrame::mainView() const
{
    if (m_wndSplitter)
        return m_wndSplitter->pane(0, 0);
    return m_wndBrowserSplitter && m_wndBrowserSplitter->count() > 0 ? m_wndBrowserSplitter->widget(0) : nullptr;
}

QWidget* CChildFrame::activeView() const
{
    if (m_wndSplitter)
        return m_wndSplitter->pane(m_wndSplitter->activeRow(), m_wndSplitter->activeColumn());
    // The remembered pane is a guarded pointer, so before any is set or after it was deleted the
    // first pane answers instead.
    return m_activeBrowserView ? m_activeBrowserView.data() : mainView();
}

EditorView* CChildFrame::activeEditorView() const
{
    if (!m_wndSplitter)
        return nullptr;
    if (EditorView* view = m_wndSplitter->paneView(m_wndSplitter->activeRow(), m_wndSplitter->activeColumn()))
        return view;
    return m_wndSplitter->paneView(0, 0);
}

// --- activation and menus -------------------------------------------------------------

// The page editor's object status and pointer position are about its page only.
void CChildFrame::clearEditorStatus()
{
    ShowMainIdlePrompt();
    SetMainPaneText(1, QString());
    SetMainPaneText(2, QString());
}

void CChildFrame::OnActivated(bool active)
{
    // On losing activation the menus stay as they are; the next frame to be activated adjusts them
    // for itself.
    if (!active) {
        if (isEditor())
            clearEditorStatus();
        return;
    }
    m_pMainFrame->SetViewType(m_nViewType);
    if (EditorView* view = isEditor() ? activeEditorView() : nullptr) {
        // The tools the panel model allows on this page, and the style bar on its document.
        if (auto* tools = qobject_cast<CDrawToolBar*>(m_pMainFrame->toolBar(ToolbarId::DrawTools)))
            tools->Setup(view->objectKindCommands());
        if (m_document)
            m_pMainFrame->comboToolBar()->SetDocument(m_document);
    }
    const MainMenus& menus = m_pMainFrame->menus();
    menus.draw->menuAction()->setVisible(isEditor());
    if (isEditor())
        RebuildEditorMenu();
    // Also needed for a browser frame, because the section commands of a layout editor have to
    // leave the shared menu.
    RebuildSectionMenu();
}

void CChildFrame::RebuildEditorMenu()
{
    // The last popup whose first item is the select tool.
    QMenu* editorMenu = nullptr;
    const QList<QAction*> popups = m_pMainFrame->menuBar()->actions();
    for (qsizetype i = popups.size() - 1; i >= 0 && !editorMenu; --i) {
        QMenu* menu = popups.at(i)->menu();
        // The popup is recognised by its first action and not by its title, which makes the search
        // independent of the language.
        if (menu && !menu->actions().isEmpty()
            && menu->actions().first() == theCommandRegistry().find(Cmd::SelectTool))
            editorMenu = menu;
    }
    if (!editorMenu)
        return;

    // Deleted before the items are listed: its entry leaves the popup with it, so the list below
    // holds no pointer to a deleted action.
    delete m_charSetMenu.data();
    const QList<QAction*> items = editorMenu->actions();
    // Starts at 1 because the select tool must stay: it is the mark by which the popup is found
    // next time. Command actions belong to the registry and are only taken out, whereas separators
    // owned by this menu are deleted, or they would pile up with each activation.
    for (qsizetype i = 1; i < items.size(); ++i) {
        QAction* item = items.at(i);
        editorMenu->removeAction(item);
        if (item->isSeparator() && item->parent() == editorMenu)
            delete item;
    }

    EditorView* view = activeEditorView();
    CommandRegistry& registry = theCommandRegistry();
    if (m_nViewType != 11) {
        editorMenu->addSeparator();
        m_charSetMenu = new QMenu(loadText(TextCharSetMenu));
        m_charSetMenu->setObjectName(QStringLiteral("CharSetMenu"));
        const QStringList sets = view ? view->charSetDescriptions() : QStringList();
        for (int i = 0; i < 4 && i < sets.size(); ++i) {
            // The position in the list decides the command, so an empty description leaves a gap
            // without shifting the rest: with "A", "" and "C" the menu gets CharSet1 and CharSet1
            // + 2.
            if (!sets.at(i).isEmpty())
                m_charSetMenu->addAction(registry.action(Cmd::CharSet1 + i));
        }
        editorMenu->addMenu(m_charSetMenu);
    }
    editorMenu->addSeparator();
    if (view) {
        for (int command : view->objectKindCommands()) {
            // The view may offer commands outside the fixed table; those are left out of this
            // menu.
            if (isListedObjectKind(command))
                editorMenu->addAction(registry.action(command));
        }
    }
    editorMenu->addSeparator();
    for (int command : {Cmd::ToFront, Cmd::ToBack, Cmd::Forward, Cmd::Backward})
        editorMenu->addAction(registry.action(command));
    // The alignment commands of the position bar.
    editorMenu->addSeparator();
    for (int command : {32961, 32962, 32963, 32964, 32965, 32966, 32967, 32969, 32970})
        editorMenu->addAction(registry.action(command));
    editorMenu->addSeparator();
    for (int command : {Cmd::PageProperties, Cmd::PageStore, Cmd::PageSaveAsNew, Cmd::PageClose})
        editorMenu->addAction(registry.action(command));
}

void CChildFrame::RebuildSectionMenu()
{
    QMenu* sectionMenu = m_pMainFrame->menus().edit;
    CommandRegistry& registry = theCommandRegistry();
    // A copy of the list, so removing actions from the menu does not shift the indexes of the
    // loop.
    const QList<QAction*> items = sectionMenu->actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QAction* item = items.at(i);
        // The entry before the first section command is the separator this method adds below. The
        // loop has already passed it, so it can be deleted here, and repeated activations do not
        // collect separators.
        if (item == registry.find(Cmd::SectionFirst) && i > 0) {
            QAction* before = items.at(i - 1);
            sectionMenu->removeAction(before);
            if (before->isSeparator() && before->parent() == sectionMenu)
                delete before;
        }
        const int id = item->property("commandId").toInt();
        if (id >= Cmd::SectionFirst && id <= Cmd::SectionLast)
            sectionMenu->removeAction(item);
    }
    // View type 11 alone gets the section commands back, behind a new separator; for other types
    // the removal above is the whole effect.
    if (m_nViewType == 11) {
        sectionMenu->addSeparator();
        for (int id = Cmd::SectionFirst; id <= Cmd::SectionLast; ++id)
            sectionMenu->addAction(registry.action(id));
    }
}

// --- closing --------------------------------------------------------------------------

QSize CChildFrame::sizeHint() const
{
    const QSize own = QMdiSubWindow::sizeHint();
    const QMdiArea* area = mdiArea();
    if (!area)
        return own;
    const QSize room = area->viewport()->size();
    // For a room of 1200 x 800 the hint is at least 900 x 600, and a larger own hint is cut to
    // 1200 x 800. The upper limit itself never falls below 320 x 200, so a tiny or not yet laid
    // out area does not squeeze the window to nothing.
    return QSize(std::max(own.width(), room.width() * 3 / 4), std::max(own.height(), room.height() * 3 / 4))
        .boundedTo(room.expandedTo(QSize(320, 200)));
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // Refusal is the starting point: the event is accepted in the last line only, so an early
    // return keeps the window open.
    event->ignore();
    m_bClosing = true;
    const AppContext& app = appContext();
    bool close = true;
    // Type 8 is no editor type, but a browser frame can take it through setViewType. The test
    // stands first, so a running download stops the close before any editor or document is asked.
    if (!app.starting && app.activeDocument && m_nViewType == 8
        && IsDownloadRunning(app.activeDocument->GetPathName())) {
        DisplayUserMessage(TextDownloadRunning, CaptionWarning);
        close = false;
    } else if (isEditor()) {
        close = closeEditor();
        // The status is cleared only when the editor really goes; after a refusal the page is
        // still being edited.
        if (close)
            clearEditorStatus();
    } else {
        close = closeBrowser();
    }
    m_bClosing = false;
    if (!close)
        return;
    // A maximised window hands its state on, as MDI programs do: closing a page editor
    // leaves the project window maximised. The area picks the next window once this one
    // has gone.
    if (isMaximized()) {
        if (QMdiArea* area = mdiArea()) {
            QTimer::singleShot(0, area, [area] {
                // The closed window is still listed until it is deleted, but hidden.
                QMdiSubWindow* next = nullptr;
                const QList<QMdiSubWindow*> open = area->subWindowList(QMdiArea::ActivationHistoryOrder);
                // Activation order runs from the oldest to the latest, so walking backwards finds
                // the visible window used most recently.
                for (auto it = open.rbegin(); it != open.rend() && !next; ++it)
                    if (!(*it)->isHidden())
                        next = *it;
                if (!next)
                    return;
                if (!next->isMaximized())
                    next->showMaximized();
                area->setActiveSubWindow(next);
            });
        }
    }
    event->accept();
}

bool CChildFrame::closeEditor()
{
    // Stored before the view is asked, so the placement is kept even when the user then decides to
    // leave the page open. The flag records a maximised window for the next restore.
    WindowPlacement placement = placementOf(this);
    placement.flags = isMaximized() ? WindowPlacement::RestoreToMaximized : 0;
    SaveWindowPlacement(placement, DrawViewPlacement);

    EditorView* view = dynamic_cast<EditorView*>(mainView());
    // The view can veto the close. A frame without an editor view in its first pane has nobody to
    // ask and goes on.
    if (view && !view->QueryClose())
        return false;

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Asked once the view has agreed, and only when the clipboard holds page objects. The answer
    // decides about the clipboard alone: the editor closes either way.
    if (data && data->hasFormat(QString::fromLatin1(PageObjectsMimeType))) {
        if (DisplayUserMessage(TextEmptyPageClipboard, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion)
            == Answer::Yes)
            QGuiApplication::clipboard()->clear();
    }
    return true;
}

bool CChildFrame::closeBrowser()
{
    // An editor that keeps its unsaved page keeps the project open as well.
    if (!m_pMainFrame->CloseEditorFrames(m_document))
        return false;
    if (!m_document)
        return true;
    m_document->closePagePreview();
    if (m_document->hasHandler(Cmd::FileClose)) {
        // The document closes with all its windows, this one included.
        m_document->runCommand(Cmd::FileClose);
        // False leaves this close event ignored, since the file-close command takes the window
        // down itself. If that command does not go through, the browser simply stays open. Without
        // a handler for it, the true below closes just this window.
        return false;
    }
    return true;
}
