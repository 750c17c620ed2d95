// The trend preview: a small picture of the trend's settings (plot area, axes, curves
// from random samples, grid, marker and reference lines), not of recorded data.
#include "CDaoUserRecordset.h"
#include "CDrawTrend.h"
#include "CVisuDoc.h"
#include "ColorTable.h"
#include "FieldPreview.h"
#include "LanguagePack.h"
#include "TrendBits.h"
#include "TrendTexts.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Saves and restores the painter so that the pen set here does not leak into the caller's next
// drawing step.
void solidLine(QPainter& painter, int colour, QPoint a, QPoint b)
{
    painter.save();
    painter.setPen(QPen(colorOfIndex(colour), 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(a, b);
    painter.restore();
}

}  // namespace

// Gives l tenths of length in whole pixels, rounded down, without forming the full product. For
// length 137, l = 5 gives 65 + 3 = 68 and l = 10 gives exactly 137, so the last tick meets the end
// of the axis.
int CDrawTrend::AxisTickOffset(int length, int l)
{
    return l * (length / 10) + (l * (length % 10)) / 10;
}

QRect CDrawTrend::PlotArea(const QRect& rect, int mode)
{
    // Corners as the panel tools keep them: right and bottom are the far edges.
    int left = rect.left(), top = rect.top(), right = rect.left() + rect.width(), bottom = rect.top() + rect.height();
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    QRect plot;
    // Mode 1 keeps margins for labels: 15% left and right, 20% below, and a plot height of 70%. A
    // rectangle at 0,0 of 200 by 100 gives left 30, top 10, right 170 and bottom 80. Other modes
    // use the whole rectangle.
    if (mode == 1) {
        const int w = right - left, h = bottom - top;
        const int l = left + int(0.15 * w), r = right - int(0.15 * w), b = bottom - int(0.2 * h);
        plot.setCoords(l, b - int(0.7 * h), r, b);
    } else {
        plot.setCoords(left, top, right, bottom);
    }
    return plot;
}

// Paints in layers, each over the one before: background, axes, curves, grid, reference lines,
// markers. Changing the order changes what stays visible where they cross.
void CDrawTrend::DrawPreview(QPainter& painter, const QRect& rect, const QFont& font, int mode, int gridColour,
                             int backgroundColour)
{
    // In a document whose sheet has no draw object, the preview's own background replaces the
    // caller's colour.
    if (m_pDoc && m_pDoc->sheetWithoutDrawObject())
        backgroundColour = fieldPreview(m_pDoc).previewBackground;
    // Set before the colour check, so m_plot is up to date even when nothing is painted.
    m_plot = PlotArea(rect.normalized(), mode);
    const QRect& p = m_plot;
    // Differences of the edges, because right and bottom are far edges here; QRect::width() would
    // be one larger.
    const int w = p.right() - p.left(), h = p.bottom() - p.top();
    if (backgroundColour < 0 || backgroundColour > 255)
        return;
    painter.fillRect(QRect(p.left(), p.top(), w, h), colorOfIndex(backgroundColour));

    // Axis index 0 is X, 1 is Y1 and 2 is Y2, while the bits in m_rec.Axis are 2, 0 and 1 in that
    // order. An axis without a row is drawn in colour 0.
    auto colourOf = [this](int axis) { return m_axis[axis] ? int(m_axis[axis]->m_rec.ScalColor) : 0; };
    if (TestBit(2, m_rec.Axis))
        DrawAxis(painter, font, colourOf(0), 0, QPoint(p.left(), p.bottom()), QPoint(p.right(), p.bottom()), false,
                 TestBit(3, m_rec.Attribute), true);
    if (TestBit(0, m_rec.Axis))
        DrawAxis(painter, font, colourOf(1), 1, QPoint(p.left(), p.bottom()), QPoint(p.left(), p.top()), true, false,
                 true);
    if (TestBit(1, m_rec.Axis))
        DrawAxis(painter, font, colourOf(2), 2, QPoint(p.right(), p.bottom()), QPoint(p.right(), p.top()), true,
                 false, true);
    for (auto& item : m_curves)
        item->Draw(painter, p);
    if (TestBit(7, m_rec.Attribute))
        DrawGrid(painter, gridColour, p);
    if (TestBit(3, m_rec.Axis))
        DrawY1Line(painter, colourOf(1), p);
    if (TestBit(4, m_rec.Axis))
        DrawY2Line(painter, colourOf(2), p);
    if (TestBit(6, m_rec.Attribute))
        DrawXMarkers(painter, colourOf(0), p);
}

// Draws the axis line, its ticks and the two end labels. Vertical axes must be passed from bottom
// to top and horizontal ones from left to right, otherwise length turns negative and the ticks run
// off the axis.
void CDrawTrend::DrawAxis(QPainter& painter, const QFont& font, int colour, int labelSide, QPoint start, QPoint end,
                          bool vertical, bool swap, bool ticks)
{
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(font);
    painter.setPen(QPen(colorOfIndex(colour), 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(start, end);
    const int length = vertical ? start.y() - end.y() : end.x() - start.x();
    // Ticks point away from the plot: down for X, left for Y1, right for Y2.
    const QPoint away = labelSide == 0 ? QPoint(0, 1) : labelSide == 1 ? QPoint(-1, 0) : QPoint(1, 0);
    QPoint tick[11];
    // Tick positions are computed even when ticks is false, because the labels are placed from the
    // first and last of them. The ticks at 0, 5 and 10 are 6 pixels long, the others 4.
    for (int l = 0; l <= 10; ++l) {
        const int along = AxisTickOffset(length, l);
        tick[l] = vertical ? QPoint(start.x(), start.y() - along) : QPoint(start.x() + along, start.y());
        if (ticks) {
            const int size = (l % 5 == 0) ? 6 : 4;
            painter.drawLine(tick[l], tick[l] + away * size);
        }
    }
    const QString first = loadText(swap ? TrendText::MaxLabel : TrendText::MinLabel);
    const QString last = loadText(swap ? TrendText::MinLabel : TrendText::MaxLabel);
    const QFontMetrics metrics(font);
    // drawText takes the baseline, so the ascent is added to let the callers give the top of the
    // text.
    auto put = [&](const QString& text, int x, int top) { painter.drawText(x, top + metrics.ascent(), text); };
    if (labelSide == 0) {
        put(first, tick[0].x(), tick[0].y() + 7);
        put(last, tick[10].x() - metrics.horizontalAdvance(last), tick[10].y() + 7);
    } else if (labelSide == 1) {
        // One pixel beyond the longest tick; subtracting the text width then right-aligns both
        // labels against it.
        const int right = start.x() - 6 - 1;
        put(first, right - metrics.horizontalAdvance(first), tick[0].y() - 6);
        put(last, right - metrics.horizontalAdvance(last), tick[10].y() - 4);
    } else {
        put(first, start.x() + 7, tick[0].y() - 6);
        put(last, start.x() + 7, tick[10].y() - 4);
    }
    painter.restore();
}

// Three lines each way. The quarter is rounded down before it is multiplied, so a width of 203
// puts them at 50, 100 and 150 and leaves the remainder in the last field.
void CDrawTrend::DrawGrid(QPainter& painter, int colour, const QRect& plot)
{
    const int w = plot.right() - plot.left(), h = plot.bottom() - plot.top();
    for (int k = 1; k <= 3; ++k) {
        const int x = plot.left() + k * (w / 4), y = plot.top() + k * (h / 4);
        solidLine(painter, colour, QPoint(x, plot.bottom()), QPoint(x, plot.top()));
        solidLine(painter, colour, QPoint(plot.left(), y), QPoint(plot.right(), y));
    }
}

// Two vertical lines, each 30% of the width in from its side: a plot from 30 to 170 has them at 72
// and 128.
void CDrawTrend::DrawXMarkers(QPainter& painter, int colour, const QRect& plot)
{
    const int w = plot.right() - plot.left();
    for (int x : {plot.left() + int(0.3 * w), plot.right() - int(0.3 * w)})
        solidLine(painter, colour, QPoint(x, plot.bottom()), QPoint(x, plot.top()));
}

// The line lies at 80% of the plot height, measured from the bottom: with top 10 and bottom 80, y
// is 24.
void CDrawTrend::DrawY1Line(QPainter& painter, int colour, const QRect& plot)
{
    const int y = plot.bottom() - int(0.8 * (plot.bottom() - plot.top()));
    solidLine(painter, colour, QPoint(plot.left(), y), QPoint(plot.right(), y));
}

// At 60% of the height, so it stays apart from the Y1 line: with top 10 and bottom 80, y is 38.
void CDrawTrend::DrawY2Line(QPainter& painter, int colour, const QRect& plot)
{
    const int y = plot.bottom() - int(0.6 * (plot.bottom() - plot.top()));
    solidLine(painter, colour, QPoint(plot.left(), y), QPoint(plot.right(), y));
}
