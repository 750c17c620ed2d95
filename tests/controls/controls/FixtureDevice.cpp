// A panel model for the control tests: a graphic panel of 256 colours without a string
// area that offers the data types 4 and 11.
#include "DeviceDescOffsets.h"
#include "device_api.h"

#include <cstring>

// C linkage keeps the plain function names, so a loader can look them up by name, and default
// visibility keeps them exported even when the library is built with hidden symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Static storage starts zeroed, so each field that Init does not set reads as 0.
sDeviceDesc g_desc;
const uint8_t g_keys[1] = {0x70};
const sMemoryArea g_none[1] = {};

// Copies the value bytewise to a byte offset, which needs no alignment. There is no range check:
// four bytes from the offset must lie inside the fixed block.
void put(int offset, int value) { std::memcpy(g_desc.fixed + offset, &value, 4); }

}  // namespace

EXPORT const char* ModuleVersion() { return "2.0.0"; }

EXPORT const sDeviceDesc* Init(int model)
{
    // Only model 0 exists, in line with the model count of 1 set below.
    if (model != 0)
        return nullptr;
    put(DeviceDesc::Valid, 1);
    put(DeviceDesc::Family, 2);
    put(DeviceDesc::ModelCount, 1);
    put(DeviceDesc::ColorCount, 256);
    put(DeviceDesc::AnalogArea, 1);
    put(DeviceDesc::DigitalArea, 1);
    put(DeviceDesc::StringArea, 0);
    put(DeviceDesc::DeviceAnswer3, 1);
    put(DeviceDesc::Int648, 1);
    g_desc.modelName = "CONTROLS";
    g_desc.applicationAreas = g_none;
    g_desc.bankAreas = g_none;
    g_desc.keyTable = g_keys;
    g_desc.keyTableSize = sizeof g_keys;
    // The caller gets a pointer to static data, so ReleaseAll has nothing to free and a repeated
    // Init just writes the same values again.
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
