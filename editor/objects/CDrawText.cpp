/*
 * Edits and paints a text of one line in equal-width cells. Mouse and keys set a caret and a
 * selection, counted in characters from 0 to the text length; changes go through DeleteSelection
 * and insertText, and Remeasure then fits the box to the text. m_bEditing gates deletion, and
 * startEditing sets it and tells the view which text is being edited. The order matters in most
 * handlers: ExtendSelection reads the old caret, so the caret is moved after it.
 */
#include "CDrawText.h"

#include "CCharSet.h"
#include "LanguagePack.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

namespace {

// Cells of a text whose character set is not defined, so it stays reachable.
constexpr int FallbackCellWidth = 8;
constexpr int FallbackCellHeight = 16;

// Key codes the view maps Qt keys to.
constexpr int KeyBackspace = 8, KeyEnter = 13, KeyEscape = 27;
constexpr int KeyEnd = 35, KeyHome = 36, KeyLeft = 37, KeyRight = 39, KeyDelete = 46;

// Control characters count as blank like the space; a no-break space (160) does not.
bool isBlank(QChar c) { return c.unicode() <= 32; }

QRect rectOf(int left, int top, int right, int bottom)
{
    QRect r;
    r.setCoords(left, top, right, bottom);
    return r;
}

// Right and bottom are exclusive, so two texts side by side don't both claim the shared edge.
bool inside(const QRect& corners, int x, int y)
{
    const QRect n = normalisedRect(corners);
    return n.left() <= x && x < n.right() && n.top() <= y && y < n.bottom();
}

}  // namespace

CDrawText::CDrawText() { m_nShape = ShapeText; }

CDrawText::CDrawText(const QRect& position, const QString& text) : CDrawRect(position), m_strText(text)
{
    m_nShape = ShapeText;
    // Selects the whole text, so the first character typed replaces it.
    ExtendSelection(-1);
}

CCharSet* CDrawText::charSetObject() const { return m_pView ? m_pView->charSet(m_nCharSet) : nullptr; }

// Texts advance one cell per character, as the panel draws them.
int CDrawText::TextWidth(int count) const
{
    // A negative or too large count means the whole text.
    const int n = count < 0 || count > m_strText.size() ? int(m_strText.size()) : count;
    const CCharSet* set = charSetObject();
    const int cell = set && set->cellWidth() > 0 ? set->cellWidth() : FallbackCellWidth;
    return n * cell;
}

int CDrawText::CharPosition(int x) const
{
    const int length = int(m_strText.size());
    const int left = normalisedRect(m_rcPos).left();
    for (int i = 0; i < length; ++i) {
        // The 3 moves the switch to the next position to just past mid-cell: with cells of 8,
        // offsets 0 to 4 give position 0 and offsets 5 to 12 give position 1. A point beyond the
        // last cell gives the text length.
        if (x - left + 3 < TextWidth(i + 1))
            return i;
    }
    return length;
}

// Moves the free end of the selection to p while m_nAnchor marks the fixed end; -1 selects
// everything. Example: with the caret at 3 and no anchor, p = 5 selects 3 to 5, and a following p
// = 1 flips it to 1 to 3.
void CDrawText::ExtendSelection(int p)
{
    if (p == -1) {
        m_nAnchor = m_nCaret;
        m_nSelStart = 0;
        m_nSelEnd = int(m_strText.size());
        return;
    }
    // The anchor starts at the caret, so callers must not have moved the caret to p yet.
    if (m_nAnchor == -1)
        m_nAnchor = m_nSelStart = m_nSelEnd = m_nCaret;
    if (p < m_nSelStart) {
        m_nSelStart = p;
        m_nSelEnd = m_nAnchor;
    } else if (p > m_nSelEnd) {
        m_nSelEnd = p;
        m_nSelStart = m_nAnchor;
    } else if (p == m_nSelStart || p == m_nSelEnd) {
        // Coming back to the anchor empties the selection; reaching the other end changes nothing.
        if (p == m_nAnchor)
            m_nSelStart = m_nSelEnd = p;
    } else if (m_nCaret > p) {
        // Inside the selection the caret tells which end is free: with 2 to 6 selected and the
        // caret at 6, p = 4 leaves 2 to 4. With the caret at the left end the start moves instead.
        m_nSelEnd = p;
    } else {
        m_nSelStart = p;
    }
}

