#pragma once
// A polygon (shape 14) drawn with the polygon tool. It lives only while its page is open:
// it has no rows. Its handles are its points; its position is their bounding box.
#include "CDrawObj.h"

#include <QPolygon>

class CDrawPoly : public CDrawObj {
public:
    // Starts without fill, with the outline.
    explicit CDrawPoly(const QRect& position = QRect());

    bool IsKindOf(Kind kind) const override { return kind == Kind::Poly || CDrawObj::IsKindOf(kind); }

    // Appends a point (one equal to the last is ignored); room grows by 10 points.
    void AddPoint(QPoint point);
    // Drops the last point (the one that followed the pointer while drawing).
    void RemoveLastPoint();
    // The bounding box of the points; 1 when it changed.
    int RecalcBounds();
    int pointCount() const { return int(m_points.size()); }
    int capacity() const { return m_nCapacity; }
    const QPolygon& points() const { return m_points; }

    // Moves every point with the top-left corner; no snapping, no scaling.
    void SetPosition(const QRect& rect) override;
    void DragHandle(int handle, int x, int y) override;
    int CountHandles() const override { return pointCount(); }
    QPoint HandlePoint(int handle) const override;
    Qt::CursorShape HandleCursor(int) const override { return Qt::ArrowCursor; }
    bool IntersectsRect(const QRect& rect) const override;
    void Paint(QPainter& painter) override;

private:
    QPolygon m_points;
    int m_nCapacity = 0;
};
