#pragma once
// Decimal numbers at the start of profile texts. Rule arithmetic is 32 bits wide and wraps,
// so numbers are taken modulo 2^32 and a minus sign negates in two's complement.
#include <QStringView>
#include <QtGlobal>

bool isAsciiDigit(QChar c);

// An optional sign and the decimal digits that follow, modulo 2^32. *used is the number of
// characters taken, 0 (and the result 0) when no digit follows the sign.
quint32 leadingInteger(QStringView text, qsizetype* used = nullptr);

// The same number as the ini layer reads it: the magnitude stops growing at 2^32 - 1.
qint64 leadingDecimalClamped(QStringView text, qsizetype* used = nullptr);
