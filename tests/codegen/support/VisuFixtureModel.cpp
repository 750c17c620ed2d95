// A VISU panel described by our device libraries' own builder, with eight front keys and
// 64 KiB of memory: its 16 KiB application area cannot hold the demo project, its two
// bank areas can.
#include "DeviceModels.h"

const LibrarySpec& librarySpec()
{
    static const LibrarySpec spec{
        "2.0.0", "VISU fixture panel", "VISU", "VISU.SYS",
        {{"QP-60S", "VISU panel 640x480, eight front keys, small memory", 3, 0x14, 640, 480, 65536, 2, 1, 8, 10, 32, 64}}};
    return spec;
}
