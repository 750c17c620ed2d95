/*
 * Loads one bar or pointer row with its scale and paints it into the rectangle the owning field
 * passes. Both kinds are painted from a bar record, into which a pointer's columns are copied
 * first. The loaded flag is set once the row has been read, and the scale is read after that.
 */
#include "CDrawBarGraphic.h"

#include "BarGraphPainters.h"
#include "CDaoUserRecordset.h"
#include "ColorTable.h"
#include "EditorDocument.h"
#include "LanguagePack.h"

#include <QPainter>

namespace {

constexpr unsigned TextDefaultPointerName = 41891, TextDefaultBarName = 41867;

// Orders the corner values as they are, with no shift by one: left 50 and right 10 become left 10
// and right 50.
QRect cornersNormalised(const QRect& r)
{
    QRect n;
    n.setCoords(std::min(r.left(), r.right()), std::min(r.top(), r.bottom()), std::max(r.left(), r.right()),
                std::max(r.top(), r.bottom()));
    return n;
}

}  // namespace

CDrawBarGraphic::CDrawBarGraphic(EditorDocument* document, bool pointer, qint32 id)
    : m_scale(document, id), m_pDocument(document), m_bPointer(pointer)
{
    // Both records get the id before the read, so it is known even without a document; a failed
    // read below puts the defaults back.
    m_recBar.CommonID = m_recPointer.CommonID = id;
    CDaoUserRecordset* set = document ? document->recordset(pointer ? EditorTable::Pmib : EditorTable::Bmib) : nullptr;
    if (!set)
        return;
    const int rc = pointer ? set->Read(id, &m_recPointer) : set->Read(id, &m_recBar);
    if (rc != 0) {
        m_recBar = svBMIB();
        m_recPointer = svPMIB();
        return;
    }
    if (id == 0) {
        if (pointer)
            m_recPointer.Name = loadText(TextDefaultPointerName);
        else
            m_recBar.Name = loadText(TextDefaultBarName);
    }
    m_bLoaded = true;
    m_scale.Read(0);
}

svBMIB CDrawBarGraphic::paintRecord() const
{
    if (!m_bPointer)
        return m_recBar;
    // Columns not copied here keep the defaults of svBMIB, so a pointer column that painting is to
    // use must be added to this list.
    svBMIB bar;
    bar.CommonID = m_recPointer.CommonID;
    bar.Direction = m_recPointer.Direction;
    bar.Axis = m_recPointer.Axis;
    bar.FrameColor = m_recPointer.FrameColor;
    bar.ScalID = m_recPointer.ScalID;
    return bar;
}

void CDrawBarGraphic::Paint(QPainter& painter, const QRect& rect, int fillIndex, int lineIndex, bool scaleRoom)
{
    PaintBarGraph(paintRecord(), painter, m_pDocument ? m_pDocument->scaleCharSet() : nullptr, cornersNormalised(rect),
                  fillIndex, lineIndex, m_scale.m_rec.ScalColor, scaleRoom);
}

void CDrawBarGraphic::PaintPointer(QPainter& painter, const QRect& rect, int fillIndex, int lineIndex, bool scaleRoom)
{
    (void)lineIndex;
    // The row is read again: its sheet may have changed it since the field loaded.
    if (CDaoUserRecordset* set = m_pDocument ? m_pDocument->recordset(EditorTable::Pmib) : nullptr) {
        svPMIB row;
        if (set->Read(m_recPointer.CommonID, &row) == 0)
            m_recPointer = row;
    }
    const svBMIB record = paintRecord();
    const QRect area = barGraphGeometry(record.Direction, record.Axis, cornersNormalised(rect), scaleRoom).frame;
    if (area.right() <= area.left() || area.bottom() <= area.top())
        return;
    painter.fillRect(QRect(area.left(), area.top(), area.right() - area.left(), area.bottom() - area.top()),
                     colorOfIndex(record.FrameColor));
    // The second fill leaves a frame one unit wide: for an area from 10 to 30 the frame colour
    // covers 20 units and the inside 18.
    painter.fillRect(QRect(area.left() + 1, area.top() + 1, area.right() - area.left() - 2, area.bottom() - area.top() - 2),
                     colorOfIndex(fillIndex));
}

void CDrawBarGraphic::ResetIds()
{
    if (m_bPointer) {
        m_recPointer.CommonID = 0;
        m_recPointer.UseCount = 0;
    } else {
        m_recBar.CommonID = 0;
        m_recBar.UseCount = 0;
    }
    m_scale.Reset();
}
