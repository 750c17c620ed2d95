/*
 * Keeps one replaceable provider callback and asks it anew on each request, so the program and its
 * device libraries reach whichever device is current at that moment.
 */
#include "ActiveDevice.h"

#include "CDeviceDll.h"
#include "HostFunctions.h"

namespace {
std::function<CDeviceDll*()> g_provider;
}

void setActiveDeviceProvider(std::function<CDeviceDll*()> provider) { g_provider = std::move(provider); }

CDeviceDll* activeDevice() { return g_provider ? g_provider() : nullptr; }

extern "C" int GetDeviceWindow(int rect[4], int index)
{
    const CDeviceDll* device = activeDevice();
    if (!device || !rect)
        return 0;
    QRect r;
    const int value = device->GetWindowRect(&r, index);
    if (!device->IsInitialised() || index < 0 || index >= 16)
        return 0;
    // The QRect was built from two corners, so right and bottom come back as stored.
    rect[0] = r.left();
    rect[1] = r.top();
    rect[2] = r.right();
    rect[3] = r.bottom();
    return value;
}

void registerDeviceHostFunctions()
{
    registerHostFunction("GetDeviceWindow", reinterpret_cast<void*>(&GetDeviceWindow));
}
