#include "PreviewThumbnails.h"

#include <QPainter>

#include <algorithm>

namespace {

// One byte a pixel: the colour cube of the panel palette, the standard colours and greys.
const QList<QRgb>& thumbnailPalette()
{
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

}  // namespace

float PreviewZoom::in(float zoom) { return std::min(Maximum, zoom * 1.5f); }

float PreviewZoom::out(float zoom) { return std::max(Minimum, zoom * float(0.6666666666666666)); }

QSize PreviewThumbSize(QSize objectSize, float zoom)
{
    return QSize(int(zoom * float(objectSize.width())), int(zoom * float(objectSize.height())));
}

QImage PreviewThumbnail(const QImage& full, QSize objectSize, float zoom)
{
    const QSize cd = PreviewThumbSize(objectSize, zoom).expandedTo(QSize(0, 0));
    QImage framed(cd + QSize(2, 2), QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    if (!full.isNull() && !cd.isEmpty())
        painter.drawImage(QRect(QPoint(1, 1), cd), full, QRect(QPoint(0, 0), objectSize));
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, cd.width() + 1, cd.height() + 1);
    painter.end();
    return framed.convertToFormat(QImage::Format_Indexed8, thumbnailPalette(), Qt::ThresholdDither);
}

int PreviewColumns(int listWidth, int thumbWidth) { return (listWidth - 10) / (thumbWidth + 12); }
