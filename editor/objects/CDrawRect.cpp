/*
 * Draws and edits the shapes spanned by two corners in m_rcPos, with m_nShape choosing the
 * handles, the hit test and the drawing call at run time. The handle methods translate the numbers
 * special to lines and rounded rectangles and pass the rest to CDrawObj. m_nRadiusX and m_nRadiusY
 * hold the full width and height of the corner ellipse, so dragging doubles a distance and
 * painting halves it.
 */
#include "CDrawRect.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>

namespace {

// setCoords keeps the numbers as given, so right() and bottom() return them unchanged and swapped
// corners stay swapped.
QRect rectOf(int left, int top, int right, int bottom)
{
    QRect r;
    r.setCoords(left, top, right, bottom);
    return r;
}

// The corners as a Qt rectangle (right and bottom exclusive here, inclusive in Qt).
QRect qtRect(const QRect& corners)
{
    // Corners 10 and 50 give a width of 40, so the pixels 10 to 49.
    const QRect n = normalisedRect(corners);
    return QRect(n.left(), n.top(), n.right() - n.left(), n.bottom() - n.top());
}

}  // namespace

CDrawRect::CDrawRect(const QRect& position) : CDrawObj(position), m_nRadiusX(16), m_nRadiusY(16)
{
    m_nShape = ShapeRectangle;
}

int CDrawRect::CountHandles() const
{
    if (m_nShape == ShapeRoundRect)
        return 9;
    return isLine() ? 2 : 8;
}

QPoint CDrawRect::HandlePoint(int handle) const
{
    // HandlePoint, HandleCursor and DragHandle must share this mapping, or the end of a line would
    // be shown in one place and dragged as another corner.
    if (isLine() && handle == 2)
        handle = 5;
    if (m_nShape == ShapeRoundRect && handle == 9) {
        const QRect n = normalisedRect(m_rcPos);
        // With a right edge of 100 and a radius value of 16 the handle sits at x = 92.
        return {n.right() - m_nRadiusX / 2, n.bottom() - m_nRadiusY / 2};
    }
    return CDrawObj::HandlePoint(handle);
}

Qt::CursorShape CDrawRect::HandleCursor(int handle) const
{
    if (isLine() && handle == 2)
        handle = 5;
    if (m_nShape == ShapeRoundRect && handle == 9)
        return Qt::SizeAllCursor;
    return CDrawObj::HandleCursor(handle);
}

void CDrawRect::DragHandle(int handle, int x, int y)
{
    if (isLine() && handle == 2)
        handle = 5;
    if (m_nShape == ShapeRoundRect && handle == 9) {
        const QRect n = normalisedRect(m_rcPos);
        // Keeps the handle between the middle and one unit inside the edge: for 0 to 100, x stays
        // in 50 to 99 and the radius value in 2 to 100. The inner max keeps the upper limit from
        // falling below the lower one, which std::clamp requires.
        x = std::clamp(x, n.left() + (n.right() - n.left()) / 2, std::max(n.left(), n.right() - 1));
        y = std::clamp(y, n.top() + (n.bottom() - n.top()) / 2, std::max(n.top(), n.bottom() - 1));
        m_nRadiusX = 2 * (n.right() - x);
        m_nRadiusY = 2 * (n.bottom() - y);
        if (m_pView)
            m_pView->setModified();
        Invalidate();
        return;
    }
    CDrawObj::DragHandle(handle, x, y);
}

void CDrawRect::SetPosition(const QRect& rect)
{
    // Snaps a trial copy to judge the final size; a refusal returns before m_rcPos changes. A
    // level or upright line passes, as it is small in one direction only.
    if (m_pView && m_pView->dragMode() == 3) {
        const QRect n = normalisedRect(rect);
        QPoint a(n.left(), n.top()), b(n.right(), n.bottom());
        SnapPointToGrid(a);
        SnapPointToGrid(b);
        const QRect s = normalisedRect(rectOf(a.x(), a.y(), b.x(), b.y()));
        const bool narrow = s.right() - s.left() < 2, low = s.bottom() - s.top() < 2;
        if (isLine() ? (narrow && low) : (narrow || low))
            return;
    }
    CDrawObj::SetPosition(rect);
}

bool CDrawRect::IntersectsRect(const QRect& rect) const
{
    if (!isLine())
        return CDrawObj::IntersectsRect(rect);
    const int x1 = m_rcPos.left(), y1 = m_rcPos.top(), x2 = m_rcPos.right(), y2 = m_rcPos.bottom();
    const int w = m_LinePen.width.x(), h = m_LinePen.width.y();
    QRegion band;
    // An upright line, or one exactly a pen width across, is tested as its box grown by the pen: x
    // = 20 with width 2 covers 18 to 21.
    if (x1 == x2 || std::abs(x2 - x1) == w) {
        const QRect n = normalisedRect(m_rcPos);
        band = QRegion(QRect(QPoint(n.left() - w, n.top() - h), QPoint(n.right() + w - 1, n.bottom() + h - 1)));
    } else if (x1 + w < x2) {
        // The band's corners lie a pen width beyond both ends: (10,10) to (50,30) with width 1
        // gives (9,9), (9,11), (51,31), (51,29). The last branch starts from the second point
        // instead, for lines running to the left.
        band = QRegion(QPolygon({QPoint(x1 - w, y1 - h), QPoint(x1 - w, y1 + h), QPoint(x2 + w, y2 + h),
                                 QPoint(x2 + w, y2 - h)}));
    } else {
        band = QRegion(QPolygon({QPoint(x2 - w, y2 - h), QPoint(x2 - w, y2 + h), QPoint(x1 + w, y1 + h),
                                 QPoint(x1 + w, y1 - h)}));
    }
    return band.intersects(qtRect(rect));
}

QPen CDrawRect::makePen() const
{
    return !m_bLine || m_nLineColor == 254 ? QPen(Qt::NoPen) : qtPen(m_LinePen);
}

QBrush CDrawRect::makeBrush() const
{
    return !m_bFill || m_nFillColor == 254 ? QBrush(Qt::NoBrush) : qtBrush(m_FillBrush);
}

void CDrawRect::Paint(QPainter& painter)
{
    painter.save();
    painter.setPen(makePen());
    painter.setBrush(makeBrush());
    // Hatches keep their place on the page wherever the object lies.
    painter.setBrushOrigin(0, 0);
    const QRect r = qtRect(m_rcPos);
    switch (m_nShape) {
    case ShapeRectangle: painter.drawRect(r); break;
    case ShapeRoundRect: painter.drawRoundedRect(r, m_nRadiusX / 2.0, m_nRadiusY / 2.0); break;
    case ShapeEllipse: painter.drawEllipse(r); break;
    case ShapeLine:
        // Takes the raw corners, because normalising would turn a line rising to the right into a
        // falling one.
        painter.drawLine(m_rcPos.left(), m_rcPos.top(), m_rcPos.right(), m_rcPos.bottom());
        break;
    case ShapeSelectTool:
    case ShapePolygon:
    case ShapeColorPick:
    case ShapeSetActualValue: break;
    default:
        // Other codes up to 19 appear as a plain rectangle; codes outside the range draw nothing.
        if (m_nShape >= 0 && m_nShape <= 19) {
            painter.setBackgroundMode(Qt::TransparentMode);
            painter.drawRect(r);
        }
        break;
    }
    painter.restore();
}
