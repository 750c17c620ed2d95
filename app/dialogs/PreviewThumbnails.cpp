/*
 * Turns full page images into small framed thumbnails and into compressed pictures that can be
 * kept in memory. Everything rests on one fixed 256-colour palette: PreviewIndexed maps an image
 * to it, and thumbnails, packing and unpacking all work on the resulting one-byte pixels. A
 * picture that already has this palette passes through without conversion, so an unpacked picture
 * can go straight into PreviewThumbnail. The colour lookup table is kept per thread between calls.
 */
#include "PreviewThumbnails.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// One byte a pixel: the colour cube of the panel palette, the standard colours and greys.
const QList<QRgb>& thumbnailPalette()
{
    // Built once, at first use: 216 cube colours, 8 standard colours and a light grey make 225,
    // and the last loop fills the remaining 31 entries. Packed pictures hold only indexes, so the
    // order here must match between packing and unpacking.
    static const QList<QRgb> palette = [] {
        QList<QRgb> colours;
        colours.reserve(256);
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    colours.append(qRgb(r * 51, g * 51, b * 51));
        for (int r : {0, 0x80})
            for (int g : {0, 0x80})
                for (int b : {0, 0x80})
                    colours.append(qRgb(r, g, b));
        colours.append(qRgb(0xC0, 0xC0, 0xC0));
        for (int i = 1; colours.size() < 256; ++i)
            colours.append(qRgb(i * 10, i * 10, i * 10));
        return colours;
    }();
    return palette;
}

uchar nearestIndex(QRgb pixel)
{
    const int alpha = qAlpha(pixel);
    int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    // Blends over white: a black pixel with alpha 128 becomes (0 * 128 + 255 * 127) / 255 = 127 in
    // each channel.
    if (alpha != 255) {
        r = (r * alpha + 255 * (255 - alpha)) / 255;
        g = (g * alpha + 255 * (255 - alpha)) / 255;
        b = (b * alpha + 255 * (255 - alpha)) / 255;
    }
    const QList<QRgb>& palette = thumbnailPalette();
    int best = 0, bestDistance = INT_MAX;
    for (int i = 0; i < palette.size(); ++i) {
        // The sum of the channel differences, as Qt's own conversion measures.
        const int distance = std::abs(r - qRed(palette[i])) + std::abs(g - qGreen(palette[i]))
                             + std::abs(b - qBlue(palette[i]));
        // Strictly smaller, so the first of equal entries wins: black gives index 0, not its
        // second entry at 216.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return uchar(best);
}

QImage blankIndexed(QSize size)
{
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable(thumbnailPalette());
    return image;
}

bool isPreviewIndexed(const QImage& image)
{
    return image.format() == QImage::Format_Indexed8 && image.colorTable() == thumbnailPalette();
}

}  // namespace

// The bounds break the symmetry of the steps: from 4.0 one step in stops at 5.0, and one step out
// from there gives about 3.33.
float PreviewZoom::in(float zoom) { return std::min(Maximum, zoom * 1.5f); }

float PreviewZoom::out(float zoom) { return std::max(Minimum, zoom * float(0.6666666666666666)); }

QSize PreviewThumbSize(QSize objectSize, float zoom)
{
    // The conversion truncates: a width of 333 at zoom 0.2 gives 66, not 67.
    return QSize(int(zoom * float(objectSize.width())), int(zoom * float(objectSize.height())));
}

void PreviewIndexed(const QImage& image, QImage& out)
{
    if (image.isNull() || isPreviewIndexed(image)) {
        out = image;
        return;
    }
    // Both formats hold one 32-bit word a pixel with plain, not premultiplied, colours, which is
    // what the loop below reads and nearestIndex expects; every other format is converted first.
    const QImage source = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32);
    // Besides size and palette, out must be the sole holder of its pixels: writing to a shared
    // image would first copy data that is about to be overwritten.
    if (out.size() != source.size() || !isPreviewIndexed(out) || !out.isDetached())
        out = blankIndexed(source.size());
    // Pages are runs of few colours, and the same colours page after page: the last pixel
    // and a table kept between pictures spare the search.
    constexpr std::size_t Slots = 65536;
    struct Cache {
        std::array<QRgb, Slots> keys;
        std::array<uchar, Slots> values;
        // The flag is needed because 0 is a valid key too, the fully transparent black pixel, so
        // an empty slot cannot be told by its key.
        std::array<bool, Slots> used{};
    };
    static thread_local std::unique_ptr<Cache> cache = std::make_unique<Cache>();
    const bool opaque = source.format() == QImage::Format_RGB32;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* to = out.scanLine(y);
        // The complement of the first pixel can never equal it, so the first pixel of each row
        // always goes through the table and sets lastIndex. RGB32 leaves the alpha byte undefined,
        // hence the forced 0xFF.
        QRgb last = ~(opaque ? (in[0] | 0xFF000000u) : in[0]);
        uchar lastIndex = 0;
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = opaque ? (in[x] | 0xFF000000u) : in[x];
            if (pixel != last) {
                // The multiplication wraps at 32 bits and its upper 16 bits pick the slot. Two
                // colours may share one, so the whole key is compared and a miss simply replaces
                // the entry.
                const std::size_t slot = ((pixel * 2654435761u) >> 16) & (Slots - 1);
                if (!cache->used[slot] || cache->keys[slot] != pixel) {
                    cache->keys[slot] = pixel;
                    cache->values[slot] = nearestIndex(pixel);
                    cache->used[slot] = true;
                }
                last = pixel;
                lastIndex = cache->values[slot];
            }
            to[x] = lastIndex;
        }
    }
}

