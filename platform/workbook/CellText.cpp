/*
 * Turns cell numbers into text and works out from a number format whether a number stands for a
 * date, a time or both. A caller first gets a NumberFormatKind, from a built-in id or by scanning
 * a custom format code, and passes it with the serial to serialDateCellText. Serials out of range
 * and the kind Number end in numberCellText. The functions keep no state between calls.
 */
#include "CellText.h"

#include <QDate>

#include <charconv>
#include <cmath>

QString numberCellText(double value)
{
    // Infinities and NaN have no cell text and come back empty.
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    char buffer[400];
    std::to_chars_result result;
    // Plain to_chars picks the shorter notation and would turn 100000 into "1e+05"; the fixed form
    // keeps whole numbers as digits. Below 1e21 these are at most 21 digits and a sign, well
    // within the buffer.
    if (value == std::trunc(value) && std::fabs(value) < 1e21)
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString serialDateCellText(double serial, NumberFormatKind kind, bool date1904)
{
    // Excel stops at 9999-12-31; beyond that, or before day 0, the number stays a number.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return numberCellText(serial);
    double whole = std::floor(serial);
    // Rounding can reach a full day: 1.999999 leaves 86399.9 seconds, rounded to 86400, which must
    // become day 2 at 00:00:00 rather than 24:00:00.
    long long seconds = std::llround((serial - whole) * 86400.0);
    long long days = static_cast<long long>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    QDate date;
    // With the 1904 base serial 0 is 1904-01-01. With the 1900 base serials 60 and 61 both come
    // out as 1900-03-01.
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else // day 60 is Excel's 1900-02-29, which never was; serials from 61 on are one day late
        date = days < 61 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    switch (kind) {
    case NumberFormatKind::Date: return date.toString(QStringLiteral("yyyy-MM-dd"));
    case NumberFormatKind::Time: return time;
    case NumberFormatKind::DateTime: return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time;
    case NumberFormatKind::Number: break;
    }
    return numberCellText(serial);
}

NumberFormatKind builtinNumberFormatKind(int id)
{
    // An id outside the tested ranges ends as Number, so a custom format has to be judged by its
    // code in numberFormatCodeKind.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return NumberFormatKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47))
        return NumberFormatKind::Time;
    if (id == 22)
        return NumberFormatKind::DateTime;
    return NumberFormatKind::Number;
}

NumberFormatKind numberFormatCodeKind(const QString& formatCode)
{
    // Only letters outside quotes, escapes and brackets count, so the "d" in "[Red]" sets no flag.
    // "yyyy-mm-dd hh:mm" sets all three and gives DateTime; "mm:ss" gives Time and "mmm" gives
    // Date.
    bool date = false, time = false, month = false;
    const QString code = formatCode.toLower();
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u';')
            break; // the first section decides
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            // An unclosed quote ends the scan; the flags found so far decide.
            if (end < 0)
                break;
            i = end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // the next character is shown as it is, or is padding
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                break;
            const QString inner = code.mid(i + 1, end - i - 1);
            // [h], [mm], [ss]: elapsed time; anything else is colour, locale or condition
            if (!inner.isEmpty() && (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's')
                && inner.count(inner[0]) == inner.size())
                time = true;
            i = end;
        } else if (code.mid(i, 5) == u"am/pm") {
            time = true;
            i += 4;
        } else if (code.mid(i, 3) == u"a/p") {
            time = true;
            i += 2;
        } else if (c == u'y' || c == u'd') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        }
    }
    // "m" is the month unless hours or seconds make it the minute
    if (month && !time)
        date = true;
    if (date && time)
        return NumberFormatKind::DateTime;
    if (date)
        return NumberFormatKind::Date;
    if (time)
        return NumberFormatKind::Time;
    return NumberFormatKind::Number;
}
