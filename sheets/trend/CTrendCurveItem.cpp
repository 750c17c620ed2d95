/*
 * Draws a made-up preview of one curve from ten random heights between 0 and 1. Draw chooses line,
 * bars or points by the kind, and each of these asks MakeSamplePoints to place the heights in its
 * own vertical band. The heights are made on first use and then kept, so repainting or resizing
 * scales the same shape instead of showing a new one.
 */
#include "CTrendCurveItem.h"

#include "ColorTable.h"
#include "TrendRandom.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// Builds a fresh multiplex page and hands it to the constructor below, so both ways of creating an
// item leave it owning one.
CTrendCurveItem::CTrendCurveItem(CDrawTrend* trend, CVisuDoc* doc, const svHCURVE& row, const QString& text, int kind)
    : CTrendCurveItem(trend, doc, row, text, kind, MakeTrendMultiplex(doc))
{
}

CTrendCurveItem::CTrendCurveItem(CDrawTrend* trend, CVisuDoc* doc, const svHCURVE& row, const QString& text, int kind,
                                 std::unique_ptr<TrendMultiplex> multiplex)
    : name(text), m_pTrend(trend), m_pDoc(doc), m_rec(row), m_nKind(kind), m_multiplex(std::move(multiplex))
{
}

void CTrendCurveItem::SetKind(int kind)
{
    // Setting the same kind again must keep the samples, or the preview would change shape without
    // a change of kind.
    if (kind == m_nKind)
        return;
    m_nKind = kind;
    m_bSamples = false;
}

void CTrendCurveItem::MakeSamplePoints(QPoint* points, int count, int left, int right, int y0, int y1)
{
    count = std::min<int>(count, int(m_samples.size()));
    if (!m_bSamples) {
        // Fills all ten values even if fewer points were asked for, because the flag then vouches
        // for the whole array in later calls.
        for (float& value : m_samples)
            value = float(TrendRandom()) * (1.0f / 32767.0f);
        m_bSamples = true;
    }
    // Each point sits in the middle of a tenth of the width: with left 0 and right 200 the step is
    // 20 and x runs 10, 30 up to 190. For y0 = 100, y1 = 67 and a sample of 0.5, y is 83.
    const int a = (right - left) / 10;
    for (int i = 0; i < count; ++i)
        points[i] = QPoint(left + a / 2 + i * a, int(float(y0) - float(y0 - y1) * m_samples[std::size_t(i)]));
}

void CTrendCurveItem::Draw(QPainter& painter, const QRect& plot)
{
    switch (m_nKind) {
    case 1: DrawLine(painter, plot); break;
    case 2: DrawBars(painter, plot); break;
    case 3: DrawPoints(painter, plot); break;
    default: break;
    }
}

void CTrendCurveItem::DrawLine(QPainter& painter, const QRect& plot)
{
    const int b = plot.bottom(), h = plot.bottom() - plot.top();
    QPoint p[10];
    MakeSamplePoints(p, 10, plot.left(), plot.right(), int(b - 0.66 * h), int(b - 0.33 * h));
    static const Qt::PenStyle styles[5] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                           Qt::DashDotDotLine};
    painter.save();
    // A line type outside 0 to 4 has no style, so the painter's present pen stays in use.
    if (m_rec.LineType >= 0 && m_rec.LineType <= 4)
        painter.setPen(QPen(colorOfIndex(m_rec.Color), 1, styles[m_rec.LineType]));
    painter.setBrush(Qt::NoBrush);
    QPainterPath path(p[0]);
    // Ten points make one start and three cubic pieces of three points each, with i at 1, 4 and 7.
    for (int i = 1; i + 2 < 10; i += 3)
        path.cubicTo(p[i], p[i + 1], p[i + 2]);
    painter.drawPath(path);
    painter.restore();
}

void CTrendCurveItem::DrawBars(QPainter& painter, const QRect& plot)
{
    // The fill is in the high byte: attribute 0x0301 gives fill 3, the diagonal cross pattern.
    const int fill = (quint16(m_rec.Attribute) >> 8) & 0xFF;
    static const Qt::BrushStyle patterns[7] = {Qt::SolidPattern, Qt::BDiagPattern, Qt::CrossPattern,
                                               Qt::DiagCrossPattern, Qt::FDiagPattern, Qt::HorPattern,
                                               Qt::VerPattern};
    const int b = plot.bottom(), h = plot.bottom() - plot.top();
    QPoint p[10];
    MakeSamplePoints(p, 10, plot.left(), plot.right(), b, int(b - 0.33 * h));
    if (fill > 6)
        return;
    const QBrush brush(colorOfIndex(m_rec.Color), patterns[fill]);
    for (const QPoint& point : p) {
        // Bars reach 7 pixels to each side but are cut at the plot edge: x = 3 with left 0 gives 0
        // to 10.
        const int x0 = std::max(point.x() - 7, plot.left()), x1 = std::min(point.x() + 7, plot.right());
        if (x1 > x0 && b > point.y())
            painter.fillRect(QRect(x0, point.y(), x1 - x0, b - point.y()), brush);
    }
}

void CTrendCurveItem::DrawPoints(QPainter& painter, const QRect& plot)
{
    const int b = plot.bottom(), h = plot.bottom() - plot.top();
    QPoint p[10];
    // Points spread from about a third above the bottom third up to the top edge, which a sample
    // of 1 reaches.
    MakeSamplePoints(p, 10, plot.left(), plot.right(), int(b - 0.66 * h), plot.top());
    painter.save();
    painter.setPen(QPen(colorOfIndex(m_rec.Color), 2, Qt::SolidLine, Qt::SquareCap));
    for (const QPoint& point : p)
        painter.drawPoint(point);
    painter.restore();
}
