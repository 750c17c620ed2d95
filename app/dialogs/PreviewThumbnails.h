#pragma once
// The arithmetic and pictures of the page preview, without widgets: zoom steps in single
// precision, thumbnail sizes, the framed thumbnail and the number of columns.
#include <QImage>
#include <QSize>

namespace PreviewZoom {
inline constexpr float Minimum = 0.2f;
inline constexpr float Maximum = 5.0f;
// x 1.5 and x 2/3, kept within the bounds.
float in(float zoom);
float out(float zoom);
}  // namespace PreviewZoom

// c x d: the integer parts of zoom times the object size.
QSize PreviewThumbSize(QSize objectSize, float zoom);
// (c + 2) x (d + 2), 8-bit: the picture stretched into (1, 1) c x d, a black frame around.
QImage PreviewThumbnail(const QImage& full, QSize objectSize, float zoom);
// Columns of thumbnails c wide in a list this wide: (width - 10) / (c + 12).
int PreviewColumns(int listWidth, int thumbWidth);
