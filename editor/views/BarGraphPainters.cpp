#include "BarGraphPainters.h"

#include "CCharSet.h"
#include "ColorTable.h"
#include "LanguagePack.h"
#include "ProjectSchema.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr unsigned TextScaleMax = 51489, TextScaleMin = 51490;

QRect corners(int l, int t, int r, int b)
{
    QRect rect;
    rect.setCoords(l, t, r, b);
    return rect;
}

QRect normalised(const QRect& r)
{
    return corners(std::min(r.left(), r.right()), std::min(r.top(), r.bottom()), std::max(r.left(), r.right()),
                   std::max(r.top(), r.bottom()));
}

// Fills the corner rectangle as the panel tools do: right and bottom edges excluded.
void fillCorners(QPainter& painter, const QRect& c, const QColor& colour)
{
    if (c.right() > c.left() && c.bottom() > c.top())
        painter.fillRect(QRect(c.left(), c.top(), c.right() - c.left(), c.bottom() - c.top()), colour);
}

// A one-pixel outline inside the corner rectangle.
void outlineCorners(QPainter& painter, const QRect& c, const QColor& colour)
{
    const int l = c.left(), t = c.top(), r = c.right() - 1, b = c.bottom() - 1;
    if (r < l || b < t)
        return;
    painter.fillRect(QRect(l, t, r - l + 1, 1), colour);
    painter.fillRect(QRect(l, b, r - l + 1, 1), colour);
    painter.fillRect(QRect(l, t, 1, b - t + 1), colour);
    painter.fillRect(QRect(r, t, 1, b - t + 1), colour);
}

// An axis-parallel line with both ends.
void line(QPainter& painter, QPoint a, QPoint b, const QColor& colour)
{
    painter.fillRect(QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()) + 1,
                           std::abs(a.y() - b.y()) + 1),
                     colour);
}

void drawLabel(QPainter& painter, CCharSet* font, QPoint at, const QString& text)
{
    if (font && font->hasFont() && !text.isEmpty())
        font->DrawCells(painter, at, text);
}

}  // namespace

BarGraphGeometry barGraphGeometry(int direction, int axis, const QRect& input, bool scaleSpace)
{
    const QRect rect = normalised(input);
    const bool vertical = (direction & 1) != 0;
    const double w = rect.right() - rect.left(), h = rect.bottom() - rect.top();
    QRect frame = rect;
    if (scaleSpace) {
        if (vertical) {
            const int right = rect.left() + int(0.7 * w);
            frame = corners(right - int(0.4 * w), rect.top() + int(0.05 * h), right, rect.top() + int(0.95 * h));
        } else {
            const int bottom = rect.top() + int(0.7 * h);
            frame = corners(rect.left() + int(0.05 * w), bottom - int(0.4 * h), rect.left() + int(0.95 * w), bottom);
        }
    }
    const int l = frame.left(), t = frame.top(), r = frame.right(), b = frame.bottom();
    const int H = b - t, W = r - l;
    const bool middle = (direction & 2) != 0, reversed = (direction & 8) != 0;
    const int side = axis & 3;
    QRect fill;
    if (vertical) {
        const int left = side == 2 ? l + 1 : l + 2;
        if (middle) {
            const int c = t + H / 2;
            fill = reversed ? corners(l + 1, c, r - 1, c + H / 4) : corners(l + 1, c - H / 4, r - 1, c);
        } else {
            fill = reversed ? corners(left, t + 1, r - 1, t + int(0.6 * H)) : corners(left, t + int(0.4 * H), r - 1, b - 1);
        }
    } else {
        const int top = side == 0 ? t + 1 : t + 2;
        if (middle)
            fill = reversed ? corners(l + int(0.25 * W), top, l + int(0.5 * W), b - 1)
                            : corners(l + int(0.5 * W), top, l + int(0.75 * W), b - 1);
        else
            fill = reversed ? corners(l + int(0.4 * W), top, r - 1, b - 1) : corners(l + 1, top, l + int(0.6 * W), b - 1);
    }
    return {frame, fill};
}

