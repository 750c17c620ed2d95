#pragma once
// Number texts of analog variables: constants are cut to the decimal places as typed
// (never rounded) and read in the C locale, whole or not at all.
#include <QString>

// "12.3456" with 2 places gives "12.34"; 0 places drops the point as well.
QString CutToDecimals(const QString& text, int decimals);
// The whole text as a number in the C locale; false when it is not one.
bool ParseConstant(const QString& text, double* value);
// A limit's stored text: the type letter, then the constant or the variable's id.
QString LimitText(char type, const QString& constant, qint32 id);
