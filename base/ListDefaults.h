#pragma once
// The built-in column layouts of the object lists, numbered 1 to 24. A project keeps its
// own layout of a number as a VLISTSTRUCT row; without one the list takes the built-in
// layout of that number (LDefault2LStrukt makes the row). Their caption lists are never
// shown: the list always puts the captions of the node type it shows in their place.
#include "DefaultRecords.h"

inline constexpr int kListDefaultCount = 24;
extern const sListDefault c_ListDefaults[kListDefaultCount];

// The default entry of a layout number; null outside 1 to 24.
const sListDefault* FindListDefault(int number);
