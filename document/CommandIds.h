/*
 * Gives the numbers by which menus, toolbars and handlers agree on a command: the document's table
 * in DocumentCommands.cpp binds handlers and enable rules to these names through onCommand. The
 * groups follow the place a command appears in, not who handles it, so the document also binds ids
 * from the file, import and navigator groups. Values are not in order, but all of them, including
 * the inner numbers of the ranges, are distinct, and a new id has to stay so. Many exceed 32767,
 * so they need an int and do not fit a signed 16-bit value.
 */
#pragma once
// Command ids of the main window's menus and toolbars.
namespace Cmd {
// Files and the program
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FilePrintSetup = 57606;
inline constexpr int FileUpdate = 57610;
// Six consecutive ids, one for each entry; an entry's zero-based position is its id minus
// FileMru1, so 57618 is position 2.
inline constexpr int FileMru1 = 57616;  // .. 57621, the recent-file list
inline constexpr int FileMruLast = 57621;
inline constexpr int AppAbout = 57664;
inline constexpr int AppExit = 57665;
inline constexpr int HelpIndex = 57670;
inline constexpr int WindowArrange = 57649;
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTile = 57651;
inline constexpr int EditDelete = 57632;
inline constexpr int EditCopy = 57634;
inline constexpr int Duplicate = 105;  // copy the selected object under a new name
inline constexpr int SelectAll = 57642;
inline constexpr int EditCut = 57635;
inline constexpr int EditPaste = 57637;
inline constexpr int WhereUsed = 34138;
inline constexpr int Properties = 32785;
inline constexpr int CharTable = 846;
// The page editor's page: its properties, close, store, store as a new page.
inline constexpr int PageProperties = 32913;
inline constexpr int PageClose = 32942;
inline constexpr int PageStore = 32943;
inline constexpr int PageSaveAsNew = 32944;
inline constexpr int UpdateWizard = 14013;
inline constexpr int ArchiveImport = 32894;
inline constexpr int Language = 33113;
inline constexpr int SymbolUpdate = 33121;
inline constexpr int RefreshList = 33145;
inline constexpr int KeepListSort = 34174;
inline constexpr int ProgramFolder = 34185;
inline constexpr int ProgramOptions = 35000;
inline constexpr int TransparentColor = 35001;
inline constexpr int Generate = 32896;
inline constexpr int Download = 32897;
inline constexpr int ProjectReport = 34133;
// The Excel import of variables and messages (own format or an import plug-in).
inline constexpr int ImportExcel = 34179;
inline constexpr int ExportExcel = 34180;
// The same two for the kind the object list shows.
inline constexpr int ImportExcelForList = 31179;
inline constexpr int ExportExcelForList = 31180;
// The project document's own commands
inline constexpr int ProjectSummary = 32792;
inline constexpr int ProjectOptions = 32883;
inline constexpr int PackProject = 32895;
inline constexpr int ExportRecipes = 33006;
inline constexpr int ImportTemplatePages = 33122;
inline constexpr int RebuildColors = 33126;
inline constexpr int TidyUp = 33127;
// Enabled by the document only for the device model that statisticsTarget accepts; the handler
// tests the same rule again.
inline constexpr int ProjectStatistics = 33135;
inline constexpr int RebuildListStruct = 33138;
inline constexpr int UploadHistory = 33149;
// Switches the bar on or off: the handler asks the shell for the present state and requests the
// opposite.
inline constexpr int NavigatorToolBar = 34158;
inline constexpr int ExploreProject = 34184;
// Main window
inline constexpr int OpenPage1 = 33013;
inline constexpr int OpenPage2 = 33014;
inline constexpr int OpenHelpPage1 = 33016;
inline constexpr int OpenHelpPage2 = 33017;
inline constexpr int OpenPrintLayout1 = 33018;
inline constexpr int OpenPrintLayout2 = 33019;
inline constexpr int ColorBar = 32827;
inline constexpr int DrawToolBar = 32909;
inline constexpr int ComboToolBar = 32875;
inline constexpr int PositionToolBar = 32960;
inline constexpr int OutputWindow = 32998;
inline constexpr int UploadPanel = 34182;
inline constexpr int UploadPanel2 = 34137;
inline constexpr int UploadVisu = 34181;
inline constexpr int FontEditor = 34150;
inline constexpr int RecipeSend = 33146;
inline constexpr int RecipeReceive = 33147;
inline constexpr int Nothing = 32910;
// Page editor
inline constexpr int SelectTool = 32770;
inline constexpr int ZoomIn = 32812;
inline constexpr int ZoomOut = 32813;
inline constexpr int ZoomOne = 32814;
inline constexpr int Grid = 32769;
inline constexpr int GridSettings = 32833;
inline constexpr int ColorPick = 32872;
inline constexpr int ToFront = 32777;
inline constexpr int ToBack = 32778;
inline constexpr int Forward = 32779;
inline constexpr int Backward = 32780;
// Four ids in a row, 32950 to 32953; the ones after the first have no names here but are taken all
// the same.
inline constexpr int CharSet1 = 32950;  // .. 32953
// Three sections, with the middle one, 33124, unnamed. The range cannot grow in place, because
// 33122 and 33126 are ImportTemplatePages and RebuildColors.
inline constexpr int SectionFirst = 33123;  // .. 33125, print-record sections
inline constexpr int SectionLast = 33125;
inline constexpr int TextAttribute = 32945;
// Navigator and language bars
inline constexpr int NavFirst = 34153;
inline constexpr int NavPrev = 34154;
inline constexpr int NavNext = 34155;
inline constexpr int NavLast = 34156;
inline constexpr int PagePreview = 34157;
// Five slots, 32924 to 32928, so slot n counted from 1 has the id LanguageSlot1 + n - 1; slot 3 is
// 32926.
inline constexpr int LanguageSlot1 = 32924;  // .. 32928
}  // namespace Cmd
