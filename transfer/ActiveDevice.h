#pragma once
// The current device of the application's active project document. The document layer
// installs the provider; until then there is none.
#include <functional>

class CDeviceDll;

void setActiveDeviceProvider(std::function<CDeviceDll*()> provider);
CDeviceDll* activeDevice();

// Exported to device libraries (through the host function table): copies window entry
// `index` of the active document's current device into rect (left, top, right, bottom) and
// answers its value; 0 with rect unchanged when there is no such device or window.
extern "C" int GetDeviceWindow(int rect[4], int index);
// Registers the program's functions that device libraries call by name.
void registerDeviceHostFunctions();
