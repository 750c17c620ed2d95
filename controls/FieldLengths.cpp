/*
 * Finds which lengths the fields of a set of variables have, proposes the largest as the default,
 * and writes a chosen length back. Load fills the lists that the other methods read by the
 * variable's position in the id list. Store works on the database alone and leaves the loaded
 * lengths as they are.
 */
#include "FieldLengths.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "SchemaPages.h"
#include "Transaction.h"
#include "UserMessages.h"

#include <algorithm>

namespace {
constexpr unsigned TextFieldTooWide = 56305;
constexpr int kCoordinateLimit = 32767;
}  // namespace

int FieldLengths::Load(CVisuDoc* doc, const QVector<qint32>& variableIds)
{
    // Ids and default lengths of 1 are set before the first possible failure, so after -1 the
    // count and the position lookups still fit the new list.
    m_ids = variableIds;
    m_lengths.clear();
    m_computed.fill(1, variableIds.size());
    m_chosen.fill(1, variableIds.size());
    if (!doc || !doc->GetDatabase())
        return -1;
    QHash<qint32, int> wanted;
    for (int i = 0; i < variableIds.size(); ++i)
        wanted.insert(variableIds[i], i);
    // One pass over the fields: each length of each variable once, in table order.
    dao::Error error;
    dao::Statement* st = doc->GetDatabase()->statement(
        "SELECT \"MibID\", \"Length\", MIN(rowid) AS \"first\" FROM \"VFIELD\" GROUP BY \"MibID\", \"Length\" "
        "ORDER BY \"first\"",
        &error);
    if (!st)
        return -1;
    dao::StatementScope scope(st);
    int rc = 0;
    while ((rc = st->step()) == SQLITE_ROW) {
        const qint32 mib = qint32(st->columnInt(0));
        if (!wanted.contains(mib))
            continue;
        m_lengths[mib].append(int(st->columnInt(1)));
    }
    if (rc != SQLITE_DONE)
        return -1;
    for (int i = 0; i < variableIds.size(); ++i) {
        const QVector<int> lengths = m_lengths.value(variableIds[i]);
        // Without fields the length is 1, and it never falls below 1: lengths 3, 8, 5 give 8, a
        // lone 0 gives 1.
        const int largest = lengths.isEmpty() ? 1 : std::max(1, *std::max_element(lengths.begin(), lengths.end()));
        m_computed[i] = m_chosen[i] = largest;
    }
    return 0;
}

QStringList FieldLengths::Offered(int i) const
{
    QStringList offered;
    for (int length : m_lengths.value(m_ids.value(i))) {
        const QString text = QString::number(length);
        if (!offered.contains(text))
            offered.append(text);
    }
    return offered;
}

int FieldLengths::Store(CVisuDoc* doc, qint32 variableId, int length, int cellWidth)
{
    CDaoUserRecordset* set = doc ? doc->recordset(TabField) : nullptr;
    if (!set || !doc->GetDatabase())
        return -1;
    dao::Error error;
    dao::Statement* st = doc->GetDatabase()->statement(
        "SELECT \"ParentID\", \"Left\" FROM \"VFIELD\" WHERE \"MibID\" = ? AND \"ParentID\" > 0 AND \"Length\" <> ?",
        &error);
    if (!st)
        return -1;
    // The parents are collected and every right edge is checked before the first write, so one
    // field that is too wide stops the change for them all. With cell width 8 and Left 32000,
    // length 95 ends at 32760 and fits; length 100 ends at 32800 and is refused with -2.
    std::vector<qint32> fields;
    {
        dao::StatementScope scope(st);
        st->bindInt(1, variableId);
        st->bindInt(2, length);
        int rc = 0;
        while ((rc = st->step()) == SQLITE_ROW) {
            // The right edge is a 16-bit coordinate on the panel; a wider field would wrap.
            if (st->columnInt(1) + qint64(length) * cellWidth > kCoordinateLimit) {
                DisplayUserMessage(TextFieldTooWide, CaptionError, 0, length);
                return -2;
            }
            fields.push_back(qint32(st->columnInt(0)));
        }
        if (rc != SQLITE_DONE)
            return -1;
    }
    dao::Transaction tx(*doc->GetDatabase());
    if (!tx.isActive())
        return -1;
    // A return from this loop skips the commit, so a variable's fields do not end up with mixed
    // lengths.
    for (qint32 parent : fields) {
        svFIELD field;
        if (set->Read(parent, &field) != 0)
            return -1;
        field.Length = qint16(length);
        field.Right = qint16(field.Left + length * cellWidth);
        if (set->Write(parent, &field) != 0)
            return -1;
    }
    return tx.commit() ? 0 : -1;
}
