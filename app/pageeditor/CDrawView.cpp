#include "CDrawView.h"

#include "CCharSet.h"
#include "CChildFrame.h"
#include "CDrawObj.h"
#include "CDaoUserRecordset.h"
#include "CDrawSplitterWnd.h"
#include "CVisuDoc.h"
#include "ChildViewFactory.h"
#include "CommandIds.h"
#include "DocumentEditor.h"
#include "DocumentShell.h"
#include "DrawPage.h"
#include "LanguagePack.h"
#include "ProjectSchema.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace {

constexpr unsigned TextSaveQuestion = 32935;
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
    return viewType == 5 ? 8 : 5;
}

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

}  // namespace

CDrawView::CDrawView(CVisuDoc* document, int viewType, CDrawView* sibling, QWidget* parent)
    : QAbstractScrollArea(parent), m_document(document)
{
    setObjectName(QStringLiteral("DrawView"));
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (sibling) {
        m_editor = sibling->m_editor;
        m_page = sibling->m_page;
        m_kindText = sibling->m_kindText;
    } else {
        m_editor = std::make_shared<DocumentEditor>(document);
        m_page = std::make_shared<DrawPage>(m_editor.get());
        const qint32 pageId = document->pageToOpen();
        m_page->Open(pageKindOf(document, pageId, viewType), pageId);
        m_kindText = loadText(m_page->kindTextId());
    }
    m_page->onInvalidate = [this](const QRect&) { viewport()->update(); };
    m_page->onModified = [this] { viewport()->update(); };
    registerCommands();
    updateScrollBars();
}

CDrawView::~CDrawView()
{
    if (m_page && m_page.use_count() > 1) {
        // Another pane keeps the page: it repaints from now on.
        m_page->onInvalidate = nullptr;
        m_page->onModified = nullptr;
    }
    if (m_document)
        m_document->removeEditorView(this);
}

FrameDocument* CDrawView::document() const { return m_document; }

qint32 CDrawView::GetObjectId() const { return m_page->pageId(); }

QList<CDrawObj*> CDrawView::objects() const { return m_page->objects(); }

QStringList CDrawView::charSetDescriptions() const
{
    QStringList list;
    for (int i = 0; i < 4; ++i) {
        const CCharSet* set = m_document->charSet(i);
        list.append(set && set->hasFont() ? set->description() : QString());
    }
    return list;
}

void CDrawView::registerCommands()
{
    onCommand(Cmd::ZoomIn, [this] { ZoomIn(); }, [this](CommandUpdate& ui) { ui.Enable(m_page->zoom() < 8); });
    onCommand(Cmd::ZoomOut, [this] { ZoomOut(); }, [this](CommandUpdate& ui) { ui.Enable(m_page->zoom() > 1); });
    onCommand(Cmd::ZoomOne, [this] { ZoomOne(); }, [this](CommandUpdate& ui) { ui.Enable(m_page->zoom() > 1); });
    onCommand(Cmd::Grid, [this] { ToggleGrid(); }, [this](CommandUpdate& ui) { ui.SetCheck(m_page->gridShown()); });
    onCommand(Cmd::FileSave, [this] { StorePage(); }, [this](CommandUpdate& ui) { ui.Enable(m_page->isModified()); });
}

// --- zoom, grid, scrolling

double CDrawView::scale() const
{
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
    return QPoint(int(std::floor((p.x() + PageOrigin) * s)) - horizontalScrollBar()->value(),
                  int(std::floor((p.y() + PageOrigin) * s)) - verticalScrollBar()->value());
}

QPoint CDrawView::deviceToPage(QPoint d) const
{
    const double s = scale();
    return QPoint(int(std::floor((d.x() + horizontalScrollBar()->value()) / s)) - PageOrigin,
                  int(std::floor((d.y() + verticalScrollBar()->value()) / s)) - PageOrigin);
}

void CDrawView::updateScrollBars()
{
    const QSize size = m_page->pageSize();
    const int zoom = m_page->zoom();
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

void CDrawView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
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
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.scale(s, s);
    painter.translate(PageOrigin, PageOrigin);
    m_page->Paint(painter, true);
}

bool CDrawView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const CDrawObj* object = m_page->ObjectAt(deviceToPage(help->pos()));
        if (object && !object->m_strToolTip.isEmpty())
            QToolTip::showText(help->globalPos(), object->m_strToolTip, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// --- caption, storing, closing

QString CDrawView::UpdateTitle()
{
    const svFTAST& record = m_page->pageRecord();
    QString caption = m_editor->title() + QStringLiteral(" : ") + m_kindText + QStringLiteral("# ")
                      + QString::number(quint16(record.MenuKey), 16) + QStringLiteral(" : ") + record.Name
                      + QStringLiteral(" : ") + m_editor->languageName();
    if (m_frame)
        m_frame->setWindowTitle(caption);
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
    const int rc = m_page->StorePage();
    if (rc == 0)
        m_page->setModifiedFlag(false);
    return rc;
}

bool CDrawView::QueryClose()
{
    m_page->setDragMode(0, 0);
    // Another pane of the page stays open: this one closes without asking.
    if (!m_page->isModified() || m_page.use_count() > 1)
        return true;
    const int answer = DisplayUserMessage(TextSaveQuestion, CaptionWarning,
                                          MessageBox::YesNoCancel | MessageBox::IconQuestion,
                                          m_page->pageRecord().Name);
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::No) {
        // The soft keys dialog wrote its rows already: the stored page keeps pointing at them.
        CDaoUserRecordset* pages = m_document->recordset(TabFtast);
        svFTAST stored;
        if (pages && m_page->pageId() > 0 && pages->Read(m_page->pageId(), &stored) == 0
            && stored.SoftKeyID != m_page->pageRecord().SoftKeyID) {
            stored.SoftKeyID = m_page->pageRecord().SoftKeyID;
            pages->Write(stored.CommonID, &stored);
        }
        m_page->setModifiedFlag(false);
        return true;
    }
    StorePage();
    return true;
}

bool CDrawView::SaveQuery()
{
    m_page->setModifiedFlag(true);
    return QueryClose();
}

// --- installation

void installPageEditor()
{
    childViewFactory().editorView = [](FrameDocument* document, int viewType, QWidget* parent) -> QWidget* {
        auto* doc = dynamic_cast<CVisuDoc*>(document);
        if (!doc || viewType == 11)
            return makeStandInEditorView(document, parent);
        return new CDrawView(doc, viewType, siblingPaneOf(parent), parent);
    };
    documentShell().activateViewForPage = [](CVisuDoc* document, qint32 pageId) {
        for (EditorView* view : document->editorViews()) {
            auto* drawView = dynamic_cast<CDrawView*>(view);
            if (!drawView || drawView->GetObjectId() != pageId)
                continue;
            for (QWidget* w = drawView; w; w = w->parentWidget()) {
                if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
                    if (frame->mdiArea())
                        frame->mdiArea()->setActiveSubWindow(frame);
                    return true;
                }
            }
            return true;
        }
        return false;
    };
}
