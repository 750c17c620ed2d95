#pragma once
// The rows of an object list's selection.
#include <QItemSelectionModel>

#include <vector>

// The selected rows in the order QItemSelectionModel::selectedRows() gives them. A range
// across every column holds whole rows: only the rows of narrower ranges are checked one by
// one, which for a selection of many rows is a good share of a copy or delete.
std::vector<int> SelectedListRows(const QItemSelectionModel& selection);
