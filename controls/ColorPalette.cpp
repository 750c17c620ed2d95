/*
 * Gives access to the active document's palette and paints colour indices. The document is looked
 * up on each call, so results follow a change of project and nothing is cached.
 */
#include "ColorPalette.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "ColorTable.h"

#include <QPainter>

namespace colorpalette {

// Also null when the active document is of another type.
CVisuDoc* document() { return dynamic_cast<CVisuDoc*>(appContext().activeDocument); }

int entry(int n)
{
    CVisuDoc* doc = document();
    return doc && n >= 0 && n < 16 ? doc->colorMap(n) : -1;
}

bool setEntry(int n, int index)
{
    CVisuDoc* doc = document();
    if (!doc || n < 0 || n >= 16)
        return false;
    // Only the low byte is stored, so 256 becomes 0.
    doc->setColorMap(n, index & 0xFF);
    return true;
}

int deviceColorCount()
{
    CVisuDoc* doc = document();
    return doc && doc->currentDevice() ? doc->currentDevice()->GetColorCount() : 0;
}

void paintIndex(QPainter& painter, const QRect& rect, int index)
{
    if (index == 254) {
        // The hatch brush leaves gaps, so the plain colour must be filled first.
        painter.fillRect(rect, colorOfIndex(15));
        painter.fillRect(rect, QBrush(colorOfIndex(8), Qt::DiagCrossPattern));
        return;
    }
    painter.fillRect(rect, colorOfIndex(index));
}

}  // namespace colorpalette
