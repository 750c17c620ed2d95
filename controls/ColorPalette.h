#pragma once
// The colour controls' view of the active project: its palette of 16 colour indices (one
// per colour cell) and the number of colours its panel shows.
#include <QColor>
#include <QRect>

class CVisuDoc;
class QPainter;

namespace colorpalette {

// The active project document; null without one.
CVisuDoc* document();
// Palette entry n (0..15) of the active document; -1 without one.
int entry(int n);
// Writes entry n of the active document's palette; false without one.
bool setEntry(int n, int index);
// Colours of the active document's panel; 0 without a document or device.
int deviceColorCount();

// A colour index as the controls show it: its colour, 254 as colour 15 under a
// diagonal-cross hatch in colour 8.
void paintIndex(QPainter& painter, const QRect& rect, int index);

}  // namespace colorpalette
