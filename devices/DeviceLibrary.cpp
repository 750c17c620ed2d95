// The entry points every one of our device libraries exports; what differs between the
// libraries is only their librarySpec().
#include "DeviceModels.h"
#include "PanelSimulator.h"

#include <cstdio>
#include <cstring>
#include <string>

#define DEVICE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Null until AttachHost sets it; while it is null, ProjectDownloadStart uses the simulator even
// for COM1 to COM4.
DeviceHostLookupFn g_host = nullptr;

// Null for a negative index or one past the last model, so each export can choose its own answer
// for an unknown model.
const ModelSpec* model(int index)
{
    const auto& models = librarySpec().models;
    return index >= 0 && index < int(models.size()) ? &models[size_t(index)] : nullptr;
}

using HostDownloadStartFn = int (*)(const sDownloadParams*, const char*, void*, DeviceProgressFn);
using HostDownloadCycleFn = int (*)(int, int*, char*, int, int*, int);
using HostDownloadEndFn = void (*)(int);
// Splits the handle range in two: host handle 3 goes out as 16777219 and has the offset taken off
// again before the host sees it. This holds only while the simulator's handles stay below the
// offset.
constexpr int SerialHandleBase = 1 << 24;

// The host's serial session for a download over COM1 to COM4; none while a test has
// pointed the simulator at a memory folder of its own, or when the host has none.
template <typename Fn>
Fn serialSession(const char* name, const sDownloadParams* params)
{
    if (!params || params->ethernet || params->pcPort < 1 || params->pcPort > 4 || !g_host
        || PanelSimulator::instance().hasOwnFolder())
        return nullptr;
    // The lookup's result is cast unchecked, so Fn must match the signature of the host function
    // called name.
    return reinterpret_cast<Fn>(g_host(name));
}

// Text longer than the buffer is cut to size - 1 characters plus the terminator and still answers
// 1; 0 means there was no buffer to write to.
int copyLines(const std::string& text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    std::snprintf(buffer, size_t(size), "%s", text.c_str());
    return 1;
}

}  // namespace

DEVICE_EXPORT const char* ModuleVersion() { return librarySpec().version.c_str(); }

DEVICE_EXPORT void AttachHost(DeviceHostLookupFn lookup)
{
    // The simulator gets the same lookup, so both download routes work with one host.
    g_host = lookup;
    PanelSimulator::instance().setHost(lookup);
}

// The caller owns the record and gives it back through ReleaseAll; an index outside the library
// gives null.
DEVICE_EXPORT const sDeviceDesc* Init(int index) { return buildDescription(librarySpec(), index); }

// Takes only a pointer that came from Init, because the whole storage around the record is deleted
// with its strings, areas and keys. Null does nothing.
DEVICE_EXPORT void ReleaseAll(const sDeviceDesc* desc, int) { releaseDescription(desc); }

DEVICE_EXPORT void InitKeys(const sDeviceDesc* desc, int index)
{
    // The keys go into the storage behind desc, so index must be the model desc was built for. A
    // second call keeps the keys already there.
    if (desc && model(index))
        buildKeys(desc, *model(index));
}

// Over PC ports 1 to 4 the program's own serial download session does the work; its
// handles are told apart from the simulator's by an offset.
DEVICE_EXPORT int ProjectDownloadStart(const sDownloadParams* params, const char* projectFolder, void* progressWindow,
                                       DeviceProgressFn progress, int)
{
    if (auto start = serialSession<HostDownloadStartFn>("ProjectDownloadStart", params)) {
        const int handle = start(params, projectFolder, progressWindow, progress);
        // A negative result is an error and passes unshifted, so the caller still sees it as
        // negative; handle 0 becomes 16777216.
        return handle < 0 ? handle : SerialHandleBase + handle;
    }
    return PanelSimulator::instance().startDownload(params, projectFolder, progressWindow, progress);
}

DEVICE_EXPORT int ProjectDownloadCycle(int handle, int* total, char* statusText, int statusSize, int* subPosition,
                                       int flags, int)
{
    // The handle alone picks the route, so a running download stays with the side that started it
    // even if the simulator's folder changes meanwhile.
    if (handle >= SerialHandleBase) {
        auto cycle = g_host ? reinterpret_cast<HostDownloadCycleFn>(g_host("ProjectDownloadCycle")) : nullptr;
        return cycle ? cycle(handle - SerialHandleBase, total, statusText, statusSize, subPosition, flags) : -104;
    }
    return PanelSimulator::instance().cycle(handle, total, statusText, statusSize, subPosition);
}

DEVICE_EXPORT void ProjectDownloadEnd(int handle, int)
{
    if (handle >= SerialHandleBase) {
        if (auto end = g_host ? reinterpret_cast<HostDownloadEndFn>(g_host("ProjectDownloadEnd")) : nullptr)
            end(handle - SerialHandleBase);
        // Returns even when the host offers no end function, so the simulator is not given a
        // handle that isn't its own.
        return;
    }
    PanelSimulator::instance().end(handle);
}

DEVICE_EXPORT int ProjectUploadStart(const sUploadParams* params, const char* targetFolder, void* progressWindow,
                                     DeviceProgressFn progress, int)
{
    // Uploads go to the simulator whatever the port, so their handles carry no offset and the
    // cycle and end calls need no test.
    return PanelSimulator::instance().startUpload(params, targetFolder, progressWindow, progress);
}

DEVICE_EXPORT int ProjectUploadCycle(int handle, int* total, char* statusText, int statusSize, int* subPosition, int,
                                     int)
{
    return PanelSimulator::instance().cycle(handle, total, statusText, statusSize, subPosition);
}

