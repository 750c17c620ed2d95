/*
 * Shows and edits one page of a project in a scrollable view. The panes of a split window share
 * editor, page, pane list, language index and write-protection flag: the first pane creates them,
 * later ones take them from a sibling. Mouse and key input is converted to page units and goes to
 * the text in editing, the current tool or a command; changes of the page come back through
 * callbacks that repaint the listed panes. Before another page is loaded or the window closes,
 * QueryClose settles unsaved changes.
 */
#include "CDrawView.h"

#include "ProgramSettings.h"
#include "SettingsKeys.h"
#include "CDruPro.h"

#include "CDlgPageChoice.h"
#include "CDrawDynField.h"
#include "DocumentEditor.h"
#include "FieldSheets.h"
#include "PropertyEntries.h"
#include "RecountUses.h"

#include "CDlgBitmapChoice.h"
#include "CDlgColor16Modal.h"
#include <QCursor>

#include "CCharSet.h"
#include "CChildFrame.h"
#include "CDrawObj.h"
#include "CDlgViewCommand.h"
#include "CDrawText.h"
#include "CPageLineFill.h"
#include "CDaoUserRecordset.h"
#include "CDrawSplitterWnd.h"
#include "CVisuDoc.h"
#include "ChildViewFactory.h"
#include "ColorPrompt.h"
#include "CommandIds.h"
#include "DocumentStyleLists.h"
#include "PageEditorCommandIds.h"
#include "DocumentEditor.h"
#include "DocumentShell.h"
#include "DrawPage.h"
#include "LanguagePack.h"
#include "MainStatusBar.h"
#include "PageTools.h"
#include "ModalRunner.h"
#include "ProgramGlobals.h"
#include "ProjectSchema.h"
#include "SoftkeysCommand.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace {

constexpr unsigned TextSaveQuestion = 32935;
constexpr unsigned TextWriteProtected = 51617, TextWriteProtectedCaption = 51618, TextPageColor = 80604;
// The scroll area reaches this far beyond the page; the page starts 10 units in.
constexpr int ExtraWidth = 640, ExtraHeight = 240, PageOrigin = 10;

// The page kind: the document's current list, else the page's own [State].
int pageKindOf(CVisuDoc* document, qint32 pageId, int viewType)
{
    switch (document->currentObjectType()) {
    case 5:
    case 6:
    case 8:
    case 9:
    case 58: return document->currentObjectType();
    default: break;
    }
    svFTAST page;
    CDaoUserRecordset* pages = document->recordset(TabFtast);
    if (pages && pageId > 0 && pages->Read(pageId, &page) == 0) {
        switch (page.State) {
        case 64: return 6;
        case 32: return 8;
        case 96: return 9;
        default: break;
        }
    }
    // An id of 0, a failed read or a state other than the three above ends here: view type 5 gives
    // kind 8, others give kind 5.
    return viewType == 5 ? 8 : 5;
}

// Finds the nearest splitter from parent upwards and returns its first pane, row by row, that
// already is a CDrawView. Null tells the constructor that it makes the window's first pane. The
// four places of the 2 by 2 grid are asked, whether filled or not, so pane() must give null for an
// empty one.
CDrawView* siblingPaneOf(QWidget* parent)
{
    for (QWidget* w = parent; w; w = w->parentWidget()) {
        if (auto* splitter = qobject_cast<CDrawSplitterWnd*>(w)) {
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c)
                    if (auto* view = dynamic_cast<CDrawView*>(splitter->pane(r, c)))
                        return view;
            return nullptr;
        }
    }
    return nullptr;
}

CDrawSplitterWnd* splitterOf(QWidget* pane)
{
    for (QWidget* w = pane->parentWidget(); w; w = w->parentWidget())
        if (auto* splitter = qobject_cast<CDrawSplitterWnd*>(w))
            return splitter;
    return nullptr;
}

// The box at the end of a scroll bar: a click splits the page into a second row or column.
class SplitBox : public QFrame {
public:
    SplitBox(CDrawView* view, bool rows) : QFrame(view), m_view(view), m_rows(rows)
    {
        setObjectName(rows ? QStringLiteral("SplitRowBox") : QStringLiteral("SplitColumnBox"));
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setCursor(rows ? Qt::SplitVCursor : Qt::SplitHCursor);
        setFixedSize(rows ? QSize(16, 7) : QSize(7, 16));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        CDrawSplitterWnd* splitter = splitterOf(m_view);
        if (!splitter)
            return;
        // The view whose box was clicked becomes the active pane before the split, whichever pane
        // was active until then.
        for (int r = 0; r < splitter->rowCount(); ++r)
            for (int c = 0; c < splitter->columnCount(); ++c)
                if (splitter->pane(r, c) == m_view)
                    splitter->setActivePane(r, c);
        if (m_rows)
            splitter->SplitRow();
        else
            splitter->SplitColumn();
    }

private:
    CDrawView* m_view;
    bool m_rows;
};

}  // namespace

