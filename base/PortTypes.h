#pragma once
// Port codes as the project stores them (30 to 48) and the port types the PLC driver
// plug-ins understand, with the display name of a port type. Plain C entry points: the
// plug-ins call them as well.
#include <QString>

extern "C" {
// 30..37 -> 1..8, 38 -> 100, 39 -> 101, 40..43 -> 500..503, 44 -> 200, 45..48 -> 600..603;
// any other code 0.
int g_GetPortType(int portCode);
// Puts the display name of the port type into *name and returns its port code: type 0 is
// string 72 and code 0; a type no code has gives an empty name and 49.
int g_GetPortName(int portType, QString* name);
}
