#pragma once
// A simulated panel on a pseudo-terminal tells the device libraries on this machine where
// its memory is: one small record per device, named after the device, in the user's
// runtime folder. A COM-port upload reads the files from there, as a real panel's memory
// would answer over the line. A record whose process has gone counts as absent.
#include <string>

namespace panel {

// $XDG_RUNTIME_DIR/vistrel/panels, else /tmp/vistrel-<uid>/panels.
std::string announcementFolder();
// False when the record cannot be written.
bool announceMemory(const std::string& devicePath, const std::string& memoryFolder);
void withdrawMemory(const std::string& devicePath);
// The memory folder a living panel on this device announced; empty when none did.
std::string announcedMemory(const std::string& devicePath);

}  // namespace panel