// viewType matters only without a sibling. A further pane takes over the shared state and skips
// wirePage, since the page's callbacks already reach it through the shared pane list.
CDrawView::CDrawView(CVisuDoc* document, int viewType, CDrawView* sibling, QWidget* parent)
    : QAbstractScrollArea(parent), m_document(document)
{
    if (sibling) {
        m_editor = sibling->m_editor;
        m_page = sibling->m_page;
        m_panes = sibling->m_panes;
        m_kindText = sibling->m_kindText;
        m_languageIndex = sibling->m_languageIndex;
        m_writeProtected = sibling->m_writeProtected;
    } else {
        m_editor = std::make_shared<DocumentEditor>(document);
        m_page = std::make_shared<DrawPage>(m_editor.get());
        const qint32 pageId = document->pageToOpen();
        // Open comes before wirePage, which reads the kind text of the opened page.
        m_page->Open(pageKindOf(document, pageId, viewType), pageId);
        wirePage();
    }
    setUp(sibling == nullptr);
}

// Works on an editor and a page that the caller made. wirePage sets the page's callbacks anew, so
// the page must not already belong to other panes: those would no longer be repainted.
CDrawView::CDrawView(CVisuDoc* document, std::shared_ptr<DocumentEditor> editor, std::shared_ptr<DrawPage> page,
                     QWidget* parent)
    : QAbstractScrollArea(parent), m_document(document), m_editor(std::move(editor)), m_page(std::move(page))
{
    wirePage();
    setUp(true);
}

// Creates the state that the panes share and connects the page to it. It runs for the first pane
// only; a second run would cut off the panes already listed.
void CDrawView::wirePage()
{
    m_writeProtected = std::make_shared<bool>(false);
    // The callbacks below hold a plain pointer to this list. The list lives as long as one pane
    // does, so the page must not call them after the last pane is gone.
    m_panes = std::make_shared<QList<CDrawView*>>();
    m_languageIndex = std::make_shared<int>(m_editor->languageIndex());
    m_kindText = loadText(m_page->kindTextId());
    // A change of the shared page repaints every pane that shows it.
    auto repaint = [panes = m_panes.get()] {
        for (CDrawView* pane : *panes)
            pane->viewport()->update();
    };
    // An object's area (its scale included) repaints only that part of each pane.
    m_page->onInvalidate = [panes = m_panes.get()](const QRect& area) {
        for (CDrawView* pane : *panes) {
            // A null rectangle names no particular area, so the whole pane repaints.
            if (area.isNull()) {
                pane->viewport()->update();
                continue;
            }
            // Each pane has its own scroll offset, so the area is converted for each of them.
            // normalized() puts the corners in order, and 6 device pixels are added on every side.
            const QRect device(pane->pageToDevice(area.topLeft()), pane->pageToDevice(area.bottomRight()));
            pane->viewport()->update(device.normalized().adjusted(-6, -6, 6, 6));
        }
    };
    m_page->toolTipsOn = ProgramSettings::getInt(SettingsKeys::Flags, SettingsKeys::PcToolTip,
                                                 SettingsKeys::DefaultPcToolTip) != 0;
    m_page->onModified = repaint;
    m_page->onStatus = [](const QString& text) { SetMainPaneText(0, text); };
    // The first listed pane serves as the dialog's parent, whichever pane the request came from.
    m_page->onEditLineFill = [panes = m_panes.get()](int shape, int* fill, int* style, int* width) {
        return CPageLineFill::Run(shape, fill, style, width, panes->isEmpty() ? nullptr : panes->first());
    };
    CVisuDoc* document = m_document;
    m_page->onEditBitmap = [panes = m_panes.get(), document](svSTAGRAF* record) {
        CDlgBitmapChoice dialog(panes->isEmpty() ? nullptr : panes->first());
        dialog.SetObject(document, record);
        return runModal(dialog) == QDialog::Accepted;
    };
}

