#pragma once
// The picture of a graphic-list or touch field: one entry of its graphic list (VGMIB with
// its entries in VGMIBTAB), the default state's picture or else the list's first one. The
// field owns and stores it.
#include "CDrawRect.h"
#include "CPictureStatic.h"
#include "ProjectSchema.h"

class CDrawGraficList : public CDrawRect {
public:
    // Shape 16 for a touch field, else 12; hatched with a diagonal cross.
    CDrawGraficList(EditorDocument* document, bool touch, const QString& name);

    bool IsKindOf(Kind kind) const override { return kind == Kind::GraficList || CDrawRect::IsKindOf(kind); }

    // key: the list's [CommonID]; 0 leaves it empty.
    int LoadFromDatabase(long key) override;
    int HitTestPoint(int x, int y, bool selected) override;
    // Draws into the field's rectangle: stretched when the list is sizable, else at the
    // picture's own size; a hatched rectangle without a picture.
    void DrawAt(QPainter& painter, const QRect& rect);

    EditorDocument* m_pDocument;
    svGMIB m_recGmib;
    bool m_bIsTouch;
    bool m_bSizable = true;
    int m_nXSize = 1;
    int m_nYSize = 1;
    svGMIBTAB m_recEntry;
    CPictureStatic m_Picture;
    QString m_strName;
    QString m_strPath;
};
