/*
 * Turns stored pen, brush and colour values into their Qt counterparts, and converts between a
 * brush and a single fill choice number. Both fill choice functions search or index the same
 * table, so a changed entry affects both directions.
 */
#include "DrawStyle.h"

#include <algorithm>
#include <array>

namespace {

// Hatch 0..5 and the fill choice that names it.
constexpr std::array<int, 6> ChoiceOfHatch{6, 7, 2, 5, 3, 4};

}  // namespace

Qt::PenStyle qtPenStyle(int style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle qtHatchStyle(int hatch)
{
    switch (hatch) {
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    case 5: return Qt::DiagCrossPattern;
    default: return Qt::HorPattern;
    }
}

int fillChoiceOf(bool fill, const sLogBrush& brush)
{
    if (!fill)
        return 1;
    // The range check also guards the table lookup below.
    if (brush.style != BrushHatched || brush.hatch < 0 || brush.hatch > 5)
        return 0;
    return ChoiceOfHatch[std::size_t(brush.hatch)];
}

void applyFillChoice(int choice, bool* fill, sLogBrush* brush)
{
    if (choice == 1) {
        *fill = false;
        return;
    }
    *fill = true;
    for (int hatch = 0; hatch < 6; ++hatch) {
        if (ChoiceOfHatch[std::size_t(hatch)] == choice) {
            brush->style = BrushHatched;
            brush->hatch = hatch;
            return;
        }
    }
    // Choice 5 has matched hatch 3 above; 0 and unknown numbers end here as solid.
    brush->style = BrushSolid;
}

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor qtColor(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QPen qtPen(const sLogPen& logPen)
{
    QPen pen(qtColor(logPen.color));
    pen.setStyle(qtPenStyle(logPen.style));
    // Qt treats width 0 as a cosmetic pen that ignores scaling, hence the minimum of 1.
    pen.setWidth(std::max(1, logPen.width.x()));
    return pen;
}

QBrush qtBrush(const sLogBrush& logBrush)
{
    return QBrush(qtColor(logBrush.color),
                  logBrush.style == BrushHatched ? qtHatchStyle(logBrush.hatch) : Qt::SolidPattern);
}
