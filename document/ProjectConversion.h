#pragma once
// Set by the project file dialog when the chosen file is a project of an earlier
// version (".PIN") or of the older product (".DBF") that is to be converted; read by the
// project open and the document.
#include <QString>

extern int g_bConvertProject;
extern QString g_strOldProjectDir;   // with its closing separator
extern QString g_strOldProjectName;
