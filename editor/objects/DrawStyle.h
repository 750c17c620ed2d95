#pragma once
// Pen and brush of a draw object as the project keeps them, and the choices of the line
// and fill page: fill choice 0 solid, 1 none, 2-7 hatches; line styles 0-4.
#include <QBrush>
#include <QPen>
#include <QPoint>

#include <cstdint>

struct sLogPen {
    int style = 0;          // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    QPoint width{1, 1};
    std::uint32_t color = 0;  // as c_color256: red in the low byte
};

struct sLogBrush {
    int style = 0;          // 0 solid, 2 hatched
    std::uint32_t color = 0;
    int hatch = 0;          // 0 horizontal, 1 vertical, 2 forward, 3 backward, 4 cross, 5 diagonal cross
};

inline constexpr int BrushSolid = 0;
inline constexpr int BrushHatched = 2;

Qt::PenStyle qtPenStyle(int style);
QColor qtColor(std::uint32_t panelColor);
// The pen and brush that painting uses (pens at least 1 unit wide).
QPen qtPen(const sLogPen& pen);
QBrush qtBrush(const sLogBrush& brush);
Qt::BrushStyle qtHatchStyle(int hatch);

// The fill choice of the line and fill page (and of [FillPattern]) for a fill.
int fillChoiceOf(bool fill, const sLogBrush& brush);
// Applies a fill choice: 1 clears fill, 0 solid, 2-7 the hatches; other choices: solid.
void applyFillChoice(int choice, bool* fill, sLogBrush* brush);