void CDrawText::ClearTextSelection()
{
    // -1 means no selection is running; the next ExtendSelection starts one at the caret.
    m_nAnchor = -1;
    m_nSelStart = m_nSelEnd = m_nCaret;
}

// Removes the selection, or without one the character at the caret unless keepChar is set. Returns
// the new caret, or -1 outside editing, where nothing changes.
int CDrawText::DeleteSelection(bool keepChar)
{
    if (!m_bEditing)
        return -1;
    if (hasSelection()) {
        m_strText.remove(m_nSelStart, m_nSelEnd - m_nSelStart);
        m_nCaret = m_nSelStart;
    } else if (!keepChar && m_nCaret < m_strText.size()) {
        m_strText.remove(m_nCaret, 1);
    }
    m_nCaret = std::clamp(m_nCaret, 0, int(m_strText.size()));
    // Comes after the caret is final, because the emptied selection is placed there.
    ClearTextSelection();
    Remeasure(true);
    return m_nCaret;
}

void CDrawText::Remeasure(bool repaint)
{
    const CCharSet* set = charSetObject();
    const int height = set && set->cellHeight() > 0 ? set->cellHeight() : FallbackCellHeight;
    const QRect measured = rectOf(m_rcPos.left(), m_rcPos.top(), m_rcPos.left() + TextWidth(), m_rcPos.top() + height);
    // The way Paint uses: asking for a repaint or marking the page modified from there would make
    // each painting cause another.
    if (!repaint) {
        m_rcPos = measured;
        return;
    }
    // Repaints the old area before the box changes and the new one afterwards, as the text may
    // have become shorter.
    Invalidate();
    m_rcPos = measured;
    SnapRectToGrid();
    if (m_pView)
        m_pView->setModified();
    Invalidate();
}

void CDrawText::startEditing()
{
    m_bEditing = true;
    if (m_pView)
        m_pView->setEditingText(this);
}

void CDrawText::insertText(const QString& text, bool moveCaret)
{
    m_nCaret = std::clamp(m_nCaret, 0, int(m_strText.size()));
    m_strText.insert(m_nCaret, text);
    // Without moveCaret the caret stays in front of the new text, as after a paste; typing moves
    // it behind.
    if (moveCaret)
        m_nCaret += int(text.size());
    ClearTextSelection();
}

void CDrawText::SetCharSet(int index)
{
    // The view is asked for sets 0 to 3 only; other numbers take the nearest of these.
    m_nCharSet = quint8(std::clamp(index, 0, 3));
    Remeasure(true);
    UpdateTypeText();
}

// --- clipboard

void CDrawText::CopyText()
{
    if (!hasSelection())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_strText.mid(m_nSelStart, m_nSelEnd - m_nSelStart));
}

void CDrawText::CutText()
{
    CopyText();
    // DeleteSelection refuses outside editing. Its true argument keeps a cut without a selection
    // from removing the character at the caret.
    m_bEditing = true;
    DeleteSelection(true);
    ShowStatus();
}

void CDrawText::PasteText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText())
        return;
    // Must come before DeleteSelection, which would otherwise leave the selected text in place.
    startEditing();
    if (hasSelection())
        DeleteSelection(true);
    // Only the first line: a static text is one line.
    insertText(data->text().section(u'\n', 0, 0).remove(u'\r'), false);
    Remeasure(true);
    ShowStatus();
}

// --- keys

