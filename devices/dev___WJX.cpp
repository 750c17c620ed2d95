// Models of the library dev___WJX.so.
#include "DeviceModels.h"

const LibrarySpec& librarySpec()
{
    // name, description, family, hardware id, width, height, colours, serial ports,
    // Ethernet ports, keys, softkeys, languages, memory KiB
    static const LibrarySpec spec{
        "2.0.0", "WJX panels", "WJX", "WJX.SYS",
        {
            {"WJX-2", "Graphic panel 480x272, 256 colours", 2, 0x62, 480, 272, 256, 2, 1, 0, 8, 8, 2048},
        }};
    return spec;
}
