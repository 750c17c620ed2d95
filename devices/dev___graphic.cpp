// Models of the library dev___graphic.so.
#include "DeviceModels.h"

const LibrarySpec& librarySpec()
{
    // name, description, family, hardware id, width, height, colours, serial ports,
    // Ethernet ports, keys, softkeys, languages, memory KiB
    static const LibrarySpec spec{
        "2.0.0", "GRAPHIC panels", "GRAPHIC", "QPGRAF.SYS",
        {
            {"QP-51", "Graphic panel 320x240, 16 colours", 2, 0x51, 320, 240, 16, 2, 1, 8, 8, 8, 1024},
            {"QP-53", "Graphic panel 640x480, 256 colours", 2, 0x53, 640, 480, 256, 2, 1, 8, 8, 16, 2048},
        }};
    return spec;
}
