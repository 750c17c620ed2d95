// Panel models for the instrument sheet tests: graphic panels named as the upper-limit
// lock cares about, a 320 x 240 VISU panel with a window table and triggered recording,
// and a monochrome panel without scales.
#include "DeviceDescOffsets.h"
#include "device_api.h"

#include <cstring>

// C linkage keeps the names unmangled and default visibility exports them, so that they can be
// looked up by name in the loaded library.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Model {
    const char* name;
    int family;
};
// The position is the model number that Init receives: VISU-320 has to stay at 6, the fixture's
// VisuModel, and MONO-1 at the end, where Init looks for the monochrome panel.
const Model g_models[] = {{"RV-3", 2}, {"rv-2", 2}, {"rv-14", 2}, {"rv-16", 2}, {"rv-19", 2}, {"QP-21", 2}, {"VISU-320", 3},
                            {"MONO-1", 2}};
constexpr int ModelCount = int(sizeof g_models / sizeof g_models[0]);

// Init returns pointers into this static array, so a descriptor stays valid after the call.
// Another Init of the same model refills it in place.
sDeviceDesc g_desc[ModelCount];
const uint8_t g_keys[1] = {0x70};
const sMemoryArea g_none[1] = {};

// The offset counts bytes. Copying four bytes avoids writing through a cast pointer; a rectangle
// takes 16 bytes, its sides in the order left, top, right, bottom.
void put(sDeviceDesc& d, int offset, int value) { std::memcpy(d.fixed + offset, &value, 4); }
void putRect(sDeviceDesc& d, int offset, int l, int t, int r, int b)
{
    put(d, offset, l);
    put(d, offset + 4, t);
    put(d, offset + 8, r);
    put(d, offset + 12, b);
}

}  // namespace

EXPORT const char* ModuleVersion() { return "2.0.0"; }

EXPORT const sDeviceDesc* Init(int model)
{
    if (model < 0 || model >= ModelCount)
        return nullptr;
    sDeviceDesc& d = g_desc[model];
    // Cleared first, so that fields not set below read as zero after a repeated Init too.
    d = sDeviceDesc{};
    put(d, DeviceDesc::Valid, 1);
    put(d, DeviceDesc::Family, g_models[model].family);
    put(d, DeviceDesc::ModelCount, ModelCount);
    // The last model: a monochrome panel without colour attributes and without scales.
    const bool mono = model == ModelCount - 1;
    put(d, DeviceDesc::ColorCount, mono ? 1 : 256);
    put(d, DeviceDesc::AnalogArea, 1);
    put(d, DeviceDesc::DigitalArea, 1);
    put(d, DeviceDesc::DeviceAnswer3, 1);
    put(d, DeviceDesc::Int648, 1);
    // The display as the window page measures it: right minus left is 320.
    putRect(d, DeviceDesc::DisplayRect, 0, 0, 320, 240);
    // A window entry takes 20 bytes: four sides and one more int at byte 16. Entry 4 therefore
    // starts at byte 80 of the table and entry 6 at 120, with its extra int at 136.
    putRect(d, DeviceDesc::Windows + 20 * 4, 0, 200, 319, 239);
    putRect(d, DeviceDesc::Windows + 20 * 6, 10, 20, 109, 69);
    put(d, DeviceDesc::Windows + 20 * 6 + 16, 1);
    d.modelName = g_models[model].name;
    d.applicationAreas = g_none;
    d.bankAreas = g_none;
    d.keyTable = g_keys;
    d.keyTableSize = sizeof g_keys;
    d.scales = mono ? 0 : 1;
    // Family 3 occurs once in the table, at VISU-320, so the other models report no triggered
    // recording.
    d.triggeredRecording = g_models[model].family == 3 ? 1 : 0;
    return &d;
}

// From here on the exports are stubs with fixed answers: they complete the interface without doing
// any work.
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
