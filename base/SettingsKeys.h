/*
 * Gathers the texts under which settings are stored and the values used when an entry is missing.
 * The quoted text is what counts in the settings file: renaming a constant is harmless, but
 * changing its text means that entries already stored are no longer found. Everything is inline,
 * so the many sources that include this header share one object per name.
 */
#pragma once
// Section and key names of the program settings file, with the defaults every reader
// uses, so that a key is spelt the same way in every deliverable.
#include <QString>

// Editor options, shared by all editors (section "Edit Options").
inline const QString c_strEditOptions = QStringLiteral("Edit Options");
// The constant and its stored key are spelt differently, Faktor against Factor; search for both
// when tracing the setting.
inline const QString c_strZoomFaktor = QStringLiteral("ZoomFactor");
inline const QString c_strGraficPreview = QStringLiteral("GraficPreview");
inline const QString c_strGraficGridcx = QStringLiteral("GraficGridCX");
inline const QString c_strGraficGridcy = QStringLiteral("GraficGridCY");
// Bild, Help and Drupro each have three keys, one for the grid and two for its steps, while Grafic
// has only the two steps.
inline const QString c_strBildGrid = QStringLiteral("BildGrid");
inline const QString c_strBildGridcx = QStringLiteral("BildGridCX");
inline const QString c_strBildGridcy = QStringLiteral("BildGridCY");
inline const QString c_strHelpGrid = QStringLiteral("HelpGrid");
inline const QString c_strHelpGridcx = QStringLiteral("HelpGridCX");
inline const QString c_strHelpGridcy = QStringLiteral("HelpGridCY");
inline const QString c_strDruproGrid = QStringLiteral("DruproGrid");
inline const QString c_strDruproGridcx = QStringLiteral("DruproGridCX");
inline const QString c_strDruproGridcy = QStringLiteral("DruproGridCY");

// Names of the main window's toolbars.
inline const QString c_strEditor = QStringLiteral("Editor");
// These names are fixed literals in mixed languages and do not pass through translation, so they
// stay the same when the program language changes.
inline const QString c_strStyles = QStringLiteral("Text Attribute");
inline const QString c_strTools = QStringLiteral("Werkzeuge");
inline const QString c_strPosition = QStringLiteral("Ausrichten");
inline const QString c_strNavigators = QStringLiteral("Navigators");

