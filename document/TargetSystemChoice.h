#pragma once
// The target-system choice of a project: the sheet of the targets part when the program
// has one, else a choice among the panel models of the installed device libraries
// through UserPrompts. On success the chosen model is the project's target.
class CDeviceDll;
class CVisuDoc;

inline constexpr int WizardFinish = 12325;

// How the sheet is opened: by the open command for a project whose target is missing, as
// the new-project wizard, or as the properties of the project's target object.
enum TargetSheetModes : int { TargetSheetOpenMode = 0, TargetSheetNewMode = 1, TargetSheetPropertiesMode = 2 };

// 12325 (Finish) for a new project, 1 (OK) for an existing one, 0 when cancelled.
int RunTargetSystemSheet(CVisuDoc& doc, int mode);

// A bound device of a library of version 2.
bool IsUsableDevice(CDeviceDll* device);

// The panel's page as the project's window 1, unless the project has one: the code
// generator bounds the page texts by it.
void EnsureBaseWindow(CVisuDoc& doc);
