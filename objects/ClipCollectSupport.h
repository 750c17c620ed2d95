#pragma once
// Reading rows for the collectors of the clipboard payload: an object's row by its key,
// and all child rows of one owner, read whole before anything else uses the table.
#include "CDaoUserRecordset.h"
#include "ClipRowCache.h"
#include "ClipboardDocument.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace clipcollect {

// The questions the collectors ask of a table, as a copy keeps their answers.
enum : int { RowQuestion = 1, ChildrenQuestion = 2, ExistsQuestion = 3, EncodedQuestion = 4 };

// A row as a copy for the clipboard wrote it into the payload, for the next object that
// takes the same row.
struct EncodedRow {
    QByteArray bytes;
    QString name;
};

// A variable that something names, as a copy for the clipboard wrote it with its PLC
// variable, its element count and the lines of the objects it took, for the next object
// that names it.
struct NamedVariable {
    QByteArray bytes;
    quint32 count = 0;
    std::vector<std::pair<int, QString>> lines;
};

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

// Whether a row of the table is kept under key: nullopt when none is known yet, else the
// return code readRow would give. Asks without copying the row.
std::optional<int> keptRowState(ClipboardDocument& doc, const TableDefinition& def, qint32 key);
// Whether child rows of parent are kept: nullopt when not known yet, else whether there are any.
template <class Row>
std::optional<bool> keptChildrenState(ClipboardDocument& doc, const TableDefinition& def, qint32 parent)
{
    const ClipRowCache* kept = doc.rowsRead();
    if (!kept)
        return std::nullopt;
    if (parent <= 0)
        return false;
    const ClipRowCache::Answer* answer = kept->find({&def, parent, ChildrenQuestion});
    const auto* rows = answer ? std::any_cast<std::vector<Row>>(&answer->rows) : nullptr;
    return rows ? std::optional<bool>(!rows->empty()) : std::nullopt;
}

// Opens a walk over the table when it has at most wholePerKey rows for each key, else over
// the rows whose owner field lies between the smallest and the largest of keys, in table
// order; false when there is no such walk or it would step through more than rangePerKey
// rows for each key (a look-up by key then costs less).
bool openKeyWalk(CDaoUserRecordset& walk, ClipboardDocument& doc, const TableDefinition& def,
                 const QString& ownerField, const QSet<qint32>& keys, double wholePerKey, double rangePerKey);

// Keeps the rows of many keys of one table as readRow would read them, from one walk over
// the table's rows in the range of the keys, in table order: stepping through rows costs a
// fraction of a look-up by key, so the walk runs only when the keys are a good share of
// the rows in their range. Each row kept is handed to seen. A key is kept as missing only
// when the walk went through to the end.
template <class Row, class Seen>
void keepRowsOf(ClipboardDocument& doc, const TableDefinition& def, const QSet<qint32>& keys, Seen&& seen)
{
    ClipRowCache* kept = doc.rowsRead();
    if (!kept || keys.isEmpty() || !doc.database())
        return;
    // The key a read by key looks for: [CommonID], else [ParentID].
    constexpr bool common = requires(Row r) { r.CommonID; };
    const auto ownerOf = [](const Row& row) {
        if constexpr (common)
            return row.CommonID;
        else
            return row.ParentID;
    };
    CDaoUserRecordset walk(def, doc.database());
    if (!openKeyWalk(walk, doc, def, common ? QStringLiteral("CommonID") : QStringLiteral("ParentID"), keys, 1.25, 3))
        return;
    kept->reserve(kept->size() + keys.size());
    QSet<qint32> found;
    found.reserve(keys.size());
    int rc = 0;
    for (int step = -2;; step = -3) {
        // Each row read into a fresh one, as readRow reads it, and kept without a copy.
        Row row;
        if ((rc = walk.Read(step, &row)) != 0)
            break;
        // The first row of a key is the one a read by key finds.
        const qint32 key = ownerOf(row);
        if (key <= 0 || !keys.contains(key) || found.contains(key))
            continue;
        found.insert(key);
        seen(row);
        kept->keep({&def, key, RowQuestion}, {0, std::any(std::move(row))});
    }
    if (rc != 1)
        return;
    for (const qint32 key : keys)
        if (key > 0 && !found.contains(key))
            kept->keep({&def, key, RowQuestion}, {1, {}});
}

// Keeps the child rows of many parents as readChildren would read them (the table's owner
// field is [ParentID]), from one walk as keepRowsOf makes it. Each row kept is handed to seen.
template <class Row, class Seen>
void keepChildrenOf(ClipboardDocument& doc, const TableDefinition& def, const QSet<qint32>& parents, Seen&& seen)
{
    ClipRowCache* kept = doc.rowsRead();
    if (!kept || parents.isEmpty() || !doc.database())
        return;
    CDaoUserRecordset walk(def, doc.database());
    // Parents own a few rows each.
    if (!openKeyWalk(walk, doc, def, QStringLiteral("ParentID"), parents, 2, 8))
        return;
    kept->reserve(kept->size() + parents.size());
    QHash<qint32, std::vector<Row>> children;
    children.reserve(parents.size());
    Row row;
    int rc = walk.Read(-2, &row);
    for (; rc == 0; rc = walk.Read(-3, &row)) {
        if (row.ParentID > 0 && parents.contains(row.ParentID))
            children[row.ParentID].push_back(row);
    }
    if (rc != 1)
        return;
    for (const qint32 parent : parents) {
        if (parent <= 0)
            continue;
        std::vector<Row> rows = children.take(parent);
        for (const Row& child : rows)
            seen(child);
        kept->keep({&def, parent, ChildrenQuestion}, {0, std::move(rows)});
    }
}

// Keeps the rows of the objects a copy is about to collect, their functions and multiplexes
// with the collections and variable lists behind them, the variables all these and the
// objects' limits name, and the PLC variables of them all, where a walk is worth it.
void keepObjectRows(ClipboardDocument& doc, int kind, const QSet<qint32>& ids);

// The decimal id after the type letter of a reference text ("A12;" or "A12"); 0 when none.
qint32 idAfterLetter(QStringView text);

}  // namespace clipcollect
