#pragma once
// Record codes of the clipboard payload: which table a record element belongs to.
// 2 to 57 are the object kinds and name the kind's main table, 117 to 155 the tables of
// dependent records, 200 to 206 markers without record data.
#include "TableDefinition.h"

#include <memory>

namespace ClipMarker {
inline constexpr int Open = 200;        // the records of the objects the record before names follow
inline constexpr int UpperLimit = 201;  // after the records of a scaling row's upper-limit variable
inline constexpr int Close = 202;       // end of what 200 opened
inline constexpr int FieldRefs = 206;   // page-editor form: a field's references follow
}  // namespace ClipMarker

// The table of a record code; null for markers and codes without a table.
const TableDefinition* ClipTableDefinition(int code);
// Codes with a table whose records a paste rebuilds (all but 29, 30-51 and 135).
bool ClipCodeHasDecoder(int code);
bool IsClipMarker(int code);
// An empty record of the table of a code that has a decoder; null for any other code.
std::shared_ptr<void> MakeClipRecord(int code);