void CDrawView::setUp(bool first)
{
    setObjectName(QStringLiteral("DrawView"));
    // paintEvent fills the exposed area itself, so Qt need not clear it first, which could
    // flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves with no button held would not arrive, and the position display and
    // hover() would stand still.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // From here on the page's callbacks reach this pane; the destructor takes it out again.
    m_panes->append(this);
    // Further panes take over the selection only when they get the focus.
    if (first)
        becomeSelectionOwner();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    addScrollBarWidget(new SplitBox(this, true), Qt::AlignTop);
    addScrollBarWidget(new SplitBox(this, false), Qt::AlignLeft);
    registerCommands();
    updateScrollBars();
}

CDrawView::~CDrawView()
{
    // Leaving the list comes first, so that a repaint callback no longer reaches the dying view
    // and first() gives a pane that stays. With the last pane the selection callbacks are emptied,
    // as nobody is left to answer them.
    m_panes->removeAll(this);
    // The objects ask the remaining pane for their selection now.
    if (!m_panes->isEmpty())
        m_panes->first()->becomeSelectionOwner();
    else
        m_page->onIsSelected = nullptr, m_page->onDeselectAll = nullptr;
    if (m_document)
        m_document->removeEditorView(this);
}

FrameDocument* CDrawView::document() const { return m_document; }

qint32 CDrawView::GetObjectId() const { return m_page->pageId(); }

QList<CDrawObj*> CDrawView::objects() const { return m_page->objects(); }

QStringList CDrawView::charSetDescriptions() const
{
    QStringList list;
    // The list gets an entry for each of the four sets, empty when the set is missing or has no
    // font, so that an index in the list stays the number of the set.
    for (int i = 0; i < 4; ++i) {
        const CCharSet* set = m_document->charSet(i);
        list.append(set && set->hasFont() ? set->description() : QString());
    }
    return list;
}

QList<int> CDrawView::objectKindCommands() const { return m_page->toolCommands(); }

void CDrawView::registerCommands()
{
    onCommand(Cmd::ZoomIn, [this] { ZoomIn(); }, [this](CommandUpdate& ui) { ui.Enable(m_page->zoom() < 8); });
    onCommand(Cmd::ZoomOut, [this] { ZoomOut(); }, [this](CommandUpdate& ui) { ui.Enable(m_page->zoom() > 1); });
    onCommand(Cmd::ZoomOne, [this] { ZoomOne(); }, [this](CommandUpdate& ui) { ui.Enable(m_page->zoom() > 1); });
    onCommand(Cmd::Grid, [this] { ToggleGrid(); }, [this](CommandUpdate& ui) { ui.SetCheck(m_page->gridShown()); });
    // The check mark shows whether objects snap to the grid, which is separate from the visible
    // grid that Cmd::Grid switches.
    onCommand(Cmd::GridSettings, [this] { GridSettings(); }, [this](CommandUpdate& ui) {
        ui.Enable(m_page->hasRaster());
        ui.SetCheck(m_page->snapToGrid());
    });
    // The protection flag is shared, so once one pane has noticed it, both store commands are
    // disabled in every pane of the page.
    for (int command : {Cmd::FileSave, Cmd::PageStore})
        onCommand(command, [this] { StorePage(); },
                  [this](CommandUpdate& ui) { ui.Enable(m_page->isModified() && !*m_writeProtected); });
    onCommand(Cmd::PageColor, [this] { PageColor(); });
    onCommand(Cmd::Colors16, [this] { ShowColors16(); });
    onCommand(Cmd::PageToolTips, [this] { ToggleToolTips(); },
              [this](CommandUpdate& ui) { ui.SetCheck(m_page->toolTipsOn); });
    // Printing and the graphic preview are not offered by the page editor.
    const auto never = [](CommandUpdate& ui) { ui.Enable(false); };
    for (int command : {Cmd::GraphicPreview, Cmd::FilePrint, Cmd::FilePrintPreview})
        onCommand(command, [] {}, never);
    registerToolCommands();
    registerEditCommands();
    AddSoftkeysCommand(*this, m_document, *m_page, this);
}

// --- keys and mouse

int CDrawView::objectKeyCode(int qtKey)
{
    // The values are the Windows virtual-key codes. Other keys give 0, which the callers read as
    // "not a control key".
    static const QHash<int, int> codes = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},  {Qt::Key_Escape, 27}, {Qt::Key_End, 35},    {Qt::Key_Home, 36},
        {Qt::Key_Left, 37},     {Qt::Key_Up, 38},     {Qt::Key_Right, 39},  {Qt::Key_Down, 40},
        {Qt::Key_Delete, 46},
    };
    return codes.value(qtKey, 0);
}

