#include "SerialDownloadExports.h"

#include "CSerialDownload.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace serialdownload {

namespace {

Environment* g_environment = nullptr;
std::mutex g_slotLock;
std::unique_ptr<CSerialDownload> g_sessions[Slots];

// The caller's progress callback per slot: the serial line library calls the trampoline on
// its I/O thread, possibly while the session ends, so both stay readable for good.
std::atomic<DeviceProgressFn> g_callback[Slots];
std::atomic<void*> g_window[Slots];

void telegramArrived(intptr_t slot, int32_t)
{
    if (slot < 0 || slot >= Slots)
        return;
    const DeviceProgressFn callback = g_callback[slot].load();
    if (callback)
        callback(g_window[slot].load());
}

}  // namespace

void setEnvironment(Environment* environment) { g_environment = environment; }
Environment* environment() { return g_environment; }

// The session registers the trampoline once its channel is open.
void attachCallback(int slot, int channel, void* window, DeviceProgressFn callback)
{
    g_window[slot] = window;
    g_callback[slot] = callback;
    UnipSetTeleReceiveProc(channel, slot, &telegramArrived);
}

}  // namespace serialdownload

using namespace serialdownload;

extern "C" int ProjectDownloadStart(const sDownloadParams* params, const char* projectFolder, void* progressWindow,
                                    DeviceProgressFn progress)
{
    Environment* env = environment();
    if (!params || !env)
        return NoPort;
    int slot = -1;
    {
        std::lock_guard lock(g_slotLock);
        for (int i = 0; i < Slots && slot < 0; ++i)
            if (!g_sessions[i]) {
                slot = i;
                g_sessions[i] = std::make_unique<CSerialDownload>(*env, i);
            }
    }
    if (slot < 0)
        return NoSlot;
    g_callback[slot] = nullptr;
    const int result = g_sessions[slot]->start(*params, projectFolder ? projectFolder : "", progressWindow, progress);
    if (result < 0) {
        ProjectDownloadEnd(slot);
        return result;
    }
    return slot;
}

extern "C" int ProjectDownloadCycle(int handle, int* total, char* statusText, int statusSize, int* stepPosition,
                                    int flags)
{
    CSerialDownload* session = nullptr;
    {
        std::lock_guard lock(g_slotLock);
        if (handle >= 0 && handle < Slots)
            session = g_sessions[handle].get();
    }
    if (!session)
        return BadHandle;
    std::string status = statusText ? statusText : "";
    const int result = session->cycle(total, &status, stepPosition, flags);
    if (statusText && statusSize > 0)
        std::snprintf(statusText, size_t(statusSize), "%s", status.c_str());
    return result;
}

extern "C" void ProjectDownloadEnd(int handle)
{
    if (handle < 0 || handle >= Slots)
        return;
    std::lock_guard lock(g_slotLock);
    g_callback[handle] = nullptr;
    // The channel closes with the session, before the slot can be taken again.
    g_sessions[handle].reset();
}
