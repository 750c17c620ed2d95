#pragma once
// Stored names carry '\' from the panels' home system; on disk we use '/'.
#include <QString>

// Every '\' becomes '/'.
QString toSlashes(const QString& name);
// folder + name with one '/' between them, '\' accepted in both and runs of
// separators collapsed; a trailing separator of name is kept.
QString joinPath(const QString& folder, const QString& name);
