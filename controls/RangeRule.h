#pragma once
// The rule by which a range entry of a picture or text list takes new values: inside its
// old range it changes in place; otherwise it must not start where another entry starts
// and must not overlap the entry before or after its new place. The test is made with the
// entry itself still in the list, so it can stand as its own neighbour.
#include <algorithm>

enum class RangeFit { Refused, InPlace, Moved };

// Entries 0 .. count-1 sorted by their first value.
template <class FirstOf, class LastOf>
RangeFit FitRange(int count, int r, int first, int last, FirstOf firstOf, LastOf lastOf)
{
    if (first >= firstOf(r) && last <= lastOf(r))
        return RangeFit::InPlace;
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i)
        if (firstOf(i) == first)
            found = i;
    int before = -1;
    int next = -1;
    if (found >= 0) {
        if (found != r)
            return RangeFit::Refused;
        before = found;
        next = r + 1 < count ? r + 1 : -1;
    } else {
        int p = 0;
        while (p < count && firstOf(p) <= first)
            ++p;
        if (p > 0) {
            if (!(lastOf(p - 1) < first))
                return RangeFit::Refused;
            before = p - 1;
        }
        next = p < count ? p : -1;
    }
    if (before >= 0 && !(firstOf(before) < last))
        return RangeFit::Refused;
    if (next >= 0 && !(last < firstOf(next)))
        return RangeFit::Refused;
    return RangeFit::Moved;
}

// The unset range of a default entry, in both First and Last.
inline constexpr int UnsetRange = -32768;