DEVICE_EXPORT void ProjectUploadEnd(int handle, int) { PanelSimulator::instance().end(handle); }

DEVICE_EXPORT void SimulatorSetup(const char* panelFolder, int failCode, int failAtCycle)
{
    PanelSimulator::instance().setup(panelFolder ? panelFolder : "", failCode, failAtCycle);
}

// Tests only: see PanelSimulator::hold.
DEVICE_EXPORT void SimulatorHold(int afterChunks) { PanelSimulator::instance().hold(afterChunks); }

DEVICE_EXPORT int ProjectDownloadIsPortAvail(int pcPort, int index)
{
    const ModelSpec* m = model(index);
    if (!m)
        return 0;
    // Tested before the port number, so a model without ports answers -1 even for port 9, while a
    // model with ports answers 0 for it.
    if (m->serialPorts <= 0 && m->ethernetPorts <= 0)
        return -1;
    return pcPort >= 1 && pcPort <= 4 ? 1 : 0;
}

DEVICE_EXPORT void ProjectDownloadGetDefaults(sDownloadDefaults* defaults, int index)
{
    const ModelSpec* m = model(index);
    // Without a known model the caller's record stays as it was.
    if (!defaults || !m)
        return;
    defaults->panelPort = 1;
    defaults->baudRate = m->family == 1 ? 19200 : 57600;
    defaults->dataBits = 8;
    defaults->stopBits = 1;
    defaults->parity = 0;
}

DEVICE_EXPORT int GetMsgLnguInfo(const sDeviceDesc*, char* buffer, int size, int index)
{
    const ModelSpec* m = model(index);
    if (!m)
        return 0;
    // Each line holds a name and a code; the code D is the one GetDefaultSystemmsg compares with,
    // so both must change together.
    return copyLines(m->languages > 1 ? "English,GB\nDeutsch,D\n" : "English,GB\n", buffer, size);
}

DEVICE_EXPORT int GetDefaultSystemmsg(const sDeviceDesc*, char* buffer, int size, const char* language, int index)
{
    if (!model(index))
        return 0;
    // Null or a code other than D gives the English texts.
    const bool german = language && std::strcmp(language, "D") == 0;
    return copyLines(german ? "1,Batterie schwach,1,4\n2,Kommunikationsfehler,2,4\n3,Speicher voll,1,4\n"
                            : "1,Battery low,1,4\n2,Communication error,2,4\n3,Memory full,1,4\n",
                     buffer, size);
}

// Key rows and LEDs sit in the bit arrays in key order; the row starts with its key number.
DEVICE_EXPORT int GetFixedOffset(int kind, void* row, int index)
{
    const ModelSpec* m = model(index);
    if (!m || (kind != 19 && kind != 11))
        return -1;
    int key = 0;
    // Copied bytewise because row is untyped and may not be aligned for an int; a null row counts
    // as key 0.
    if (row)
        std::memcpy(&key, row, sizeof key);
    // Keys count from 0: with 8 keys, 7 is answered as 7 and 8 as -1.
    return key >= 0 && key < m->keys ? key : -1;
}

// The record's first byte names the object kind (2 digital, 4 analog, 6 string); the
// 32-bit flags of the optional fields the device offers follow at byte 4.
DEVICE_EXPORT int GetFieldAttributes(void* buffer, int index)
{
    const ModelSpec* m = model(index);
    if (!buffer || !m)
        return 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    const unsigned kind = bytes[0];
    uint32_t flags = kind == 2 ? 0x0Fu : kind == 4 ? 0xFFu : kind == 6 ? 0x07u : 0u;
    // A family 1 model keeps the low four flags, so analog drops from 0xFF to 0x0F while digital
    // and string stay the same. The kind 12 case must follow this mask, or it would be cut too.
    if (m->family == 1)
        flags &= 0x0Fu;
    // The driver page (kind 12) offers every item on every model.
    if (kind == 12)
        flags = 0xFFFFFFFFu;
    // Bytes 4 to 7 are overwritten, so the buffer needs at least 8 bytes.
    std::memcpy(bytes + 4, &flags, 4);
    return 1;
}

DEVICE_EXPORT void GetStationPcPages(int32_t* switches, int index)
{
    if (!switches || !model(index))
        return;
    // The caller's array must have room for 19 values.
    for (int i = 0; i < 19; ++i)
        switches[i] = 1;
}

DEVICE_EXPORT void GetPortList(char* buffer, int size, int index)
{
    const ModelSpec* m = model(index);
    if (!m)
        return;
    // Two serial ports and one Ethernet port give the lines COM1, COM2 and Ethernet1; a model
    // without ports gives an empty text.
    std::string ports;
    for (int i = 1; i <= m->serialPorts; ++i)
        ports += "COM" + std::to_string(i) + "\n";
    for (int i = 1; i <= m->ethernetPorts; ++i)
        ports += "Ethernet" + std::to_string(i) + "\n";
    copyLines(ports, buffer, size);
}

DEVICE_EXPORT int GetPrinter(int) { return 0; }
DEVICE_EXPORT int SetLanguage(const char*, int) { return 1; }

DEVICE_EXPORT int GetDllVersion(char* text1, int size1, char* text2, int size2)
{
    // Either buffer may be null or of size 0, since copyLines then skips it; the answer is 1 all
    // the same.
    copyLines(librarySpec().description, text1, size1);
    copyLines("Simulated panel family", text2, size2);
    return 1;
}

// Our code generator does the work.
DEVICE_EXPORT int GenerateCode(void*, int) { return 0; }

DEVICE_EXPORT int ProjectImport(void*, const char*, const char*, int) { return 0; }
