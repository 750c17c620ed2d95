#pragma once
// The bar graph or pointer instrument inside a dynamic field: its VBMIB or VPMIB row and
// its scale, painted into the field's rectangle by the bar-graph preview's rules. It is
// no page object of its own: the field creates, loads and frees it.
#include "CScaleRecord.h"
#include "ProjectSchema.h"

#include <QRect>

class EditorDocument;
class QPainter;

class CDrawBarGraphic {
public:
    // Loads the pointer (pointer true) or bar row with [CommonID] id and its scale; a row
    // that cannot be read leaves the object unloaded with empty records.
    CDrawBarGraphic(EditorDocument* document, bool pointer, qint32 id);

    bool isLoaded() const { return m_bLoaded; }
    bool isPointer() const { return m_bPointer; }
    // The bar: background, scale when [Axis] bit 6 asks, frame, inside in the fill
    // index and the sample level in the line index.
    void Paint(QPainter& painter, const QRect& rect, int fillIndex, int lineIndex, bool scaleRoom);
    // The pointer instrument's area, outlined in [FrameColor] and filled; the field draws
    // the pointer's mark characters over it.
    void PaintPointer(QPainter& painter, const QRect& rect, int fillIndex, int lineIndex, bool scaleRoom);
    // Repaints reach 40 units around the field: the scale stands outside it.
    static QRect InflateInvalidRect(const QRect& rect) { return rect.adjusted(-40, -40, 40, 40); }
    // The next store makes new rows (copies).
    void ResetIds();

    svBMIB m_recBar;
    svPMIB m_recPointer;
    CScaleRecord m_scale;

private:
    // The chosen record's columns that painting needs, as a bar row.
    svBMIB paintRecord() const;

    EditorDocument* m_pDocument;
    bool m_bPointer;
    bool m_bLoaded = false;
};
