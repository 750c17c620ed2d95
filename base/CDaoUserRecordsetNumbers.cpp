// The record set's number peeks and moves over many rows at once: a recount after a paste
// or delete moves a counter of every object it touched.
#include "CDaoUserRecordset.h"

#include "Database.h"
#include "Statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

int CDaoUserRecordset::firstOwnedRows(int field, std::vector<NumberMove>& keys, std::vector<qint64>* rowids)
{
    const int owner = m_commonField >= 0 ? m_commonField : m_parentField;
    // Each key once, ascending, for the statement; and the keys in that order, so that each
    // row found reaches every entry of its key.
    std::vector<std::pair<long, std::size_t>> order;
    order.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].key <= 0)
            return -4;
        keys[i].found = false;
        order.emplace_back(keys[i].key, i);
    }
    std::sort(order.begin(), order.end());
    QByteArray list;
    list.reserve(qsizetype(order.size()) * 8 + 2);
    list += '[';
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && order[i].first == order[i - 1].first)
            continue;
        if (list.size() > 1)
            list += ',';
        list += QByteArray::number(qint64(order[i].first));
    }
    list += ']';
    const QByteArray ownerColumn = dao::quoteIdentifier(m_def->columnName(owner));
    QByteArray conditions = ownerColumn + " IN (SELECT value FROM json_each(?))";
    if (!m_baseWhere.isEmpty())
        conditions = '(' + m_baseWhere + ") AND (" + conditions + ')';
    // By key, each key's rows by rowid (as the owner's index gives them): its first row,
    // the one a read of the key finds, comes first.
    dao::Statement* st = statement("SELECT " + ownerColumn + ", rowid, " + dao::quoteIdentifier(m_def->columnName(field))
                                   + " FROM " + m_quotedTable + " WHERE " + conditions + " ORDER BY " + ownerColumn
                                   + ", rowid");
    if (!st)
        return -1;
    dao::StatementScope scope(st);
    int p = 1;
    for (const QVariant& v : m_baseValues)
        st->bindValue(p++, v);
    st->bindText(p, QString::fromLatin1(list));
    rowids->assign(keys.size(), 0);
    const int type = m_def->field(field).type;
    auto next = order.cbegin();
    int rc;
    while ((rc = st->step()) == SQLITE_ROW) {
        const qint64 key = st->columnInt(0);
        while (next != order.cend() && next->first < key)
            ++next;
        // A later row of a key already found.
        if (next == order.cend() || next->first != key)
            continue;
        const qint64 rowid = st->columnInt(1);
        const qint64 value = numberAsLoaded(type, st->columnInt(2));
        for (; next != order.cend() && next->first == key; ++next) {
            NumberMove& found = keys[next->second];
            found.found = true;
            found.was = value;
            (*rowids)[next->second] = rowid;
        }
    }
    return rc == SQLITE_DONE ? 0 : failDbRc(rc);
}

int CDaoUserRecordset::PeekNumbers(int field, std::vector<NumberMove>& keys)
{
    if (OpenTest() != 0)
        return -1;
    const int owner = m_commonField >= 0 ? m_commonField : m_parentField;
    if (owner < 0 || field < 0 || field >= m_fieldCount
        || std::find(m_bound.begin(), m_bound.end(), field) == m_bound.end())
        return -4;
    const int type = m_def->field(field).type;
    if (type != dbBoolean && type != dbByte && type != dbInteger && type != dbLong)
        return -4;
    if (keys.empty())
        return 0;
    std::vector<qint64> rowids;
    return firstOwnedRows(field, keys, &rowids);
}

int CDaoUserRecordset::MoveNumbers(int field, std::vector<NumberMove>& moves, qint64 top)
{
    if (OpenTest() != 0)
        return -1;
    const int owner = m_commonField >= 0 ? m_commonField : m_parentField;
    // As MoveNumber(): a set keyed by [ID] reads and writes its rows as it always did.
    if (m_idField >= 0 || owner < 0 || field < 0 || field >= m_fieldCount || field == owner
        || std::find(m_bound.begin(), m_bound.end(), field) == m_bound.end())
        return -4;
    const int type = m_def->field(field).type;
    if (type != dbByte && type != dbInteger && type != dbLong)
        return -4;
    if (moves.empty())
        return 0;
    const bool changing = std::any_of(moves.begin(), moves.end(), [](const NumberMove& m) { return m.change != 0; });
    if (changing && m_db->isReadOnly())
        return failReadOnly();
    std::vector<qint64> rowids;
    if (const int rc = firstOwnedRows(field, moves, &rowids))
        return rc;
    dao::Statement* st = nullptr;
    if (changing && !(st = setByRowidStatement(field)))
        return -1;
    const bool onRow = m_pos >= 0 && m_pos < qsizetype(m_keys.size());
    const qint64 current = onRow ? m_keys[std::size_t(m_pos)] : 0;
    // A row moved twice moves on from where the first move left it.
    std::unordered_map<qint64, qint64> standing;
    standing.reserve(moves.size());
    int result = 0;
    bool written = false;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        NumberMove& move = moves[i];
        if (!move.found)
            continue;
        qint64& stands = standing.try_emplace(rowids[i], move.was).first->second;
        move.was = stands;
        move.moved = std::clamp<qint64>(stands + move.change, 0, top);
        stands = move.moved;
        if (move.change == 0)
            continue;
        dao::StatementScope scope(st);
        st->bindInt(1, qint32(move.moved));
        st->bindInt(2, rowids[i]);
        const int rc = st->step();
        if (rc != SQLITE_DONE) {
            result = failDbRc(rc);
            break;
        }
        if (sqlite3_changes(m_db->handle()) == 0) {
            result = failDb(dao::Error::make(dao::ErrorKind::NoCurrentRow, m_db->path()));
            break;
        }
        written = true;
        // The set's current row gets the new number: a later write of it must not put the
        // old one back.
        if (onRow && rowids[i] == current)
            m_values[std::size_t(field)].n.i = qint32(move.moved);
    }
    if (!written)
        return result;
    // Followed once for all the rows, as MoveNumber() follows its one.
    followNumberWrite();
    return result;
}