int barScaleTickOffset(int length, int k) { return k * (length / 10) + int(0.1 * (length % 10) * k); }

BarScaleLayout barScaleLayout(QPoint start, QPoint end, bool vertical, int side, bool middleZero, bool reversed,
                              QSize cellSize)
{
    BarScaleLayout layout;
    layout.startLabel = loadText(reversed ? TextScaleMax : TextScaleMin);
    layout.endLabel = loadText(reversed ? TextScaleMin : TextScaleMax);
    layout.showZero = middleZero;
    const int length = vertical ? std::abs(start.y() - end.y()) : std::abs(end.x() - start.x());
    // Ticks run up a vertical scale and right along a horizontal one, away from the bar.
    const int away = side == 1 ? -1 : 1;
    for (int k = 0; k <= 10; ++k) {
        const int offset = barScaleTickOffset(length, k);
        const int size = (k % 5 == 0 ? 6 : 4) - 1;
        auto& tick = layout.ticks[std::size_t(k)];
        if (vertical) {
            tick.point = QPoint(start.x(), start.y() - offset);
            tick.end = QPoint(tick.point.x() + away * size, tick.point.y());
        } else {
            tick.point = QPoint(start.x() + offset, start.y());
            tick.end = QPoint(tick.point.x(), tick.point.y() + away * size);
        }
    }
    const auto extent = [&](const QString& text) { return QSize(cellSize.width() * int(text.size()), cellSize.height()); };
    const QPoint p0 = layout.ticks[0].point, p5 = layout.ticks[5].point, p10 = layout.ticks[10].point;
    const QSize s0 = extent(layout.startLabel), s10 = extent(layout.endLabel);
    if (vertical) {
        if (side == 1) {
            layout.startLabelAt = QPoint(p0.x() - 6 - s0.width() - 1, p0.y() - 6);
            layout.zeroAt = QPoint(p5.x() - 14, p5.y() - 6);
            layout.endLabelAt = QPoint(p10.x() - 6 - s10.width() - 1, p10.y() - 4);
        } else {
            layout.startLabelAt = QPoint(p0.x() + 7, p0.y() - 6);
            layout.zeroAt = QPoint(p5.x() + 7, p5.y() - 6);
            layout.endLabelAt = QPoint(p10.x() + 7, p10.y() - 4);
        }
    } else if (side == 1) {
        layout.startLabelAt = QPoint(p0.x(), p0.y() - 6 - s0.height() - 1);
        layout.zeroAt = QPoint(p5.x() - 2, p5.y() - 6 - s10.height() - 1);
        layout.endLabelAt = QPoint(p10.x() - s10.width(), p10.y() - 6 - s10.height() - 1);
    } else {
        layout.startLabelAt = QPoint(p0.x(), p0.y() + 7);
        layout.zeroAt = QPoint(p5.x() - 2, p5.y() + 7);
        layout.endLabelAt = QPoint(p10.x() - s10.width(), p10.y() + 7);
    }
    return layout;
}

void PaintBarScale(QPainter& painter, CCharSet* font, int colorIndex, int side, int x0, int y0, int x1, int y1,
                   const QRect& barRect, bool vertical, bool middleZero, bool reversed, bool ticks, bool scaleSpace)
{
    (void)barRect, (void)ticks, (void)scaleSpace;
    painter.save();
    const QColor colour = colorOfIndex(colorIndex);
    painter.setPen(colour);
    const QSize cell = font ? QSize(font->cellWidth(), font->cellHeight()) : QSize();
    const BarScaleLayout layout = barScaleLayout(QPoint(x0, y0), QPoint(x1, y1), vertical, side, middleZero, reversed, cell);
    line(painter, QPoint(x0, y0), QPoint(x1, y1), colour);
    for (const auto& tick : layout.ticks)
        line(painter, tick.point, tick.end, colour);
    drawLabel(painter, font, layout.startLabelAt, layout.startLabel);
    if (layout.showZero)
        drawLabel(painter, font, layout.zeroAt, QStringLiteral("0"));
    drawLabel(painter, font, layout.endLabelAt, layout.endLabel);
    painter.restore();
}

