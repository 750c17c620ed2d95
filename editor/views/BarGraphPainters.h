#pragma once
// The previews of a bar graph: the graphic bar with its scale, the bar made of characters,
// and the scale painter both the bar pages and the bar-graph fields use. Rectangles are
// corner rectangles (left, top) - (right, bottom) as the draw objects keep them; the
// geometry is kept apart from the painting so it can be checked by itself.
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

class CCharSet;
class QPainter;
struct svBMIB;

// What PaintBarGraph paints: the bar frame inside the rectangle and the sample level.
struct BarGraphGeometry {
    QRect frame;   // corners
    QRect fill;    // corners
};
// direction: [Direction] (bit 0 vertical, bit 1 zero in the middle, bit 3 reversed);
// axis: [Axis] (bits 0-1 the scale side).
BarGraphGeometry barGraphGeometry(int direction, int axis, const QRect& rect, bool scaleSpace);

// One scale as PaintBarScale lays it out.
struct BarScaleLayout {
    struct Tick {
        QPoint point;   // on the line
        QPoint end;     // the tick's far end (the tick covers point .. end)
    };
    std::array<Tick, 11> ticks;
    QString startLabel, endLabel;
    QPoint startLabelAt, zeroAt, endLabelAt;   // top-left corners of the texts
    bool showZero = false;
};
// start and end of the line; cellSize: one character of the scale font.
BarScaleLayout barScaleLayout(QPoint start, QPoint end, bool vertical, int side, bool middleZero, bool reversed,
                              QSize cellSize);
// Distance of tick k from the line's start on a line of the given length.
int barScaleTickOffset(int length, int k);

// The bar-graph pages: the scale font is the document's, bar colour 2, fill colour 10.
void PaintBarGraph(const svBMIB& bar, QPainter& painter, CCharSet* scaleFont, QRect rect, int barColor,
                   int fillColor, int scaleColor, bool scaleSpace);
// A bar made of characters: the fill text at both ends of the frame. The colours are
// not used, as on the panel's own preview.
void PaintCharBarGraph(const svBMIB& bar, QPainter& painter, const QString& fillText, CCharSet* charSet, QRect rect,
                       int barColor, int fillColor, int scaleColor, bool scaleSpace);
// The scale along the line from (x0, y0) to (x1, y1); side 1 puts ticks and texts left
// of or above the line. The bar rectangle, tick and space flags are kept for callers.
void PaintBarScale(QPainter& painter, CCharSet* font, int colorIndex, int side, int x0, int y0, int x1, int y1,
                   const QRect& barRect, bool vertical, bool middleZero, bool reversed, bool ticks, bool scaleSpace);

// The frame of a character bar graph inside the rectangle (corners).
QRect charBarFrame(int direction, const QRect& rect, QSize cellSize, bool scaleSpace);
