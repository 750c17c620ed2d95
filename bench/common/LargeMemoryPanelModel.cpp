// A panel for the generator benchmarks only, described by our device libraries' own builder:
// the QP-63's display, colours, ports and keys with 32 MiB of memory, so its 8 MB application
// area holds the large project's tables and pictures (5 MB) without the restart in bank mode.
#include "DeviceModels.h"

const LibrarySpec& librarySpec()
{
    static const LibrarySpec spec{"2.0.0",
                                  "VISU panel with a large application area",
                                  "VISU",
                                  "VISU.SYS",
                                  {{"QP-63X", "VISU panel 1024x768, 32 MiB", 3, 0x14, 1024, 768, 65536, 2, 1, 0, 10, 32,
                                    32768}}};
    return spec;
}
