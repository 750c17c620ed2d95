#pragma once
// Reading rows for the collectors of the clipboard payload: an object's row by its key,
// and all child rows of one owner, read whole before anything else uses the table.
#include "CDaoUserRecordset.h"
#include "ClipboardDocument.h"

#include <QString>

#include <vector>

namespace clipcollect {

// 0 when read; 1 for a missing row or a key of 0 or less (never the default row).
template <class Row>
int readRow(ClipboardDocument& doc, const TableDefinition& def, qint32 key, Row& row)
{
    if (key <= 0)
        return 1;
    CDaoUserRecordset* set = doc.tableSet(def);
    if (!set)
        return -1;
    return set->Read(key, &row);
}

// Rows whose first key field ([CommonID], else [ParentID]) is parent, in table order.
template <class Row>
std::vector<Row> readChildren(ClipboardDocument& doc, const TableDefinition& def, qint32 parent)
{
    std::vector<Row> rows;
    if (parent <= 0)
        return rows;
    CDaoUserRecordset* set = doc.tableSet(def);
    if (!set)
        return rows;
    Row row;
    for (int rc = set->Read(parent, &row); rc == 0; rc = set->Read(-1, &row))
        rows.push_back(row);
    return rows;
}

// The decimal id after the type letter of a reference text ("A12;" or "A12"); 0 when none.
qint32 idAfterLetter(QStringView text);

}  // namespace clipcollect
