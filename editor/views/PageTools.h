#pragma once
// The drawing tools' shared state and arithmetic, without windows: one current tool for
// every page editor of the process, the drag in progress, and the pure rules by which
// presses snap, selections move and keys step.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

// The tool codes are the shape codes of the objects they make.
namespace Tool {
inline constexpr int Rectangle = 0, RoundRect = 1, Ellipse = 2, Line = 3, Text = 4, Bitmap = 9, Polygon = 14,
                     ColorPick = 15, Select = 13, SetValue = 5, ActualValue = 6, BarGraph = 7, Trend = 8,
                     TextList = 10, TextList2 = 11, GraphicList = 12, TouchField = 16, SetActualValue = 17,
                     Pointer = 18, StateText = 19;
}  // namespace Tool

// Drag modes: what a press started.
namespace DragMode {
inline constexpr int None = 0, RubberBand = 1, Move = 2, Size = 3, Align = 4;
}  // namespace DragMode

extern int g_nCurrentTool;
extern int g_nDragMode;
extern int g_nDragHandle;

// The tool a command chooses; -1 for a command that is no tool.
int ToolOfCommand(int command);
// The command of a tool; 0 for none.
int CommandOfTool(int tool);
// Is the tool one that draws a shape (rectangle, rounded rectangle, ellipse, line)?
bool IsShapeTool(int tool);
// The cursor over the page while a tool is current and no button is held: text-placing
// tools the I-beam, the colour pick a pointing hand, the other drawing tools a cross.
Qt::CursorShape HoverCursorOfTool(int tool);

// The nearest multiple of the step: x = step * ((x + step / 2) / step).
QPoint SnapPoint(QPoint point, QSize step);
// An offset rounded to multiples of its step, half a step or more away from zero.
QPoint SnapOffset(QPoint offset, QSize step);
// The rectangles moved by offset, kept within (0, 0) - extent: a group stopped at the
// left or top edge stops together and keeps its distances.
QList<QRect> MoveRects(const QList<QRect>& saved, QPoint offset, QSize extent);
// Value-field and text-list tools place their field at the press; the others that make
// fields are dragged open like shapes.
bool IsFieldPlacingTool(int tool);
bool IsFieldShapeTool(int tool);
// Is a shape drawn this small removed again? (lines only when both sides are below 2)
bool IsTooSmall(const QRect& corners, bool line);
