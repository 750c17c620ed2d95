#pragma once
// The trend's data page without windows: the number of values and the time slice, a
// constant in one of four units (1/10 s, s, min, h = factors 1, 10, 600, 36000) or an
// analog variable, unless triggered recording (bit 1) leaves it unused.
#include "ProjectSchema.h"

struct TrendTimeSlice {
    bool variable = false;   // combo 1408
    long constant = 0;       // edit 1005, in the unit
    int unit = 0;            // combo 1353
    qint32 variableId = 0;   // picker 1143
    bool noTimeSlice = false;  // check 1338
    long valueNumber = 50;   // edit 1242
};

namespace TrendData {
inline constexpr long UnitFactors[4] = {1, 10, 600, 36000};
// The time slice as the page shows it.
TrendTimeSlice Show(const svHMIB& trend);
// Save: false when the number of values lies outside 0 to 32767 or a variable source
// names no variable.
bool Exchange(const TrendTimeSlice& shown, svHMIB* trend);
}  // namespace TrendData
