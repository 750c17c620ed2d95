#pragma once
// The program's serial download for device libraries: the exports ProjectDownloadStart,
// ProjectDownloadCycle and ProjectDownloadEnd take what the program hands a device
// library's entries of the same names, less the model index, so that a library can pass
// a download over a COM port on to them. Four sessions at a time; the handle is the slot.
#include "SerialDownloadEnvironment.h"
#include "device_api.h"

namespace serialdownload {
// The environment of every later session (not owned; null restores none).
void setEnvironment(Environment* environment);
Environment* environment();
inline constexpr int Slots = 4;
// Lets the caller's callback run (with its window) whenever a telegram completes on the channel.
void attachCallback(int slot, int channel, void* window, DeviceProgressFn callback);
}  // namespace serialdownload

extern "C" {
// Session handle 0 to 3, or -6 (four run), -1 (settings), -2 (port), -4 (port library).
int ProjectDownloadStart(const sDownloadParams* params, const char* projectFolder, void* progressWindow,
                         DeviceProgressFn progress);
// The progress count, 0 while waiting, or an error (-104: no such session).
int ProjectDownloadCycle(int handle, int* total, char* statusText, int statusSize, int* stepPosition, int flags);
void ProjectDownloadEnd(int handle);
}