// The order of the tests decides who gets a key. Clipboard, context menu and page stepping work
// with or without a text in editing; after them either the object keys or the text in editing
// takes over. A handled key is accepted so that it does not travel on to the parent widget.
void CDrawView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The clipboard keys act on the text in editing or on the objects alike.
    for (const auto& [keys, command] : {std::pair{QKeySequence::Copy, Cmd::EditCopy},
                                        std::pair{QKeySequence::Cut, Cmd::EditCut},
                                        std::pair{QKeySequence::Paste, Cmd::EditPaste}}) {
        if (!event->matches(keys))
            continue;
        // The command's own update handler decides whether it may run, as for a menu entry. A
        // disabled command still uses up the key.
        CommandUpdate ui;
        if (updateCommand(command, ui) && ui.enabled)
            runCommand(command);
        event->accept();
        return;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier))) {
        ShowContextMenu(QPoint(-1, -1));
        event->accept();
        return;
    }
    // The next or previous page of the document's list, in this window.
    if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
        if (key == Qt::Key_PageDown)
            m_document->StepNext();
        else
            m_document->StepPrevious();
        event->accept();
        return;
    }
    CDrawObj* text = m_page->editingText();
    if (!text) {
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
            MoveByKey(key, shift);
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::SelectAll)) {
            SelectAll();
            event->accept();
            return;
        }
        if (key == Qt::Key_Delete && !m_selection.isEmpty()) {
            DeleteSelection();
            event->accept();
            return;
        }
        // Typing with nothing selected starts a text at the pointer.
        const QString typed = event->text();
        // isPrint keeps out control characters, such as those of Escape and Backspace, and Control
        // or Alt marks a shortcut instead of typing.
        if (m_selection.isEmpty() && !typed.isEmpty() && typed.at(0).isPrint()
            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && (g_nCurrentTool == Tool::Select || g_nCurrentTool == Tool::Text)) {
            const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
            // With the pointer outside the viewport the text starts at device point 20,20, so that
            // it appears in the visible part.
            StartTextAt(deviceToPage(viewport()->rect().contains(pointer) ? pointer : QPoint(20, 20)), typed);
            event->accept();
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int code = objectKeyCode(event->key());
    // Return (13) and Escape (27) still reach the text, so that it can react to them, and then end
    // the editing.
    if (code == 13 || code == 27) {
        text->KeyChar(code, 1);
        m_page->setEditingText(nullptr);
    } else if (code != 0) {
        text->KeyDown(code, 1, 0);
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        // Qt can put several characters into one key event, so they are passed on one by one.
        for (const QChar c : event->text())
            text->KeyChar(c.unicode(), 1);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    viewport()->update();
    event->accept();
}

void CDrawView::focusInEvent(QFocusEvent* event)
{
    // The objects ask one pane for their selection; from now on the focused pane answers.
    becomeSelectionOwner();
    QAbstractScrollArea::focusInEvent(event);
}

void CDrawView::keyReleaseEvent(QKeyEvent* event)
{
    if (CDrawObj* text = m_page->editingText(); text && objectKeyCode(event->key()) != 0)
        text->KeyUp(objectKeyCode(event->key()), 1, 0);
    QAbstractScrollArea::keyReleaseEvent(event);
}

// Returns true when the page used the event, after a repaint; viewportEvent then keeps it from the
// base class. A text in editing is asked first, then a single selected text, and the current tool
// gets what they leave.
bool CDrawView::mouseOnPage(QMouseEvent* event)
{
    const QPoint device = event->position().toPoint();
    const QPoint p = deviceToPage(device);
    int flags = 0;
    // buttons() names the buttons still held, so the release of the left button arrives without
    // this flag.
    if (event->buttons() & Qt::LeftButton)
        flags |= CDrawObj::MouseLeftButton;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= CDrawObj::MouseShift;
    m_mouseButtons = event->buttons();
    m_mouseKeys = event->modifiers();
    CDrawObj* editing = m_page->editingText();
    // One selected object (a text) gets the event first.
    CDrawObj* single = m_selection.size() == 1 ? m_selection.first() : nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (event->button() != Qt::LeftButton)
            return false;
        // Through focusInEvent the clicked pane becomes the selection owner.
        setFocus();
        // When the text in editing refuses the press, editing ends and the same press goes on
        // below, so one click is enough to leave a text and pick something else.
        if (editing && editing->TextMouseDown(flags, p.x(), p.y()))
            break;
        if (editing)
            m_page->setEditingText(nullptr);
        // A plain click on a text that is already the only selected object opens it for editing.
        // With Shift or Control held, the click stays with the tool, which can change the
        // selection.
        if (single && g_nCurrentTool == Tool::Select && single->IsKindOf(CDrawObj::Kind::Text)
            && m_page->ObjectAt(p) == single && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
            && single->TextMouseDown(flags, p.x(), p.y())) {
            m_page->setEditingText(single);
            break;
        }
        m_ptDownDevice = device;
        // Moves go to the tool from here until the release; without this flag they only hover.
        m_bCaptured = true;
        toolPress(p, event->modifiers());
        break;
    }
    case QEvent::MouseMove:
        SetMainPaneText(1, QString::number(p.x()));
        SetMainPaneText(2, QString::number(p.y()));
        if (editing && editing->TextMouseMove(flags, p))
            break;
        if (!m_bCaptured) {
            // Returning false lets the base class see a move that no tool needed.
            hover(p);
            return false;
        }
        toolMove(p, device, true);
        break;
    case QEvent::MouseButtonRelease:
        if (editing) {
            editing->TextMouseUp(flags, p.x(), p.y());
            break;
        }
        if (!m_bCaptured)
            return false;
        m_bCaptured = false;
        toolRelease(p);
        break;
    case QEvent::MouseButtonDblClick: {
        // While the polygon tool is active, the double click belongs to it, even over an existing
        // object.
        if (g_nCurrentTool == Tool::Polygon) {
            toolDoubleClick(p);
            break;
        }
        CDrawObj* object = m_page->ObjectAt(p);
        if (object && object->IsKindOf(CDrawObj::Kind::Text)) {
            SelectObject(object);
            if (object->TextDblClk(flags, p.x(), p.y()))
                m_page->setEditingText(object);
        } else if (object) {
            SelectObject(object);
            toolDoubleClick(p);
        } else {
            return false;
        }
        break;
    }
    default: return false;
    }
    viewport()->update();
    return true;
}

