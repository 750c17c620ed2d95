/*
 * Keeps the taken numbers as sorted, disjoint runs, so that a single lookup passes a whole run.
 */
#include "NameCounterMemo.h"

#include <iterator>

qint64 NameCounterMemo::skip(const Runs& runs, qint64 value)
{
    auto it = runs.upper_bound(value);
    if (it == runs.begin())
        return value;
    --it;
    return it->second > value ? it->second : value;
}

void NameCounterMemo::noteTaken(Runs& runs, qint64 value)
{
    auto next = runs.upper_bound(value);
    if (next != runs.begin()) {
        auto prev = std::prev(next);
        if (prev->second > value)
            return;
        if (prev->second == value) {
            prev->second = value + 1;
            // With runs 3 to 5 and 6 to 8, ends exclusive, noting 5 closes the gap and leaves 3 to
            // 8.
            if (next != runs.end() && next->first == value + 1) {
                prev->second = next->second;
                runs.erase(next);
            }
            return;
        }
    }
    // A run's start is its map key, so growing it downward means replacing the entry.
    if (next != runs.end() && next->first == value + 1) {
        const qint64 end = next->second;
        runs.erase(next);
        runs.emplace(value, end);
        return;
    }
    runs.emplace(value, value + 1);
}
