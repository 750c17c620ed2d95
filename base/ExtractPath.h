#pragma once
// Folder part of a path.
#include <QString>

// Cuts path after its last folder separator ('\' or '/') and returns it: "C:\Data\a.mdb"
// gives "C:\Data\"; a path without separator becomes empty.
QString& g_ExtractPath(QString& path);
