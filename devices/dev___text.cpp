// Models of the library dev___text.so.
#include "DeviceModels.h"

const LibrarySpec& librarySpec()
{
    // name, description, family, hardware id, width, height, colours, serial ports,
    // Ethernet ports, keys, softkeys, languages, memory KiB
    static const LibrarySpec spec{
        "2.0.0", "TEXT panels", "TEXT", "QPTEXT.SYS",
        {
            {"QP-21", "Text panel 4x20 characters, 16 keys", 1, 0x21, 120, 32, 1, 2, 0, 16, 0, 4, 128},
            {"QP-31", "Text panel 4x40 characters, 24 keys", 1, 0x31, 240, 32, 1, 2, 0, 24, 0, 4, 256},
            {"QP-41", "Text panel 8x40 characters, 32 keys", 1, 0x41, 240, 64, 1, 2, 0, 32, 0, 8, 256},
        }};
    return spec;
}
