/*
 * Holds the model name lists and hands out pointers to the lists themselves, so a change made
 * through one shows everywhere.
 */
#include "DeviceFamilyNames.h"

QStringList g_astrDevTEXT;
QStringList g_astrDevGRAPHICS;
QStringList g_astrDevVISU;
QStringList g_astrDevIPC;

QStringList* g_DeviceFamilyNames(int family)
{
    switch (family) {
    case 1: return &g_astrDevTEXT;
    case 2: return &g_astrDevGRAPHICS;
    case 3: return &g_astrDevVISU;
    case 4: return &g_astrDevIPC;
    default: return nullptr;
    }
}
