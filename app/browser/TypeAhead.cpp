/*
 * Collects typed characters into a search text and finds the row of a sorted list that it leads
 * to. TypeAhead holds the text, the time since the last accepted character and whether the next
 * search starts over; FindTypedRow turns the text into a probe key and walks the sort values. The
 * caller has to report each finished search with searched(), since type() leaves the restart flag
 * as it is.
 */
#include "TypeAhead.h"

#include <cstring>

namespace {

constexpr int kExpiry = 3000;

bool accepts(int kind, QChar c)
{
    const char16_t u = c.unicode();
    if (kind >= 1 && kind <= 7)
        return (u >= '0' && u <= '9') || u == '-';
    if (kind == SortSingle)
        return (u >= '0' && u <= '9') || u == '-' || u == '.';
    if (kind == SortText)
        return u >= 32 && u <= 127;
    return false;
}

}  // namespace

void TypeAhead::reset()
{
    m_restart = true;
    m_text.clear();
    m_elapsed = -1;
}

TypeAhead::Step TypeAhead::type(QChar c, int sortColumn, int kind, int selectedRows)
{
    if (selectedRows > 1)
        return Step::Drop;
    if (sortColumn < 0)
        return Step::PassOn;
    if (!accepts(kind, c)) {
        reset();
        return Step::Drop;
    }
    m_elapsed = 0;
    m_text += c.toUpper();
    return Step::Search;
}

void TypeAhead::tick(int milliseconds)
{
    // The limit is tested before the time is added, so the reset comes one tick after it is
    // passed: with ticks of 1000 ms the fourth reaches 4000 and the fifth resets. At -1 no text is
    // waiting and the clock stands still.
    if (m_elapsed > kExpiry)
        reset();
    else if (m_elapsed >= 0)
        m_elapsed += milliseconds;
}

FieldSortKey TypedProbeKey(int kind, const QString& typed)
{
    FieldSortKey key;
    if (kind == SortSingle) {
        // Leading characters of a floating-point number, as atof reads them.
        qsizetype end = 0;
        while (end < typed.size() && (typed[end].isDigit() || typed[end] == u'-' || typed[end] == u'.'))
            ++end;
        const float value = typed.left(end).toFloat();
        std::memcpy(key.bytes, &value, sizeof value);
        return key;
    }
    qsizetype i = 0;
    bool negative = false;
    if (i < typed.size() && typed[i] == u'-') {
        negative = true;
        ++i;
    }
    qint64 value = 0;
    // Reading stops at the first other character: "-12" gives -12, "12-3" gives 12 and a lone "-"
    // gives 0. The cap keeps a long row of digits from overflowing the 64-bit value.
    for (; i < typed.size() && typed[i] >= u'0' && typed[i] <= u'9'; ++i)
        value = qMin<qint64>(value * 10 + (typed[i].unicode() - '0'), 0xFFFFFFFFll);
    const qint32 v = qint32(negative ? -value : value);
    std::memcpy(key.bytes, &v, sizeof v);
    return key;
}

int FindTypedRow(const ColumnSortValues& values, bool descending, const QString& typed, bool restart, int from)
{
    const int n = int(values.size());
    if (n == 0)
        return -1;
    const FieldSortKey probe = TypedProbeKey(values.kind, typed);
    // Ascending rows 10, 20, 30 and the text "15" start at row 0 and stop at row 1; "99" stops at
    // the last row, as there is always a result in a list with rows. Descending runs the same walk
    // upwards from the bottom.
    int i = restart || from < 0 || from >= n ? (descending ? n - 1 : 0) : from;
    auto probeGreater = [&](int row) { return CompareWithProbe(values, std::size_t(row), probe, typed) < 0; };
    if (descending) {
        while (i > 0 && probeGreater(i))
            --i;
    } else {
        while (i < n - 1 && probeGreater(i))
            ++i;
    }
    return i;
}
