/*
 * Holds a polygon as a list of points and derives its position from them: when a point is added,
 * dropped or dragged, RecalcBounds sets m_rcPos to the new bounding box. SetPosition goes the
 * other way and shifts the points by the move of the top-left corner. Painting and the rectangle
 * test work on the points, not on the box.
 */
#include "CDrawPoly.h"

#include <QPainter>
#include <QRegion>

CDrawPoly::CDrawPoly(const QRect& position) : CDrawObj(position)
{
    m_nShape = ShapePolygon;
    m_bFill = false;
    m_bLine = true;
}

void CDrawPoly::AddPoint(QPoint point)
{
    if (!m_points.isEmpty() && m_points.last() == point)
        return;
    // Room goes from 0 to 10 with the first point and from 10 to 20 with the eleventh.
    if (pointCount() == m_nCapacity) {
        m_nCapacity += 10;
        m_points.reserve(m_nCapacity);
    }
    m_points.append(point);
    // RecalcBounds repaints when the box changes; a point inside the old box leaves it unchanged
    // and needs its own repaint.
    if (!RecalcBounds())
        Invalidate();
    if (m_pView)
        m_pView->setModified();
}

void CDrawPoly::RemoveLastPoint()
{
    if (m_points.isEmpty())
        return;
    // Asked for while m_rcPos still covers the point about to go, since the box may shrink.
    Invalidate();
    m_points.removeLast();
    RecalcBounds();
    Invalidate();
}

int CDrawPoly::RecalcBounds()
{
    if (m_points.isEmpty())
        return 0;
    int l = m_points[0].x(), t = m_points[0].y(), r = l, b = t;
    for (const QPoint& p : m_points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    QRect box;
    box.setCoords(l, t, r, b);
    if (box == m_rcPos)
        return 0;
    Invalidate();
    m_rcPos = box;
    Invalidate();
    return 1;
}

void CDrawPoly::SetPosition(const QRect& rect)
{
    if (rect == m_rcPos)
        return;
    Invalidate();
    m_points.translate(rect.left() - m_rcPos.left(), rect.top() - m_rcPos.top());
    m_rcPos = rect;
    Invalidate();
    if (m_pView)
        m_pView->setModified();
}

QPoint CDrawPoly::HandlePoint(int handle) const
{
    return handle >= 1 && handle <= pointCount() ? m_points[handle - 1] : QPoint();
}

void CDrawPoly::DragHandle(int handle, int x, int y)
{
    if (handle < 1 || handle > pointCount() || m_points[handle - 1] == QPoint(x, y))
        return;
    m_points[handle - 1] = QPoint(x, y);
    RecalcBounds();
    Invalidate();
    if (m_pView)
        m_pView->setModified();
}

bool CDrawPoly::IntersectsRect(const QRect& rect) const
{
    const QRect n = normalisedRect(rect);
    // Right and bottom are exclusive: corners 10 and 20 test the pixels 10 to 19.
    return QRegion(m_points, Qt::OddEvenFill)
        .intersects(QRect(n.left(), n.top(), n.right() - n.left(), n.bottom() - n.top()));
}

void CDrawPoly::Paint(QPainter& painter)
{
    painter.save();
    painter.setPen(m_bLine ? qtPen(m_LinePen) : QPen(Qt::NoPen));
    painter.setBrush(m_bFill ? qtBrush(m_FillBrush) : QBrush(Qt::NoBrush));
    painter.setBrushOrigin(0, 0);
    painter.drawPolygon(m_points);
    painter.restore();
}
