// The page editor's clipboard: the selection copied as "MFC Draw Sample" through the
// object clipboard, pasted back into any page editor of any project, and dragged out
// to another page editor with its own data (the user's clipboard stays as it was).
#include "CDrawView.h"

#include "CDrawBitmap.h"
#include "CDrawRect.h"
#include "CDrawText.h"
#include "CVisuDoc.h"
#include "ClipDrawObjectFactory.h"
#include "CDrawDynField.h"
#include "ClipboardFormats.h"
#include "ClipboardPayload.h"
#include "Database.h"
#include "DocumentClipboard.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "PageTools.h"
#include "PasteMemory.h"
#include "ProgramGlobals.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

#include <memory>

namespace {

constexpr unsigned TextFromThisPage = 9139, TextNoObjects = 9056, TextPageSaved = 81500, TextNotPageObjects = 81501;

// Makes the page editor's objects of what the paste inserted.
class PageObjectFactory final : public ClipDrawObjectFactory {
public:
    explicit PageObjectFactory(DrawPage& page) : m_page(page) {}

    CDrawObj* makeShape(qint32 parentKey) override
    {
        auto shape = std::make_unique<CDrawRect>();
        shape->setView(&m_page);
        // The unique_ptr owns the shape until the load has succeeded, so a failed load deletes it
        // and returns null. On success the caller takes ownership. Pictures and fields follow the
        // same pattern.
        if (shape->LoadFromDatabase(parentKey) != 0)
            return nullptr;
        return shape.release();
    }
    CDrawObj* makeBitmap(qint32 parentKey) override
    {
        auto picture = std::make_unique<CDrawBitmap>(m_page.editorDocument());
        picture->setView(&m_page);
        if (picture->LoadFromDatabase(parentKey) != 0)
            return nullptr;
        return picture.release();
    }
    CDrawObj* makeField(qint32 parentKey) override
    {
        auto field = std::make_unique<CDrawDynField>(m_page.editorDocument(), QRect(), ShapeSetValue);
        field->setView(&m_page);
        if (field->LoadFromDatabase(parentKey) != 0)
            return nullptr;
        // The field was made with an empty rectangle, so its position is taken from the record
        // once that is loaded.
        field->SetRectFromRecord();
        return field.release();
    }
    CDrawObj* makeText(const svSTAPAG& row, const svColor& colour) override
    {
        // A text is built from the row and colour passed in, with no load of its own, so unlike
        // the other three this never returns null.
        QRect position;
        position.setCoords(row.Left, row.Top, row.Right, row.Bottom);
        auto text = std::make_unique<CDrawText>(position, row.Text);
        text->m_nShape = ShapeText;
        text->SetLineColorIndex(colour.FgColor, false);
        text->SetFillColorIndex(colour.BgColor, false);
        // Character sets run from 0 to 3; a row with 7 gets 3.
        text->m_nCharSet = quint8(std::min<int>(row.ChrSet, 3));
        text->ClearTextSelection();
        return text.release();
    }

private:
    DrawPage& m_page;
};

// What the payload takes of one draw object.
ClipDrawObject clipObjectOf(const CDrawObj& object, qint32 pageId)
{
    ClipDrawObject d;
    d.shape = object.m_nShape;
    d.sourcePageId = pageId;
    d.recordId = object.m_nRecordId;
    d.parentId = object.m_nParentId;
    d.left = object.m_rcPos.left();
    d.top = object.m_rcPos.top();
    d.right = object.m_rcPos.right();
    d.bottom = object.m_rcPos.bottom();
    d.typeText = object.m_strTypeText;
    d.colorId = object.m_nColorId;
    d.penOn = object.m_bLine;
    d.brushOn = object.m_bFill;
    d.fillColorIndex = object.m_nFillColor;
    d.lineColorIndex = object.m_nLineColor;
    d.brushStyle = object.m_FillBrush.style;
    d.brushHatch = object.m_FillBrush.hatch;
    d.brushColor = qint32(object.m_FillBrush.color);
    d.penWidthX = object.m_LinePen.width.x();
    d.penWidthY = object.m_LinePen.width.y();
    d.penStyle = object.m_LinePen.style;
    d.penColor = qint32(object.m_LinePen.color);
    // The first cast that fits wins, so a class derived from another in this chain must be tested
    // before its base.
    if (const auto* field = dynamic_cast<const CDrawDynField*>(&object)) {
        d.text = field->m_strText;
        d.charSet = field->m_nCharSet;
        d.ddib = field->m_recDdib;
        d.field = field->m_recField;
        d.fieldLength = field->m_recField.Length;
        d.defFunctionIndex = field->GetDefFunctionIndex();
        for (int i = 0; i < 3; ++i)
            d.fieldColors[std::size_t(i)] = field->m_aColorSet[i];
    } else if (const auto* text = dynamic_cast<const CDrawText*>(&object)) {
        d.text = text->m_strText;
        d.charSet = text->m_nCharSet;
    } else if (const auto* picture = dynamic_cast<const CDrawBitmap*>(&object)) {
        d.picture = picture->m_recGraf;
        // The general corners above are copied as they stand, while the picture's own row gets
        // them in normalised order, narrowed to 16 bits.
        const QRect r = normalisedRect(object.m_rcPos);
        d.picture.Left = qint16(r.left());
        d.picture.Top = qint16(r.top());
        d.picture.Right = qint16(r.right());
        d.picture.Bottom = qint16(r.bottom());
    } else if (const auto* shape = dynamic_cast<const CDrawRect*>(&object)) {
        d.line = shape->m_recLine;
        d.color = shape->m_recColor;
    }
    return d;
}

}  // namespace

