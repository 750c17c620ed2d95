#pragma once
// The date and time stamp of a recipe in the panel's packing: [Date] = (year + 20) * 512 +
// month * 32 + day in 16 bits (bits 9..15 the years since 1900 modulo 128), [Time] =
// hour * 2048 + minute * 32 + seconds / 4. The clock can be replaced (tests).
#include <QDateTime>

#include <functional>

struct RecipeStamp {
    qint16 date = 0;
    qint16 time = 0;
};

RecipeStamp MakeRecipeStamp(const QDateTime& when);
// The local time the stamp is taken from.
std::function<QDateTime()>& recipeClock();
RecipeStamp CurrentRecipeStamp();
