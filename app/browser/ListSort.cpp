#include "ListSort.h"

#include <algorithm>
#include <numeric>

void ColumnSortValues::reset(int columnKind, std::size_t n)
{
    kind = columnKind;
    keys.clear();
    texts.clear();
    if (kind == SortText)
        texts.assign(n, QString());
    else
        keys.assign(n, FieldSortKey());
}

void ColumnSortValues::set(std::size_t row, const FieldSortKey& key, const QString& shownText)
{
    if (kind == SortText)
        texts[row] = shownText.toCaseFolded();
    else
        keys[row] = key;
}

namespace {

int compareKeys(int kind, const FieldSortKey& a, const FieldSortKey& b)
{
    if (kind <= 0 || kind >= SortDouble)
        return 0;
    return CompareSortKeys(kind, a, b);
}

}  // namespace

int CompareSortValues(const ColumnSortValues& values, std::size_t a, std::size_t b)
{
    if (values.kind == SortText)
        return values.texts[a].compare(values.texts[b]);
    return compareKeys(values.kind, values.keys[a], values.keys[b]);
}

int CompareWithProbe(const ColumnSortValues& values, std::size_t row, const FieldSortKey& probeKey,
                     const QString& probeText)
{
    if (values.kind == SortText)
        return values.texts[row].compare(probeText.toCaseFolded());
    return compareKeys(values.kind, values.keys[row], probeKey);
}

std::vector<int> SortedOrder(const ColumnSortValues& values, bool descending)
{
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    if (values.kind == SortText) {
        // Folded texts compare as plain UTF-16, the fastest way through QString.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QString& x = values.texts[std::size_t(a)];
            const QString& y = values.texts[std::size_t(b)];
            return descending ? y < x : x < y;
        });
    } else if (values.kind > 0 && values.kind < SortDouble) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = CompareSortKeys(values.kind, values.keys[std::size_t(a)], values.keys[std::size_t(b)]);
            return descending ? c > 0 : c < 0;
        });
    }
    return order;
}
