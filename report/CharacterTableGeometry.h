#pragma once
// The picture of a panel font's characters 0x20..0xFF in the report: a grid of 16 columns
// by 14 rows, stretched by 2, with hexadecimal labels to the left and on top.
#include <algorithm>

struct CharacterTableGeometry {
    int label = 0;        // L: the label height, twice the smaller glyph side
    int gridWidth = 0;    // 16w + 17
    int gridHeight = 0;   // 14h + 15
    int labelColumn = 0;  // 3L/2
    int labelRow = 0;     // 2L
    int width = 0;        // the picture
    int height = 0;

    static CharacterTableGeometry of(int w, int h)
    {
        CharacterTableGeometry g;
        g.label = 2 * std::min(w, h);
        g.gridWidth = 16 * w + 17;
        g.gridHeight = 14 * h + 15;
        g.labelColumn = 3 * g.label / 2;
        g.labelRow = 2 * g.label;
        g.width = g.labelColumn + 2 * g.gridWidth;
        g.height = 2 * g.gridHeight + g.labelRow;
        return g;
    }
};
