#pragma once
// The arithmetic and pictures of the page preview, without widgets: zoom steps in single
// precision, thumbnail sizes, the framed thumbnail, the kept pictures and the number of
// columns.
#include <QByteArray>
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
// The picture in the thumbnails' 8-bit colours (each pixel the nearest colour by the sum
// of channel differences, the first of equals; translucent pixels over white). An 8-bit
// picture in those colours is kept as it is.
QImage PreviewIndexed(const QImage& image);
// The same into out, whose memory is reused when no one else holds it.
void PreviewIndexed(const QImage& image, QImage& out);
// (c + 2) x (d + 2), 8-bit: the picture stretched into (1, 1) c x d, a black frame around.
// Each pixel is the source pixel under its centre; beyond the picture it is white.
QImage PreviewThumbnail(const QImage& full, QSize objectSize, float zoom);

// An object's picture as the preview keeps it: 8-bit and compressed, about a twentieth
// of the bitmap, quick to pack and unpack.
struct PreviewPicture {
    QSize size;
    QByteArray packed;
    bool isNull() const { return size.isEmpty(); }
};
PreviewPicture PackPreviewPicture(const QImage& image);
// The 8-bit picture; a null image when the packed bytes are damaged.
QImage UnpackPreviewPicture(const PreviewPicture& picture);

// Columns of thumbnails c wide in a list this wide: (width - 10) / (c + 12).
int PreviewColumns(int listWidth, int thumbWidth);
