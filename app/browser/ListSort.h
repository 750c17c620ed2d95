#pragma once
// Sorting an object list by one column: every row's sort value of that column, compared
// by the column's kind (1 and 3 unsigned byte, 2 signed byte, 4 signed 16-bit, 5 unsigned
// 16-bit, 6 signed 32-bit, 7 unsigned 32-bit, 8 floating point, 9 never ordered, 10 the
// shown text without regard to case).
#include "FieldValueText.h"

#include <QString>

#include <vector>

struct ColumnSortValues {
    int kind = 0;
    std::vector<FieldSortKey> keys;  // kinds 1 to 9
    std::vector<QString> texts;      // kind 10: the shown texts, case-folded

    std::size_t size() const { return kind == SortText ? texts.size() : keys.size(); }
    // Room for n rows of this kind.
    void reset(int columnKind, std::size_t n);
    void set(std::size_t row, const FieldSortKey& key, const QString& shownText);
};

// ListCtrlCompareItems: negative when a sorts before b ascending, 0 when equal.
int CompareSortValues(const ColumnSortValues& values, std::size_t a, std::size_t b);
// The same against a probe value of the column's kind.
int CompareWithProbe(const ColumnSortValues& values, std::size_t row, const FieldSortKey& probeKey,
                     const QString& probeText);

// The order of the rows (indexes into values), stable: equal rows keep their order.
std::vector<int> SortedOrder(const ColumnSortValues& values, bool descending);
