/*
 * Holds the installed row source, null until one is set and not owned here.
 */
#include "PlcDriverInfo.h"

namespace {
PlcDriverInfoSource* g_source = nullptr;
}

PlcDriverInfoSource* plcDriverInfoSource() { return g_source; }

void setPlcDriverInfoSource(PlcDriverInfoSource* source) { g_source = source; }
