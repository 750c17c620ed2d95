#pragma once
// Address templates: a small text language that turns the address fields of a PLC connection
// into the PLC's own address notation and reads such a text back.
//
//   #<field>UUU        the field as a decimal number of at least three digits ("DB#BUU" -> DB10)
//   #<field>(a|b|c)    the alternative at the field's value (#F(BYTE|WORD|DWORD))
//   #<field>§*2+1§UU   the value through arithmetic steps (undone in reverse when reading)
//   anything else      literal text; "%%" in it stands for "%"
//
// Fields by first letter: T type (TB, TR trigger bit), B base (BI bit), O offset, F format,
// L length, E extension 1 (E2 extension 2), S station number.
#include <QString>

#include "PcAddress.h"

inline constexpr int MaxFormatValues = 9;

// Writes the address text; *extra (when given) receives the low byte of Adr_Ext2.
// Returns 1 when the text is not empty.
int GetPlcFormatString(const QString& formatTemplate, const PcAddress& pc, quint16 stationNo, QString* text,
                       char* extra);

// Reads an address text back into the fields the template names (and the station number).
void GetFromFormat(const QString& formatTemplate, QString addressText, PcAddress& pc, quint16* stationNo);
