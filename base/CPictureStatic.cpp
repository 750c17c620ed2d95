/*
 * Keeps one loaded picture in premultiplied ARGB and derives two cached copies from it on demand:
 * one scaled to the display size for drawing, and one laid over Background for reading pixels and
 * writing JPEG. LoadImage fills the picture and resets the display size; FitSize and SetMode
 * change that size through setDisplaySize, which drops both copies. scaledImage then rebuilds the
 * first copy and GetPixel the second, so code that changes the picture or its size must clear
 * them, or stale pixels come out.
 */
#include "CPictureStatic.h"

#include <QIODevice>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// Source coordinate of destination pixel d in 1/256 steps, clamped to the source.
int sourceFixed(int d, int sourceLength, int destLength)
{
    // Maps the centre of pixel d, then takes off half a source pixel (128) so that 0 means the
    // centre of source pixel 0. From 2 to 4 pixels, d = 0 gives 64 - 128 = -64, clamped to 0; d =
    // 1 gives 192 - 128 = 64, a quarter of the way to pixel 1.
    const qint64 centre = (qint64(2 * d + 1) * sourceLength * 256) / (qint64(2) * destLength) - 128;
    return int(std::clamp<qint64>(centre, 0, qint64(sourceLength - 1) * 256));
}

int sourceNearest(int d, int sourceLength, int destLength)
{
    // Takes the source pixel under the destination pixel's centre: from 4 to 2 pixels, d = 0 gives
    // 4 / 4 = 1 and d = 1 gives 12 / 4 = 3.
    return std::min(sourceLength - 1, int((qint64(2 * d + 1) * sourceLength) / (qint64(2) * destLength)));
}

}  // namespace

QImage ScalePicture(const QImage& source, QSize size, bool nearest)
{
    if (source.isNull() || size.width() < 1 || size.height() < 1)
        return QImage();
    // Both loops below read scan lines as 32-bit values, and bilinear mixing needs premultiplied
    // colour, or transparent pixels would bleed their hidden colour into the edges.
    const QImage src = source.format() == QImage::Format_ARGB32_Premultiplied
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sw = src.width(), sh = src.height(), dw = size.width(), dh = size.height();
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    if (nearest) {
        std::vector<int> xs(static_cast<std::size_t>(dw), 0);
        for (int x = 0; x < dw; ++x)
            xs[std::size_t(x)] = sourceNearest(x, sw, dw);
        for (int y = 0; y < dh; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(sourceNearest(y, sh, dh)));
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < dw; ++x)
                line[x] = in[xs[std::size_t(x)]];
        }
        return out;
    }
    struct Tap {
        int i0, i1, f;
    };
    auto taps = [](int sourceLength, int destLength) {
        std::vector<Tap> t(static_cast<std::size_t>(destLength));
        for (int d = 0; d < destLength; ++d) {
            const int s = sourceFixed(d, sourceLength, destLength);
            // At the last source pixel i1 falls back to i0, which keeps the read inside the row.
            t[std::size_t(d)] = {s >> 8, std::min((s >> 8) + 1, sourceLength - 1), s & 255};
        }
        return t;
    };
    const std::vector<Tap> xt = taps(sw, dw), yt = taps(sh, dh);
    for (int y = 0; y < dh; ++y) {
        const Tap ty = yt[std::size_t(y)];
        const auto* r0 = reinterpret_cast<const QRgb*>(src.constScanLine(ty.i0));
        const auto* r1 = reinterpret_cast<const QRgb*>(src.constScanLine(ty.i1));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < dw; ++x) {
            const Tap tx = xt[std::size_t(x)];
            const QRgb p00 = r0[tx.i0], p01 = r0[tx.i1], p10 = r1[tx.i0], p11 = r1[tx.i1];
            QRgb v = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                auto c = [shift](QRgb p) { return quint32((p >> shift) & 0xFF); };
                const quint32 top = c(p00) * quint32(256 - tx.f) + c(p01) * quint32(tx.f);
                const quint32 bottom = c(p10) * quint32(256 - tx.f) + c(p11) * quint32(tx.f);
                // The weights of each axis add up to 256, so the sum is scaled by 65536, and 32768
                // rounds it. Between 0 and 255 with tx.f = 64 and equal rows, 16320 * 256 + 32768
                // shifted by 16 gives 64.
                const quint32 value = (top * quint32(256 - ty.f) + bottom * quint32(ty.f) + 32768) >> 16;
                v |= std::min<quint32>(value, 255) << shift;
            }
            line[x] = v;
        }
    }
    return out;
}

// A null format just asks whether an encoder exists; on failure *format is left untouched.
bool GetEncoderClsid(const QString& mimeType, QByteArray* format)
{
    const QByteArray mime = mimeType.toLatin1();
    if (!QImageWriter::supportedMimeTypes().contains(mime))
        return false;
    const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(mime);
    if (formats.isEmpty())
        return false;
    if (format)
        *format = formats.first();
    return true;
}

