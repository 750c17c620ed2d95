#include "NameCounterMemo.h"

#include <iterator>

namespace {

int digits(qint64 value)
{
    int n = 1;
    while (value >= 10) {
        value /= 10;
        ++n;
    }
    return n;
}

}  // namespace

QString NameCounterMemo::key(const QString& stem, int width, qint64 value)
{
    // A value with at least as many digits as the width is written alike for every width
    // up to its length: those share width 1.
    if (value < 0 || digits(value) >= width)
        width = 1;
    // Candidates are tested case-blind, so stems that differ in case share their runs.
    return stem.toCaseFolded() + QChar(u'\x1f') + QChar(char16_t(u'0' + width));
}

qint64 NameCounterMemo::skip(const QString& stem, int width, qint64 value) const
{
    // A run may end where the values reach the width and continue under width 1.
    for (;;) {
        const auto found = runs.constFind(key(stem, width, value));
        if (found == runs.constEnd())
            return value;
        const std::map<qint64, qint64>& m = *found;
        auto it = m.upper_bound(value);
        if (it == m.begin())
            return value;
        --it;
        if (it->second <= value)
            return value;
        value = it->second;
    }
}

void NameCounterMemo::noteTaken(const QString& stem, int width, qint64 value)
{
    std::map<qint64, qint64>& m = runs[key(stem, width, value)];
    auto next = m.upper_bound(value);
    if (next != m.begin()) {
        auto prev = std::prev(next);
        if (prev->second > value)
            return;
        if (prev->second == value) {
            prev->second = value + 1;
            if (next != m.end() && next->first == value + 1) {
                prev->second = next->second;
                m.erase(next);
            }
            return;
        }
    }
    if (next != m.end() && next->first == value + 1) {
        const qint64 end = next->second;
        m.erase(next);
        m.emplace(value, end);
        return;
    }
    m.emplace(value, value + 1);
}
