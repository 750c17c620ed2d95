#pragma once
// The pixels of a panel character's BITMAP text: rows top to bottom, HORBYTES bytes per
// row as two hexadecimal digits each, joined by ","; in a byte, bit k is pixel
// (byte in row) × HORPIXEL + k of the row.
#include <QByteArray>

#include <cstdint>
#include <vector>

// The bytes of the text in order; a part that is no hexadecimal number counts as 0.
std::vector<std::uint8_t> PanelBitmapBytes(const QByteArray& text);
// Bytes as "%02X" joined by ",".
QByteArray PanelBitmapText(const std::vector<std::uint8_t>& bytes);

// The character's pixels, width HORPIXEL × HORBYTES, row after row, 0 or 1. Bytes missing
// from the text leave their pixels clear.
struct PanelPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && pixels[std::size_t(y) * width + x]; }
};
PanelPixels PanelBitmapPixels(const QByteArray& text, int horPixel, int horBytes, int verPixel);
