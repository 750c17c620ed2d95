/*
 * Collects the selected top-level rows once each, in the order the selection's ranges give them.
 */
#include "SelectedListRows.h"

#include <QSet>

std::vector<int> SelectedListRows(const QItemSelectionModel& selection)
{
    const QAbstractItemModel* model = selection.model();
    const int columns = model ? model->columnCount() : 0;
    std::vector<int> rows;
    QSet<int> seen;
    for (const QItemSelectionRange& range : selection.selection()) {
        if (range.parent().isValid())
            continue;
        const bool whole = range.left() == 0 && range.right() == columns - 1;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (seen.contains(row))
                continue;
            // The row is marked before the check, so one split across several narrow ranges is
            // tested just once; isRowSelected() judges the row as a whole.
            seen.insert(row);
            if (whole || selection.isRowSelected(row))
                rows.push_back(row);
        }
    }
    return rows;
}
