#pragma once
// Bit helpers of the trend pages; bit n is tested through the value 2 to the power n.
#include <QtGlobal>

inline int TestBit(int n, qint16 value)
{
    return (quint16(value) & (1u << n)) ? 1 : 0;
}

inline qint16 SetOrClearBit(int n, qint16 value, int set)
{
    const quint16 bit = quint16(1u << n);
    return qint16(set ? (quint16(value) | bit) : (quint16(value) & ~bit));
}

// 1 line (bits 0 and 1 clear), 2 bars (bit 0 set), 3 points (only bit 1 set).
inline int GetTrendCurveKind(qint16 attribute)
{
    if (attribute & 1)
        return 2;
    return (attribute & 2) ? 3 : 1;
}
