#pragma once
// Which toolbars the main window shows for the kind of the active window (view type).
#include <QList>

// Toolbar resource ids; each is also the bar's id in the settings file.
namespace ToolbarId {
inline constexpr int Main = 128;        // no project window
inline constexpr int Browser = 129;     // project browser
inline constexpr int Editor = 165;
inline constexpr int Combo = 102;       // language and character-set lists
inline constexpr int Position = 317;    // alignment
inline constexpr int Language = 168;    // language list
inline constexpr int PrintTools = 409;
inline constexpr int Navigator = 3148;
inline constexpr int DrawTools = 167;
}  // namespace ToolbarId

struct ViewToolBarInfo {
    int id;
    unsigned short mask;  // view-type groups in which the bar may show
};

// The nine bars in creation order.
inline constexpr ViewToolBarInfo ViewToolBars[] = {
    {ToolbarId::Main, 0x01},     {ToolbarId::Browser, 0x02},  {ToolbarId::Editor, 0x24},
    {ToolbarId::Combo, 0x10},    {ToolbarId::Position, 0x24}, {ToolbarId::Language, 0x08},
    {ToolbarId::PrintTools, 0x40}, {ToolbarId::Navigator, 0x74}, {ToolbarId::DrawTools, 0x64},
};

struct ToolbarSet {
    unsigned short bits = 0x01;  // view-type groups shown
    bool languageSwitch = true;  // the combo bar's language list is enabled
    bool charSetSwitch = true;   // the combo bar's character-set list is enabled
    bool navigatorShown = true;  // the navigator bar's show flag
    int navigatorCount = 0;      // 1: the project holds objects of the listed page kind
    bool refillCombo = false;    // the combo bar refills its lists from the document
    bool languageButtons = false;  // the language bar's buttons follow the device family
};

// hasObjectsOfKind: the active document's answer for the tree's node type; only view
// type 8 asks it.
ToolbarSet ToolbarSetForViewType(int viewType, int hasObjectsOfKind);

// Whether bar is shown in a set, given the user's show flag.
bool IsToolbarShown(const ToolbarSet& set, unsigned short mask, bool showFlag);

// Visibility of the language bar's buttons 32924 to 32928 for a device family.
QList<bool> LanguageButtonsForFamily(int deviceFamily);

// The navigator bar's commands: the page preview alone when the list holds objects of
// its kind, else all five.
QList<int> NavigatorCommands(int navigatorCount);
