#pragma once
// Channel parameters: their defaults and the settings section "UnipChannel<n>".
#include "Linvar.h"

namespace linvar {

void defaultComParameter(sUnipComParameter& parameter);
// 0, UnipErrSection, UnipErrSectionEmpty, or UnipErrValue with the fields before the
// invalid key already taken over.
int readUnipSection(int section, sUnipComParameter& parameter, const char* settingsPath);
// A value the key cannot take removes the key. 0, UnipErrSection or UnipErrSettingsWrite.
int writeUnipSection(int section, const sUnipComParameter& parameter, const char* settingsPath);
// "COM<n>=<device>" keys of the section "ComPorts"; the number taken.
int readComDevices(const char* settingsPath);

}  // namespace linvar
