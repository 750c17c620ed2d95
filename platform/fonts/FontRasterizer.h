#pragma once
// One face sized as a Windows LOGFONT sizes it and drawn into monochrome cells: the cell
// height is win ascent + win descent (OS/2, else hhea), the width makes the average
// character width (OS/2 xAvgCharWidth) equal the given width. Non-scalable faces are the
// raster fonts: one of their strikes is chosen instead. Glyphs are hinted for monochrome
// output, centred on the cell by their advance, the line's top at the cell's top, and
// written with the leftmost pixel in the top bit of each row byte.
#include "FontResolver.h"

#include <QSize>

#include <cstdint>
#include <vector>

struct FT_FaceRec_;

namespace fonts {

class FontRasterizer {
public:
    FontRasterizer();
    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    bool open(const FaceFile& file);
    bool isOpen() const { return m_face != nullptr; }
    bool isScalable() const;
    // The strikes of a raster face (width as the face reports its average, height).
    std::vector<QSize> strikes() const;
    bool selectStrike(int index);
    // false when the face has no usable vertical or average-width metrics.
    bool setLogicalSize(int height, int width);
    // Whole pixels from the cell's top to the base line.
    int ascent() const { return m_ascent; }

    // The glyph of a code of the code page (a double-byte code is lead * 256 + trail); 0 for
    // none. Windows bitmap fonts are indexed by the byte itself.
    unsigned glyphOf(uint16_t code, int codePage) const;
    // The lowest and highest single-byte code with a glyph; false when none.
    bool codeRange(int codePage, int* first, int* last) const;
    // Hinted advance in whole pixels.
    int advance(unsigned glyph) const;
    // Draws the glyph centred into a cell of width x height pixels whose rows are
    // bytesPerRow bytes apart; pixels outside the cell are dropped.
    void render(unsigned glyph, int width, int height, uint8_t* cell, int bytesPerRow) const;

private:
    void close();

    ::FT_FaceRec_* m_face = nullptr;
    bool m_byteIndexed = false;
    bool m_unicode = false;
    int m_ascent = 0;
};

}  // namespace fonts
