/*
 * Gives drawn objects their shared geometry, colours, handles, grid snapping and status text.
 * Nearly everything works on m_rcPos, whose corners may be swapped while the user drags, so sizes
 * are taken from a normalised copy. A drag runs from DragHandle through SetPosition, which snaps
 * the new corners and repaints the old and the new area. An object may have no view; it then
 * changes without repainting, snapping or marking the page as modified.
 */
#include "CDrawObj.h"

#include "ColorTable.h"
#include "LanguagePack.h"

#include <QPainter>

#include <algorithm>

// m_rcPos keeps the corners as the page stores them: (left, top, right, bottom) through
// QRect's coordinates, right and bottom exclusive, a line's corners in drawing direction.

int snapToStep(int value, int step) { return step > 0 ? step * (value / step) : value; }

// Corners (100, 50) and (20, 80) become (20, 50) and (100, 80). Sizes are then right minus left,
// since QRect's own width() counts the right edge in and would give one more.
QRect normalisedRect(const QRect& r)
{
    QRect n;
    n.setCoords(std::min(r.left(), r.right()), std::min(r.top(), r.bottom()), std::max(r.left(), r.right()),
                std::max(r.top(), r.bottom()));
    return n;
}

namespace {

QRect rectOf(int left, int top, int right, int bottom)
{
    QRect r;
    r.setCoords(left, top, right, bottom);
    return r;
}

// An area from 10 to 20 holds 10 and 19 but not 20, so an area of zero width holds no point.
bool pointIn(const QRect& r, int x, int y) { return r.left() <= x && x < r.right() && r.top() <= y && y < r.bottom(); }

}  // namespace

CDrawObj::CDrawObj()
{
    m_LinePen.color = c_color256[0];
    m_FillBrush.color = c_color256[15];
}

CDrawObj::CDrawObj(const QRect& position) : CDrawObj() { m_rcPos = position; }

CDrawObj::~CDrawObj() = default;

void CDrawObj::Invalidate()
{
    if (m_pView)
        m_pView->invalidateArea(InflateInvalidRect(normalisedRect(m_rcPos)));
}

void CDrawObj::SetFillColorIndex(int index, bool redraw)
{
    m_nFillColor = quint8(index);
    SetFillColor(c_color256[m_nFillColor], redraw);
}

void CDrawObj::SetLineColorIndex(int index, bool redraw)
{
    m_nLineColor = quint8(index);
    SetLineColor(c_color256[m_nLineColor], redraw);
}

void CDrawObj::SetLineColor(std::uint32_t color, bool redraw)
{
    m_LinePen.color = color;
    if (redraw) {
        Invalidate();
        if (m_pView)
            m_pView->setModified();
    }
}

void CDrawObj::SetFillColor(std::uint32_t color, bool redraw)
{
    m_FillBrush.color = color;
    if (redraw) {
        Invalidate();
        if (m_pView)
            m_pView->setModified();
    }
}

// Keys 16 and 17 set one bit each in m_wKeyState, which KeyUp clears again. For key 46 the object
// changes nothing and returns -1, leaving the action to the caller; 0 means the key was not used.
int CDrawObj::KeyDown(int key, int, int)
{
    switch (key) {
    case 16: m_wKeyState |= 2; return 1;
    case 17: m_wKeyState |= 1; return 1;
    case 46: return -1;
    default: return 0;
    }
}

int CDrawObj::KeyUp(int key, int, int)
{
    switch (key) {
    case 16: m_wKeyState &= quint16(~2u); return 1;
    case 17: m_wKeyState &= quint16(~1u); return 1;
    default: return 0;
    }
}

// Handles run clockwise from 1 at (left, top). They follow the stored corners, so with swapped
// corners handle 1 is not the upper left one on screen.
QPoint CDrawObj::HandlePoint(int handle) const
{
    const int l = m_rcPos.left(), t = m_rcPos.top(), r = m_rcPos.right(), b = m_rcPos.bottom();
    const int mx = l + (r - l) / 2, my = t + (b - t) / 2;
    switch (handle) {
    case 2: return {mx, t};
    case 3: return {r, t};
    case 4: return {r, my};
    case 5: return {r, b};
    case 6: return {mx, b};
    case 7: return {l, b};
    case 8: return {l, my};
    default: return {l, t};
    }
}

