#pragma once
// What PLC___Tabula answers the program about a protocol (GetPlcAnswer), read from the
// protocol's profile. Codes that need a PLC-variable page answer 0 here.
#include <QString>

int TabulaPlcAnswer(const QString& profilePath, const QString& languageCode, int code, void* data);
