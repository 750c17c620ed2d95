#pragma once
// Rectangles, rounded rectangles, ellipses and lines (shape codes 0-3), and the base of
// the texts, fields and bitmaps. A rounded rectangle has a ninth handle for its corner, a
// line two: its start (1) and its end (2, standing for 5).
#include "CDrawObj.h"
#include "ProjectSchema.h"

class CDrawRect : public CDrawObj {
public:
    CDrawRect() = default;
    // A rectangle (shape 0) with corners of 16 x 16 should it become a rounded one.
    explicit CDrawRect(const QRect& position);

    bool IsKindOf(Kind kind) const override { return kind == Kind::Rect || CDrawObj::IsKindOf(kind); }

    int CountHandles() const override;
    QPoint HandlePoint(int handle) const override;
    Qt::CursorShape HandleCursor(int handle) const override;
    void DragHandle(int handle, int x, int y) override;
    // In size mode a rectangle under 2 x 2 (a line: under 2 both ways) once snapped is refused.
    void SetPosition(const QRect& rect) override;
    bool IntersectsRect(const QRect& rect) const override;
    // Index 254 draws no fill or no outline; hatches keep their origin at the page origin.
    void Paint(QPainter& painter) override;

    // One VSTALINE row with its colour set (VCOLOR [State] 0) shared with equal shapes.
    int LoadFromDatabase(long key) override;
    int StoreToDatabase(long pageKey) override;
    // Marks the row deleted (its [ParentID] negated); the colour set stays for others.
    int DeleteFromDatabase() override;
    void ResetIds() override;
    std::function<void()> KeepStoreState() override;

    svSTALINE m_recLine;
    svColor m_recColor;
    int m_nRadiusX = 0;
    int m_nRadiusY = 0;

protected:
    EditorDocument* document() const { return m_pView ? m_pView->editorDocument() : nullptr; }
    QPen makePen() const;
    QBrush makeBrush() const;
};
