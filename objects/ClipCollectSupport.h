#pragma once
// Reading rows for the collectors of the clipboard payload: an object's row by its key,
// and all child rows of one owner, read whole before anything else uses the table.
#include "CDaoUserRecordset.h"
#include "ClipRowCache.h"
#include "ClipboardDocument.h"

#include <QString>

#include <vector>

namespace clipcollect {

// The questions the collectors ask of a table, as a copy keeps their answers.
enum : int { RowQuestion = 1, ChildrenQuestion = 2, ExistsQuestion = 3 };

// 0 when read; 1 for a missing row or a key of 0 or less (never the default row).
template <class Row>
int readRow(ClipboardDocument& doc, const TableDefinition& def, qint32 key, Row& row)
{
    if (key <= 0)
        return 1;
    ClipRowCache* kept = doc.rowsRead();
    const ClipRowCache::Question question{&def, key, RowQuestion};
    if (kept) {
        // A row kept as another type is read again.
        if (const ClipRowCache::Answer* answer = kept->find(question)) {
            if (answer->rc != 0)
                return answer->rc;
            if (const Row* found = std::any_cast<Row>(&answer->rows)) {
                row = *found;
                return 0;
            }
        }
    }
    CDaoUserRecordset* set = doc.tableSet(def);
    if (!set)
        return -1;
    const int rc = set->Read(key, &row);
    // A database error is no answer to keep.
    if (kept && (rc == 0 || rc == 1))
        kept->keep(question, {rc, rc == 0 ? std::any(row) : std::any()});
    return rc;
}

// Rows whose first key field ([CommonID], else [ParentID]) is parent, in table order.
template <class Row>
std::vector<Row> readChildren(ClipboardDocument& doc, const TableDefinition& def, qint32 parent)
{
    std::vector<Row> rows;
    if (parent <= 0)
        return rows;
    ClipRowCache* kept = doc.rowsRead();
    const ClipRowCache::Question question{&def, parent, ChildrenQuestion};
    if (kept) {
        if (const ClipRowCache::Answer* answer = kept->find(question)) {
            if (const auto* found = std::any_cast<std::vector<Row>>(&answer->rows))
                return *found;
        }
    }
    CDaoUserRecordset* set = doc.tableSet(def);
    if (!set)
        return rows;
    Row row;
    for (int rc = set->Read(parent, &row); rc == 0; rc = set->Read(-1, &row))
        rows.push_back(row);
    if (kept)
        kept->keep(question, {0, rows});
    return rows;
}

// The decimal id after the type letter of a reference text ("A12;" or "A12"); 0 when none.
qint32 idAfterLetter(QStringView text);

}  // namespace clipcollect
