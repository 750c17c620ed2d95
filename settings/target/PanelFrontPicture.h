#pragma once
// The front of a panel model drawn from what its device library says, for the model list
// when the library gives no picture: the housing round the display and the keys, the
// display by its kind (text lines, monochrome, 16 colours, more colours, panel PC desktop),
// the on-screen softkey row and every key in its place.
#include "TargetSystemModel.h"

#include <QColor>
#include <QImage>
#include <QSize>

// The front fitted into size (aspect kept, centred) on a background of the given colour.
QImage DrawPanelFront(const sTargetEntry& entry, QSize size, QColor background);
