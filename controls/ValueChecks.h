#pragma once
// Checks of typed numbers on property pages and PLC driver pages: a value text against
// the range of its PLC data type and against limits, the unsigned-number exchange, the
// minimum/maximum checks and the text-length check, with the program's own messages
// (caption 51553). Numbers are read in the C locale and must be read completely.
#include <QString>

class CDataExchange;
class QLineEdit;

// Data type codes: 1 16-bit signed, 2 16-bit unsigned, 3 32-bit signed, 4 32-bit
// unsigned, 11 float, 12 unchecked. "none" (or an empty text) means no value or limit.
// 0 valid; -10 unknown type or unreadable text, -11 below the type's range, -12 above
// it, -13 float too small, -14 minimum above maximum, -15 outside the limits. Integer
// types round half away from zero and write the value back; the rewritten text stays
// when a later step fails.
int ValidateValueByDataType(int type, QString& value, const QString& maximum, const QString& minimum);
// The bounds of a type, the integer bounds divided by 10^decimals (both 0 above 8).
void GetDataTypeRange(int type, double& minimum, double& maximum, int decimals);

// An unsigned number in an edit ("%u"); a text that is not one gives message 13.
// format is the scanf-style conversion the value is read with ("u", "lu", "d", "sd").
void DDX_TextUInt(CDataExchange* dx, int id, quint32& value, const char* format = "u");
void DDX_TextUInt2(CDataExchange* dx, int id, quint32& value, const char* format = "u");
// The value when it lies in [minimum, maximum]; otherwise message 51473 and a failed
// exchange (save mode only).
extern "C" long g_DDV_MinMaxInt(CDataExchange* dx, long value, long minimum, long maximum);
void DDV_MinMaxUInt(CDataExchange* dx, quint32 value, quint32 minimum, quint32 maximum);
// Message 14 for a longer text (save mode); the last control gets the limit.
void DDV_MaxCharsMsg(CDataExchange* dx, const QString& text, int maximum);
// Save mode: the message with the bounds formatted by format ("%ld" or "%lu").
void FailRangeMessage(CDataExchange* dx, double minimum, double maximum, const char* format, unsigned messageId);
// Save mode: the whole number typed in edit when it lies in [minimum, maximum]; otherwise
// message 51473 with the bounds and a failed exchange on the edit. True when read.
bool DDX_IntInRange(CDataExchange* dx, QLineEdit* edit, int minimum, int maximum, int& value);