QImage PreviewIndexed(const QImage& image)
{
    QImage out;
    PreviewIndexed(image, out);
    return out;
}

QImage PreviewThumbnail(const QImage& full, QSize objectSize, float zoom)
{
    // Negative sizes are raised to 0, so the framed image is at least 2 x 2 and the frame code
    // below always has a first and a last row.
    const QSize cd = PreviewThumbSize(objectSize, zoom).expandedTo(QSize(0, 0));
    QImage framed = blankIndexed(cd + QSize(2, 2));
    const uchar white = nearestIndex(qRgb(255, 255, 255)), black = nearestIndex(qRgb(0, 0, 0));
    framed.fill(white);
    const QImage source = PreviewIndexed(full);
    if (!source.isNull() && !cd.isEmpty()) {
        // The source column and row under each target pixel's centre.
        std::vector<int> columns(std::size_t(cd.width()));
        // From 100 source columns to 50, x = 0 reads column (1 * 100) / 100 = 1 and x = 49 reads
        // column 99. The mapping uses the object size, not that of the picture, so a smaller
        // picture leaves white at the right and bottom. The 64-bit products cannot overflow.
        for (int x = 0; x < cd.width(); ++x)
            columns[std::size_t(x)] = int((2LL * x + 1) * objectSize.width() / (2LL * cd.width()));
        for (int y = 0; y < cd.height(); ++y) {
            const int sy = int((2LL * y + 1) * objectSize.height() / (2LL * cd.height()));
            // Rows below the picture keep the white they were filled with.
            if (sy >= source.height())
                continue;
            const uchar* from = source.constScanLine(sy);
            // One row down and one pixel right, past the frame.
            uchar* to = framed.scanLine(y + 1) + 1;
            for (int x = 0; x < cd.width(); ++x) {
                const int sx = columns[std::size_t(x)];
                to[x] = sx < source.width() ? from[sx] : white;
            }
        }
    }
    const int w = framed.width(), h = framed.height();
    // One byte is one pixel here, so memset with the palette index draws a whole line.
    std::memset(framed.scanLine(0), black, std::size_t(w));
    std::memset(framed.scanLine(h - 1), black, std::size_t(w));
    for (int y = 0; y < h; ++y) {
        framed.scanLine(y)[0] = black;
        framed.scanLine(y)[w - 1] = black;
    }
    return framed;
}

PreviewPicture PackPreviewPicture(const QImage& image)
{
    PreviewPicture picture;
    const QImage indexed = PreviewIndexed(image);
    // The size stays empty for a null image, which is what isNull tests later.
    if (indexed.isNull())
        return picture;
    picture.size = indexed.size();
    // Rows with their padding, as the 8-bit image keeps them.
    picture.packed = qCompress(indexed.constBits(), int(indexed.sizeInBytes()), 1);
    return picture;
}

QImage UnpackPreviewPicture(const PreviewPicture& picture)
{
    if (picture.isNull())
        return {};
    QImage image = blankIndexed(picture.size);
    const QByteArray rows = qUncompress(picture.packed);
    // A blank image of the same size has the same row padding, so the byte counts must agree
    // exactly; damaged data unpacks to a different length, and the copy would otherwise run past
    // one of the buffers.
    if (image.isNull() || rows.size() != image.sizeInBytes())
        return {};
    std::memcpy(image.bits(), rows.constData(), std::size_t(rows.size()));
    return image;
}

// A list 500 wide with thumbnails 100 wide holds 490 / 112 = 4 columns. A list too narrow for one
// gives 0, so a caller that divides by the result needs its own lower bound.
int PreviewColumns(int listWidth, int thumbWidth) { return (listWidth - 10) / (thumbWidth + 12); }
