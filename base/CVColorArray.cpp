/*
 * Looks up colour rows by group, hands out copies adapted to the target panel, and finds the
 * nearest of the first 16 palette colours. Both look-ups pass through forTarget, which copies the
 * found row into the single member m_target and transforms it there, so the stored row keeps its
 * 0xFE. The nearest-colour functions need no object, but c_color256 must be filled before them: on
 * an all-zero table each search ends at index 0.
 */
#include "CVColorArray.h"

#include "ColorTable.h"

svColor* CVColorArray::forTarget(svColor* row)
{
    if (!row)
        return nullptr;
    m_target = *row;
    TargetColorTransform(m_target);
    return &m_target;
}

svColor* CVColorArray::FindForTarget(long group) { return forTarget(Find(group)); }

svColor* CVColorArray::FindNextForTarget(long group) { return forTarget(FindNext(group)); }

void CVColorArray::InitTarget(short colourCount, short replacementBackground)
{
    if (colourCount != 0) {
        if (colourCount > 255)
            colourCount = 16;
        m_targetColors = colourCount;
    }
    // Taken over even when colourCount is 0, so such a call changes the background alone.
    m_replacement = replacementBackground;
}

void CVColorArray::TargetColorTransform(svColor& row) const
{
    // Small palettes have no colour 0xFE: it stands for the panel's own background.
    if (m_targetColors <= 16 && row.BgColor == 0xFE)
        row.BgColor = quint8(m_replacement);
}

int GetColor16ColorNearestIndex(int colour)
{
    const int red = (colour >> 16) & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = colour & 0xFF;
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t p = c_color256[i];
        const long dr = long(p & 0xFF) - red;
        const long dg = long((p >> 8) & 0xFF) - green;
        const long db = long((p >> 16) & 0xFF) - blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (distance == 0)
            return i;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int GetColor16IndexNearestIndex(int paletteIndex)
{
    if (paletteIndex < 0 || paletteIndex > 255)
        return 0;
    // Palette entries keep red in the low byte; the search expects it in the third.
    const std::uint32_t p = c_color256[paletteIndex];
    // Entry 9 is 0x0000FF, red in the low byte; swapped it becomes 0xFF0000, which the search
    // matches to entry 9 at distance 0.
    const int pixel = int(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
    return GetColor16ColorNearestIndex(pixel);
}