// --- zoom, grid, scrolling

double CDrawView::scale() const
{
    // Gives device pixels per page unit. Each axis is first cut to whole device pixels: at 96 dpi
    // a 640 by 480 page becomes 614 by 460 pixels, which gives 0.9594 and 0.9583. The smaller
    // factor serves both axes, so shapes keep their proportions, and the zoom multiplies it. An
    // empty page falls back to dpi / 100, which also avoids a division by zero.
    const QSize size = m_page->pageSize();
    const int dpiX = logicalDpiX(), dpiY = logicalDpiY();
    auto axis = [](int extent, int dpi) {
        return extent > 0 ? double(extent * dpi / 100) / extent : dpi / 100.0;
    };
    return m_page->zoom() * std::min(axis(size.width(), dpiX), axis(size.height(), dpiY));
}

QPoint CDrawView::pageToDevice(QPoint p) const
{
    const double s = scale();
    // The first device pixel that lies inside the page pixel.
    return QPoint(int(std::ceil((p.x() + PageOrigin) * s)) - horizontalScrollBar()->value(),
                  int(std::ceil((p.y() + PageOrigin) * s)) - verticalScrollBar()->value());
}

QPoint CDrawView::deviceToPage(QPoint d) const
{
    // The inverse of pageToDevice. With a scale of 0.96 and no scrolling, page x 0 lies at device
    // 10 (9.6 rounded up), and device 10 gives 10.4, rounded down to 10, less the origin 0 again.
    // floor instead of a plain cast keeps positions left of or above the page counting on evenly
    // below zero.
    const double s = scale();
    return QPoint(int(std::floor((d.x() + horizontalScrollBar()->value()) / s)) - PageOrigin,
                  int(std::floor((d.y() + verticalScrollBar()->value()) / s)) - PageOrigin);
}

void CDrawView::updateScrollBars()
{
    const QSize size = m_page->pageSize();
    const int zoom = m_page->zoom();
    // The range is the enlarged page less what the viewport shows. At 96 dpi and zoom 1 a 640 wide
    // page gives (640 + 640) * 96 / 100 = 1228 pixels, so a viewport of 800 pixels can scroll by
    // 428. A viewport larger than that gives a range of 0.
    const int w = (size.width() + ExtraWidth) * logicalDpiX() * zoom / 100;
    const int h = (size.height() + ExtraHeight) * logicalDpiY() * zoom / 100;
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, w - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, h - client.height()));
    horizontalScrollBar()->setPageStep(client.width());
    verticalScrollBar()->setPageStep(client.height());
    horizontalScrollBar()->setSingleStep(std::max(1, client.width() / 10));
    verticalScrollBar()->setSingleStep(std::max(1, client.height() / 10));
}

