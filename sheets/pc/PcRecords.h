#pragma once
// What the PLC connection page, its callbacks and its sheet share about PC records: the
// station of a PC, the 19 station arrays with their texts, the owner kinds of a page.
#include "SchemaStations.h"

#include <QString>
#include <QtGlobal>

class CVisuDoc;

namespace pcrecords {

inline constexpr int NameWidth = 31;
inline constexpr int ArrayKindCount = 19;
// [State]: made on a page of kind 8, 16 or 32; cannot be opened on its own.
inline constexpr qint16 StateNewArrayBit = 0x4000;
inline constexpr qint16 StateNoSheet = qint16(0x8000);
// Page modes (= [PcType] of the PCs a page lists).
inline constexpr int ModeDigital = 1, ModeAnalog = 2, ModeString = 4, ModeArrayBit = 8, ModeArray16 = 16,
                     ModeArray32 = 32, ModeOwnSheet = -1;

// Caption/bit-array text and name prefix text of an array kind (1 to 19); 0 outside.
unsigned arrayCaptionText(int kind);
unsigned arrayPrefixText(int kind);

// The station of the PC's driver with the PC's station id; false when there is none.
bool findStation(CVisuDoc* doc, qint32 driverId, qint32 stationId, svSTATION* station);
// The first station whose [ParentID] is parentId and whose [StationNo] is not negative.
bool firstStation(CVisuDoc* doc, qint32 parentId, svSTATION* station, bool skipNegative = false);
// Stations of a parent in table order.
int stationCount(CVisuDoc* doc, qint32 parentId);
// The array kind whose field of the PC's station holds the PC (PcType 16 only), 0 when none.
int GetArrayKindOfPc(const svPC& pc, CVisuDoc* doc);
// Bytes of an analog data type: 1, 2: 2; 3, 4, 11: 4; 12: 8; others 0.
int GetDataTypeLength(int dataType);
// The eight symbol texts of a PC in field order.
QString* symbolField(svPC& pc, int index);

}  // namespace pcrecords
