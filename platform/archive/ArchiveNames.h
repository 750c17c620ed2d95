#pragma once
// Stored names of archive entries: read with '\' or '/', written with '/' as PKZip
// prescribes.
#include <QString>

// The name with '/' separators (the form written into an archive).
QString storedNameForWriting(const QString& name);
// The name with '\' separators (the form lists and long-name files keep).
QString storedNameWithBackslashes(const QString& name);
// Number of characters of the name, the measure of the long-name rule.
inline qsizetype storedNameLength(const QString& name) { return name.size(); }
