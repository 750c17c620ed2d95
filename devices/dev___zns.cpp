// Models of the library dev___zns.so.
#include "DeviceModels.h"

const LibrarySpec& librarySpec()
{
    // name, description, family, hardware id, width, height, colours, serial ports,
    // Ethernet ports, keys, softkeys, languages, memory KiB
    static const LibrarySpec spec{
        "2.0.0", "ZNS panels", "ZNS", "ZNS.SYS",
        {
            {"QP-ZNS", "Graphic panel 320x240, 16 colours, ZNS", 2, 0x5a, 320, 240, 16, 1, 0, 8, 8, 8, 1024},
        }};
    return spec;
}
