#pragma once
// The 32-byte memory area record as it stands in MemoryAreas.sys and at the head of every
// area file, and the meaning of its attribute bits.
#include "device_api.h"

#include <QString>

#include <cstdint>

namespace area {

inline constexpr int RecordSize = 32;

// State byte.
inline constexpr uint8_t NoData = 0;
inline constexpr uint8_t Written = 1;
inline constexpr uint8_t Placeholder = 3;

// Flags word.
inline constexpr uint16_t ChunkedVdd = 0x1;
inline constexpr uint16_t CompressedCopy = 2;

inline bool isEnd(const sMemoryArea& a) { return a.size == 0; }
inline bool isDriverArea(const sMemoryArea& a) { return (a.attribute & 0x1) != 0; }
inline int kind(int32_t attribute) { return attribute & 0xF; }
inline int kind(const sMemoryArea& a) { return kind(a.attribute); }
// Memory-group bits: the area takes tables in bank mode.
inline uint32_t groups(const sMemoryArea& a) { return uint32_t(a.attribute) & ~0xFu; }
inline bool hasGroups(const sMemoryArea& a) { return groups(a) != 0; }

// Little-endian bytes of the record, field by field.
void write(const sMemoryArea& a, uint8_t* out);
sMemoryArea read(const uint8_t* in);

// The name field as text (up to its terminator).
QString name(const sMemoryArea& a);
// The area's file name with the extension ("APPL.IMG"); empty when the name is not a
// plain file name (empty, a path, "." or "..").
QString fileName(const sMemoryArea& a, const char* extension);

}  // namespace area
