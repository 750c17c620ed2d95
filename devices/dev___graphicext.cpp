// Models of the library dev___graphicext.so.
#include "DeviceModels.h"

const LibrarySpec& librarySpec()
{
    // name, description, family, hardware id, width, height, colours, serial ports,
    // Ethernet ports, keys, softkeys, languages, memory KiB
    static const LibrarySpec spec{
        "2.0.0", "GRAPHIC panels, extended", "GRAPHICX", "QPGRAFX.SYS",
        {
            {"QP-23", "Graphic panel 240x128, monochrome", 2, 0x23, 240, 128, 1, 2, 0, 16, 4, 4, 512},
        }};
    return spec;
}
