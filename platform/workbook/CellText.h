#pragma once
// Every cell reaches the program as text, the way the Excel driver handed it over
// when all columns were read as text: whole numbers without a point, other numbers
// in the shortest form that reads back to the same value, booleans "1"/"0", dates ISO.
#include <QString>

enum class NumberFormatKind { Number, Date, Time, DateTime };

QString numberCellText(double value);
inline QString booleanCellText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
// A date serial number as "YYYY-MM-DD", "HH:MM:SS" or "YYYY-MM-DD HH:MM:SS".
// Serials that name no day (negative, too large) come back as plain numbers.
QString serialDateCellText(double serial, NumberFormatKind kind, bool date1904);

// What a number format shows: Excel's built-in format ids, and custom format codes
// read for their date and time tokens.
NumberFormatKind builtinNumberFormatKind(int numFmtId);
NumberFormatKind numberFormatCodeKind(const QString& formatCode);
