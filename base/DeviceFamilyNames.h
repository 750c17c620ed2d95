#pragma once
// Model names of the bound device libraries, one list per device family
// (1 TEXT, 2 GRAPHIC, 3 VISU, 4 IPC). The device list empties and refills them.
#include <QStringList>

extern QStringList g_astrDevTEXT;
extern QStringList g_astrDevGRAPHICS;
extern QStringList g_astrDevVISU;
extern QStringList g_astrDevIPC;

// The list of a family, null for any other value.
QStringList* g_DeviceFamilyNames(int family);
