#pragma once
// The demo's error messages are raised by bits of the boiler station's fault array, so
// that the generator's bit check has something to check and the panel something to show.
#include <QString>

bool AddDemoMessageTables(const QString& databasePath, QString* error);
