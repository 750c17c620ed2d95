#pragma once
// The two live character conversion tables of the font editor: A maps a panel code to
// a Windows (ANSI) code, B a Windows code to a panel code. They start from the built-in
// contents at every load of the library and change only through the conversion table page.
#include <array>
#include <cstdint>

using ConvertTable = std::array<std::uint8_t, 256>;

extern ConvertTable g_ConvertTableA;
extern ConvertTable g_ConvertTableB;

// The built-in contents: A is a permutation of 0..255 and B its inverse.
const ConvertTable& InitialConvertTableA();
const ConvertTable& InitialConvertTableB();
ConvertTable IdentityConvertTable();
