#pragma once
// A page's key number 0..9999 (its place in the panel menu, shown to the engineer) is
// stored in [MenuKey] with its decimal digits as hexadecimal digits: 12 is stored as 0x12,
// menu position 2300 as 0x2300. The panel and the generator read the stored form.
#include <QtGlobal>

// 0 for a number outside 0..9999.
qint16 MenuKeyToStored(int keyNumber);
// The stored value's hexadecimal digits read as a decimal number; 0 when a digit is beyond 9.
int MenuKeyNumber(qint16 stored);