void CDrawView::pageChanged()
{
    updateScrollBars();
    viewport()->update();
}

void CDrawView::ZoomIn()
{
    // Zoom moves by doubling and halving: 1, 2, 4, 8. The limits here and in ZoomOut repeat the
    // enable rules of the commands, so a direct call keeps them as well.
    if (m_page->zoom() > 7)
        return;
    m_page->setZoom(m_page->zoom() * 2);
    pageChanged();
}

void CDrawView::ZoomOut()
{
    if (m_page->zoom() < 2)
        return;
    m_page->setZoom(m_page->zoom() / 2);
    pageChanged();
}

void CDrawView::ZoomOne()
{
    m_page->setZoom(1);
    pageChanged();
}

void CDrawView::ToggleGrid()
{
    m_page->setGridShown(!m_page->gridShown());
    viewport()->update();
}

void CDrawView::GridSettings()
{
    const bool help = m_page->kind() == 8 || m_page->kind() == 9;
    // Kinds 8 and 9 keep mode and page grid in globals of their own. The references choose the
    // pair once, so the results go back to where the values came from; the graphic grid is common
    // to both.
    int& mode = help ? g_nHelpGrid : g_nBildGrid;
    QSize& grid = help ? g_HelpGrid : g_BildGrid;
    CDlgViewCommand dialog(this);
    dialog.m_bGridOn = (mode & 1) != 0;
    dialog.m_nPageX = unsigned(grid.width());
    dialog.m_nPageY = unsigned(grid.height());
    dialog.m_nGraphicX = unsigned(g_GraficGrid.width());
    dialog.m_nGraphicY = unsigned(g_GraficGrid.height());
    // The units come from the target device, and the dialog accepts only multiples of them.
    dialog.m_nUnitPageX = unsigned(m_page->deviceTextStep().width());
    dialog.m_nUnitPageY = unsigned(m_page->deviceTextStep().height());
    dialog.m_nUnitGraphicX = unsigned(m_page->deviceGraphicStep().width());
    dialog.m_nUnitGraphicY = unsigned(m_page->deviceGraphicStep().height());
    dialog.OnInitDialog();
    if (runModal(dialog) != QDialog::Accepted)
        return;
    m_page->setSnap(dialog.m_bGridOn);
    g_GraficGrid = QSize(int(dialog.m_nGraphicX), int(dialog.m_nGraphicY));
    // Only bit 0 is the snap switch and the other bits stay: a mode of 6 becomes 7 when switched
    // on and 6 again when switched off.
    mode = dialog.m_bGridOn ? (mode | 1) : (mode & ~1);
    grid = QSize(int(dialog.m_nPageX), int(dialog.m_nPageY));
    m_page->setTextStep(grid);
    m_page->FitGridToDevice();
    m_page->setModified();
    viewport()->update();
}

void CDrawView::PageColor()
{
    QColor color = m_page->pageColor();
    // A cancelled colour choice leaves the page unmodified.
    if (!promptColor(loadText(TextPageColor), &color))
        return;
    m_page->setPageColor(color);
    m_page->setModified();
}

void CDrawView::ToggleToolTips()
{
    m_page->toolTipsOn = !m_page->toolTipsOn;
    if (!m_page->toolTipsOn)
        QToolTip::hideText();
    // The base page's tips are not switched here; their setting is written back as it stands.
    const int baseTips =
        ProgramSettings::getInt(SettingsKeys::Flags, SettingsKeys::PcToolTipBk, SettingsKeys::DefaultPcToolTipBk);
    ProgramSettings::writeInt(SettingsKeys::Flags, SettingsKeys::PcToolTip, m_page->toolTipsOn ? 1 : 0);
    ProgramSettings::writeInt(SettingsKeys::Flags, SettingsKeys::PcToolTipBk, baseTips);
}

void CDrawView::ShowColors16()
{
    CDlgColor16Modal dialog(this);
    runModal(dialog);
}

void CDrawView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll range depends on the viewport size, so it must follow each resize.
    updateScrollBars();
}

void CDrawView::scrollContentsBy(int, int)
{
    // Scrolled pixels do not fall on page-pixel boundaries: the whole viewport repaints.
    viewport()->update();
}

