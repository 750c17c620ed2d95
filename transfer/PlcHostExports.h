#pragma once
// The program's functions through which PLC driver plug-ins and device libraries reach the
// plug-in bindings, called by name through the host function table. All of them work on
// the application's active document unless they take one.
#include "plc_api.h"

extern "C" {
// The bound plug-in's answer for the low 16 bits of the protocol type (a family type,
// code x 10, that no protocol has as its own: the family's first protocol); 0 without one.
int g_GetPlcAnswer(int protocolType, int code, void* data);
// The PC's address text by its driver's format template; 0 without driver or document.
int g_GetPlcFormatString(svPC* pc, QString* text, char* extra);
// Reads an address text back into the PC's fields for the driver named in DriverInfo.cfg.
void g_PcGetFromFormat(const QString* driverName, const QString* address, svPC* pc, int16_t* stationNo);
// The file name of the plug-in (or its language module) serving the type; 0 without document.
int g_PcGetDllName(QString* text, CVisuDoc* document, int protocolType);
// Device values 1 to 3 of the current panel model for the plug-ins; 0 for other codes.
int g_PcGetDevAnswer(int code, int* value);
// The PC's address text; a type without plug-in is shown as type 100.
void g_GetPcInfo(CVisuDoc* document, int protocolType, svPC* pc, sVpcTemp* context, QString* text);
}

// Puts the six functions into the host function table.
void registerPlcHostFunctions();
