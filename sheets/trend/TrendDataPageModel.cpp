/*
 * Converts the time slice between the trend record, which holds a letter followed by a variable id
 * or a number of tenths of a second, and the value and unit a page edits. The record stores no
 * unit, so Show derives one from the number and Exchange multiplies it back.
 */
#include "TrendDataPageModel.h"

#include "TrendBits.h"

TrendTimeSlice TrendData::Show(const svHMIB& trend)
{
    TrendTimeSlice t;
    t.valueNumber = trend.ValueNumber;
    t.noTimeSlice = TestBit(1, trend.Attribute);
    bool ok = false;
    const long n = trend.TimeSlice.mid(1).trimmed().toLong(&ok);
    if (trend.TimeSliceType == 'A') {
        t.variable = true;
        t.variableId = ok ? qint32(n) : 0;
        return t;
    }
    // The largest unit that divides evenly wins: 6000 shows as 10 min, 250 as 25 s, and 25 stays
    // in tenths. Zero or unreadable text shows as 0 h.
    const long value = ok ? n : 0;
    if (value % 36000 == 0) {
        t.unit = 3;
        t.constant = value / 36000;
    } else if (value % 600 == 0) {
        t.unit = 2;
        t.constant = value / 600;
    } else if (value % 10 != 0) {
        t.unit = 0;
        t.constant = value;
    } else {
        t.unit = 1;
        t.constant = value / 10;
    }
    return t;
}

bool TrendData::Exchange(const TrendTimeSlice& t, svHMIB* trend)
{
    if (t.valueNumber < 0 || t.valueNumber > 32767)
        return false;
    trend->ValueNumber = qint16(t.valueNumber);
    // The stored slice and its letter keep their values here; only the bit changes.
    if (t.noTimeSlice) {
        trend->Attribute = SetOrClearBit(1, trend->Attribute, 1);
        return true;
    }
    if (t.variable && t.variableId <= 0)
        return false;
    trend->Attribute = SetOrClearBit(1, trend->Attribute, 0);
    const char letter = t.variable ? 'A' : 'K';
    const long value = t.variable ? t.variableId : t.constant * UnitFactors[t.unit >= 0 && t.unit < 4 ? t.unit : 0];
    trend->TimeSliceType = quint8(letter);
    trend->TimeSlice = QChar(letter) + QString::number(value);
    return true;
}