void CPictureStatic::FreeImage()
{
    m_imageSize = m_displaySize = QSize();
    m_image = m_scaled = m_opaque = QImage();
}

// The old picture goes first, so a failed load leaves the object empty but with the new file name.
bool CPictureStatic::LoadImage(const QString& fileName)
{
    FreeImage();
    m_strFileName = fileName;
    m_bNearest = fileName.endsWith(QLatin1String("bmp"), Qt::CaseInsensitive);
    QImageReader reader(fileName);
    QImage loaded = reader.read();
    if (loaded.isNull() || loaded.width() < 1 || loaded.height() < 1)
        return false;
    m_image = loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_imageSize = m_displaySize = m_image.size();
    return true;
}

void CPictureStatic::setDisplaySize(QSize size)
{
    if (size == m_displaySize)
        return;
    m_displaySize = size;
    m_scaled = m_opaque = QImage();
}

const QImage& CPictureStatic::scaledImage()
{
    // At the original size the image is shared, not scaled; QImage's implicit sharing makes this
    // cheap.
    if (m_scaled.isNull() && !m_image.isNull())
        m_scaled = m_displaySize == m_image.size() ? m_image : ScalePicture(m_image, m_displaySize, m_bNearest);
    return m_scaled;
}

bool CPictureStatic::DrawAt(QPainter& painter, int x, int y)
{
    const QImage& scaled = scaledImage();
    if (!scaled.isNull())
        painter.drawImage(QPoint(x, y), scaled);
    return true;
}

QRgb CPictureStatic::GetPixel(int x, int y)
{
    if (m_opaque.isNull()) {
        const QImage& scaled = scaledImage();
        if (scaled.isNull())
            return 0xFF000000u;
        m_opaque = QImage(scaled.size(), QImage::Format_RGB32);
        // Source over the opaque background, premultiplied: out = s + bg * (255 - a) / 255.
        for (int row = 0; row < scaled.height(); ++row) {
            const auto* in = reinterpret_cast<const QRgb*>(scaled.constScanLine(row));
            auto* out = reinterpret_cast<QRgb*>(m_opaque.scanLine(row));
            for (int col = 0; col < scaled.width(); ++col) {
                const QRgb s = in[col];
                const quint32 rest = 255 - qAlpha(s);
                // Adding 127 rounds the division: blue 8 under a pixel of alpha 128 adds (8 * 127
                // + 127) / 255 = 4.
                auto over = [rest](int sc, int bc) { return std::min(255, sc + int((bc * rest + 127) / 255)); };
                out[col] = qRgb(over(qRed(s), qRed(Background)), over(qGreen(s), qGreen(Background)),
                                over(qBlue(s), qBlue(Background)));
            }
        }
    }
    if (x < 0 || y < 0 || x >= m_opaque.width() || y >= m_opaque.height())
        return 0xFF000000u;
    return reinterpret_cast<const QRgb*>(m_opaque.constScanLine(y))[x];
}

bool CPictureStatic::FitSize(int width, int height, bool keepAspect)
{
    if (width < 1 || height < 1)
        return false;
    QSize size(width, height);
    if (keepAspect && m_imageSize.width() > 0 && m_imageSize.height() > 0) {
        // The smaller ratio makes both sides fit: 200 x 100 into 100 x 100 gives min(0.5, 1.0) and
        // so 100 x 50.
        const double factor = std::min(double(width) / m_imageSize.width(), double(height) / m_imageSize.height());
        size = QSize(int(m_imageSize.width() * factor), int(m_imageSize.height() * factor));
    }
    if (size == m_displaySize)
        return true;
    setDisplaySize(size);
    m_nMode = ModeSized;
    return true;
}

void CPictureStatic::SetMode(int mode)
{
    if (mode > ModeFit || mode < 0) {
        m_nMode = ModeImageSize;
        return;
    }
    m_nMode = mode;
    if (mode == ModeImageSize)
        setDisplaySize(m_imageSize);
}

void CPictureStatic::SetQuality(int quality) { m_nQuality = std::clamp(quality, 0, 100); }

bool CPictureStatic::SaveJpeg(QIODevice& stream)
{
    // Called for its side effect of building m_opaque, since JPEG has no transparency; m_opaque
    // stays null when there is no picture.
    GetPixel(0, 0);
    QByteArray format;
    if (m_opaque.isNull() || !GetEncoderClsid(QStringLiteral("image/jpeg"), &format))
        return false;
    QImageWriter writer(&stream, format);
    writer.setQuality(GetQuality());
    return writer.write(m_opaque);
}
