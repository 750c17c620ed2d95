#pragma once
// The trend as one object in memory: its VHMIB row, its curves (VHCURVE rows with their
// multiplexes) and the scales of its three axes (VSCAL rows), read, stored and deleted
// together with the use counts they hold. The trend sheet edits it live; the page editor
// draws it inside a trend field. No windows: the sheet is run through a hook.
#include "CDrawRect.h"
#include "CTrendAxisScale.h"
#include "CTrendCurveItem.h"
#include "DocumentEditor.h"
#include "ProjectSchema.h"
#include "UseCountChanges.h"

#include <QFont>

#include <functional>
#include <memory>
#include <vector>

class CVisuDoc;

class CDrawTrend : public CDrawRect {
public:
    // Reads the trend of the document's current object id.
    explicit CDrawTrend(CVisuDoc* doc);
    // Reads trend id for drawing only: its multiplexes get no pages of the sheet.
    CDrawTrend(CVisuDoc* doc, qint32 id);
    ~CDrawTrend() override;

    // A new, unsaved copy: the next store makes new rows throughout.
    void ResetIds() override;

    // Runs the trend sheet on this object; the trend id afterwards (0 when never stored).
    qint32 RunPropertySheet(const QString* name);
    using SheetRunner = std::function<void(CDrawTrend&)>;
    static void SetSheetRunner(SheetRunner runner);

    // 1 read, 0 failed (what was read stays).
    int ReadTrend();
    // One savepoint: on failure nothing stays written and the object is as before.
    using CDrawRect::StoreToDatabase;
    bool StoreToDatabase();
    // 1 deleted, 0 refused (in use: 51552), -1 failed.
    int DeleteTrend();
    void SetTrendId(qint32 id, bool storeFirst);

    // --- the preview
    // mode 1 leaves margins for the axis labels (the pages); 0 fills the rectangle.
    void DrawPreview(QPainter& painter, const QRect& rect, const QFont& font, int mode, int gridColour,
                     int backgroundColour);
    void DrawAxis(QPainter& painter, const QFont& font, int colour, int labelSide, QPoint start, QPoint end,
                  bool vertical, bool swap, bool ticks);
    void DrawGrid(QPainter& painter, int colour, const QRect& plot);
    void DrawXMarkers(QPainter& painter, int colour, const QRect& plot);
    void DrawY1Line(QPainter& painter, int colour, const QRect& plot);
    void DrawY2Line(QPainter& painter, int colour, const QRect& plot);
    static QRect InflateByMargin(const QRect& rect) { return rect.adjusted(-35, -35, 35, 35); }
    // Distance of tick l (0 to 10) from the start of an axis length pixels long.
    static int AxisTickOffset(int length, int l);
    // The plot area of a preview rectangle.
    static QRect PlotArea(const QRect& rect, int mode);
    QRect plotArea() const { return m_plot; }

    // --- for the pages
    std::vector<std::unique_ptr<CTrendCurveItem>>& GetCurveArray() { return m_curves; }
    std::vector<std::unique_ptr<CTrendCurveItem>>& removedCurves() { return m_removed; }
    CTrendAxisScale* GetAxis1() { return m_axis[0].get(); }
    CTrendAxisScale* GetAxis2() { return m_axis[1].get(); }
    CTrendAxisScale* GetAxis3() { return m_axis[2].get(); }
    CVisuDoc* document() const { return m_pDoc; }
    qint32 trendId() const { return m_rec.CommonID; }
    // Moves a curve into the removed array (its rows go at the next store).
    void RemoveCurve(std::size_t index);
    const UseCountChangeList& pendingUses() const { return m_pending; }

    svHMIB m_rec;

private:
    void CountCurveUses(int delta);
    void FreeParts();
    std::unique_ptr<CTrendAxisScale> freshScale(int axis);
    bool storeParts(qint32 id);
    int deleteMultiplex(qint32 id);

    CVisuDoc* m_pDoc;
    DocumentEditor m_editor;
    std::unique_ptr<CTrendAxisScale> m_axis[3];
    std::vector<std::unique_ptr<CTrendCurveItem>> m_curves;
    std::vector<std::unique_ptr<CTrendCurveItem>> m_removed;
    UseCountChangeList m_pending;
    qint32 m_nTimeSliceVariable = 0;
    QRect m_plot;
    bool m_bSheetPages = true;
};
