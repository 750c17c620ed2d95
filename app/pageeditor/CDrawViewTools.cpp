// The page editor pane's selection and its drawing tools: what a press, a drag and a
// release do with the current tool, and the commands and keys that act on the selection.
#include "CDrawView.h"

#include "CColor16Bar.h"
#include "CDrawBitmap.h"
#include "CDrawDynField.h"
#include "FieldDefaults.h"
#include "CDrawPoly.h"
#include "CDrawRect.h"
#include "CDrawText.h"
#include "CVisuDoc.h"
#include "CommandIds.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "PageTools.h"

#include <QPainter>
#include <QRubberBand>

namespace {

// Object kinds whose moves follow the text raster, and those an arrow key may not resize.
bool followsTextStep(int shape)
{
    switch (shape) {
    case 4: case 5: case 6: case 10: case 11: case 17: case 18: case 19: return true;
    default: return false;
    }
}

// Returns true for the kinds that MoveByKey may resize with Shift held; a kind not listed here is
// refused and keeps its size.
bool resizesByKey(int shape)
{
    switch (shape) {
    case 0: case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 9: case 13: case 14: case 17: case 18:
        return true;
    default: return false;
    }
}

// The two points may come in either order, so a drag in any direction gives a proper box. The
// points (10,5) and (4,9) give the corners (4,5) and (10,9).
QRect boxOf(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

}  // namespace

// Null and objects of other kinds both give nullptr, so callers can pass whatever they hold and
// test the result once.
static CDrawDynField* fieldOf(CDrawObj* object)
{
    return object && object->IsKindOf(CDrawObj::Kind::DynField) ? static_cast<CDrawDynField*>(object) : nullptr;
}

// --- selection

void CDrawView::becomeSelectionOwner()
{
    // Assigning replaces the callbacks of the pane that owned the page before, so the page asks
    // just one pane. Both lambdas hold this pane's pointer and must not be called once the pane is
    // gone.
    m_page->onIsSelected = [this](const CDrawObj* object) { return IsSelected(object); };
    m_page->onDeselectAll = [this] { DeselectObject(nullptr); };
}

// With a null object and add false this only clears the selection. Text editing ends in either
// case, even when the object turns out to be selected already.
void CDrawView::SelectObject(CDrawObj* object, bool add, bool shift)
{
    if (CDrawObj* editing = m_page->editingText()) {
        if (m_selection.contains(editing))
            static_cast<CDrawText*>(editing)->m_bEditing = false;
        m_page->setEditingText(nullptr);
    }
    if (!add)
        DeselectObject(nullptr);
    // An object already in the list is not appended again, so the selection holds no duplicates
    // and its order stays as it was.
    if (!object || m_selection.contains(object))
        return;
    m_selection.append(object);
    // Bars, pointers and trends hand their colours to the next new field's sheet.
    if (object->m_nShape == ShapeBarGraph || object->m_nShape == ShapePointer) {
        fieldDefaults(m_document).color[0] = object->m_nLineColor;
        fieldDefaults(m_document).color[1] = object->m_nFillColor;
    } else if (object->m_nShape == ShapeTrend) {
        fieldDefaults(m_document).color[2] = object->m_nFillColor;
    }
    // Shift extends the selection over the area between the first selected object and this one.
    // With boxes (10,10)-(20,20) and (50,40)-(60,50) the area is (10,10)-(60,50), and objects
    // touching it are appended behind those two.
    if (shift && m_selection.size() > 1) {
        const QRect a = normalisedRect(m_selection.first()->m_rcPos), b = normalisedRect(object->m_rcPos);
        QRect box;
        box.setCoords(std::min(a.left(), b.left()), std::min(a.top(), b.top()), std::max(a.right(), b.right()),
                      std::max(a.bottom(), b.bottom()));
        for (CDrawObj* other : m_page->objects())
            if (!m_selection.contains(other) && other->IntersectsRect(box))
                m_selection.append(other);
    }
    UpdateColorBar();
    UpdateCharSetCombo();
    viewport()->update();
}

// A null object means the whole selection. Only that path clears text selections and removes empty
// objects from the page; dropping a single object leaves it on the page as it is.
void CDrawView::DeselectObject(CDrawObj* object)
{
    if (object) {
        m_selection.removeAll(object);
        UpdateCharSetCombo();
        UpdateColorBar();
        viewport()->update();
        return;
    }
    // The loop runs over a copy because the list is emptied first: an object removed from the page
    // below is then no longer in this pane's selection.
    const QList<CDrawObj*> selected = m_selection;
    m_selection.clear();
    for (CDrawObj* each : selected) {
        each->ClearTextSelection();
        // A text left empty has nothing to show: it leaves the page. A picture whose file
        // is missing keeps its row: the file may come back.
        if (each->IsEmptyObject() && !each->IsKindOf(CDrawObj::Kind::Bitmap)) {
            // The page's editing pointer is reset before the removal, so that it does not go on
            // naming an object that has left the page.
            if (m_page->editingText() == each)
                m_page->setEditingText(nullptr);
            m_page->RemoveObject(each);
        }
    }
    UpdateCharSetCombo();
    viewport()->update();
}

// Without add the old selection goes first, and that can take empty objects off the page before
// the loop walks its list.
void CDrawView::SelectWithinRect(const QRect& pageRect, bool add)
{
    if (!add)
        DeselectObject(nullptr);
    QRect box;
    box.setCoords(pageRect.left(), pageRect.top(), pageRect.right(), pageRect.bottom());
    for (CDrawObj* object : m_page->objects())
        if (!m_selection.contains(object) && m_page->isSelectable(object) && object->IntersectsRect(box))
            m_selection.append(object);
    viewport()->update();
}

// Objects already selected keep their places and the others are appended. The first entry
// therefore stays first, which matters because handle drags and the choice of step go by it.
void CDrawView::SelectAll()
{
    for (CDrawObj* object : m_page->objects())
        if (!m_selection.contains(object) && m_page->isSelectable(object))
            m_selection.append(object);
    UpdateColorBar();
    UpdateCharSetCombo();
    viewport()->update();
}

// While a single text is being edited, delete acts on the characters selected in it. Only when the
// text answers -1 does the object itself go.
void CDrawView::DeleteSelection()
{
    if (m_selection.size() == 1) {
        if (auto* text = dynamic_cast<CDrawText*>(m_selection.first()); text && text->m_bEditing) {
            if (text->DeleteSelection(false) != -1)
                return;
        }
    }
    // The removals need their own list, since the pane's selection is emptied before they start
    // and the loop over the panes edits the selections as it goes.
    const QList<CDrawObj*> gone = m_selection;
    m_selection.clear();
    // The other panes of the page let go of the objects too.
    for (CDrawView* pane : *m_panes)
        for (CDrawObj* object : gone)
            pane->m_selection.removeAll(object);
    for (CDrawObj* object : gone) {
        if (m_page->editingText() == object)
            m_page->setEditingText(nullptr);
        m_page->RemoveObject(object);
    }
}

// Works on exactly one object, and repaints only when the page reports that the order changed.
void CDrawView::Reorder(int command)
{
    if (m_selection.size() == 1 && m_page->MoveObjectInList(m_selection.first(), command))
        viewport()->update();
}

// --- the tools

void CDrawView::toolPress(QPoint page, Qt::KeyboardModifiers keys)
{
    // The tests run in order and the last branch takes every tool that none of them claims, Select
    // included.
    if (IsShapeTool(g_nCurrentTool))
        shapePress(page);
    else if (g_nCurrentTool == Tool::Polygon)
        polygonPress(page);
    else if (g_nCurrentTool == Tool::Text)
        StartTextAt(page, QString());
    else if (g_nCurrentTool == Tool::ColorPick)
        colorPickPress(page);
    else if (g_nCurrentTool == Tool::Bitmap)
        bitmapPress(page);
    else if (IsFieldPlacingTool(g_nCurrentTool))
        fieldPress(page);
    else if (IsFieldShapeTool(g_nCurrentTool))
        fieldShapePress(page);
    else
        selectPress(page, keys);
}

// Chooses what the coming drag does: a handle of the only selected object resizes, an object under
// the pointer moves, and an empty spot opens the rubber band. It ends by recording the start
// rectangles and the press point that toolMove and selectRelease work from.
void CDrawView::selectPress(QPoint page, Qt::KeyboardModifiers keys)
{
    const bool add = keys & (Qt::ShiftModifier | Qt::ControlModifier);
    g_nDragMode = DragMode::None;
    CDrawObj* under = m_page->ObjectAt(page);
    if (m_selection.size() == 1) {
        // The handle is tested before the object under the pointer counts, so a handle can be
        // grabbed even where another object covers it.
        g_nDragHandle = m_selection.first()->HitTestPoint(page.x(), page.y(), true);
        if (g_nDragHandle != 0)
            g_nDragMode = DragMode::Size;
    }
    // The fields of one variable with a list row share their length: a handle of one
    // takes them all along.
    if (CDrawDynField* field = fieldOf(under); field && !m_selection.isEmpty() && field->HasListRow()) {
        CDrawObj* first = m_selection.first();
        g_nDragHandle = first->HitTestPoint(page.x(), page.y(), true);
        // The press hit another object than the first selected one, so a handle found above is
        // given up and the ordinary selection rules below decide.
        if (under != first) {
            g_nDragMode = DragMode::None;
        } else if (g_nDragHandle != 0) {
            // Fields with the same MibID join behind the first entry. The first one is dragged by
            // its handle, and toolMove then passes its length on to the rest through
            // sizeFieldsLike.
            for (CDrawObj* object : m_page->objects()) {
                CDrawDynField* other = fieldOf(object);
                if (!other || other->m_recField.MibID != field->m_recField.MibID)
                    continue;
                other->m_bEditMark = true;
                if (!m_selection.contains(other))
                    m_selection.append(other);
            }
            g_nDragMode = DragMode::Size;
        } else {
            // A press inside the first field, away from its handles, moves that field alone: the
            // rest of the selection is dropped.
            g_nDragMode = DragMode::Move;
            m_selection = {under};
        }
    }
    if (g_nDragMode == DragMode::None && under) {
        g_nDragMode = DragMode::Move;
        // An object already selected stays so when no modifier is held, which lets a whole group
        // be dragged by one of its members. With Shift or Ctrl the press takes it out again, and
        // if that empties the selection the rubber band starts below.
        if (!m_selection.contains(under)) {
            SelectObject(under, add, keys & Qt::ShiftModifier);
        } else if (add) {
            DeselectObject(under);
            if (m_selection.isEmpty())
                g_nDragMode = DragMode::None;
        }
    }
    if (g_nDragMode == DragMode::None) {
        if (!add)
            DeselectObject(nullptr);
        g_nDragMode = DragMode::RubberBand;
        // The band is created on first use, belongs to the viewport and is reused by later drags.
        // It is placed in viewport coordinates, while the selection on release uses the page
        // coordinates of the same press.
        if (!m_band)
            m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
        m_band->setGeometry(QRect(m_ptDownDevice, QSize()));
        m_band->show();
    }
    if (m_selection.size() > 1)
        m_page->showStatus(QStringLiteral("0, 0;"));
    // These rectangles match m_selection index by index. Moves are computed from them and not from
    // the current positions, so repeated snapping cannot add up.
    m_dragRects.clear();
    for (CDrawObj* object : m_selection)
        m_dragRects.append(object->m_rcPos);
    m_ptDownPage = page;
}

// Puts a shape without extent on the page and starts a size drag on its handle 1. The following
// moves stretch it, and toolRelease removes it if it stayed too small.
void CDrawView::shapePress(QPoint page)
{
    const QPoint at = SnapPoint(page, m_page->snapToGrid() ? m_page->graphicStep() : QSize(1, 1));
    auto shape = std::make_unique<CDrawRect>(QRect(at, at));
    shape->m_nShape = g_nCurrentTool;
    shape->m_nRecordId = m_editor->newMasterId();
    shape->SetFillColorIndex(m_nFillColor, false);
    shape->SetLineColorIndex(m_nLineColor, false);
    // The page takes over the unique_ptr in the next step, so the plain pointer has to be fetched
    // before the move.
    CDrawRect* made = shape.get();
    m_page->AddObject(std::move(shape));
    m_page->setModified();
    g_nDragMode = DragMode::Size;
    g_nDragHandle = 1;
    // Selecting without add leaves the new shape as the only entry, so it is both the first one
    // that toolMove drags and the last one that toolRelease looks at.
    SelectObject(made);
    m_dragRects = {made->m_rcPos};
    m_ptDownPage = at;
}

void CDrawView::bitmapPress(QPoint page)
{
    const QPoint at = SnapPoint(page, m_page->snapToGrid() ? m_page->graphicStep() : QSize(1, 1));
    auto picture = std::make_unique<CDrawBitmap>(m_editor.get(), QRect(at, at));
    picture->setView(m_page.get());
    picture->LoadFromDatabase(0);
    picture->m_nRecordId = m_editor->newMasterId();
    picture->SetFillColorIndex(m_nFillColor, false);
    picture->SetLineColorIndex(m_nLineColor, false);
    CDrawBitmap* made = picture.get();
    m_page->AddObject(std::move(picture));
    m_page->setModified();
    g_nDragMode = DragMode::Size;
    g_nDragHandle = 1;
    SelectObject(made);
    m_dragRects = {made->m_rcPos};
    m_ptDownPage = at;
    // The pointer is brought to the snapped corner, so that the drag starts from where the picture
    // really begins.
    movePointerToPage(at);
}

// --- field tools

void CDrawView::sizeFieldsLike(CDrawDynField* field)
{
    field->SpreadLengthTo(m_selection);
    viewport()->update();
}

// Creates a field at the press point, then replays a press on its right edge so that the same
// button press goes on as a length drag. fieldRelease finishes the job with the property sheet.
void CDrawView::fieldPress(QPoint page)
{
    const int kind = g_nCurrentTool;
    const bool valueField = kind != Tool::TextList && kind != Tool::TextList2;
    // Taken before the field is added, because adding it marks the page modified; dropNewField
    // puts this state back when the sheet is cancelled.
    if (valueField)
        m_bModifiedAtPress = m_page->isModified();
    QPoint at = page;
    // Value fields are snapped twice, first to the device text step and then to the page's text
    // step. The two text list kinds start at the exact press point and are aligned only by
    // SnapRectToGrid.
    if (valueField) {
        const QSize docStep = m_page->deviceTextStep(), step = m_page->textStep();
        at = QPoint(snapToStep(at.x(), docStep.width()), snapToStep(at.y(), docStep.height()));
        at = SnapPoint(at, step);
    }
    auto field = std::make_unique<CDrawDynField>(m_editor.get(), QRect(at, at), kind);
    CDrawDynField* made = field.get();
    made->LoadFromDatabase(0);
    made->m_nShape = kind;
    made->m_nRecordId = m_editor->newMasterId();
    made->SetFillColorIndex(m_nFillColor, false);
    made->SetLineColorIndex(m_nLineColor, false);
    m_page->AddObject(std::move(field));
    made->SetCharSet(m_document->currentFont());
    made->InitForKind();
    if (!valueField) {
        made->m_strText = kind == Tool::TextList ? QStringLiteral("TextListen") : QStringLiteral(" ");
        made->FitWidthToText();
    }
    g_nDragMode = DragMode::None;
    made->SnapRectToGrid();
    // Called again because fitting the width and snapping may have changed the rectangle since the
    // first call.
    made->InitForKind();
    m_page->setModified();
    SelectObject(made);
    // Routes the release to fieldRelease even if the current tool is no longer a field tool by
    // then.
    m_bPlacing = true;
    // Dragging from the right edge sets the field's length.
    const QRect r = normalisedRect(made->m_rcPos);
    // The middle of the right edge: a field covering 100 to 140 across and 20 to 36 down gives
    // (140,28). The press has to land on a handle there to start a size drag.
    const QPoint edge(r.right(), (r.top() + r.bottom()) / 2);
    movePointerToPage(edge);
    const int tool = g_nCurrentTool;
    // The press runs as the Select tool. The field tool comes back afterwards, because
    // fieldRelease reads the kind from it and toolMove sets edit marks only under Select.
    g_nCurrentTool = Tool::Select;
    selectPress(edge, {});
    g_nCurrentTool = tool;
}

void CDrawView::fieldRelease(QPoint page)
{
    // The kind and the new object are read before selectRelease, which sets the current tool back
    // to Select.
    const int kind = g_nCurrentTool;
    const bool valueField = kind != Tool::TextList && kind != Tool::TextList2;
    CDrawObj* made = m_selection.isEmpty() ? nullptr : m_selection.last();
    selectRelease(page);
    m_bPlacing = false;
    CDrawDynField* field = fieldOf(made);
    if (!field)
        return;
    // A result of 0 from the sheet discards the field. For a value field the page's modified state
    // from before the press returns too; a text list leaves it set.
    if (field->EditProperties() == 0) {
        dropNewField(field, valueField);
        return;
    }
    if (valueField)
        field->m_nParentId = GetObjectId();
    viewport()->update();
}

void CDrawView::fieldShapePress(QPoint page)
{
    const int kind = g_nCurrentTool;
    // Only these three kinds need the earlier state, since fieldShapeRelease restores it for them
    // alone.
    if (kind == Tool::BarGraph || kind == Tool::Pointer || kind == Tool::Trend)
        m_bModifiedAtPress = m_page->isModified();
    const QPoint at = SnapPoint(page, m_page->snapToGrid() ? m_page->graphicStep() : QSize(1, 1));
    auto field = std::make_unique<CDrawDynField>(m_editor.get(), QRect(at, at), kind);
    CDrawDynField* made = field.get();
    made->LoadFromDatabase(0);
    made->m_nRecordId = m_editor->newMasterId();
    made->SetFillColorIndex(m_nFillColor, false);
    made->SetLineColorIndex(m_nLineColor, false);
    m_page->AddObject(std::move(field));
    m_page->setModified();
    g_nDragMode = DragMode::Size;
    g_nDragHandle = 1;
    SelectObject(made);
    m_dragRects = {made->m_rcPos};
    m_ptDownPage = at;
    movePointerToPage(at);
}

// Ends the drag of a field drawn as a shape, then opens its sheet. The rectangle is put in order
// first, so that InitForKind works on the final corners.
void CDrawView::fieldShapeRelease(QPoint page)
{
    const int kind = g_nCurrentTool;
    CDrawDynField* field = m_selection.isEmpty() ? nullptr : fieldOf(m_selection.last());
    if (!field) {
        selectRelease(page);
        return;
    }
    field->m_rcPos = normalisedRect(field->m_rcPos);
    field->InitForKind();
    // The rectangle began with both corners on the press point, so equal corners mean there was no
    // drag. A touch field is then dropped without showing its sheet.
    const bool empty = field->m_rcPos.topLeft() == field->m_rcPos.bottomRight();
    // Clearing the mode here makes the later selectRelease skip its size branch, so the field is
    // not snapped and its length is not confirmed there.
    g_nDragMode = DragMode::None;
    g_nDragHandle = 0;
    if (kind == Tool::TouchField && empty) {
        dropNewField(field, false);
        selectRelease(page);
        return;
    }
    // For these kinds the release is completed before the sheet opens. The other kinds switch to
    // Select first, show the sheet and complete the release last.
    if (kind == Tool::BarGraph || kind == Tool::Pointer || kind == Tool::Trend) {
        selectRelease(page);
        if (field->EditProperties() == 0)
            dropNewField(field, true);
    } else {
        g_nCurrentTool = Tool::Select;
        if (field->EditProperties() == 0)
            dropNewField(field, false);
        selectRelease(page);
    }
    viewport()->update();
}

// The selection lets go of the field before the page removes it. The modified flag is set last, so
// that the removal cannot change it again: a page unmodified before the press ends unmodified.
void CDrawView::dropNewField(CDrawObj* field, bool restoreModified)
{
    DeselectObject(nullptr);
    m_page->RemoveObject(field);
    if (restoreModified)
        m_page->setModifiedFlag(m_bModifiedAtPress);
    viewport()->update();
}

// QCursor::setPos wants screen coordinates, so the point goes from page to viewport and from there
// to the screen.
void CDrawView::movePointerToPage(QPoint page)
{
    QCursor::setPos(viewport()->mapToGlobal(pageToDevice(page)));
}

void CDrawView::bitmapRelease(QPoint page)
{
    // Fetched first because selectRelease ends the drag; the shape is checked afterwards, as the
    // last selected object need not be a picture.
    CDrawObj* made = m_selection.isEmpty() ? nullptr : m_selection.last();
    selectRelease(page);
    if (!made || made->m_nShape != ShapeBitmap)
        return;
    if (made->EditProperties() == 0) {
        DeselectObject(nullptr);
        m_page->RemoveObject(made);
    }
    viewport()->update();
}

// Without typed characters the placeholder is left selected as an object. With them the text is
// opened for editing and fed the characters. Either way the tool returns to Select, so the
// button's release is handled by selectRelease.
void CDrawView::StartTextAt(QPoint page, const QString& typed)
{
    auto text = std::make_unique<CDrawText>(QRect(page, page), QStringLiteral("Text"));
    CDrawText* made = text.get();
    text->m_nRecordId = m_editor->newMasterId();
    text->SetFillColorIndex(m_nFillColor, false);
    text->SetLineColorIndex(m_nLineColor, false);
    m_page->AddObject(std::move(text));
    made->SetCharSet(m_document->currentFont());
    made->Remeasure(false);
    made->SnapRectToGrid();
    m_page->setModified();
    SelectObject(made);
    g_nCurrentTool = Tool::Select;
    g_nDragMode = DragMode::None;
    if (typed.isEmpty())
        return;
    // The placeholder is selected whole: what is typed replaces it.
    const QRect r = normalisedRect(made->m_rcPos);
    // Imitates a double click one unit inside the top left corner, so that the point lies within
    // the text and not on its edge.
    made->TextDblClk(0, r.left() + 1, r.top() + 1);
    m_page->setEditingText(made);
    for (const QChar c : typed)
        made->KeyChar(c.unicode(), 1);
    viewport()->update();
}

// The first press creates the polygon and later ones fix a corner. Between presses the last point
// is a loose one that follows the pointer. Pressing at (10,10) gives (10,10),(11,10); moving to
// (50,10) drags the second point, and a press there fixes it and adds (51,10).
void CDrawView::polygonPress(QPoint page)
{
    const QPoint at = SnapPoint(page, m_page->snapToGrid() ? m_page->graphicStep() : QSize(1, 1));
    if (!m_pPolygon) {
        auto polygon = std::make_unique<CDrawPoly>(QRect(at, at));
        polygon->m_nRecordId = m_editor->newMasterId();
        polygon->SetFillColorIndex(m_nFillColor, false);
        polygon->SetLineColorIndex(m_nLineColor, false);
        m_pPolygon = polygon.get();
        m_page->AddObject(std::move(polygon));
        m_page->setModified();
        SelectObject(m_pPolygon);
        m_pPolygon->AddPoint(at);
    } else {
        // A press that snaps exactly onto the first point closes the polygon. The loose point is
        // taken off, and if no more than one point remains the whole object leaves the page.
        if (at == m_pPolygon->points().first()) {
            m_bCaptured = false;
            m_pPolygon->RemoveLastPoint();
            if (m_pPolygon->pointCount() <= 1) {
                DeselectObject(nullptr);
                m_page->RemoveObject(m_pPolygon);
            }
            m_pPolygon = nullptr;
            g_nCurrentTool = Tool::Select;
            g_nDragMode = DragMode::None;
            g_nDragHandle = 0;
            viewport()->update();
            return;
        }
        // The point that followed the pointer lands where the button went down.
        m_pPolygon->DragHandle(m_pPolygon->pointCount(), at.x(), at.y());
    }
    m_pPolygon->AddPoint(at + QPoint(1, 0));
    g_nDragMode = DragMode::Size;
    g_nDragHandle = m_pPolygon->CountHandles();
    m_ptDownPage = at;
    // Keeps pointer moves coming after the button is up, since toolMove ignores them without
    // capture.
    m_bCaptured = true;
}

void CDrawView::polygonMove(QPoint page, bool leftButton)
{
    if (!m_pPolygon)
        return;
    // With the button held the polygon is drawn freehand.
    if (leftButton)
        m_pPolygon->AddPoint(page);
    else
        m_pPolygon->DragHandle(m_pPolygon->CountHandles(), page.x(), page.y());
    g_nDragHandle = m_pPolygon->CountHandles();
    viewport()->update();
}

// Ends the polygon where it stands and leaves it on the page. Choosing another tool while one is
// open ends it the same way.
void CDrawView::polygonDoubleClick()
{
    if (!m_pPolygon)
        return;
    m_bCaptured = false;
    const QPolygon& points = m_pPolygon->points();
    const int count = m_pPolygon->pointCount();
    // The press before the double click left a loose point on its corner or one unit to the right,
    // such as (40,30),(41,30); it is removed. A polygon of two points keeps both, so it does not
    // shrink to one.
    if (count > 2) {
        const QPoint last = points.at(count - 1), before = points.at(count - 2);
        if (last == before || last == before + QPoint(1, 0))
            m_pPolygon->RemoveLastPoint();
    }
    m_pPolygon = nullptr;
    g_nCurrentTool = Tool::Select;
    g_nDragMode = DragMode::None;
    g_nDragHandle = 0;
    viewport()->update();
}

void CDrawView::colorPickPress(QPoint page)
{
    // A press beside all objects keeps the current colours. The tool stays on until the release,
    // where selectRelease returns to Select.
    if (const CDrawObj* object = m_page->ObjectAt(page)) {
        m_nLineColor = object->m_nLineColor;
        m_nFillColor = object->m_nFillColor;
    }
    showColorsOnBar();
}

void CDrawView::showColorsOnBar() const
{
    // The bar may not exist. The colour index is added to the base command, the same numbering
    // that registerToolCommands uses for the cells.
    if (CColor16Bar* bar = CColor16Bar::instance()) {
        bar->OnColorCommand(CColor16Bar::FillCommand + m_nFillColor);
        bar->OnColorCommand2(CColor16Bar::LineCommand + m_nLineColor);
    }
}

// The colour is remembered for objects drawn later and also given to the selected ones. The page
// counts as modified only if something was selected.
void CDrawView::applyColor(bool fill, int index)
{
    (fill ? m_nFillColor : m_nLineColor) = index;
    for (CDrawObj* object : m_selection) {
        if (fill)
            object->SetFillColorIndex(index, true);
        else
            object->SetLineColorIndex(index, true);
    }
    if (!m_selection.isEmpty())
        m_page->setModified();
    showColorsOnBar();
    viewport()->update();
}

void CDrawView::toolMove(QPoint page, QPoint device, bool captured)
{
    if (!captured)
        return;
    if (g_nCurrentTool == Tool::Polygon) {
        polygonMove(page, m_mouseButtons & Qt::LeftButton);
        return;
    }
    // Tried before the drag modes: when it returns true the move is used up and nothing on the
    // page changes.
    if (startObjectDrag(device, m_mouseKeys))
        return;
    if (g_nDragMode == DragMode::RubberBand) {
        if (m_band)
            m_band->setGeometry(boxOf(m_ptDownDevice, device));
        return;
    }
    if (m_selection.isEmpty() || page == m_ptDownPage)
        return;
    CDrawObj* first = m_selection.first();
    // The first selected object sets the step for the whole selection. Kinds that follow the text
    // step use it even when snapping to the grid is off.
    const QSize step = followsTextStep(first->m_nShape) ? m_page->deviceTextStep()
                       : m_page->snapToGrid()           ? m_page->graphicStep()
                                                        : QSize(1, 1);
    if (g_nDragMode == DragMode::Move) {
        // The offset is measured from the press point, which stays fixed during a move, and is
        // applied to the recorded start rectangles.
        const QPoint offset = SnapOffset(page - m_ptDownPage, step);
        const QSize extent = m_page->pageSize() + QSize(640, 240);
        const QList<QRect> moved = MoveRects(m_dragRects, offset, extent);
        // Both lengths are checked, so a selection that changed since the press cannot index past
        // the recorded rectangles.
        for (qsizetype i = 0; i < m_selection.size() && i < moved.size(); ++i)
            m_selection.at(i)->SetPosition(moved.at(i));
        if (m_selection.size() == 1)
            first->ShowStatus();
        else
            m_page->showStatus(QStringLiteral("%1, %2;").arg(offset.x()).arg(offset.y()));
    } else if (g_nDragMode == DragMode::Size && g_nDragHandle != 0) {
        // Only the first object follows the pointer, and without snapping here: selectRelease
        // snaps it at the end. The press point moves along, so a repeated event at the same place
        // is ignored.
        first->DragHandle(g_nDragHandle, page.x(), page.y());
        first->ShowStatus();
        m_ptDownPage = page;
        if (CDrawDynField* field = fieldOf(first); field && g_nCurrentTool == Tool::Select) {
            field->m_bEditMark2 = true;
            if (m_selection.size() > 1)
                sizeFieldsLike(field);
        }
    }
    viewport()->update();
}

void CDrawView::hover(QPoint page)
{
    Qt::CursorShape shape = HoverCursorOfTool(g_nCurrentTool);
    if (g_nCurrentTool == Tool::Select && !m_selection.isEmpty()) {
        CDrawObj* first = m_selection.first();
        first->ShowStatus();
        // Hovering grabs nothing: a field keeps the handle of its last press.
        CDrawDynField* field = fieldOf(first);
        // Saved because the hit test can change the grabbed handle, which is put back right after
        // it.
        const int grabbed = field ? field->m_nGrabbedHandle : 0;
        const int handle = first->HitTestPoint(page.x(), page.y(), true);
        if (field)
            field->m_nGrabbedHandle = grabbed;
        if (handle > 0)
            shape = first->HandleCursor(handle);  // mirrored for a rectangle drawn backwards
    }
    viewport()->setCursor(shape);
}

void CDrawView::toolRelease(QPoint page)
{
    // A polygon keeps the mouse until it is closed or double clicked.
    if (g_nCurrentTool == Tool::Polygon) {
        // With no polygon open the mouse is let go, for instance after the press that closed it.
        m_bCaptured = m_pPolygon != nullptr;
        return;
    }
    if (g_nCurrentTool == Tool::Bitmap) {
        bitmapRelease(page);
        return;
    }
    if (IsFieldPlacingTool(g_nCurrentTool) || m_bPlacing) {
        fieldRelease(page);
        return;
    }
    if (IsFieldShapeTool(g_nCurrentTool)) {
        fieldShapeRelease(page);
        return;
    }
    if (IsShapeTool(g_nCurrentTool) && !m_selection.isEmpty()) {
        CDrawObj* made = m_selection.last();
        // The tiny shape is removed first, so that the replayed press finds what lay beneath it.
        // On an empty spot that press opens a rubber band, which selectRelease below closes as a
        // box of a single point.
        if (IsTooSmall(made->m_rcPos, made->isLine())) {
            // A click with a shape tool selects what lies there.
            DeselectObject(nullptr);
            m_page->RemoveObject(made);
            g_nDragMode = DragMode::None;
            selectPress(page, {});
        }
    }
    selectRelease(page);
}

// The common end of a drag: it completes the band or the resize, then resets mode, handle, tool
// and start rectangles. Callers that still need the tool must read it before.
void CDrawView::selectRelease(QPoint page)
{
    if (g_nDragMode == DragMode::RubberBand && m_band) {
        m_band->hide();
        // Adding is right in both cases, because selectPress already cleared the selection if no
        // modifier was held.
        SelectWithinRect(boxOf(m_ptDownPage, page), true);
    } else if (g_nDragMode == DragMode::Size && !m_selection.isEmpty()) {
        CDrawObj* first = m_selection.first();
        // A line keeps the order of its ends. Drawn from (50,10) to (10,40), it would become
        // (10,10) to (50,40) when normalised, which is the other diagonal.
        if (!first->isLine())
            first->m_rcPos = normalisedRect(first->m_rcPos);
        first->SnapRectToGrid();
        if (CDrawDynField* field = fieldOf(first); field && field->ConfirmLength() >= 0)
            field->m_bEditMark = field->m_bEditMark2 = true;
    }
    g_nDragMode = DragMode::None;
    g_nDragHandle = 0;
    g_nCurrentTool = Tool::Select;
    m_dragRects.clear();
    viewport()->update();
}

void CDrawView::toolDoubleClick(QPoint)
{
    if (g_nCurrentTool == Tool::Polygon) {
        polygonDoubleClick();
        return;
    }
    if (g_nCurrentTool == Tool::Select && m_selection.size() == 1) {
        // While the sheet is open the mode is one in which toolMove adjusts only the band, so a
        // stray move does not shift or resize the object by that route.
        g_nDragMode = DragMode::RubberBand;
        m_selection.first()->EditProperties();
        g_nDragMode = DragMode::None;
    }
}

// --- keys

bool CDrawView::MoveByKey(int key, bool shift)
{
    // Returns true only when the object's rectangle really changed. A text being edited is left
    // alone, so arrow keys do not move it.
    if (m_selection.size() != 1)
        return false;
    CDrawObj* object = m_selection.first();
    if (auto* text = dynamic_cast<CDrawText*>(object); text && text->m_bEditing)
        return false;
    const QSize step = followsTextStep(object->m_nShape) ? m_page->deviceTextStep() : m_page->deviceGraphicStep();
    QRect r = object->m_rcPos;
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    if (shift) {
        if (!resizesByKey(object->m_nShape))
            return false;
        QRect n = normalisedRect(r);
        // These are distances between edges, one less than QRect's own width and height. Shrinking
        // needs more than one step: with a step of 8, a distance of 8 is refused and 9 becomes 1.
        // The top left corner stays put.
        const int w = n.right() - n.left(), h = n.bottom() - n.top();
        switch (key) {
        case Qt::Key_Left:
            if (w <= step.width())
                return false;
            n.setRight(n.right() - step.width());
            break;
        case Qt::Key_Up:
            if (h <= step.height())
                return false;
            n.setBottom(n.bottom() - step.height());
            break;
        case Qt::Key_Right: n.setRight(n.right() + step.width()); break;
        case Qt::Key_Down: n.setBottom(n.bottom() + step.height()); break;
        default: return false;
        }
        r = n;
    } else {
        int dx = 0, dy = 0;
        switch (key) {
        // The step is cut short at the page's left edge: with a step of 8 and the edge at 5 the
        // object moves by 5, and at 0 not at all. Both sides are compared because a rectangle
        // drawn backwards has its right side on the left. Right and down have no such limit.
        case Qt::Key_Left: dx = -std::min(step.width(), std::min(l, rr)); break;
        case Qt::Key_Up: dy = -std::min(step.height(), std::min(t, b)); break;
        case Qt::Key_Right: dx = step.width(); break;
        case Qt::Key_Down: dy = step.height(); break;
        default: return false;
        }
        if (dx == 0 && dy == 0)
            return false;
        r.translate(dx, dy);
    }
    if (r == object->m_rcPos)
        return false;
    // Called while the object still holds its old rectangle, so it applies to the place being
    // left.
    object->Invalidate();
    object->m_rcPos = r;
    object->ShowStatus();
    m_page->setModified();
    return true;
}

// --- commands

void CDrawView::registerToolCommands()
{
    // 32783 (polygon) is on no bar and no menu: polygons are never stored.
    for (int command : {32770, 32771, 32772, 32773, 32774, 32783, 32815, 32825, 32872, 32816, 32817, 32818, 32819,
                        33143, 32820, 33148, 32914, 32915, 51716, 34167}) {
        const int tool = ToolOfCommand(command);
        onCommand(
            command,
            [this, tool] {
                // An open polygon is finished before the tool is set, because finishing it
                // switches the tool to Select and would undo the choice.
                if (m_pPolygon && tool != Tool::Polygon)
                    polygonDoubleClick();
                g_nCurrentTool = tool;
                if (tool == Tool::BarGraph || tool == Tool::Pointer)
                    fieldDefaults(m_document).barOrPointer = tool == Tool::Pointer ? 1 : 0;
                // Select and colour picking work with what is already selected, so they keep it;
                // the other tools start with an empty selection.
                if (tool != Tool::Select && tool != Tool::ColorPick)
                    DeselectObject(nullptr);
            },
            [tool](CommandUpdate& ui) { ui.SetCheck(g_nCurrentTool == tool); });
    }
    for (int cell = 0; cell < 16; ++cell) {
        onCommand(CColor16Bar::FillCommand + cell, [this, cell] { applyColor(true, cell); });
        onCommand(CColor16Bar::LineCommand + cell, [this, cell] { applyColor(false, cell); });
    }
    auto some = [this](CommandUpdate& ui) { ui.Enable(!m_selection.isEmpty()); };
    onCommand(Cmd::SelectAll, [this] { SelectAll(); },
              [this](CommandUpdate& ui) { ui.Enable(!m_page->objects().isEmpty()); });
    onCommand(Cmd::EditDelete, [this] { DeleteSelection(); }, some);
    // Enabled for exactly one object, the same condition that Reorder checks.
    for (int command : {Cmd::ToFront, Cmd::ToBack, Cmd::Forward, Cmd::Backward})
        onCommand(command, [this, command] { Reorder(command); },
                  [this](CommandUpdate& ui) { ui.Enable(m_selection.size() == 1); });
}

void CDrawView::paintSelection(QPainter& painter)
{
    // Selected objects are painted again in the order of selection, each followed by its handles,
    // so one selected later can cover the handles of an earlier one.
    for (CDrawObj* object : m_selection) {
        object->Paint(painter);
        object->PaintHandles(painter, 1);
    }
}
