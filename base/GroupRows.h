#pragma once
// Reading a group table (colour or condition sets): every attached row in [ParentID]
// order, the default row noted on the way.
#include "CDaoUserRecordset.h"

#include <algorithm>
#include <vector>

// 0 read, a negative record-set result on a database error.
template <class Row>
int ReadGroupRows(CDaoUserRecordset& set, std::vector<Row>& rows, Row& defaultRow)
{
    // The walk follows the rows as of the last requery.
    set.CDaoUserRecordset::Requery();
    rows.clear();
    rows.reserve(std::size_t(std::max(0L, set.GetRecordCount())));
    defaultRow = Row();
    Row row;
    int rc = set.CDaoUserRecordset::Read(-2, &row);
    for (; rc == 0; rc = set.CDaoUserRecordset::Read(-3, &row)) {
        if (row.ParentID < 0)
            continue;  // detached
        if (row.ParentID == 0)
            defaultRow = row;
        rows.push_back(row);
    }
    if (rc < 0)
        return rc;
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.ParentID < b.ParentID; });
    return 0;
}