int CDrawText::KeyChar(int character, int)
{
    switch (character) {
    // KeyDown has already removed the character; taking the code here keeps it from being inserted
    // as text.
    case KeyBackspace:
        ShowStatus();
        Invalidate();
        return 1;
    case KeyEnter:
    case KeyEscape: {
        m_bEditing = false;
        if (m_pView) {
            m_pView->setEditingText(nullptr);
            const QRect n = normalisedRect(m_rcPos);
            // Puts the pointer one and a half text steps below the lower left corner: 24 units
            // with a step height of 16.
            m_pView->movePointerTo(QPoint(n.left(), n.bottom() + m_pView->textStep().height() * 3 / 2));
            m_pView->deselectAll();
        }
        ShowStatus();
        Invalidate();
        return 1;
    }
    default: break;
    }
    if (m_pView)
        m_pView->setModified();
    Invalidate();
    // Typing into a text not yet in editing starts at its beginning, or replaces what is selected.
    if (!m_bEditing) {
        m_bEditing = true;
        m_nCaret = 0;
    }
    if (hasSelection())
        DeleteSelection(true);
    insertText(QString(QChar(char16_t(character))), true);
    startEditing();
    Remeasure(true);
    ShowStatus();
    return 1;
}

int CDrawText::KeyDown(int key, int repeat, int flags)
{
    switch (key) {
    case KeyBackspace: {
        // A text not in editing takes its caret to the end first.
        const int caret = m_bEditing ? m_nCaret : int(m_strText.size());
        // Nothing lies before the caret, yet the key counts as handled.
        if (caret == 0 && !hasSelection())
            return 1;
        if (!m_strText.isEmpty()) {
            if (!m_bEditing) {
                m_nCaret = int(m_strText.size());
                ClearTextSelection();
                startEditing();
            }
            // Backspace moves the caret as the Left key does and then deletes the character there.
            // If there is a selection, DeleteSelection removes that instead and sets the caret to
            // its start.
            m_nCaret = CaretLeft();
            DeleteSelection(false);
            ShowStatus();
        }
        return 1;
    }
    case KeyEnd:
    case KeyHome:
    case KeyLeft:
    case KeyRight: {
        const int target = key == KeyEnd    ? int(m_strText.size())
                           : key == KeyHome ? 0
                           : key == KeyLeft ? CaretLeft()
                                            : CaretRight();
        // Bit 2 is the one TextMouseDown sets for Shift; with it the selection grows from the old
        // caret, without it the selection is dropped.
        if (m_wKeyState & 2) {
            ExtendSelection(target);
            m_nCaret = target;
        } else {
            m_nCaret = target;
            ClearTextSelection();
        }
        ShowStatus();
        Invalidate();
        return 1;
    }
    case KeyDelete:
        // -1 tells the caller that the text did not use the key, unlike the 1 for an empty text in
        // editing.
        if (!m_bEditing)
            return -1;
        if (!m_strText.isEmpty()) {
            DeleteSelection(false);
            ShowStatus();
        }
        return 1;
    default: return CDrawRect::KeyDown(key, repeat, flags);
    }
}

// --- mouse

int CDrawText::TextMouseDown(int flags, int x, int y)
{
    // A click on a handle is left to the tool, so the text can still be moved or sized by it.
    if (CDrawObj::HitTestPoint(x, y, true) == 0 && inside(m_rcPos, x, y)) {
        m_nAnchor = -1;
        // Bit 16 stands for the pressed button until TextMouseUp clears it; 18 adds the Shift bit.
        m_wKeyState = (flags & MouseShift) ? 18 : 16;
        m_nCaret = CharPosition(x);
        // With the anchor just cleared and the caret at the same position, this sets an empty
        // selection that a drag can extend.
        ExtendSelection(m_nCaret);
        startEditing();
        Invalidate();
        return 1;
    }
    m_bEditing = false;
    Invalidate();
    return 0;
}

int CDrawText::TextMouseUp(int, int, int)
{
    m_rcPos = normalisedRect(m_rcPos);
    if (!m_bEditing)
        return 0;
    m_wKeyState &= quint16(~16u);
    return 1;
}

int CDrawText::TextMouseMove(int flags, QPoint point)
{
    if (point == m_ptLastMouse || !m_bEditing)
        return 0;
    m_ptLastMouse = point;
    // A move without the left button or outside the text is taken but leaves the selection alone.
    if (!(flags & MouseLeftButton) || !inside(m_rcPos, point.x(), point.y()))
        return 1;
    const int position = CharPosition(point.x());
    ExtendSelection(position);
    m_nCaret = position;
    m_bEditing = true;
    Invalidate();
    return 1;
}

