/*
 * Places a picture file on a page and keeps its row in step with the object. Loading reads the
 * row, looks the file up and clears a missing flag when the picture loads; while the flag is set,
 * a plain rectangle is painted. SetPosition, editing and deletion set a changed flag, and storing
 * writes the row when that flag is set or the page key differs.
 */
#include "CDrawBitmap.h"

#include "CDaoUserRecordset.h"
#include "EditorDocument.h"
#include "PictureFolders.h"

#include <QPainter>

namespace {
constexpr int DragSize = 3, DragMove = 2;
}

CDrawBitmap::CDrawBitmap(EditorDocument* document, const QRect& position) : m_pDocument(document)
{
    m_rcPos = position;
    m_nShape = ShapeBitmap;
    m_bFill = false;
}

std::function<void()> CDrawBitmap::KeepStoreState()
{
    // The closure runs the base's restore first, then puts back the row and the flag as they were
    // at this call. It holds this, so it must not outlive the object.
    return [this, base = CDrawRect::KeepStoreState(), graf = m_recGraf, changed = m_bChanged] {
        base();
        m_recGraf = graf;
        m_bChanged = changed;
    };
}

void CDrawBitmap::ResetIds()
{
    m_recGraf.ParentID = m_recGraf.ID = 0;
    // With its ids at 0 the object has no row of its own yet; the flag makes the next store write
    // one even if nothing else changes.
    m_bChanged = true;
    CDrawObj::ResetIds();
}

int CDrawBitmap::DeleteFromDatabase()
{
    if (m_recGraf.ParentID <= 0)
        return 0;
    EditorDocument* d = doc();
    CDaoUserRecordset* set = d ? d->recordset(EditorTable::StaGraf) : nullptr;
    if (!set)
        return -1;
    const int rc = set->Del(m_recGraf.ParentID, m_recGraf.ID, false);
    // Set whatever Del returned, so a later store writes the row again.
    m_bChanged = true;
    return rc;
}

int CDrawBitmap::StoreToDatabase(long pageKey)
{
    int rc = 0;
    // Rows kept under another key than the page's would be lost when the page's key changes.
    if (m_recGraf.ParentID != qint32(pageKey))
        m_bChanged = true;
    if (m_bChanged) {
        EditorDocument* d = doc();
        CDaoUserRecordset* set = d ? d->recordset(EditorTable::StaGraf) : nullptr;
        if (!set)
            return -1;
        const QRect r = normalisedRect(m_rcPos);
        m_recGraf.ParentID = qint32(pageKey);
        m_recGraf.Left = qint16(r.left());
        m_recGraf.Top = qint16(r.top());
        m_recGraf.Right = qint16(r.right());
        m_recGraf.Bottom = qint16(r.bottom());
        rc = set->Write(m_recGraf.ID, &m_recGraf);
        // After a failed write the flag stays set and the next store tries again.
        if (rc == 0) {
            m_nParentId = m_recGraf.ParentID;
            m_nRecordId = m_recGraf.ID;
            m_bChanged = false;
        }
    }
    if (m_pView)
        m_pView->setBitmapsWritten();
    return rc;
}

int CDrawBitmap::LoadFromDatabase(long key)
{
    // Missing until LoadPicture succeeds, so an early return leaves an object that still paints as
    // a rectangle.
    m_bMissing = true;
    if (key == 0) {
        m_bSizable = true;
        return 0;
    }
    EditorDocument* d = doc();
    CDaoUserRecordset* set = d ? d->recordset(EditorTable::StaGraf) : nullptr;
    if (!set)
        return -1;
    if (const int rc = set->Read(key, &m_recGraf); rc != 0)
        return rc;
    m_nParentId = m_recGraf.ParentID;
    m_nRecordId = m_recGraf.ID;
    LoadPicture(m_recGraf);
    return 0;
}

void CDrawBitmap::LoadPicture(const svSTAGRAF& record)
{
    // The row's place is taken also when its picture is missing: the rectangle standing
    // in for it stays where the picture was, to be moved or chosen anew.
    QRect r = normalisedRect(QRect(QPoint(record.Left, record.Top), QPoint(record.Right, record.Bottom)));
    // A row without width, such as left 40 and right 40, becomes 3 units wide, so the object still
    // covers some ground.
    if (r.right() - r.left() < 1)
        r.setRight(r.left() + 3);
    if (r.bottom() - r.top() < 1)
        r.setBottom(r.top() + 3);
    m_rcPos = r;
    EditorDocument* d = doc();
    // [BMPFile] holds at most 32 characters; [Grafic] the whole name the clipboard carries.
    const QStringList folders = d ? d->pictureFolders() : QStringList();
    m_strPath = FindPictureFile(folders, record.BMPFile);
    // The second name is tried just when the first finds no file, not when a found file fails to
    // load.
    if (m_strPath.isEmpty() && !record.Grafic.isEmpty())
        m_strPath = FindPictureFile(folders, record.Grafic);
    if (m_strPath.isEmpty() || !m_Picture.LoadImage(m_strPath)) {
        m_bMissing = true;
        return;
    }
    m_Picture.SetMode(record.State == 0 ? CPictureStatic::ModeImageSize : CPictureStatic::ModeSized);
    m_bMissing = false;
}

int CDrawBitmap::HitTestPoint(int x, int y, bool selected)
{
    return m_bSizable ? CDrawRect::HitTestPoint(x, y, selected) : 0;
}

void CDrawBitmap::SetPosition(const QRect& rect)
{
    // An equal rectangle leaves the changed flag alone, so a move that moves nothing causes no
    // write.
    if (rect == m_rcPos)
        return;
    m_bChanged = true;
    const QRect n = normalisedRect(rect);
    m_Picture.FitSize(n.right() - n.left(), n.bottom() - n.top(), false);
    if (!m_bSizable && m_pView && m_pView->dragMode() == DragSize)
        return;
    CDrawRect::SetPosition(rect);
}

void CDrawBitmap::SnapRectToGrid()
{
    if (!m_bSizable && m_pView && m_pView->dragMode() != DragMove) {
        // A picture of fixed size only moves.
        const QRect before = m_rcPos;
        CDrawRect::SnapRectToGrid();
        const QRect after = m_rcPos;
        // The snap may shift both corners; its top left with the old size drops a change of width
        // or height.
        m_rcPos = QRect(after.topLeft(), before.size());
        return;
    }
    CDrawRect::SnapRectToGrid();
}

void CDrawBitmap::Paint(QPainter& painter)
{
    const QRect r = normalisedRect(m_rcPos);
    if (m_bMissing || !m_Picture.hasImage()) {
        CDrawRect::Paint(painter);
        return;
    }
    m_Picture.FitSize(r.right() - r.left(), r.bottom() - r.top(), false);
    m_Picture.DrawAt(painter, r.left(), r.top());
}

int CDrawBitmap::EditProperties()
{
    m_rcPos = normalisedRect(m_rcPos);
    // The view edits a copy, so a refused dialog leaves m_recGraf as it was.
    svSTAGRAF record = m_recGraf;
    record.Left = qint16(m_rcPos.left());
    record.Top = qint16(m_rcPos.top());
    record.Right = qint16(m_rcPos.right());
    record.Bottom = qint16(m_rcPos.bottom());
    int result = 0;
    if (m_pView && m_pView->editBitmap(&record)) {
        m_recGraf = record;
        LoadPicture(m_recGraf);
        m_bChanged = true;
        m_pView->setModified();
        // The row is taken and marked changed even when its file cannot be loaded; the result 0
        // tells the caller so.
        result = m_bMissing ? 0 : 1;
    }
    Invalidate();
    return result;
}
