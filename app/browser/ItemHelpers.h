#pragma once
// The browser's helpers around its tree and list controls: the tree and cell helpers of
// the shared controls, and the column comparison and type-ahead search under the names
// the sheets use.
#include "ListSort.h"
#include "TypeAhead.h"

#include "ListItemHelpers.h"

#include <QString>

// The sort comparison of a column: negative when row a comes first in the column's order.
inline int CompareListColumnItems(const ColumnSortValues& values, std::size_t a, std::size_t b, bool descending)
{
    const int c = CompareSortValues(values, a, b);
    return descending ? -c : c;
}
// The row type-ahead selects for the typed text; -1 for an empty list.
inline int ListCtrlTypeAheadSelect(const ColumnSortValues& values, bool descending, const QString& typed, bool restart,
                                   int selected)
{
    return FindTypedRow(values, descending, typed, restart, selected);
}