int CDrawText::TextDblClk(int, int x, int y)
{
    if (!inside(m_rcPos, x, y))
        return 0;
    const int length = int(m_strText.size());
    int i = CharPosition(x);
    if (i == 0) {
        if (length == 0 || isBlank(m_strText.at(0)))
            return 0;
    } else if (i == length || isBlank(m_strText.at(i))) {
        // A double click just behind a word still picks it: in "ab cd" position 2 is the blank, so
        // the search starts at "b" and selects 0 to 2. Position 0 has nothing before it and is
        // handled apart.
        --i;
        if (isBlank(m_strText.at(i)))
            return 0;
    }
    int start = i;
    while (start > 0 && !isBlank(m_strText.at(start - 1)))
        --start;
    int end = i;
    while (end < length && !isBlank(m_strText.at(end)))
        ++end;
    m_nSelStart = start;
    m_nSelEnd = end;
    // The anchor at the start and the caret at the end let a later extension continue from the
    // word's beginning.
    m_nAnchor = start;
    m_nCaret = end;
    m_wKeyState = 0;
    startEditing();
    Invalidate();
    return 1;
}

// --- geometry

bool CDrawText::usesOutsideHandles() const
{
    // These shapes have their handles around the box instead of on it, which leaves the characters
    // uncovered.
    switch (m_nShape) {
    case ShapeText:
    case ShapeSetValue:
    case ShapeActualValue:
    case ShapeTextList:
    case ShapeTextList2:
    case ShapeSetActualValue: return true;
    default: return false;
    }
}

QRect CDrawText::HandleRect(int handle) const
{
    if (!usesOutsideHandles())
        return CDrawRect::HandleRect(handle);
    const QPoint p = HandlePoint(handle);
    const int x = p.x(), y = p.y();
    // Handles run clockwise from the top left corner; each block touches its point from outside,
    // and the last case is the middle of the left side.
    switch (handle) {
    case 1: return rectOf(x - 5, y - 5, x, y);
    case 2: return rectOf(x - 2, y - 5, x + 2, y);
    case 3: return rectOf(x, y - 5, x + 5, y);
    case 4: return rectOf(x, y - 3, x + 5, y + 2);
    case 5: return rectOf(x, y, x + 5, y + 5);
    case 6: return rectOf(x - 2, y, x + 2, y + 5);
    case 7: return rectOf(x - 5, y, x, y + 5);
    default: return rectOf(x - 5, y - 3, x, y + 2);
    }
}

bool CDrawText::IntersectsRect(const QRect& rect) const
{
    QRect r = rect;
    if ((usesOutsideHandles() || m_nShape == ShapeStateText) && m_pView && m_pView->isSelected(this)) {
        const QRect n = normalisedRect(rect);
        // Grows the tested rectangle by the 5 units the handles reach out, so a selected text is
        // also found when only its handles are touched.
        r = rectOf(n.left() - 5, n.top() - 5, n.right() + 5, n.bottom() + 5);
    }
    return CDrawRect::IntersectsRect(r);
}

// Bypasses the minimum size check of CDrawRect; the size follows from the characters at the next
// Remeasure.
void CDrawText::SetPosition(const QRect& rect) { CDrawObj::SetPosition(rect); }

void CDrawText::SnapPointToGrid(QPoint& point) const
{
    const QSize step = m_pView ? m_pView->textStep() : QSize(1, 1);
    point = QPoint(snapToStep(point.x(), step.width()), snapToStep(point.y(), step.height()));
}

void CDrawText::SnapRectToGrid()
{
    const QSize step = m_pView ? m_pView->textStep() : QSize(1, 1);
    const QRect n = normalisedRect(m_rcPos);
    // At least 1, as a step of 0 would divide by zero below.
    const int sx = std::max(1, step.width()), sy = std::max(1, step.height());
    // Moves the corner back to the grid and keeps the size: with a step of 8, left 21 and right 61
    // become 16 and 56.
    const int left = n.left() - n.left() % sx, top = n.top() - n.top() % sy;
    m_rcPos = rectOf(left, top, left + n.right() - n.left(), top + n.bottom() - n.top());
}

