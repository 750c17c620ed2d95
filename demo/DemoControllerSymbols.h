#pragma once
// A driver of the symbolic TCP protocol with one station and the station's symbol workbook
// in the project folder, so that generating the project imports the controller symbols.
#include <QString>

bool AddDemoControllerSymbols(const QString& databasePath, QString* error);
