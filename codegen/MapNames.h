#pragma once
// Names of the position maps in PositionMaps: the project table whose rows they number.
namespace mapname {
inline constexpr const char* Dmib = "VDMIB";
inline constexpr const char* Amib = "VAMIB";
inline constexpr const char* Smib = "VSMIB";
inline constexpr const char* Pages = "VFTAST";
inline constexpr const char* Functions = "VFUNCT";
inline constexpr const char* DmibTexts = "VDMIB_TEXT";
inline constexpr const char* TextLists = "VTMIB";
inline constexpr const char* GraphicLists = "VGMIB";
inline constexpr const char* BarGraphs = "VBMIB";
inline constexpr const char* Pointers = "VPMIB";
inline constexpr const char* Curves = "VCURVE";
inline constexpr const char* Trends = "VHMIB";
inline constexpr const char* ProcessVariables = "VPC";
inline constexpr const char* Softkeys = "VSOFTKEY";
inline constexpr const char* PageTexts = "VSTAPAG";
inline constexpr const char* PageGraphics = "VSTAGRAF";
inline constexpr const char* PageLines = "VSTALINE";
inline constexpr const char* PageFields = "VDDIB";
inline constexpr const char* Conditions = "VCONDITION";
// Multiplex and trend tables, and the lists and scales they refer to.
inline constexpr const char* Multiplex = "VMULTIPLEX";
inline constexpr const char* TrendCurves = "VHCURVE";
inline constexpr const char* MibLists = "VMIBLIST";
inline constexpr const char* Scales = "VSCAL";
// Page content.
inline constexpr const char* Fields = "VFIELD";
inline constexpr const char* TmibTexts = "VTMIB_TEXT";
inline constexpr const char* PrintRecords = "VPRINTRECORD";
// The driver, station and recipe tables and the variable lists they name.
inline constexpr const char* Drivers = "VDRIVER";
inline constexpr const char* Stations = "VSTATION";
inline constexpr const char* Recipes = "VRECIPE";
}  // namespace mapname