// --- painting

void CDrawText::Paint(QPainter& painter)
{
    // Fits the box first, so a character set changed in the meantime shows with its current cell
    // size.
    Remeasure(false);
    const CCharSet* set = charSetObject();
    const QRect n = normalisedRect(m_rcPos);
    const QRect area(n.left(), n.top(), n.right() - n.left(), n.bottom() - n.top());
    const QColor textColor = qtColor(m_LinePen.color), background = qtColor(m_FillBrush.color);
    const bool opaque = m_nFillColor != 254;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setClipRect(area, Qt::IntersectClip);
    if (opaque)
        painter.fillRect(area, background);
    if (set) {
        painter.setPen(textColor);
        set->DrawCells(painter, area.topLeft(), m_strText);
    }
    // Without a view the text paints as if active, selection and caret included.
    const bool active = !m_pView || m_pView->isActiveView();
    if (active && hasSelection()) {
        const int x = n.left() + TextWidth(m_nSelStart);
        const QRect selected(x, n.top(), TextWidth(m_nSelEnd) - TextWidth(m_nSelStart), area.height());
        // The selection swaps the two colours: a block in the text colour with the characters
        // redrawn in the background colour.
        painter.fillRect(selected, textColor);
        if (set) {
            painter.setPen(background);
            set->DrawCells(painter, selected.topLeft(), m_strText.mid(m_nSelStart, m_nSelEnd - m_nSelStart));
        }
    } else if (active && m_bEditing) {
        const QRect caret(n.left() + TextWidth(m_nCaret), n.top(), 2, area.height());
        // Behind the last character the caret lies just outside the area: three cells of 8 end at
        // 23 and the caret covers 24 and 25. The clip would hide it.
        painter.setClipping(false);
        if (m_nCaret >= m_strText.size()) {
            painter.fillRect(caret, Qt::black);
        } else {
            // Difference with white inverts the pixels below, which keeps the character under the
            // caret readable.
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.fillRect(caret, Qt::white);
        }
    }
    painter.restore();
}

void CDrawText::PaintHandles(QPainter& painter, int state)
{
    // Only a plain text in editing gets the hatched frame; other cases keep the usual handles.
    if (m_nShape != ShapeText || !m_bEditing || (state != 1 && state != 2)) {
        CDrawRect::PaintHandles(painter, state);
        return;
    }
    const QRect n = normalisedRect(m_rcPos);
    const int l = n.left(), t = n.top(), r = n.right(), b = n.bottom();
    const QBrush hatch(Qt::black, Qt::BDiagPattern);
    painter.save();
    painter.setBrushOrigin(0, 0);
    // Four bands of 5 units form the frame around the box, leaving the text itself free.
    for (const QRect& band : {rectOf(l - 5, t - 5, r + 6, t), rectOf(r + 1, t - 5, r + 6, b + 5),
                              rectOf(l - 5, b, r + 6, b + 5), rectOf(l - 5, t - 5, l, b + 5)})
        painter.fillRect(QRect(band.left(), band.top(), band.right() - band.left(), band.bottom() - band.top()), hatch);
    painter.restore();
}

void CDrawText::UpdateTypeText()
{
    // Stays empty without a character set; the separators are still added.
    QString description;
    if (const CCharSet* set = charSetObject())
        set->GetDescription(description);
    m_strTypeText = loadText(51631) + QStringLiteral(",  ") + description + QStringLiteral(",  ");
}

std::function<void()> CDrawText::KeepStoreState()
{
    // Adds the text record to what the base restores; the same lifetime rule holds for the object.
    return [this, base = CDrawRect::KeepStoreState(), text = m_recText] {
        base();
        m_recText = text;
    };
}

void CDrawText::ResetIds()
{
    m_recText.ParentID = m_recText.ID = 0;
    CDrawRect::ResetIds();
}