void PaintBarGraph(const svBMIB& bar, QPainter& painter, CCharSet* scaleFont, QRect rect, int barColor, int fillColor,
                   int scaleColor, bool scaleSpace)
{
    rect = normalised(rect);
    const BarGraphGeometry g = barGraphGeometry(bar.Direction, bar.Axis, rect, scaleSpace);
    fillCorners(painter, rect, colorOfIndex(15));
    if (bar.Axis & 0x40) {
        const int l = g.frame.left(), t = g.frame.top(), r = g.frame.right(), b = g.frame.bottom();
        const int side = bar.Axis & 3;
        if (bar.Direction & 1) {
            if (side == 2)
                PaintBarScale(painter, scaleFont, scaleColor, 0, r, b, r, t, g.frame, true, bar.Direction & 2,
                              bar.Direction & 8, true, scaleSpace);
            else
                PaintBarScale(painter, scaleFont, scaleColor, 1, l - 1, b, l - 1, t, g.frame, true, bar.Direction & 2,
                              bar.Direction & 8, true, scaleSpace);
        } else if (side == 0) {
            PaintBarScale(painter, scaleFont, scaleColor, 0, l, b, r, b, g.frame, false, bar.Direction & 2,
                          bar.Direction & 8, true, scaleSpace);
        } else {
            PaintBarScale(painter, scaleFont, scaleColor, 1, l, t - 1, r, t - 1, g.frame, false, bar.Direction & 2,
                          bar.Direction & 8, true, scaleSpace);
        }
    }
    outlineCorners(painter, g.frame, colorOfIndex(bar.FrameColor));
    fillCorners(painter, g.frame.adjusted(1, 1, -1, -1), colorOfIndex(barColor));
    fillCorners(painter, g.fill, colorOfIndex(fillColor));
}

QRect charBarFrame(int direction, const QRect& input, QSize cellSize, bool scaleSpace)
{
    const QRect rect = normalised(input);
    if (!scaleSpace)
        return rect;
    const double w = rect.right() - rect.left(), h = rect.bottom() - rect.top();
    if (direction & 1) {
        const int right = rect.left() + int(0.6 * w);
        return corners(right - cellSize.width() - 5, rect.top() + int(0.05 * h), right, rect.top() + int(0.95 * h));
    }
    const int bottom = rect.top() + int(0.7 * h);
    return corners(rect.left() + int(0.05 * w), bottom - cellSize.height() - 5, rect.left() + int(0.95 * w), bottom);
}

void PaintCharBarGraph(const svBMIB& bar, QPainter& painter, const QString& fillText, CCharSet* charSet, QRect rect,
                       int barColor, int fillColor, int scaleColor, bool scaleSpace)
{
    (void)barColor, (void)fillColor, (void)scaleColor;
    const QSize cell = charSet ? QSize(charSet->cellWidth(), charSet->cellHeight()) : QSize();
    const QRect frame = charBarFrame(bar.Direction, rect, cell, scaleSpace);
    painter.save();
    outlineCorners(painter, frame, colorOfIndex(bar.FrameColor));
    painter.setPen(colorOfIndex(0));
    if (bar.Direction & 1) {
        drawLabel(painter, charSet, QPoint(frame.left() + 3, frame.top() + 3), fillText);
        drawLabel(painter, charSet, QPoint(frame.left() + 3, frame.bottom() - cell.height() - 2), fillText);
    } else {
        drawLabel(painter, charSet, QPoint(frame.left() + 3, frame.top() + 3), fillText);
        drawLabel(painter, charSet, QPoint(frame.right() - cell.width() - 3, frame.top() + 3), fillText);
    }
    painter.restore();
}
