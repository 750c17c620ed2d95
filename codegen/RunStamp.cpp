/*
 * Packs a run's date, time and version text into the integers of the run header.
 */
#include "RunStamp.h"

uint16_t RunDateWord(const QDate& date)
{
    // Adding 20 equals subtracting 1900 modulo 128, as 1920 is 15 * 128: 2007 gives 2027, whose
    // low seven bits are 107. The mask drops the rest.
    return uint16_t((((date.year() + 20) * 16 + date.month()) * 32 + date.day()) & 0xFFFF);
}

uint16_t RunTimeWord(const QTime& time)
{
    return uint16_t(time.hour() * 2048 + time.minute() * 32 + time.second() / 4);
}

uint32_t ProgramVersionNumber(const QString& versionText)
{
    auto number = [&](int at) {
        uint32_t value = 0;
        for (int i = at; i < at + 2 && i < versionText.size(); ++i) {
            const QChar c = versionText.at(i);
            if (c < u'0' || c > u'9')
                break;
            value = value * 10 + uint32_t(c.unicode() - u'0');
        }
        return value;
    };
    // Columns 0, 3 and 6 are fixed and the separators go unchecked; a text too short for a column
    // gives 0 there.
    uint32_t version = (number(0) << 24) + (number(3) << 16) + (number(6) << 8);
    if (versionText.size() > 8)
        version += versionText.at(8).unicode() & 0xFF;
    return version;
}
