#pragma once
// The alignment commands of the page editor as arithmetic on rectangles: the first
// selected object is the reference; a line is measured and moved by its end points.
#include <QList>
#include <QRect>

// The alignment commands: edges, sizes and centres.
namespace AlignCommand {
inline constexpr int Left = 32961, Right = 32962, Top = 32963, Bottom = 32964, Width = 32965, Height = 32966,
                     Size = 32967, None = 32968, CentreX = 32969, CentreY = 32970;
}  // namespace AlignCommand

struct AlignItem {
    QRect rect;  // as the object keeps it (a line: its two points as corners)
    bool line = false;
};

bool IsAlignCommand(int command);
// The rectangles after the command, one per item; unchanged for 32968 or one item.
QList<QRect> AlignRects(int command, const QList<AlignItem>& items);
