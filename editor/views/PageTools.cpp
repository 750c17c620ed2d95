/*
 * Holds the current tool and the drag state as process-wide globals and answers questions about
 * tools from a table and a few switches. Commands and tools are translated in both directions
 * through the same table, so one new entry there serves both. The other functions work purely on
 * their arguments and leave the globals alone. Rectangles may arrive with their corners in either
 * order, because edges and sizes are measured on an ordered copy.
 */
#include "PageTools.h"

#include <algorithm>
#include <cstdlib>

int g_nCurrentTool = Tool::Select;
int g_nDragMode = DragMode::None;
int g_nDragHandle = 0;

namespace {

struct ToolCommand {
    int command;
    int tool;
};

// Both look-ups take the first match, so a command or tool entered twice would hide its later
// entry.
constexpr ToolCommand ToolCommands[] = {
    {32770, Tool::Select}, {32771, Tool::Line}, {32772, Tool::Rectangle}, {32773, Tool::RoundRect},
    {32774, Tool::Ellipse}, {32783, Tool::Polygon}, {32815, Tool::Text}, {32872, Tool::ColorPick},
    {32825, Tool::Bitmap}, {32816, Tool::SetValue}, {32817, Tool::ActualValue}, {32818, Tool::SetActualValue},
    {32819, Tool::BarGraph}, {33143, Tool::Pointer}, {32820, Tool::Trend}, {33148, Tool::StateText},
    {32914, Tool::GraphicList}, {32915, Tool::TextList}, {51716, Tool::TouchField}, {34167, Tool::TextList2},
};

int snapAxis(int value, int step)
{
    if (step <= 1)
        return value;
    // Rounding the magnitude keeps the result symmetric about zero: with step 10, 15 gives 20 and
    // -15 gives -20, while 14 and -14 give 10 and -10.
    const int magnitude = (std::abs(value) + step / 2) / step * step;
    return value < 0 ? -magnitude : magnitude;
}

QRect normalised(const QRect& r)
{
    QRect n;
    n.setCoords(std::min(r.left(), r.right()), std::min(r.top(), r.bottom()), std::max(r.left(), r.right()),
                std::max(r.top(), r.bottom()));
    return n;
}

}  // namespace

int ToolOfCommand(int command)
{
    for (const ToolCommand& entry : ToolCommands)
        if (entry.command == command)
            return entry.tool;
    return -1;
}

int CommandOfTool(int tool)
{
    for (const ToolCommand& entry : ToolCommands)
        if (entry.tool == tool)
            return entry.command;
    return 0;
}

bool IsFieldPlacingTool(int tool)
{
    switch (tool) {
    case Tool::SetValue: case Tool::ActualValue: case Tool::SetActualValue: case Tool::StateText: case Tool::TextList:
    case Tool::TextList2: return true;
    default: return false;
    }
}

bool IsFieldShapeTool(int tool)
{
    switch (tool) {
    case Tool::BarGraph: case Tool::Pointer: case Tool::Trend: case Tool::GraphicList: case Tool::TouchField: return true;
    default: return false;
    }
}

// Relies on the codes 0 to 3 being exactly the four shapes; renumbering a tool into that range
// would change the answer.
bool IsShapeTool(int tool) { return tool >= Tool::Rectangle && tool <= Tool::Line; }

Qt::CursorShape HoverCursorOfTool(int tool)
{
    switch (tool) {
    case Tool::Select: return Qt::ArrowCursor;
    case Tool::Text: case Tool::SetValue: case Tool::ActualValue: case Tool::SetActualValue: case Tool::StateText:
    case Tool::TextList: case Tool::TextList2:
        return Qt::IBeamCursor;
    case Tool::ColorPick: return Qt::PointingHandCursor;
    default: return Qt::CrossCursor;
    }
}

QPoint SnapPoint(QPoint point, QSize step)
{
    // A step of 0 or less leaves that axis unsnapped, which also avoids a division by zero. With
    // step 10, 14 becomes 10 and 15 becomes 20.
    auto axis = [](int v, int s) { return s > 0 ? s * ((v + s / 2) / s) : v; };
    return QPoint(axis(point.x(), step.width()), axis(point.y(), step.height()));
}

QPoint SnapOffset(QPoint offset, QSize step)
{
    return QPoint(snapAxis(offset.x(), step.width()), snapAxis(offset.y(), step.height()));
}

QList<QRect> MoveRects(const QList<QRect>& saved, QPoint offset, QSize extent)
{
    // The group stops together at the left and top edges.
    int dx = offset.x(), dy = offset.y();
    for (const QRect& r : saved) {
        const QRect n = normalised(r);
        // With a left edge at 3 and a dx of -10, dx rises to -3 for the whole group, so the
        // distances inside it stay.
        dx = std::max(dx, -n.left());
        dy = std::max(dy, -n.top());
    }
    QList<QRect> moved;
    moved.reserve(saved.size());
    for (const QRect& r : saved) {
        QRect m = r.translated(dx, dy);
        const QRect n = normalised(m);
        // Past the far edges each rectangle is shifted back on its own.
        if (extent.width() > 0 && n.right() > extent.width())
            m.translate(extent.width() - n.right(), 0);
        if (extent.height() > 0 && n.bottom() > extent.height())
            m.translate(0, extent.height() - n.bottom());
        moved.append(m);
    }
    return moved;
}

bool IsTooSmall(const QRect& corners, bool line)
{
    const QRect n = normalised(corners);
    const bool narrow = n.right() - n.left() < 2, low = n.bottom() - n.top() < 2;
    // A line from (0, 0) to (50, 1) is kept although its height is 1; a rectangle with the same
    // corners counts as too small.
    return line ? narrow && low : narrow || low;
}
