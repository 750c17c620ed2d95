#pragma once
// Where the symbol files of a PLC station live: "Symbol_" + the station name, in the
// project folder. A station name is free text, so only names that stay a plain file name
// inside the project folder are used for files.
#include <QString>

// Whether a station name may become part of a file name: no separator, no "..", no
// control character. Other names are refused for file use.
bool StationNameFitsFileName(const QString& name);
// Project folder + "Symbol_" + the station name; empty when the name does not fit.
QString SymbolBasePath(const QString& projectFolder, const QString& stationName);
// The symbol database of a station: SymbolBasePath + ".mdb"; empty when the name does not fit.
QString SymbolDatabasePath(const QString& projectFolder, const QString& stationName);
// A database file name given relative to the project folder, joined to it; empty unless it
// is a plain file name (no folder part, no "..") and there is a folder.
QString SymbolFileInFolder(const QString& projectFolder, const QString& fileName);
