#pragma once
// One curve of a trend: its VHCURVE row, the drawing kind (1 line, 2 bars, 3 points), its
// display name, the multiplex page it keeps (used while the curve is a multiplex) and
// the ten sample values the preview draws it from.
#include "ProjectSchema.h"
#include "TrendMultiplex.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <memory>

class CDrawTrend;
class CVisuDoc;
class QPainter;

class CTrendCurveItem {
public:
    // With a new multiplex page.
    CTrendCurveItem(CDrawTrend* trend, CVisuDoc* doc, const svHCURVE& row, const QString& name, int kind);
    // With the given one.
    CTrendCurveItem(CDrawTrend* trend, CVisuDoc* doc, const svHCURVE& row, const QString& name, int kind,
                    std::unique_ptr<TrendMultiplex> multiplex);

    svHCURVE& GetCurveRecord() { return m_rec; }
    const svHCURVE& GetCurveRecord() const { return m_rec; }
    int kind() const { return m_nKind; }
    // A new kind forgets the samples.
    void SetKind(int kind);
    TrendMultiplex& multiplex() { return *m_multiplex; }
    bool isMultiplex() const { return m_rec.MultiplexID != 0; }

    // Draws the curve into the plot area by its kind.
    void Draw(QPainter& painter, const QRect& plot);
    // count points over the band (left/right of the plot, y0 = value 0, y1 = value 1).
    void MakeSamplePoints(QPoint* points, int count, int left, int right, int y0, int y1);
    bool samplesMade() const { return m_bSamples; }
    const std::array<float, 10>& samples() const { return m_samples; }

    QString name;

private:
    void DrawLine(QPainter& painter, const QRect& plot);
    void DrawBars(QPainter& painter, const QRect& plot);
    void DrawPoints(QPainter& painter, const QRect& plot);

    CDrawTrend* m_pTrend;
    CVisuDoc* m_pDoc;
    svHCURVE m_rec;
    int m_nKind;
    std::array<float, 10> m_samples{};
    bool m_bSamples = false;
    std::unique_ptr<TrendMultiplex> m_multiplex;
};
