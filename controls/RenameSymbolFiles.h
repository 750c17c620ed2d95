#pragma once
// The symbol files of a PLC station are named after it: "Symbol_" + the station name, in
// the project folder, with any extension. Renaming a station renames them too.
#include "SymbolFiles.h"

#include <QString>

// Moves every file "<old base>.*" to "<new base>" with the same suffix; the symbol
// database "<old base>.mdb" replaces an existing "<new base>.mdb" only after the user
// agreed (and agreed again when that one is write-protected). Empty bases do nothing.
void RenameSymbolFiles(const QString& oldBase, const QString& newBase);
