#pragma once
// A picture file placed on a page (shape 9), kept in one VSTAGRAF row. The picture is
// looked up in the project's picture folder, then in the program's; one that cannot be
// loaded draws as a rectangle and keeps its row.
#include "CDrawRect.h"
#include "CPictureStatic.h"
#include "ProjectSchema.h"

class CDrawBitmap : public CDrawRect {
public:
    // The document may be null: the view's document is taken then.
    explicit CDrawBitmap(EditorDocument* document = nullptr, const QRect& position = QRect());

    // A kind of OLE object, not of rectangle: that is its run-time base.
    bool IsKindOf(Kind kind) const override
    {
        return kind == Kind::Bitmap || kind == Kind::OleObj || kind == Kind::DrawObj;
    }

    void ResetIds() override;
    std::function<void()> KeepStoreState() override;
    int DeleteFromDatabase() override;
    // Writes the row only when it changed; tells the view that pictures were stored.
    int StoreToDatabase(long pageKey) override;
    // key > 0 the page's first picture, -1 the next; 0 starts an empty, sizable one.
    int LoadFromDatabase(long key) override;
    int HitTestPoint(int x, int y, bool selected) override;
    void SetPosition(const QRect& rect) override;
    void Paint(QPainter& painter) override;
    void SnapRectToGrid() override;
    bool IsEmptyObject() const override { return m_bMissing; }
    // The bitmap choice through the view; 1 when a picture is loaded.
    int EditProperties() override;

    // Loads the file the row names and takes its rectangle.
    void LoadPicture(const svSTAGRAF& record);

    EditorDocument* m_pDocument;
    bool m_bMissing = true;
    bool m_bChanged = false;
    bool m_bSizable = true;
    CPictureStatic m_Picture;
    QString m_strPath;
    svSTAGRAF m_recGraf;

private:
    EditorDocument* doc() const { return m_pDocument ? m_pDocument : document(); }
};

// The OLE object: a type for the kind-of answers only; Linux has no OLE items, so none
// is ever made.
class CDrawOleObj : public CDrawObj {
public:
    bool IsKindOf(Kind kind) const override { return kind == Kind::OleObj || CDrawObj::IsKindOf(kind); }
};
