#pragma once
// The demo station's symbol database with one symbol, and a PLC connection that names it
// with a stale address, so that the symbol update has something to correct.
#include <QString>

bool AddDemoSymbols(const QString& databasePath, QString* error);
