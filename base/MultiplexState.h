#pragma once
// [State] of a multiplex row (VMULTIPLEX): 1 says that [MuxTabID] is a named collection
// (its [CommonID]); any other value that [MuxTabID] is the parent id of an element list.
// A variable's index addressing is stored as on with 2, so that every reader takes its
// operand row (a list of one under the variable's id) as the list it is.
#include <QtGlobal>

namespace multiplexstate {
inline constexpr quint8 Collection = 1;
inline constexpr quint8 IndexOn = 2;
}  // namespace multiplexstate
