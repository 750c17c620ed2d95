/*
 * Converts a panel character's bitmap between comma-joined hexadecimal text, a byte vector and a
 * grid of pixels. The pixel conversion parses the text into bytes first and then spreads their
 * bits over a zeroed grid, row by row. The functions share no state.
 */
#include "PanelBitmap.h"

#include <QList>

#include <algorithm>

std::vector<std::uint8_t> PanelBitmapBytes(const QByteArray& text)
{
    std::vector<std::uint8_t> bytes;
    if (text.isEmpty())
        return bytes;
    for (const QByteArray& part : text.split(',')) {
        bool ok = false;
        // Only the low eight bits are kept, so "1FF" gives FF; a failed part still takes its
        // place, so the bytes after it keep their positions.
        const unsigned value = part.trimmed().toUInt(&ok, 16);
        bytes.push_back(ok ? std::uint8_t(value) : 0);
    }
    return bytes;
}

QByteArray PanelBitmapText(const std::vector<std::uint8_t>& bytes)
{
    QByteArray text;
    text.reserve(qsizetype(bytes.size()) * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            text += ',';
        text += QByteArray::number(bytes[i], 16).toUpper().rightJustified(2, '0');
    }
    return text;
}

PanelPixels PanelBitmapPixels(const QByteArray& text, int horPixel, int horBytes, int verPixel)
{
    PanelPixels p;
    if (horPixel <= 0 || horBytes <= 0 || verPixel <= 0)
        return p;
    // A file accepts any numbers; nothing a panel holds is near these.
    horPixel = std::min(horPixel, 8);
    horBytes = std::min(horBytes, 64);
    verPixel = std::min(verPixel, 1024);
    p.width = horPixel * horBytes;
    p.height = verPixel;
    p.pixels.assign(std::size_t(p.width) * p.height, 0);
    const std::vector<std::uint8_t> bytes = PanelBitmapBytes(text);
    for (int r = 0; r < verPixel; ++r) {
        for (int b = 0; b < horBytes; ++b) {
            const std::size_t index = std::size_t(r) * horBytes + b;
            if (index >= bytes.size())
                return p;
            // Bit 0 is the leftmost pixel: with horPixel 6, bit 2 of byte 1 lands in column 1 × 6
            // + 2 = 8. Bits from horPixel up are ignored.
            for (int k = 0; k < horPixel; ++k)
                if (bytes[index] & (1u << k))
                    p.pixels[std::size_t(r) * p.width + b * horPixel + k] = 1;
        }
    }
    return p;
}
