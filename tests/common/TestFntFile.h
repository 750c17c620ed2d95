/*
 * Builds a complete font file in memory from a spec of glyph rows. makeTestFnt() first turns each
 * glyph into bitmap bytes and notes its width and offset, then joins header, glyph table, bitmaps
 * and the NUL-ended face name in that order. The offsets are worked out before the parts are
 * joined, so a change to the size of one part must go into them too.
 */
#pragma once
// Small Windows bitmap font files made in code: glyphs drawn as rows of '#' and '.'.
#include <QByteArray>

#include <string>
#include <vector>

using TestFntGlyph = std::vector<std::string>;  // rows, top to bottom; width = row length

struct TestFntSpec {
    int version = 0x0300;
    QByteArray face = "Tiny";
    int first = 'A';
    std::vector<TestFntGlyph> glyphs;  // codes first, first + 1, ...
    int points = 10;
};

namespace testfnt_detail {
// Low byte first; at and at + 1 must already lie inside b, which is not grown here.
inline void put16(QByteArray& b, int at, unsigned v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
inline void put32(QByteArray& b, int at, unsigned v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
}  // namespace testfnt_detail

inline QByteArray makeTestFnt(const TestFntSpec& spec)
{
    using namespace testfnt_detail;
    const int count = int(spec.glyphs.size());
    // The first glyph sets the height for all, so the others need at least as many rows.
    const int height = count ? int(spec.glyphs[0].size()) : 0;
    const bool v3 = spec.version == 0x0300;
    const int table = v3 ? 148 : 118;
    const int entry = v3 ? 6 : 4;
    // Two glyphs of 4 x 5 at version 0x0300 give 148 + 6 x 3 = 166: the bitmaps start at 166 and
    // 171, the face name at 176.
    const int bits = table + entry * (count + 1);
    QByteArray glyphBytes;
    std::vector<int> offsets, widths;
    int maxWidth = 0;
    bool fixed = true;
    for (const TestFntGlyph& g : spec.glyphs) {
        const int w = g.empty() ? 0 : int(g[0].size());
        widths.push_back(w);
        offsets.push_back(bits + int(glyphBytes.size()));
        maxWidth = std::max(maxWidth, w);
        fixed = fixed && w == widths[0];
        const int columns = (w + 7) / 8;
        QByteArray bytes(columns * height, '\0');
        // The bytes run down one 8-pixel column before the next begins: with height 5, pixel x = 9
        // of row 2 sets bit 0x40 in byte 2 + 5 = 7.
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < w; ++x)
                if (g[std::size_t(r)][std::size_t(x)] == '#')
                    bytes[r + (x / 8) * height] = char(bytes[r + (x / 8) * height] | (0x80 >> (x % 8)));
        glyphBytes += bytes;
    }
    const int faceOffset = bits + int(glyphBytes.size());
    const int size = faceOffset + int(spec.face.size()) + 1;
    QByteArray b(table, '\0');
    put16(b, 0, unsigned(spec.version));
    put32(b, 2, unsigned(size));
    put16(b, 68, unsigned(spec.points));
    put16(b, 74, unsigned(height));
    put16(b, 83, 400);
    put16(b, 86, fixed ? unsigned(maxWidth) : 0);
    put16(b, 88, unsigned(height));
    b[90] = char(fixed ? 0x30 : 0x31);
    put16(b, 91, unsigned(maxWidth));
    put16(b, 93, unsigned(maxWidth));
    b[95] = char(spec.first);
    b[96] = char(spec.first + count - 1);
    put32(b, 105, unsigned(faceOffset));
    put32(b, 113, unsigned(bits));
    // One entry more than there are glyphs: the extra one repeats the last width and points just
    // past the bitmaps.
    for (int i = 0; i <= count; ++i) {
        QByteArray e(entry, '\0');
        const int k = std::min(i, count - 1);
        put16(e, 0, unsigned(widths[std::size_t(k)]));
        const int offset = i < count ? offsets[std::size_t(i)] : faceOffset;
        if (v3)
            put32(e, 2, unsigned(offset));
        else
            put16(e, 2, unsigned(offset));
        b += e;
    }
    return b + glyphBytes + spec.face + '\0';
}

// "A" and "B", 4 × 5, face "Tiny": the painter's and the registry's fixture.
inline TestFntSpec tinyFntSpec()
{
    TestFntSpec s;
    s.glyphs = {
        {".##.", "#..#", "####", "#..#", "#..#"},
        {"###.", "#..#", "###.", "#..#", "###."},
    };
    return s;
}
