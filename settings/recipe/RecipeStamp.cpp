/*
 * Packs a date and time into two 16-bit values, taking the time from a replaceable clock.
 */
#include "RecipeStamp.h"

RecipeStamp MakeRecipeStamp(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    RecipeStamp stamp;
    // 17 May 2024 gives 124 * 512 + 5 * 32 + 17 = 63665, stored as -1871.
    stamp.date = qint16(quint16(((d.year() + 20) * 512 + d.month() * 32 + d.day()) & 0xFFFF));
    // The panel reads the seconds in steps of four.
    stamp.time = qint16(quint16(t.hour() * 2048 + t.minute() * 32 + t.second() / 4));
    return stamp;
}

std::function<QDateTime()>& recipeClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

RecipeStamp CurrentRecipeStamp()
{
    return MakeRecipeStamp(recipeClock() ? recipeClock()() : QDateTime::currentDateTime());
}