void CDrawView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    const double s = scale();
    // The order of the transforms matters: the scroll offset is in device pixels and comes before
    // the scale, while PageOrigin is in page units and comes after it. pageToDevice and
    // deviceToPage do the same calculation, so a change here must be made there too, or clicks
    // would miss what is drawn.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.scale(s, s);
    painter.translate(PageOrigin, PageOrigin);
    m_page->Paint(painter, true);
    // Drawn after the page, so that the selection lies on top of the objects.
    paintSelection(painter);
}

bool CDrawView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // An empty text hides a tip still showing from another object.
        if (const QString tip = m_page->toolTipAt(deviceToPage(help->pos())); !tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (mouseOnPage(static_cast<QMouseEvent*>(event)))
            return true;
        // What the page did not use goes on to the base class, for example a right button press.
        break;
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// --- caption, storing, closing

QString CDrawView::UpdateTitle()
{
    // The menu key appears in hexadecimal. The cast to 16 bits keeps a negative key short: -1
    // shows as ffff, and 26 as 1a.
    const svFTAST& record = m_page->pageRecord();
    QString caption = m_editor->title() + QStringLiteral(" : ") + m_kindText + QStringLiteral("# ")
                      + QString::number(quint16(record.MenuKey), 16) + QStringLiteral(" : ") + record.Name
                      + QStringLiteral(" : ") + m_editor->languageName();
    // This is worked out before the shared flag is set below, so the message appears once for the
    // page and not at each later title update.
    const bool noticed = !*m_writeProtected && m_editor->isWriteProtected();
    if (m_editor->isWriteProtected()) {
        caption += loadText(TextWriteProtectedCaption);
        *m_writeProtected = true;
    }
    if (m_frame)
        m_frame->setWindowTitle(caption);
    // The message waits until the caption is set, so the window already shows the protection
    // behind the box.
    if (noticed)
        DisplayUserMessage(TextWriteProtected, CaptionWarning);
    return caption;
}

void CDrawView::setFrame(CChildFrame* frame, const QString& kind)
{
    m_frame = frame;
    if (!kind.isEmpty())
        m_kindText = kind;
    UpdateTitle();
}

int CDrawView::StorePage()
{
    // Returns -1 without touching the database when the project is write-protected, otherwise the
    // result of the page's own store.
    if (*m_writeProtected)
        return -1;
    // This is asked before storing, because the store may change the answer. A failed recount does
    // not alter the returned result, since the page itself is stored by then.
    const bool pasted = m_page->hasPastedRows();
    const int rc = m_page->StorePage();
    if (rc == 0)
        m_page->setModifiedFlag(false);
    // Pasted objects were stored with the uses they brought: counted as the consistency
    // update counts them.
    if (rc == 0 && pasted)
        RecountUses(m_document);
    return rc;
}

bool CDrawView::QueryClose()
{
    // Tool and drag mode go back to selecting even if the user then cancels. The tool is a global,
    // so this affects other page windows as well.
    g_nCurrentTool = Tool::Select;
    m_page->setDragMode(0, 0);
    // The frame asks once for all its panes; a pane removed from the splitter leaves its
    // page to the others without asking.
    if (!m_page->isModified() || *m_writeProtected)
        return true;
    const int answer = DisplayUserMessage(TextSaveQuestion, CaptionWarning,
                                          MessageBox::YesNoCancel | MessageBox::IconQuestion,
                                          m_page->pageRecord().Name);
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::No) {
        // The soft keys dialog wrote its rows already: the stored page keeps pointing at them.
        CDaoUserRecordset* pages = m_document->recordset(TabFtast);
        // The stored record is read afresh and only its soft key id replaced, so the page's other
        // unsaved changes do not reach the database.
        svFTAST stored;
        if (pages && m_page->pageId() > 0 && pages->Read(m_page->pageId(), &stored) == 0
            && stored.SoftKeyID != m_page->pageRecord().SoftKeyID) {
            stored.SoftKeyID = m_page->pageRecord().SoftKeyID;
            pages->Write(stored.CommonID, &stored);
        }
        // As in StorePage, the question comes before the call that may change the answer. The uses
        // are counted again because the discarded objects may have brought some with them.
        const bool pasted = m_page->hasPastedRows();
        m_page->DiscardChanges();
        if (pasted)
            RecountUses(m_document);
        return true;
    }
    StorePage();
    return true;
}

// --- page windows of the document's list navigation

QMdiSubWindow* CDrawView::subWindow() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame;
    }
    return nullptr;
}

bool CDrawView::isFrameVisible() const
{
    QMdiSubWindow* frame = subWindow();
    return frame && frame->isVisible();
}

