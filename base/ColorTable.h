#pragma once
// The 256-entry colour table that every colour index of a project points into. Values
// keep the panel tools' byte order: red in the low byte, blue in the third byte.
#include <QColor>
#include <cstdint>

// Zero until the main program fills it at start-up.
extern std::uint32_t c_color256[256];

// 0..15 the standard colours, 16..223 the 6x6x6 cube without its corners, 254 the
// transparent marker 0x000008; the rest stays 0.
void InitPalette256();

inline QColor colorOfIndex(int index)
{
    const std::uint32_t v = (index >= 0 && index < 256) ? c_color256[index] : 0;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
