#pragma once
// Names from projects, archives, uploads and pictures must stay inside the folder they
// are meant for: no "..", no absolute path, no drive letter.
#include <QString>

// True when name, read with '\' or '/' separators, stays inside any folder it is joined to.
// Empty names and names holding a NUL character are refused too.
bool isConfinedName(const QString& name);
// joinPath(folder, name) for a confined name, an empty string otherwise.
QString confinedPath(const QString& folder, const QString& name);
