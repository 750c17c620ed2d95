// Shapes in the project: one VSTALINE row each, colours in a shared VCOLOR set.
#include "CDAOColorSet.h"
#include "CDrawRect.h"
#include "CDaoUserRecordset.h"
#include "ColorTable.h"
#include "EditorDocument.h"

// Reads the line row first because it names the colour set, then the set itself. A failing colour
// read returns its code with the geometry and pen already taken over.
int CDrawRect::LoadFromDatabase(long key)
{
    EditorDocument* doc = document();
    CDaoUserRecordset* lines = doc ? doc->recordset(EditorTable::StaLine) : nullptr;
    if (!lines || !doc->colorSet())
        return -1;
    if (const int rc = lines->Read(key, &m_recLine); rc != 0)
        return rc;
    m_nShape = m_recLine.Type;
    m_nParentId = m_recLine.ParentID;
    m_nRecordId = m_recLine.ID;
    m_nColorId = m_recLine.ColorID;
    m_rcPos.setCoords(m_recLine.Left, m_recLine.Top, m_recLine.Right, m_recLine.Bottom);
    m_nRadiusX = m_recLine.RadiusX;
    m_nRadiusY = m_recLine.RadiusY;
    m_LinePen.width = QPoint(m_recLine.LineWidth, m_recLine.LineWidth);
    m_bLine = true;
    // An unknown line type leaves the pen style as it was.
    if (m_recLine.LineType >= 0 && m_recLine.LineType <= 4)
        m_LinePen.style = m_recLine.LineType;
    // Pattern 1 means no fill and resets the brush to solid without a hatch. Other values up to 7
    // go through applyFillChoice, and larger ones leave the fill unchanged.
    if (m_recLine.FillPattern == 1) {
        m_bFill = false;
        m_FillBrush.style = BrushSolid;
        m_FillBrush.hatch = 0;
    } else if (m_recLine.FillPattern <= 7) {
        applyFillChoice(m_recLine.FillPattern, &m_bFill, &m_FillBrush);
    }
    if (const int rc = doc->colorSet()->Read(m_recLine.ColorID, &m_recColor); rc != 0)
        return rc;
    SetLineColorIndex(m_recColor.FgColor, false);
    SetFillColorIndex(m_recColor.BgColor, false);
    return 0;
}

int CDrawRect::StoreToDatabase(long pageKey)
{
    EditorDocument* doc = document();
    CDaoUserRecordset* lines = doc ? doc->recordset(EditorTable::StaLine) : nullptr;
    if (!lines || !doc->colorSet())
        return -1;
    // An id of 0 marks a shape without a row, either new or a copy after ResetIds; a stored one
    // keeps its id and overwrites its row.
    if (m_recLine.ID == 0) {
        const qint32 id = doc->newMasterId();
        if (id <= 0)
            return -1;
        m_recLine.ID = id;
    }
    m_recLine.Type = quint8(m_nShape);
    m_recLine.ParentID = qint32(pageKey);
    m_nParentId = qint32(pageKey);
    m_recLine.Left = qint16(m_rcPos.left());
    m_recLine.Top = qint16(m_rcPos.top());
    m_recLine.Right = qint16(m_rcPos.right());
    m_recLine.Bottom = qint16(m_rcPos.bottom());
    m_recLine.RadiusX = qint16(m_nRadiusX);
    m_recLine.RadiusY = qint16(m_nRadiusY);
    m_recLine.LineWidth = quint8(m_LinePen.width.x());
    if (m_LinePen.style >= 0 && m_LinePen.style <= 4)
        m_recLine.LineType = qint16(m_LinePen.style);
    // Provisional; replaced once the colour set has been written.
    m_recLine.ColorID = m_recLine.ID;
    m_nRecordId = m_recLine.ID;
    m_recLine.FillPattern = quint8(fillChoiceOf(m_bFill, m_FillBrush));

    m_recColor.ParentID = m_recLine.ID;
    m_recColor.FgColor = m_nLineColor;
    m_recColor.BgColor = m_nFillColor;
    // The colours go first, so a failure here leaves the line row unwritten.
    if (const int rc = doc->colorSet()->Write(m_recColor.ID, &m_recColor); rc != 0)
        return rc;
    // Read back after the write because equal shapes share a set. The row refers to the set by its
    // ParentID, not by its ID.
    m_recLine.ColorID = m_recColor.ParentID;
    m_nColorId = m_recColor.ParentID;
    const int rc = lines->Write(m_recLine.ID, &m_recLine);
    if (rc == 0 && m_pView)
        m_pView->setShapesWritten();
    return rc;
}

int CDrawRect::DeleteFromDatabase()
{
    EditorDocument* doc = document();
    CDaoUserRecordset* lines = doc ? doc->recordset(EditorTable::StaLine) : nullptr;
    // Checked before the recordset, so a shape that was never stored counts as deleted even
    // without a document.
    if (m_recLine.ParentID == 0 || m_recLine.ID == 0)
        return 0;
    if (!lines)
        return -1;
    return lines->Del(m_recLine.ParentID, m_recLine.ID, false);
}

std::function<void()> CDrawRect::KeepStoreState()
{
    // The records are captured by value as they are now, but the object by pointer, so it must
    // outlive the returned function.
    return [this, base = CDrawObj::KeepStoreState(), line = m_recLine, colour = m_recColor] {
        base();
        m_recLine = line;
        m_recColor = colour;
    };
}

void CDrawRect::ResetIds()
{
    // Zero makes the next store fetch a new id and turns DeleteFromDatabase into a no-op until
    // then.
    m_recLine.ParentID = m_recLine.ID = 0;
    m_recColor.ParentID = m_recColor.ID = 0;
    CDrawObj::ResetIds();
}