namespace SettingsKeys {

// "Application Language"
inline const QString ApplicationLanguage = QStringLiteral("Application Language");
inline const QString DLLName = QStringLiteral("DLLName");

// "Clipboard options"
inline const QString ClipboardOptions = QStringLiteral("Clipboard options");
// Name and Options are too general to stand alone; they mean the clipboard only together with the
// section above. DefaultClipboardName further down is a value, not a key.
inline const QString ClipboardName = QStringLiteral("Name");
inline const QString ClipboardOptionLetters = QStringLiteral("Options");
inline const QString DefaultClipboardName = QStringLiteral("Copy");
// Four pairs of letter and digit, each closed by a semicolon, 12 characters in all. Code that
// changes one pair has to keep the others and the last semicolon.
inline const QString DefaultClipboardOptions = QStringLiteral("N0;O1;L0;P0;");
inline constexpr int ClipboardNameSize = 50;     // at most 49 characters
// The options are read whole: the options page writes up to 16 characters.

// Edit option defaults when the key is missing.
inline constexpr int DefaultZoomFaktor = 2;
inline constexpr int DefaultGraficPreview = 1;
inline constexpr int DefaultGridFlags = 3;
inline constexpr int DefaultGridStep = 8;

// "Project Path"
inline const QString ProjectPath = QStringLiteral("Project Path");
inline const QString SaveOpenDir = QStringLiteral("SaveOpenDir");
inline const QString Projects = QStringLiteral("Projects");
inline const QString Fonts = QStringLiteral("Fonts");
inline const QString Functs = QStringLiteral("Functs");
inline const QString Grafics = QStringLiteral("Grafics");
// Sub-folder names, kept with the separator they are stored with.
inline const QString DefaultProjectsFolder = QStringLiteral("Projects\\");
inline const QString DefaultFontsFolder = QStringLiteral("Fonts\\");
inline const QString DefaultFunctsFolder = QStringLiteral("Funct\\");
inline const QString DefaultGraficsFolder = QStringLiteral("Grafic\\");

// "Flags"
inline const QString Flags = QStringLiteral("Flags");
inline const QString Debug = QStringLiteral("Debug");
inline const QString Codeinfo = QStringLiteral("Codeinfo");
inline const QString UpdNameList = QStringLiteral("UpdNameList");
inline const QString UpdListView = QStringLiteral("UpdListView");
// A pattern, not a key: fill %1 with QString::arg first, so that 3 gives WarningIgnore_3.
inline const QString WarningIgnoreFormat = QStringLiteral("WarningIgnore_%1");
inline const QString DAO = QStringLiteral("DAO");
inline const QString UseHtmlHelp = QStringLiteral("UseHtmlHelp");
inline const QString DebugHtmlHelpId = QStringLiteral("DebugHtmlHelpId");
inline const QString OutPutFile = QStringLiteral("OutPutFile");
inline const QString ShowWarning = QStringLiteral("ShowWarning");
inline const QString PasswordRequest = QStringLiteral("PasswordRequest");
inline const QString ShowKeyDlg = QStringLiteral("ShowKeyDlg");
inline const QString DisplayDlg = QStringLiteral("DisplayDlg");
inline const QString PcToolTip = QStringLiteral("PcToolTip");
inline const QString PcToolTipBk = QStringLiteral("PcToolTipBk");
inline const QString GenerateInvisibleFields = QStringLiteral("GenerateInvisibleFields");
// The spelling is part of the stored key and has to stay as it is for existing entries to be read.
inline const QString TranparentBMP = QStringLiteral("TranparentBMP");
inline const QString AvoidVisuUpLoad = QStringLiteral("AvoidVisuUpLoad");

inline constexpr int DefaultDebug = 0;
inline constexpr int DefaultCodeinfo = 0;
// Neither 0 nor 1, and true when converted to bool, so keep it as an int and compare it
// explicitly. DefaultAvoidVisuUpLoad is also -1.
inline constexpr int DefaultUpdNameList = -1;
inline constexpr int DefaultUpdListView = 2000;
inline constexpr int WarningIgnoreEnd = -1;
// A text, unlike the other defaults of this section, so it must be read as a string and not as a
// number.
inline const QString DefaultDAO = QStringLiteral("3.51");
inline constexpr int DefaultUseHtmlHelp = 0;
inline constexpr int DefaultDebugHtmlHelpId = 0;
inline constexpr int DefaultOutPutFile = 1;
inline constexpr int DefaultShowWarning = 1;
inline constexpr int DefaultPasswordRequest = 1;
inline constexpr int DefaultShowKeyDlg = 1;
inline constexpr int DefaultDisplayDlg = 0;
inline constexpr int DefaultPcToolTip = 1;
inline constexpr int DefaultPcToolTipBk = 1;
inline constexpr int DefaultGenerateInvisibleFields = 0;
inline constexpr int DefaultTranparentBMP = 0;
inline constexpr int DefaultAvoidVisuUpLoad = -1;

// "SortItem" (object lists): the list's type number "%d" and "%dRe" are its keys.
inline const QString SortItem = QStringLiteral("SortItem");
inline const QString KeepListSort = QStringLiteral("KeepListSort");
inline constexpr int DefaultKeepListSort = 1;

// "Windows": placements, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d" per window.
inline const QString Windows = QStringLiteral("Windows");

// Toolbars and their saved docking state.
inline const QString Toolbar = QStringLiteral("Toolbar");
// Written out in full and not built from Toolbar, so a change to one of the two texts does not
// reach the other.
inline const QString ToolbarSummary = QStringLiteral("Toolbar-Summary");
inline const QString Bars = QStringLiteral("Bars");
inline const QString BarID = QStringLiteral("BarID");
inline const QString BarColor = QStringLiteral("BarColor");
inline const QString BarColorVisible = QStringLiteral("visible");

}  // namespace SettingsKeys
