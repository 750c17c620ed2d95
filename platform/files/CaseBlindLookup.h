#pragma once
// Stored names may differ in letter case from the files on disk; inside a known folder
// each part of a name is matched case-blind (an exact match wins).
#include <QString>

// The path on disk of name inside folder, with the letter case of the files found;
// parts that do not exist are kept as written (*exists false then). Empty when name
// would leave the folder (see isConfinedName).
QString resolveCaseBlind(const QString& folder, const QString& name, bool* exists = nullptr);
// The existing file or folder only; empty when it is missing or the name is refused.
QString findCaseBlind(const QString& folder, const QString& name);
