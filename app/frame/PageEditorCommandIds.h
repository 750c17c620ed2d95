#pragma once
// Commands of the page editor's View and File menus beside those of CommandIds.h.
namespace Cmd {
inline constexpr int PageColor = 32782;
inline constexpr int Colors16 = 32831;
inline constexpr int PageToolTips = 34173;
inline constexpr int GraphicPreview = 32834;
inline constexpr int FilePrint = 57607;
inline constexpr int FilePrintPreview = 57609;
}  // namespace Cmd
