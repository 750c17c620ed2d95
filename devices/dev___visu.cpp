// Models of the library dev___visu.so.
#include "DeviceModels.h"

const LibrarySpec& librarySpec()
{
    // name, description, family, hardware id, width, height, colours, serial ports,
    // Ethernet ports, keys, softkeys, languages, memory KiB
    static const LibrarySpec spec{
        "2.0.0", "VISU panels", "VISU", "VISU.SYS",
        {
            {"QP-60", "VISU panel 640x480", 3, 0x14, 640, 480, 65536, 2, 1, 0, 10, 32, 8192},
            {"QP-62", "VISU panel 800x600", 3, 0x14, 800, 600, 65536, 2, 1, 0, 10, 32, 8192},
            {"QP-63", "VISU panel 1024x768", 3, 0x14, 1024, 768, 65536, 2, 1, 0, 10, 32, 16384},
            {"QP-67", "VISU panel 1280x800", 3, 0x14, 1280, 800, 65536, 2, 2, 0, 10, 32, 16384},
            {"RV-3", "VISU panel RV-3, 640x480", 3, 0x15, 640, 480, 65536, 1, 1, 0, 8, 32, 8192},
            {"RV-3A", "VISU panel RV-3A, 800x480", 3, 0x15, 800, 480, 65536, 1, 1, 0, 8, 32, 8192},
            {"RV-5", "VISU panel RV-5, 1024x600", 3, 0x15, 1024, 600, 65536, 1, 2, 0, 8, 32, 16384},
        }};
    return spec;
}