// One starter for the whole program. When it is set, startObjectDrag hands the data to it and does
// not run a QDrag.
PageDragStarter& pageDragStarter()
{
    static PageDragStarter starter;
    return starter;
}

// Builds the payload for both copying and dragging. Returns null when nothing is selected or the
// page could not be stored; otherwise the caller owns the result.
QMimeData* CDrawView::SelectionData()
{
    if (m_selection.isEmpty())
        return nullptr;
    // The payload carries rows: what is only on screen is stored first.
    if (m_page->isModified() && !*m_writeProtected) {
        outtext_clip(formatMessage(loadText(TextPageSaved), {m_kindText, m_page->pageRecord().Name}), OutNormal);
        if (StorePage() != 0)
            return nullptr;
    }
    // Declared before objects, so it outlives the entries that are built on it.
    DocumentClipboard clip(*m_document);
    ClipboardObjects objects;
    for (CDrawObj* object : m_selection) {
        object->m_nCopySourcePage = m_page->pageId();
        objects.push_back(std::make_unique<CClipboardData>(clip, clipObjectOf(*object, m_page->pageId())));
    }
    auto* data = new QMimeData;
    data->setData(g_cfDrawSample, WriteClipboardObjects(objects));
    return data;
}

void CDrawView::OnEditCopy()
{
    // While a selected text is being edited, the command belongs to its characters and no object
    // payload is made. OnEditPaste makes the same choice.
    if (CDrawObj* text = m_page->editingText(); text && m_selection.contains(text)) {
        text->CopyText();
        return;
    }
    // The clipboard takes ownership of the data. On null the earlier clipboard content stays.
    if (QMimeData* data = SelectionData())
        QGuiApplication::clipboard()->setMimeData(data);
}

void CDrawView::OnEditPaste()
{
    if (CDrawObj* text = m_page->editingText(); text && m_selection.contains(text)) {
        text->PasteText();
        viewport()->update();
        return;
    }
    PasteObjects(QGuiApplication::clipboard()->mimeData(), 1);
}

