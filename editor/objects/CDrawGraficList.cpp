/*
 * Loads one picture of a graphic list and draws it in the rectangle of a field. LoadFromDatabase
 * reads the list's record, then one entry, and looks for that entry's picture file, and DrawAt
 * works with what was found. The record's IsSizable decides both whether the picture is fitted to
 * the rectangle and whether HitTestPoint reports hits.
 */
#include "CDrawGraficList.h"

#include "CDaoUserRecordset.h"
#include "EditorDocument.h"
#include "PictureFolders.h"

#include <QPainter>

namespace {
constexpr int HatchDiagonalCross = 5;
}

CDrawGraficList::CDrawGraficList(EditorDocument* document, bool touch, const QString& name)
    : m_pDocument(document), m_bIsTouch(touch), m_strName(name)
{
    m_nShape = touch ? ShapeTouchField : ShapeGraphicList;
    m_FillBrush.style = BrushHatched;
    m_FillBrush.hatch = HatchDiagonalCross;
}

int CDrawGraficList::LoadFromDatabase(long key)
{
    m_bSizable = true;
    if (key == 0)
        return 0;
    EditorDocument* d = m_pDocument ? m_pDocument : document();
    CDaoUserRecordset* lists = d ? d->recordset(EditorTable::Gmib) : nullptr;
    CDaoUserRecordset* entries = d ? d->recordset(EditorTable::GmibTab) : nullptr;
    if (!lists || !entries)
        return -1;
    if (const int rc = lists->Read(key, &m_recGmib); rc != 0)
        return rc;
    m_nXSize = m_recGmib.XSize;
    m_nYSize = m_recGmib.YSize;
    m_bSizable = m_recGmib.IsSizable == 1;
    m_strPath.clear();
    m_Picture.FreeImage();
    // An empty list is a successful load; the old picture is already freed at this point.
    if (m_recGmib.Number == 0)
        return 0;
    int rc = entries->Read_State(m_recGmib.DefID, 1, &m_recEntry);
    // No default entry (or no default list): the first picture of the list.
    if (rc > 0 || rc == -4)
        rc = entries->Read(m_recGmib.IndexID, &m_recEntry);
    if (rc != 0)
        return rc < 0 ? rc : -1;
    const QStringList folders = d->pictureFolders();
    m_strPath = FindPictureFile(folders, m_recEntry.BMPFile);
    // The second name is tried only when the first finds no file. Finding neither is no error
    // either: DrawAt then shows the hatched rectangle.
    if (m_strPath.isEmpty())
        m_strPath = FindPictureFile(folders, m_recEntry.Grafic);
    if (!m_strPath.isEmpty())
        m_Picture.LoadImage(m_strPath);
    return 0;
}

int CDrawGraficList::HitTestPoint(int x, int y, bool selected)
{
    return m_bSizable ? CDrawRect::HitTestPoint(x, y, selected) : 0;
}

void CDrawGraficList::DrawAt(QPainter& painter, const QRect& rect)
{
    // Kept because the base class paints and hit-tests with m_rcPos.
    m_rcPos = rect;
    if (!m_Picture.hasImage()) {
        CDrawRect::Paint(painter);
        return;
    }
    const QRect r = normalisedRect(rect);
    if (m_bSizable) {
        m_Picture.FitSize(r.right() - r.left(), r.bottom() - r.top(), false);
        m_Picture.SetMode(CPictureStatic::ModeSized);
    } else {
        m_Picture.SetMode(CPictureStatic::ModeImageSize);
    }
    m_Picture.DrawAt(painter, r.left(), r.top());
}
