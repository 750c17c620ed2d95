#pragma once
// The first error-message number kept in a project's settings file, edited by the user.
#include <QString>

#include <functional>

// Shows the number in the rename dialog's number mode; true when the user confirmed, with
// the typed digits in *number.
using StartNumberEditor = std::function<bool(QString* number)>;
// The dialog side installs the editor; without one every edit counts as cancelled.
void g_SetStartNumberEditor(StartNumberEditor editor);

// Reads [Start_number_ERRORMSG] ID_0 of the file (missing or -2 and below show 0), lets
// the user edit it and writes the confirmed text back; a cancel writes nothing.
void g_StartNumber(QString settingsFile);