void CDrawView::activateFrame()
{
    QMdiSubWindow* frame = subWindow();
    if (frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
}

void CDrawView::closeFrame()
{
    if (QMdiSubWindow* frame = subWindow())
        frame->close();
}

EditorView* CDrawView::joinPanes()
{
    CDrawSplitterWnd* splitter = splitterOf(this);
    if (!splitter)
        return this;
    // The active pane is remembered by its pointer, since its row and column can change with each
    // removal.
    QWidget* active = splitter->pane(splitter->activeRow(), splitter->activeColumn());
    // Last to first; the splitter moves the panes that stay to the front.
    for (bool removed = true; removed;) {
        // After each removal the search starts again from the new row and column counts. A 2 by 2
        // split takes three removals and a fourth pass that finds nothing.
        removed = false;
        for (int r = splitter->rowCount() - 1; r >= 0 && !removed; --r) {
            for (int c = splitter->columnCount() - 1; c >= 0 && !removed; --c) {
                QWidget* pane = splitter->pane(r, c);
                if (pane && pane != active) {
                    splitter->DeleteView(r, c);
                    removed = true;
                }
            }
        }
    }
    // This view may itself be among the removed panes, so the caller must go on with the returned
    // view.
    auto* kept = dynamic_cast<EditorView*>(active);
    return kept ? kept : this;
}

bool CDrawView::leavePage()
{
    // Text editing ends before QueryClose looks at the modified state.
    m_page->setEditingText(nullptr);
    return QueryClose();
}

void CDrawView::loadPage(qint32 pageId)
{
    // No question about unsaved changes is asked here, so leavePage must have agreed before.
    m_document->setPageToOpen(pageId);
    // The objects of the old page go: no pane may hold on to them.
    for (CDrawView* pane : *m_panes) {
        pane->m_selection.clear();
        pane->m_dragRects.clear();
        pane->m_pPolygon = nullptr;
        pane->m_bCaptured = false;
    }
    *m_languageIndex = m_editor->languageIndex();
    // The view type only sets the fallback in pageKindOf: kinds 8 and 9 pass 5 and fall back to
    // kind 8, others pass 4 and fall back to kind 5.
    m_page->Open(pageKindOf(m_document, pageId, m_page->kind() == 8 || m_page->kind() == 9 ? 5 : 4), pageId);
    m_page->setModifiedFlag(false);
    m_kindText = loadText(m_page->kindTextId());
    for (CDrawView* pane : *m_panes) {
        pane->m_kindText = m_kindText;
        // The new page may differ in size, so each pane needs a new scroll range as well as a
        // repaint.
        pane->pageChanged();
    }
    UpdateTitle();
}

// --- installation

void installPageEditor()
{
    // The digital state text edits its digital variable; the help page moves its use.
    fieldSheets().runDigitalSheet = [](CDrawDynField& field) {
        auto* editor = dynamic_cast<DocumentEditor*>(field.GetDocument());
        const auto& entry = propertyEntries().OnPropertyDMIB;
        if (!editor || !entry)
            return 1;
        CVisuDoc* doc = editor->document();
        // The sheet takes its target from the document, so id and command must be set before the
        // call: a field with a variable opens that variable's properties, a field without one
        // starts a new variable.
        doc->setCurrentObjectId(field.m_recField.MibID);
        doc->setCurrentCommand(field.m_recField.MibID != 0 ? DocCommand::Properties : DocCommand::New);
        const int chosen = entry(doc, nullptr);
        // A result of 0 or less names no variable, and the field keeps the one it had.
        if (chosen <= 0)
            return 0;
        field.m_recField.MibID = chosen;
        return 1;
    };
    fieldSheets().chooseHelpPage = [](CDrawDynField& field, qint32 current) -> qint32 {
        auto* editor = dynamic_cast<DocumentEditor*>(field.GetDocument());
        return editor ? qint32(ChoosePageAndCount(current, editor->document())) : current;
    };
    styleListFactory() = [](FrameDocument* document) { return makeDocumentStyleLists(dynamic_cast<CVisuDoc*>(document)); };
    childViewFactory().editorView = [](FrameDocument* document, int viewType, QWidget* parent) -> QWidget* {
        auto* doc = dynamic_cast<CVisuDoc*>(document);
        if (!doc)
            return makeStandInEditorView(document, parent);
        if (viewType == 11)
            return new CDruPro(doc, parent);
        // The sibling decides between a first pane with a page of its own and a split pane that
        // shares the existing page.
        return new CDrawView(doc, viewType, siblingPaneOf(parent), parent);
    };
}
