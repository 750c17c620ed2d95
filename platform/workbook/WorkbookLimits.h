#pragma once
// Bounds that keep a hostile or broken workbook from eating the machine. They are
// Excel's own sheet limits plus a cap on any single unpacked part of an .xlsx.
#include <cstdint>

namespace WorkbookLimits {
inline constexpr std::int64_t MaxPartBytes = 64ll * 1024 * 1024;
inline constexpr int MaxRows = 1048576;
inline constexpr int MaxColumns = 16384;
inline constexpr int MaxCellChars = 32767;
inline constexpr int MaxSheetNameChars = 31;
}  // namespace WorkbookLimits
