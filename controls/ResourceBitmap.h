#pragma once
// A picture of the program's resources by its number (the branding library's artwork);
// null when there is none.
#include <QPixmap>

QPixmap LoadResourceBitmap(int bitmapId);