Qt::CursorShape CDrawObj::HandleCursor(int handle) const
{
    const bool xInverted = m_rcPos.right() < m_rcPos.left();
    const bool yInverted = m_rcPos.bottom() < m_rcPos.top();
    // Swapping one axis mirrors the diagonals, so the two diagonal cursors change places; swapping
    // both axes restores them.
    const bool swap = xInverted != yInverted;
    switch (handle) {
    case 2:
    case 6: return Qt::SizeVerCursor;
    case 4:
    case 8: return Qt::SizeHorCursor;
    case 3:
    case 7: return swap ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    case 1:
    case 5: return swap ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

QRect CDrawObj::HandleRect(int handle) const
{
    const QPoint p = HandlePoint(handle);
    return rectOf(p.x() - 2, p.y() - 2, p.x() + 2, p.y() + 2);
}

int CDrawObj::HitTestPoint(int x, int y, bool selected)
{
    // A selected object answers with the number of the handle hit, and a point inside it but off
    // the handles gives 0. An unselected one answers only 1 or 0.
    if (selected) {
        for (int i = 1; i <= CountHandles(); ++i) {
            const QRect h = HandleRect(i);
            if (h.left() <= x && x <= h.right() && h.top() <= y && y <= h.bottom())
                return i;
        }
        return 0;
    }
    return pointIn(m_rcPos, x, y) ? 1 : 0;
}

bool CDrawObj::IntersectsRect(const QRect& rect) const
{
    const QRect a = normalisedRect(m_rcPos);
    const QRect b = normalisedRect(rect);
    if (std::max(a.left(), b.left()) < std::min(a.right(), b.right())
        && std::max(a.top(), b.top()) < std::min(a.bottom(), b.bottom()))
        return true;
    // Objects of zero width or height are found through their corners.
    return pointIn(b, a.left(), a.top()) || pointIn(b, a.right(), a.bottom());
}

// An unchanged rectangle returns at once, so the page is not marked as modified. The area is
// invalidated before and after the change, as the old place needs repainting too.
void CDrawObj::SetPosition(const QRect& rect)
{
    if (rect == m_rcPos)
        return;
    Invalidate();
    m_rcPos = rect;
    if (m_pView && (m_pView->dragMode() == 2 || m_pView->dragMode() == 3))
        SnapRectToGrid();
    Invalidate();
    if (m_pView)
        m_pView->setModified();
}

void CDrawObj::DragHandle(int handle, int x, int y)
{
    const QSize page = m_pView ? m_pView->pageSize() : QSize();
    if (m_pView) {
        // The inner max keeps the upper limit from falling below 0, which std::clamp does not
        // allow.
        x = std::clamp(x, 0, std::max(0, page.width()));
        y = std::clamp(y, 0, std::max(0, page.height()));
    }
    int l = m_rcPos.left(), t = m_rcPos.top(), r = m_rcPos.right(), b = m_rcPos.bottom();
    switch (handle) {
    case 2: t = y; break;
    case 3: r = x; t = y; break;
    case 4: r = x; break;
    case 5: r = x; b = y; break;
    case 6: b = y; break;
    case 7: l = x; b = y; break;
    case 8: l = x; break;
    default: l = x; t = y; break;
    }
    SetPosition(rectOf(l, t, r, b));
}

// Rounds towards zero: with a step of 10, 27 becomes 20. Unlike SnapRectToGrid it does not ask
// whether snapping is switched on.
void CDrawObj::SnapPointToGrid(QPoint& point) const
{
    const QSize step = m_pView ? m_pView->graphicStep() : QSize(1, 1);
    point = QPoint(snapToStep(point.x(), step.width()), snapToStep(point.y(), step.height()));
}

// In drag mode 2 the object moves as a whole: its upper left corner snaps and its size stays, so
// with a step of 10 the edges 23 and 61 become 20 and 58. In mode 3 only the edges of the dragged
// handle snap.
void CDrawObj::SnapRectToGrid()
{
    if (!m_pView || !m_pView->snapToGrid())
        return;
    const int gx = m_pView->graphicStep().width();
    const int gy = m_pView->graphicStep().height();
    int l = m_rcPos.left(), t = m_rcPos.top(), r = m_rcPos.right(), b = m_rcPos.bottom();
    if (m_pView->dragMode() == 2) {
        const QRect n = normalisedRect(m_rcPos);
        const int w = n.right() - n.left(), h = n.bottom() - n.top();
        if (isLine()) {
            // Stored from left to right with the same slope.
            const bool firstStarts = l < r;
            // With a step of 8 a line from (50, 10) to (20, 40) starts at its left end (20, 40)
            // and becomes (16, 40) to (46, 10), still rising to the right.
            const QPoint start = firstStarts ? QPoint(l, t) : QPoint(r, b);
            const QPoint other = firstStarts ? QPoint(r, b) : QPoint(l, t);
            l = snapToStep(start.x(), gx);
            t = snapToStep(start.y(), gy);
            r = l + w;
            b = start.y() < other.y() ? t + h : t - h;
        } else {
            l = snapToStep(n.left(), gx);
            t = snapToStep(n.top(), gy);
            r = l + w;
            b = t + h;
        }
    } else if (m_pView->dragMode() == 3) {
        int handle = m_pView->dragHandle();
        // A line's second handle is its end corner, which has number 5 in the rectangle's
        // numbering.
        if (isLine() && handle == 2)
            handle = 5;
        switch (handle) {
        case 1: l = snapToStep(l, gx); t = snapToStep(t, gy); break;
        case 2: t = snapToStep(t, gy); break;
        case 3: r = snapToStep(r, gx); t = snapToStep(t, gy); break;
        case 4: r = snapToStep(r, gx); break;
        case 5: r = snapToStep(r, gx); b = snapToStep(b, gy); break;
        case 6: b = snapToStep(b, gy); break;
        case 7: l = snapToStep(l, gx); b = snapToStep(b, gy); break;
        case 8: l = snapToStep(l, gx); break;
        default: break;
        }
    } else {
        return;
    }
    m_rcPos = rectOf(l, t, r, b);
}

// Puts corners swapped by a drag in order. A line keeps them, because their order is its
// direction.
int CDrawObj::TextMouseUp(int, int, int)
{
    if (!isLine())
        m_rcPos = normalisedRect(m_rcPos);
    return 0;
}

void CDrawObj::ResetIds()
{
    m_nRecordId = 0;
    m_nColorId = 0;
    m_nParentId = 0;
}

// The values are captured at the call and written back when the returned function runs, which
// needs the object to be still alive.
std::function<void()> CDrawObj::KeepStoreState()
{
    return [this, record = m_nRecordId, colour = m_nColorId, parent = m_nParentId] {
        m_nRecordId = record;
        m_nColorId = colour;
        m_nParentId = parent;
    };
}

void CDrawObj::Paint(QPainter&) {}

void CDrawObj::PaintHandles(QPainter& painter, int state)
{
    if (state != 1 && state != 2)
        return;
    for (int i = 1; i <= CountHandles(); ++i) {
        const QPoint p = HandlePoint(i);
        painter.fillRect(QRect(p.x() - 2, p.y() - 2, 4, 4), Qt::black);
    }
}

// A shape without a text leaves id at 0 and the type text empty, so StatusText then ends after the
// numbers.
void CDrawObj::UpdateTypeText()
{
    unsigned id = 0;
    switch (m_nShape) {
    case 0: id = 51627; break;
    case 1: id = 51628; break;
    case 2: id = 51629; break;
    case 3: id = 51630; break;
    case 4: id = 51631; break;
    case 5: id = 51632; break;
    case 6: id = 51633; break;
    case 7:
    case 18: id = 51484; break;
    case 8: id = 51486; break;
    case 9: id = 51634; break;
    case 10: id = 51559; break;
    case 11:
    case 12: id = 51558; break;
    case 16: id = 26; break;
    case 17: id = 51655; break;
    case 19: id = 51659; break;
    default: break;
    }
    m_strTypeText = id ? loadText(id) + QStringLiteral(",  ") : QString();
}

QString CDrawObj::StatusText() const
{
    QString text;
    if (isLine()) {
        QPoint a(m_rcPos.left(), m_rcPos.top()), b(m_rcPos.right(), m_rcPos.bottom());
        if (b.x() < a.x())
            std::swap(a, b);
        text = QStringLiteral("%1, %2;  %3, %4;  ").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y());
    } else {
        // Corners (20, 50) and (100, 80) read as "20, 50;  80 x 30;  ", while a line shows both of
        // its ends, the left one first.
        const QRect n = normalisedRect(m_rcPos);
        text = QStringLiteral("%1, %2;  %3 x %4;  ")
                   .arg(n.left())
                   .arg(n.top())
                   .arg(n.right() - n.left())
                   .arg(n.bottom() - n.top());
    }
    return text + m_strTypeText;
}

void CDrawObj::ShowStatus() const
{
    if (m_pView)
        m_pView->showStatus(StatusText());
}

void CDrawObj::ApplyLineFill(int fillChoice, int lineStyle, int lineWidth)
{
    applyFillChoice(fillChoice, &m_bFill, &m_FillBrush);
    m_LinePen.style = std::clamp(lineStyle, 0, 4);
    // A width of 0 switches the line off but leaves the pen's last width in place. A style outside
    // 0 to 4 is moved to the nearer limit.
    m_bLine = lineWidth != 0;
    if (lineWidth != 0)
        m_LinePen.width = QPoint(lineWidth, lineWidth);
    Invalidate();
    if (m_pView)
        m_pView->setModified();
}

int CDrawObj::EditProperties()
{
    // The view edits copies, so nothing changes unless it returns true.
    int fill = fillChoice(), style = m_LinePen.style, width = lineWidthChoice();
    if (m_pView && m_pView->editLineFill(m_nShape, &fill, &style, &width))
        ApplyLineFill(fill, style, width);
    return 0;
}
