/*
 * Computes new rectangles for a group of items lined up with, or resized to match, the first one.
 * AlignRects measures the reference once, then works out each result from that item's original
 * rectangle, so no result depends on another. Extents are taken with the corners sorted, while a
 * line's own corner order is kept in the output because it carries the line's direction.
 */
#include "PageAlign.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Width and height here are plain corner differences, one less than QRect::width() and height():
// corners 10 and 50 give 40.
struct Extent {
    int left, top, right, bottom;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

Extent extentOf(const QRect& r)
{
    return {std::min(r.left(), r.right()), std::min(r.top(), r.bottom()), std::max(r.left(), r.right()),
            std::max(r.top(), r.bottom())};
}

// Shapes other than lines are placed normalised.
QRect placed(const AlignItem& item)
{
    if (item.line)
        return item.rect;
    const Extent e = extentOf(item.rect);
    QRect r;
    r.setCoords(e.left, e.top, e.right, e.bottom);
    return r;
}

// A new width keeps the left edge; of a line the point on the left stays.
QRect withWidth(const AlignItem& item, int width)
{
    QRect r = placed(item);
    // A line drawn from x 50 to x 20 and given width 10 becomes 30 to 20: the left point stays and
    // the direction survives.
    if (item.line && r.right() < r.left())
        r.setLeft(r.right() + width);
    else
        r.setRight(r.left() + width);
    return r;
}

QRect withHeight(const AlignItem& item, int height)
{
    QRect r = placed(item);
    if (item.line && r.bottom() < r.top())
        r.setTop(r.bottom() + height);
    else
        r.setBottom(r.top() + height);
    return r;
}

}  // namespace

// The range takes in None (32968) as well, which AlignRects answers with the rectangles as they
// came.
bool IsAlignCommand(int command) { return command >= AlignCommand::Left && command <= AlignCommand::CentreY; }

QList<QRect> AlignRects(int command, const QList<AlignItem>& items)
{
    QList<QRect> result;
    result.reserve(items.size());
    for (const AlignItem& item : items)
        result.append(item.rect);
    if (items.size() < 2)
        return result;
    const Extent ref = extentOf(items.first().rect);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const AlignItem& item = items.at(i);
        const Extent e = extentOf(item.rect);
        QRect r = placed(item);
        switch (command) {
        case AlignCommand::Left: r.translate(ref.left - e.left, 0); break;
        case AlignCommand::Right: r.translate(ref.right - e.right, 0); break;
        case AlignCommand::Top: r.translate(0, ref.top - e.top); break;
        case AlignCommand::Bottom: r.translate(0, ref.bottom - e.bottom); break;
        case AlignCommand::Width: r = withWidth(item, ref.width()); break;
        case AlignCommand::Height: r = withHeight(item, ref.height()); break;
        // The width step's result is passed on with the line flag, so the height step still keeps
        // a reversed line's direction.
        case AlignCommand::Size: r = withHeight({withWidth(item, ref.width()), item.line}, ref.height()); break;
        case AlignCommand::CentreX:
            // Halves are integer divisions: a reference from 10 to 50 and an item from 0 to 11
            // give a shift of 10 + 20 - 5 - 0 = 25.
            if (i > 0)
                r.translate(ref.left + ref.width() / 2 - e.width() / 2 - e.left, 0);
            break;
        case AlignCommand::CentreY:
            if (i > 0)
                r.translate(0, ref.top + ref.height() / 2 - e.height() / 2 - e.top);
            break;
        default: r = item.rect; break;
        }
        result[i] = r;
    }
    return result;
}
