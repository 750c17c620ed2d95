/*
 * Converts between a decimal number and its binary-coded form, one digit per four bits, lowest
 * digit in the lowest bits.
 */
#include "MenuKeyNumber.h"

qint16 MenuKeyToStored(int keyNumber)
{
    if (keyNumber < 0 || keyNumber > 9999)
        return 0;
    quint16 stored = 0;
    for (int shift = 0; keyNumber > 0; shift += 4, keyNumber /= 10)
        stored |= quint16((keyNumber % 10) << shift);
    // From 8000 on the top bit is set, so the stored value is negative.
    return qint16(stored);
}

int MenuKeyNumber(qint16 stored)
{
    int number = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const int digit = (quint16(stored) >> shift) & 0xF;
        if (digit > 9)
            return 0;
        number = number * 10 + digit;
    }
    return number;
}
