#pragma once
// Reading rows for the collectors of the clipboard payload: an object's row by its key,
// and all child rows of one owner, read whole before anything else uses the table.
#include "CDaoUserRecordset.h"
#include "ClipRowCache.h"
#include "ClipboardDocument.h"

#include <QSet>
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

// Keeps the rows of many keys of one table as readRow would read them, from one walk over
// the table in its order: stepping through rows costs a fraction of a look-up by key, so
// the walk runs only when the keys are a good share of the table's rows. Each row kept is
// handed to seen. A key is kept as missing only when the walk went through to the end.
template <class Row, class Seen>
void keepRowsOf(ClipboardDocument& doc, const TableDefinition& def, const QSet<qint32>& keys, Seen&& seen)
{
    ClipRowCache* kept = doc.rowsRead();
    if (!kept || keys.isEmpty() || !doc.database())
        return;
    CDaoUserRecordset walk(def, doc.database());
    if (walk.Open(QString(), 0) != 0 || qsizetype(walk.GetRecordCount()) > 3 * keys.size())
        return;
    QSet<qint32> found;
    found.reserve(keys.size());
    Row row;
    int rc = walk.Read(-2, &row);
    for (; rc == 0; rc = walk.Read(-3, &row)) {
        // The first row of a key is the one a read by key finds.
        if (row.CommonID <= 0 || !keys.contains(row.CommonID) || found.contains(row.CommonID))
            continue;
        found.insert(row.CommonID);
        seen(row);
        kept->keep({&def, row.CommonID, RowQuestion}, {0, std::any(row)});
    }
    if (rc != 1)
        return;
    for (const qint32 key : keys)
        if (key > 0 && !found.contains(key))
            kept->keep({&def, key, RowQuestion}, {1, {}});
}

// Keeps the rows of the objects a copy is about to collect, and of their PLC variables,
// where keepRowsOf finds it worth a walk.
void keepObjectRows(ClipboardDocument& doc, int kind, const QSet<qint32>& ids);

// The decimal id after the type letter of a reference text ("A12;" or "A12"); 0 when none.
qint32 idAfterLetter(QStringView text);

}  // namespace clipcollect
