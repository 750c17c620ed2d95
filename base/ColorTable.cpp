/*
 * Builds the palette in layers: all zero, then the 16 standard colours, then the colour cube, then
 * the transparent marker. The order matters, since the clearing step would wipe anything set
 * earlier.
 */
#include "ColorTable.h"

#include <algorithm>

std::uint32_t c_color256[256] = {};

namespace {

constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr std::uint32_t StandardColours[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

constexpr std::uint32_t TransparentIndex = 254;
constexpr std::uint32_t TransparentValue = 0x000008;

bool isCorner(int step) { return step == 0 || step == 5; }

}  // namespace

void InitPalette256()
{
    std::fill(std::begin(c_color256), std::end(c_color256), 0u);
    std::copy(std::begin(StandardColours), std::end(StandardColours), c_color256);
    // The cube adds 216 - 8 = 208 entries, 16 to 223. Red 0 fills 16 to 47, so red step 1 with
    // green and blue 0 lands at 48 as 0x000033.
    int index = 16;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                // The eight corners are already among the standard colours.
                if (isCorner(r) && isCorner(g) && isCorner(b))
                    continue;
                c_color256[index++] = rgb(std::uint32_t(r * 51), std::uint32_t(g * 51), std::uint32_t(b * 51));
            }
        }
    }
    c_color256[TransparentIndex] = TransparentValue;
}