// confirm says what happens to objects that came from this very page: 1 pastes them, 0 leaves them
// out and -1 asks the user. The menu passes 1 and a drop passes -1.
void CDrawView::PasteObjects(const QMimeData* data, int confirm)
{
    // Done before the data is checked, so the old selection goes even if nothing is pasted;
    // afterwards the selection holds just the new objects.
    DeselectObject(nullptr);
    if (!data || !data->hasFormat(g_cfDrawSample)) {
        DisplayUserMessage(TextNoObjects, CaptionWarning, MessageBox::Ok, g_strProductName);
        return;
    }
    ClipboardObjects objects;
    // A payload that cannot be read was reported by the reader; nothing changes.
    if (!ReadClipboardPayload(data, g_cfDrawSample, objects) || objects.empty())
        return;
    // The whole payload is checked before the first insert, so one object of another form rejects
    // all of them and leaves no partial paste.
    for (const auto& object : objects) {
        if (object->form() != 1) {
            outtext_clip(loadText(TextNotPageObjects), OutError);
            return;
        }
    }
    DocumentClipboard clip(*m_document);
    const QString own = SourceProjectString(clip);
    auto fromThisPage = [&](const CClipboardData& object) {
        // Both must match, since a page in another project can have the same page id.
        return object.sourceProject() == own && object.drawObject().sourcePageId == m_page->pageId();
    };
    // Asked before anything is inserted, so that No leaves no rows behind.
    m_nPasteConfirm = confirm;
    if (m_nPasteConfirm == -1) {
        for (const auto& object : objects) {
            if (!fromThisPage(*object))
                continue;
            // Asked once, at the first object that came from this page; the answer then holds for
            // the others too.
            const int answer = DisplayUserMessage(TextFromThisPage, CaptionWarning,
                                                  MessageBox::YesNo | MessageBox::IconQuestion);
            m_nPasteConfirm = answer == Answer::Yes ? 1 : 0;
            break;
        }
    }
    PageObjectFactory factory(*m_page);
    // One memory is shared by all objects of this paste and committed once after the loop.
    PasteMemory memory(m_document->GetProjectFolder());
    bool pasted = false;
    // The rows go in at once; a page closed unstored takes its own away again.
    dao::Database* db = m_document->GetDatabase();
    // Recording must enclose the whole loop: takeRecordedInserts below collects the rows that the
    // page has to know about. An early return in between would skip that step.
    if (db)
        db->startRecordingInserts();
    for (auto& object : objects) {
        if (m_nPasteConfirm == 0 && fromThisPage(*object))
            continue;
        object->setPasteMemory(&memory);
        std::unique_ptr<CDrawObj> made(object->PasteIntoView(&clip, factory));
        // An object that cannot be made is left out and the rest still go in.
        if (!made)
            continue;
        // The plain pointer is kept because made is empty once the page has taken ownership.
        CDrawObj* added = made.get();
        m_page->AddObject(std::move(made));
        SelectObject(added, true);
        pasted = true;
    }
    memory.commit();
    if (db)
        m_page->notePastedRows(db->takeRecordedInserts());
    m_nPasteConfirm = 1;
    if (pasted)
        m_page->setModified();
    m_editor->refreshLists();
    UpdateColorBar();
    UpdateCharSetCombo();
    viewport()->update();
}

// Turns a move inside the page into a drag to another page. True means the gesture was taken over,
// even if no data travels in the end.
bool CDrawView::startObjectDrag(QPoint device, Qt::KeyboardModifiers keys)
{
    if (g_nCurrentTool != Tool::Select || g_nDragMode != DragMode::Move || m_dragRects.isEmpty())
        return false;
    QWidget* area = parentWidget() ? parentWidget() : this;
    const QRect bounds(area->mapToGlobal(QPoint(0, 0)), area->size());
    // Without Ctrl the pointer must first leave the area of the parent widget, or of the view if
    // it has none; with Ctrl the drag starts at once.
    if (!(keys & Qt::ControlModifier) && bounds.contains(viewport()->mapToGlobal(device)))
        return false;
    // The objects stay where they were; a copy travels.
    for (qsizetype i = 0; i < m_selection.size() && i < m_dragRects.size(); ++i)
        m_selection.at(i)->SetPosition(m_dragRects.at(i));
    m_dragRects.clear();
    m_bCaptured = false;
    // The move is ended before the drag starts, since QDrag::exec runs its own event loop and
    // mouse handling there must not find a half-finished move.
    g_nDragMode = DragMode::None;
    g_nDragHandle = 0;
    viewport()->update();
    QMimeData* data = SelectionData();
    if (!data)
        return true;
    if (PageDragStarter& starter = pageDragStarter()) {
        starter(*this, data);
        return true;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The action returned is ignored, so the originals stay even if the target reports a move.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    return true;
}

// QDragEnterEvent derives from QDragMoveEvent, so entering and moving share one format check.
void CDrawView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void CDrawView::dragMoveEvent(QDragMoveEvent* event)
{
    m_bDropAvailable = event->mimeData() && event->mimeData()->hasFormat(g_cfDrawSample);
    if (m_bDropAvailable) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CDrawView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_bDropAvailable = false;
    event->accept();
}

void CDrawView::dropEvent(QDropEvent* event)
{
    m_bDropAvailable = false;
    if (!event->mimeData() || !event->mimeData()->hasFormat(g_cfDrawSample)) {
        event->ignore();
        return;
    }
    // With -1 the user is asked when the objects are dropped back on the page they came from.
    PasteObjects(event->mimeData(), -1);
    activateFrame();
    setFocus();
    // Set before accepting, so that the drag's source is told of a copy.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
