#pragma once
// The FreeType library of the calling thread (FreeType handles are not shared between threads).
#include <ft2build.h>
#include FT_FREETYPE_H

namespace fonts {
// Null when FreeType cannot start.
FT_Library freeTypeLibrary();
}  // namespace fonts
