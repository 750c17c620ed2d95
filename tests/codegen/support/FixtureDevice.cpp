// A panel model for the generator tests, shaped by compile definitions: FIX_ADDRESS_MODE,
// FIX_MEMORY_SIZE, FIX_KEYBOARD_PAGES, FIX_MAX_CURVE_BUFFER, FIX_FAMILY. Its two area lists are the fixture lists of GeneratorFixture.h.
#include "DeviceDescOffsets.h"
#include "device_api.h"

#include <cstdio>
#include <cstring>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

sDeviceDesc g_desc;
const uint8_t g_keys[8] = {0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77};

sMemoryArea area(uint16_t number, int32_t size, int32_t attribute, int16_t bank, const char* name)
{
    sMemoryArea a{};
    a.number = number;
    a.size = size;
    a.attribute = attribute;
    a.bank = bank;
    std::snprintf(a.name, sizeof a.name, "%s", name);
    return a;
}

// Driver area of kind 3, two application areas of kind 2; in the banks a copy area for
// each kind, a table area with all groups and one for pictures.
const sMemoryArea g_application[] = {
    area(0x0102, 256, 0x3, 0x21, "DRV"),
    area(0x2000, 2048, 0x2, 0, "APPL"),
    area(0x2800, 2048, 0x2, 0, "APPX"),
    area(0, 0, 0, 0, ""),
};
const sMemoryArea g_banks[] = {
    area(0x4000, 4096, 0x2, 1, "COPY"),
    area(0x5000, 1024, 0x3, 2, "DCPY"),
    area(0x6000, 8192, 0x40007FF0, 3, "TABL"),
    area(0x8000, 4096, 0x10, 4, "GRAF"),
    area(0, 0, 0, 0, ""),
};

void put(int offset, int value) { std::memcpy(g_desc.fixed + offset, &value, 4); }

}  // namespace

EXPORT const char* ModuleVersion() { return "2.0.0"; }

EXPORT const sDeviceDesc* Init(int model)
{
    if (model != 0)
        return nullptr;
    put(DeviceDesc::Valid, 1);
#ifdef FIX_FAMILY
    put(DeviceDesc::Family, FIX_FAMILY);
#else
    put(DeviceDesc::Family, 2);
#endif
    put(DeviceDesc::ModelCount, 1);
#ifdef FIX_COLOR_COUNT
    put(DeviceDesc::ColorCount, FIX_COLOR_COUNT);
#else
    put(DeviceDesc::ColorCount, 16);
#endif
    g_desc.modelName = "FIXTURE";
    g_desc.applicationAreas = g_application;
    g_desc.bankAreas = g_banks;
    g_desc.keyTable = g_keys;
    g_desc.keyTableSize = sizeof g_keys;
    g_desc.addressMode = FIX_ADDRESS_MODE;
    g_desc.memorySize = FIX_MEMORY_SIZE;
    g_desc.blockSize = 512;
#ifdef FIX_MAX_CURVE_BUFFER
    g_desc.maxCurveBuffer = FIX_MAX_CURVE_BUFFER;
#else
    g_desc.maxCurveBuffer = 65536;
#endif
#ifdef FIX_KEYBOARD_PAGES
    g_desc.kindFeatureG[0] = 1;  // the panel keeps the built-in keyboard pages
#endif
    return &g_desc;
}

EXPORT void ReleaseAll(const sDeviceDesc*, int) {}
EXPORT int ProjectDownloadStart(const sDownloadParams*, const char*, void*, DeviceProgressFn, int) { return 0; }
EXPORT int ProjectDownloadCycle(int, int*, char*, int, int*, int, int) { return 0; }
EXPORT void ProjectDownloadEnd(int, int) {}
EXPORT int ProjectDownloadIsPortAvail(int, int) { return 1; }
EXPORT int GetFixedOffset(int, void*, int) { return 0; }
EXPORT int GetFieldAttributes(void*, int) { return 0; }
EXPORT void GetStationPcPages(int32_t*, int) {}
EXPORT void GetPortList(char*, int, int) {}
EXPORT int GetMsgLnguInfo(const sDeviceDesc*, char*, int, int) { return 0; }
EXPORT int GetDefaultSystemmsg(const sDeviceDesc*, char*, int, const char*, int) { return 0; }
EXPORT int GetPrinter(int) { return 0; }
EXPORT int GetDllVersion(char*, int, char*, int) { return 0; }
EXPORT int SetLanguage(const char*, int) { return 1; }
EXPORT int GenerateCode(void*, int) { return 0; }
EXPORT void ProjectDownloadGetDefaults(sDownloadDefaults*, int) {}
