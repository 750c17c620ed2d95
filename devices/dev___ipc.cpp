// Models of the library dev___ipc.so.
#include "DeviceModels.h"

const LibrarySpec& librarySpec()
{
    // name, description, family, hardware id, width, height, colours, serial ports,
    // Ethernet ports, keys, softkeys, languages, memory KiB
    static const LibrarySpec spec{
        "2.0.0", "Panel PCs", "IPC", "IPC.SYS",
        {
            {"rv-14", "Panel PC 14 inch, 1024x768", 4, 0x28, 1024, 768, 16777216, 2, 2, 0, 12, 32, 65536},
            {"rv-16", "Panel PC 16 inch, 1366x768", 4, 0x28, 1366, 768, 16777216, 2, 2, 0, 12, 32, 65536},
            {"rv-19", "Panel PC 19 inch, 1280x1024", 4, 0x28, 1280, 1024, 16777216, 2, 2, 0, 12, 32, 65536},
        }};
    return spec;
}
