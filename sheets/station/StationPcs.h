#pragma once
// The PLC connections a station points to (19 station-bound objects: bit arrays, registers
// and single bits the panel exchanges with that PLC): making them for a new station,
// recomputing their address texts after the station changed, the key assignments that
// follow the LED and keyboard arrays, the overlap check of the panel's system arrays and
// the offset switch between the two numberings. The g_ functions are exported by name.
#include "ProgressSink.h"
#include "SchemaStations.h"

#include <QtGlobal>

#include <functional>
#include <memory>

class CVisuDoc;

namespace stationpcs {
inline constexpr int ObjectCount = 19;
// Object numbers of the system arrays.
inline constexpr int Fault = 1, Ack = 2, Led = 11, MsgReg = 12, Keyboard = 19;
// The address texts of a station's PCs are recomputed with a progress bar above this many.
inline constexpr int QuietUpdateLimit = 10;

// The progress bar of the updates; tests count them.
using ProgressFactory = std::function<std::unique_ptr<ProgressSink>(unsigned textId, int steps)>;
ProgressFactory& progressFactory();

// The plug-in's answer for a protocol type (g_GetPlcAnswer), or the test's while one is set.
int AskStationPlugin(int protocolType, int code, void* data);

// Page caption and kind text of object 1 to 19 (0 outside).
unsigned objectCaption(int object);
unsigned objectKindText(int object);

// Wizard: makes the PC of one object for a new station (not yet written); its id, or 0
// when the plug-in does not make one (style other than 3) or a write failed.
qint32 CreateStationPc(CVisuDoc* doc, const svSTATION& station, int object);
// Recomputes [PcInfo] of the PCs whose [StationID] is the station's (Part of the station
// store): every PC in table order with the plug-in of the first PC's driver; the progress
// bar whenever there is one PC. Number of PCs written, -1 when the driver or plug-in of the
// first PC is missing.
int RecomputeStationPcTexts(CVisuDoc* doc, const svSTATION& station);
// The overlap check itself over five (address, length in words, entry) triples.
struct CheckEntry {
    quint64 address = 0;
    quint32 words = 0;
    int entry = 0;
};
int CheckEntries(CheckEntry entries[5]);
}  // namespace stationpcs

// Answers in place of every plug-in while set (tests); empty in the program.
std::function<int(int protocolType, int code, void* data)>& stationPluginAnswerOverride();

extern "C" {
// 0 the arrays fit, 99 the fault array does not start 5 words after the LED array, else
// the code of the first overlap (lower entry x 10 + higher entry). ack may be null.
int g_PcCheckFields(svPC* keyboard, svPC* led, svPC* fault, svPC* msgReg, svPC* ack, int protocolType);
// Offset switch between the numberings 8192 apart (address types 0 and 4 only): 1 changed.
int g_Gen2Abb(svPC* pc);
int g_Abb2Gen(svPC* pc);
// The key assignments follow the LED array (object 11) or the keyboard array (19) pcId.
void g_UpdateFixedPc(CVisuDoc* doc, qint32 pcId, int object);
// Recomputes the address texts of every PC of the station.
void g_UpdateItsPcs(CVisuDoc* doc, svSTATION* station);
}

// Puts the g_ functions above into the host function table.
void registerStationHostFunctions();
