// A device library for the binding tests, shaped by compile definitions:
// FAKE_MODELS, FAKE_FAMILY, FAKE_OMIT_MSGLNGU, FAKE_INIT_NULL, FAKE_INIT_INVALID, FAKE_KEYS.
#include "device_api.h"
#include "DeviceDescOffsets.h"

#include <cstdio>
#include <cstring>

// C linkage keeps the names unmangled, so the host can look them up by name; the attribute exports
// them even if symbols are hidden by default.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Holds one record even when FAKE_MODELS is 0, since an array needs an element. Static storage
// starts zeroed, so any field not written reads 0.
[[maybe_unused]] sDeviceDesc g_desc[FAKE_MODELS > 0 ? FAKE_MODELS : 1];
// The records point at these names, so they must last as long as the library.
[[maybe_unused]] char g_names[FAKE_MODELS > 0 ? FAKE_MODELS : 1][16];

// Copies the four bytes of an int to a byte offset within d.fixed. The offset is not checked, so
// it has to lie inside the record.
[[maybe_unused]] void put(sDeviceDesc& d, int offset, int value) { std::memcpy(d.fixed + offset, &value, 4); }
}  // namespace

EXPORT const char* ModuleVersion() { return FAKE_VERSION; }

EXPORT const sDeviceDesc* Init(int model)
{
#if defined(FAKE_INIT_NULL)
    (void)model;
    return nullptr;
#else
    // A build with no models still answers index 0, so the host gets a record from which to read
    // the count of 0.
    if (model < 0 || model >= (FAKE_MODELS > 0 ? FAKE_MODELS : 1))
        return nullptr;
    sDeviceDesc& d = g_desc[model];
#if !defined(FAKE_INIT_INVALID)
    // Left out in the invalid build, where the field keeps its initial 0.
    put(d, DeviceDesc::Valid, 1);
#endif
    put(d, DeviceDesc::Family, FAKE_FAMILY);
    put(d, DeviceDesc::ModelCount, FAKE_MODELS);
    std::snprintf(g_names[model], sizeof g_names[model], "FAKE-%d", model);
    d.modelName = g_names[model];
    // Limit group A: one distinct value per kind slot.
    for (int i = 0; i < 5; ++i)
        put(d, DeviceDesc::LimitA + 4 * i, 11 * (i + 1));
    put(d, DeviceDesc::Features, 1 << 20);
    // Sixteen rows of 20 bytes, four coordinates and a mark: row 3 holds 300, 301, 302, 303 and
    // 1003.
    for (int i = 0; i < 16; ++i) {
        for (int k = 0; k < 4; ++k)
            put(d, DeviceDesc::Windows + 20 * i + 4 * k, 100 * i + k);
        put(d, DeviceDesc::Windows + 20 * i + 16, 1000 + i);
    }
    return &d;
#endif
}

EXPORT void ReleaseAll(const sDeviceDesc*, int) {}
EXPORT int ProjectDownloadStart(const sDownloadParams*, const char*, void*, DeviceProgressFn, int model)
{
    return model;
}
EXPORT int ProjectDownloadCycle(int, int*, char*, int, int*, int, int) { return 0; }
EXPORT void ProjectDownloadEnd(int, int) {}
EXPORT int ProjectDownloadIsPortAvail(int, int) { return 1; }
EXPORT int GetFixedOffset(int, void*, int) { return 7; }
EXPORT int GetFieldAttributes(void*, int) { return 1; }
EXPORT void GetStationPcPages(int32_t*, int) {}
EXPORT void GetPortList(char*, int, int) {}
#if !defined(FAKE_OMIT_MSGLNGU)
// Leaving this entry out makes a library that loads but lacks a required function.
EXPORT int GetMsgLnguInfo(const sDeviceDesc*, char*, int, int) { return 1; }
#endif
EXPORT int GetDefaultSystemmsg(const sDeviceDesc*, char*, int, const char*, int) { return 1; }
EXPORT int GetPrinter(int) { return 0; }
EXPORT int GetDllVersion(char*, int, char*, int) { return 1; }
EXPORT int SetLanguage(const char*, int) { return 1; }
EXPORT int GenerateCode(void*, int) { return 0; }
EXPORT void ProjectDownloadGetDefaults(sDownloadDefaults*, int) {}
// The handle tells the test which model index the host passed.
EXPORT int ProjectUploadStart(const sUploadParams*, const char*, void*, DeviceProgressFn, int model) { return model; }
#if defined(FAKE_KEYS)
// Two keys written byte by byte at the offsets of the published key record, as a panel
// maker's library would lay them out, without our header's struct.
namespace {
// 568 bytes end just after the second picture pointer at 560. The alignment of 8 suits the
// pointers at 552 and 560, in both records.
alignas(8) unsigned char g_keys[2][568];
const void* g_keyPointers[2];
const char* const g_pictures[2][2] = {{"k1.bmp", "k1_focus.bmp"}, {"k2.bmp", "k2_focus.bmp"}};
}  // namespace

EXPORT void InitKeys(const sDeviceDesc* desc, int)
{
    // Casting away const is allowed here because the records in g_desc are not const objects.
    auto* d = const_cast<sDeviceDesc*>(desc);
    for (int k = 0; k < 2; ++k) {
        unsigned char* key = g_keys[k];
        std::memset(key, 0xEE, sizeof g_keys[k]);  // no field may read a byte between fields
        const int32_t rect[4] = {10 * k, 20, 10 * k + 8, 28};
        std::memcpy(key + 0, rect, sizeof rect);
        const int32_t marker = k == 0 ? -1 : 7;
        std::memcpy(key + 16, &marker, 4);
        // The name takes bytes 20 to 274, right up to the flag at 275.
        std::snprintf(reinterpret_cast<char*>(key + 20), 255, "K%d", k + 1);
        key[275] = uint8_t(0xB0 + k);
        // 280 + 272 = 552, so the text ends where the picture pointers begin; bytes 276 to 279
        // keep the filler.
        std::snprintf(reinterpret_cast<char*>(key + 280), 272, "func%d.fct", k + 1);
        std::memcpy(key + 552, &g_pictures[k][0], sizeof(char*));
        std::memcpy(key + 560, &g_pictures[k][1], sizeof(char*));
        g_keyPointers[k] = key;
    }
    d->keyDefinitions = reinterpret_cast<const sKeyDefinition* const*>(g_keyPointers);
    d->keyCount = 2;
}
#endif

EXPORT int ProjectUploadCycle(int, int*, char*, int, int*, int, int) { return 0; }
EXPORT void ProjectUploadEnd(int, int) {}
