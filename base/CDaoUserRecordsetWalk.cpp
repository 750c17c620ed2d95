// The record set's rows and positions: the cursor, the key set and the statements behind them.
#include "CDaoUserRecordset.h"
#include "CDaoUserRecordsetShared.h"

#include "Database.h"
#include "CaseBlindFinds.h"
#include "TableNameIndex.h"

using namespace recordset_detail;

// ---------------------------------------------------------------------------------------
// Rows and positions

void CDaoUserRecordset::loadRow(dao::Statement* st, int firstColumn)
{
    // m_foundKey vouches for the slots, which are about to change. A caller that wants to remember
    // the new row sets it again afterwards.
    m_foundKey = FoundKey();
    // From firstColumn on, the statement must select the bound fields in the order of m_bound. The
    // callers pass 1, as column 0 holds the rowid.
    int column = firstColumn;
    for (int f : m_bound) {
        Slot& s = m_values[std::size_t(f)];
        switch (m_def->field(f).type) {
        case dbBoolean:
            s.n.i = st->columnInt(column) != 0 ? 1 : 0;
            break;
        case dbByte:
            s.n.i = quint8(st->columnInt(column));
            break;
        case dbInteger:
            // Numbers are cut to the width of their field, in step with numberAsLoaded(); a change
            // to one needs the same change to the other.
            s.n.i = qint16(st->columnInt(column));
            break;
        case dbLong:
            s.n.i = qint32(st->columnInt(column));
            break;
        case dbSingle:
            s.n.f = float(st->columnDouble(column));
            break;
        case dbDouble:
            s.n.d = st->columnDouble(column);
            break;
        case dbText:
        case dbMemo:
            s.text = st->columnText(column);
            break;
        case dbLongBinary:
            s.bytes = st->columnBlob(column);
            break;
        default:
            break;
        }
        // Counted for a type without a case too, so that the fields after it still read their own
        // columns.
        ++column;
    }
}

void CDaoUserRecordset::bindText(sqlite3_stmt* st, int parameter, BoundValue& bound, const QString& text)
{
    // Encoded into a buffer that stays with the set, so a write allocates nothing.
    bound.text = text;
    // Three bytes for each UTF-16 unit are always enough: a single unit needs at most three, and a
    // surrogate pair needs four for its two.
    QByteArray& buffer = bound.utf8;
    buffer.resize(text.size() * 3);
    char* end = m_encoder.appendToBuffer(buffer.data(), text);
    // SQLITE_STATIC means that SQLite keeps the pointer and makes no copy. The buffer must
    // therefore stay alive and unchanged until the parameter is bound again, which is why it
    // belongs to the BoundValue.
    sqlite3_bind_text(st, parameter, buffer.constData(), int(end - buffer.constData()), SQLITE_STATIC);
}

// Binds the slots to consecutive parameters, but passes on only the values that differ from what
// this BoundRow bound last. Writing many similar rows thus binds little more than the fields that
// change.
void CDaoUserRecordset::bindRow(dao::Statement* st, int firstParameter, BoundRow& row)
{
    // The statement is shared by the sets of one table: what its parameters hold is known
    // only while this set bound them last.
    const bool known = row.valid && st->boundBy() == &row;
    row.values.resize(m_bound.size());
    sqlite3_stmt* handle = st->handle();
    int p = firstParameter;
    for (std::size_t k = 0; k < m_bound.size(); ++k, ++p) {
        const int f = m_bound[k];
        Slot& s = m_values[std::size_t(f)];
        BoundValue& bound = row.values[k];
        const sVFieldDef& def = m_def->field(f);
        qint64 number = 0;
        switch (def.type) {
        case dbBoolean:
            number = s.n.i != 0 ? 1 : 0;
            break;
        case dbByte:
            number = quint8(s.n.i);
            break;
        case dbInteger:
            number = qint16(s.n.i);
            break;
        case dbLong:
            number = s.n.i;
            break;
        case dbSingle:
        case dbDouble: {
            const double value = def.type == dbSingle ? double(s.n.f) : s.n.d;
            // Compared by their bits and not as numbers: 0.0 and -0.0 count as different, and a
            // NaN with the same bits as before is not bound again.
            std::memcpy(&number, &value, sizeof number);
            if (!known || number != bound.number) {
                sqlite3_bind_double(handle, p, value);
                bound.number = number;
            }
            continue;
        }
        case dbText:
            // Cuts the slot itself, so the set goes on with the same text that the table receives.
            cutText(s.text, def.size);
            [[fallthrough]];
        case dbMemo:
            if (!known || bound.text != s.text)
                bindText(handle, p, bound, s.text);
            continue;
        case dbLongBinary:
            if (!known || bound.bytes != s.bytes) {
                // The copy kept in the bound row keeps the bytes alive for SQLite, which is told
                // not to copy them, even when the slot takes another value.
                bound.bytes = s.bytes;
                sqlite3_bind_blob(handle, p, bound.bytes.constData(), int(bound.bytes.size()), SQLITE_STATIC);
            }
            continue;
        default:
            sqlite3_bind_null(handle, p);
            continue;
        }
        if (!known || number != bound.number) {
            sqlite3_bind_int64(handle, p, number);
            bound.number = number;
        }
    }
    // Only now do all parameters match the remembered values. The claim lets the next call see
    // whether another row has bound the statement in between.
    row.valid = true;
    st->claimBindings(&row);
}

// Returns the index of a rowid in the ascending key set and inserts it if it is missing. The
// position stays on its row: with keys 3, 7, 9 and position 1, placing 5 returns 1 and moves the
// position to 2, still on 7.
qsizetype CDaoUserRecordset::placeKey(qint64 rowid)
{
    // The usual case of a new highest rowid goes to the end without a search, and no position has
    // to shift.
    if (m_keys.empty() || rowid > m_keys.back()) {
        m_keys.push_back(rowid);
        return qsizetype(m_keys.size()) - 1;
    }
    const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), rowid);
    const qsizetype index = qsizetype(it - m_keys.begin());
    if (it == m_keys.end() || *it != rowid) {
        m_keys.insert(it, rowid);
        if (index <= m_pos)
            ++m_pos;
    }
    return index;
}

// Takes the rowids in any order and skips those that are not in the key set. With keys 3, 7, 9 and
// position 1, erasing 3 leaves position 0, still on 7; erasing 7 instead also leaves 0, so the
// next step reaches 9.
void CDaoUserRecordset::eraseKeys(const std::vector<qint64>& rowids)
{
    for (qint64 rowid : rowids) {
        const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), rowid);
        if (it == m_keys.end() || *it != rowid)
            continue;
        const qsizetype index = qsizetype(it - m_keys.begin());
        m_keys.erase(it);
        // A removed current row leaves the position before it, so "next" goes on after it.
        if (index <= m_pos)
            --m_pos;
    }
}

void CDaoUserRecordset::noteWrite(bool rowSetChanged)
{
    // A key set that was up to date before the set's own write stays so, since callers have
    // already placed or erased the keys themselves. One that was behind stays behind, so a change
    // made elsewhere is not hidden.
    const bool inStep = m_keysetLoaded && m_counter && m_seenRowSet == m_counter->rowSet;
    m_db->noteChanged(m_counter ? m_counter : m_db->counter(m_tableName), rowSetChanged);
    if (inStep)
        m_seenRowSet = m_counter->rowSet;
}

int CDaoUserRecordset::moveTo(qsizetype index)
{
    // Outside the key set there is no row: the answer is 1, and position and slots stay.
    if (index < 0 || index >= qsizetype(m_keys.size()))
        return 1;
    // The next row of a walk comes from the running cursor; any other move starts it anew.
    const bool sequential = m_cursorRowid >= 0 && m_pos >= 0 && index == m_pos + 1 &&
                            m_keys[std::size_t(m_pos)] == m_cursorRowid && sqlite3_stmt_busy(m_cursor->handle());
    int engineCode = 0;
    // Code 2 stays between these two functions: moveTo() tries again if the cursor was only being
    // continued, and otherwise reports the engine's code as a failure.
    int rc = stepCursor(index, !sequential, &engineCode);
    // A cursor ended by a rollback or a schema change elsewhere: once more from the start.
    if (rc == 2 && sequential)
        rc = stepCursor(index, true, &engineCode);
    return rc == 2 ? failDbRc(engineCode) : rc;
}

// 0 row loaded, 1 no row at or after index, 2 an engine error (code in *engineCode).
int CDaoUserRecordset::stepCursor(qsizetype index, bool restart, int* engineCode)
{
    dao::Statement* st = m_cursor.get();
    if (restart) {
        st->reset();
        // A restarted cursor gets the wanted key as its parameter, so the key at index must exist;
        // moveTo() has checked that.
        st->bindInt(1, m_keys[std::size_t(index)]);
    }
    // Forgotten until a row is loaded, so that after an end or an error the next move starts the
    // cursor anew.
    m_cursorRowid = -1;
    for (;;) {
        const int rc = st->step();
        if (rc == SQLITE_DONE) {
            // No rows from here on: the rest of the keyset was removed elsewhere.
            m_keys.erase(m_keys.begin() + index, m_keys.end());
            // The position may have pointed into the part just cut off; it falls back to the last
            // key left, or to -1 when there is none.
            m_pos = std::min<qsizetype>(m_pos, qsizetype(m_keys.size()) - 1);
            return 1;
        }
        if (rc != SQLITE_ROW) {
            st->reset();
            *engineCode = rc;
            return 2;
        }
        const qint64 rowid = st->columnInt(0);
        // The cursor is already past these keys, so their rows are gone. With keys 3, 5, 9 and
        // index 1, a cursor row of 9 drops 5; 9 moves down to index 1 and is loaded as the wanted
        // row.
        while (index < qsizetype(m_keys.size()) && m_keys[std::size_t(index)] < rowid) {
            // Removed by someone else since the keyset was read: skip it.
            m_keys.erase(m_keys.begin() + index);
            if (index <= m_pos)
                --m_pos;
        }
        // Every key from index on has been dropped, and the row under the cursor is not one of the
        // set's.
        if (index >= qsizetype(m_keys.size())) {
            st->reset();
            return 1;
        }
        if (m_keys[std::size_t(index)] == rowid) {
            loadRow(st, 1);
            m_pos = index;
            m_cursorRowid = rowid;
            return 0;
        }
        // A row added elsewhere after the keyset was read: not part of this walk.
    }
}

// Builds the pair of statements for one condition: the first match, and the first match above a
// given rowid. Both are kept under the condition's text, so values must be passed as parameters
// and not written into it.
CDaoUserRecordset::FindStatements CDaoUserRecordset::findStatements(const QByteArray& where)
{
    const auto cached = m_finds.constFind(where);
    if (cached != m_finds.constEnd())
        return *cached;
    QByteArray conditions;
    if (!m_baseWhere.isEmpty())
        conditions = '(' + m_baseWhere + ')';
    // Each part stands in its own parentheses, so an OR in one cannot reach into the other.
    if (!where.isEmpty())
        conditions += (conditions.isEmpty() ? "(" : " AND (") + where + ')';
    const QByteArray head =
        "SELECT rowid" + (m_columnList.isEmpty() ? QByteArray() : ", " + m_columnList) + " FROM " + m_quotedTable;
    const QByteArray tail = " ORDER BY rowid LIMIT 1";
    FindStatements fs;
    fs.first = statement(head + (conditions.isEmpty() ? QByteArray() : " WHERE " + conditions) + tail);
    // The rowid parameter comes after all the conditions, so findRow() must bind it last.
    fs.next = statement(head + " WHERE " + (conditions.isEmpty() ? QByteArray() : conditions + " AND ") +
                        "rowid > ?" + tail);
    // Kept only when both could be prepared; otherwise the next find tries again.
    if (fs.first && fs.next)
        m_finds.insert(where, fs);
    return fs;
}

// Loads the first match, or with next the first one above the current row, and makes it current.
// Returns 0 for a row, 1 for none and a negative code for a failure; without a row, slots and
// position stay as they were.
int CDaoUserRecordset::findRow(Search& search, bool next)
{
    FindStatements fs;
    // A search on one field finds its statements by the field's index, which saves the lookup by
    // text.
    if (search.equalField >= 0) {
        FindStatements& cached = m_equalFinds[std::size_t(search.equalField)];
        if (!cached.first)
            cached = findStatements(search.where);
        fs = cached;
    } else {
        fs = findStatements(search.where);
    }
    dao::Statement* st = next ? fs.next : fs.first;
    if (!st)
        return -1;
    dao::StatementScope scope(st);
    int p = 1;
    for (const QVariant& v : m_baseValues)
        st->bindValue(p++, v);
    for (const QVariant& v : search.values)
        st->bindValue(p++, v);
    // Without a current row the search starts below every other rowid, so "next" gives the first
    // match.
    if (next)
        st->bindInt(p, m_pos >= 0 && m_pos < qsizetype(m_keys.size()) ? m_keys[std::size_t(m_pos)] : LLONG_MIN);
    const int rc = st->step();
    if (rc == SQLITE_DONE)
        return 1;
    if (rc != SQLITE_ROW)
        return failDbRc(rc);
    const qint64 rowid = st->columnInt(0);
    loadRow(st, 1);
    // The row may have been added since the key set was read; placeKey() then takes it in, so that
    // a walk can go on from it.
    m_pos = placeKey(rowid);
    return 0;
}

int CDaoUserRecordset::setKeySearch(int field, qint64 value)
{
    // The text depends only on the field, so reads of one key after another change just the value.
    if (m_keySearch.equalField != field) {
        m_keySearch.where = dao::quoteIdentifier(m_def->columnName(field)) + " = ?";
        m_keySearch.equalField = field;
    }
    m_keySearch.values.resize(1);
    m_keySearch.values[0] = QVariant(value);
    m_keySearch.active = true;
    return 0;
}

// Writes the slots as a new row and gives back its rowid. The key set and the counters are not
// touched here; noteInsert() does that.
int CDaoUserRecordset::insertRow(qint64* rowid)
{
    dao::Statement* st = m_insert;
    dao::StatementScope scope(st);
    bindRow(st, 1, m_insertBound);
    const int rc = st->step();
    if (rc != SQLITE_DONE)
        return failDbRc(rc);
    *rowid = sqlite3_last_insert_rowid(m_db->handle());
    return 0;
}

int CDaoUserRecordset::updateRow(qint64 rowid)
{
    // With no update statement there is nothing to write, and that counts as success.
    if (!m_update)
        return 0;
    dao::Statement* st = m_update;
    dao::StatementScope scope(st);
    // The row first: binding it claims the statement's values.
    st->bindInt(int(m_bound.size()) + 1, rowid);
    bindRow(st, 1, m_updateBound);
    const int rc = st->step();
    if (rc != SQLITE_DONE)
        return failDbRc(rc);
    // The engine reports no error when the rowid matches nothing, so the count is needed to notice
    // that the row is gone.
    if (sqlite3_changes(m_db->handle()) == 0)
        return failDb(dao::Error::make(dao::ErrorKind::NoCurrentRow, m_db->path()));
    return 0;
}

// 1 when the id is taken, 0 when it is free, negative for a failure. m_existsId must be prepared,
// which GetAutoIDElement() checks before it calls.
int CDaoUserRecordset::rowExistsWithId(qint32 id)
{
    dao::StatementScope scope(m_existsId);
    m_existsId->bindInt(1, id);
    const int rc = m_existsId->step();
    if (rc == SQLITE_ROW)
        return 1;
    if (rc == SQLITE_DONE)
        return 0;
    return failDbRc(rc);
}

// Leaves the next id in m_nextId and returns 0, or a negative code. The first call works out a
// starting number, later calls add one; either is then raised past ids already in use.
int CDaoUserRecordset::GetAutoIDElement()
{
    if (!refreshKeyset())
        return -1;
    if (m_nextId == 0) {
        if (m_keys.empty()) {
            m_nextId = 1;
        } else if (m_keyRank == 3) {
            dao::Statement* st = statement("SELECT " + dao::quoteIdentifier(m_def->columnName(m_idField)) +
                                           " FROM " + m_quotedTable + " WHERE rowid = ?");
            if (!st)
                return -1;
            dao::StatementScope scope(st);
            st->bindInt(1, m_keys.back());
            const int rc = st->step();
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                return failDbRc(rc);
            // Starts one above the id of the row with the highest rowid, or at 1 if that row no
            // longer exists. This need not be the highest id, so the check below is still needed.
            m_nextId = (rc == SQLITE_ROW ? qint32(st->columnInt(0)) : 0) + 1;
        } else {
            m_nextId = qint32(m_keys.size());
        }
    } else {
        ++m_nextId;
    }
    if (m_existsId) {
        // Above the highest id nothing can be taken; below it every candidate is looked up.
        if (!idCeilingValid()) {
            dao::Statement* st = statement("SELECT max(" + dao::quoteIdentifier(m_def->columnName(m_idField)) +
                                           ") FROM " + m_quotedTable);
            if (!st)
                return -1;
            dao::StatementScope scope(st);
            const int rc = st->step();
            if (rc != SQLITE_ROW)
                return failDbRc(rc);
            // No id in the table gives the lowest possible ceiling, and the loop below then checks
            // nothing.
            m_idCeiling = st->isNull(0) ? LLONG_MIN : st->columnInt(0);
            m_idCeilingChanges = m_counter->changes;
        }
        // Stops at the first free id, so gaps are filled: starting from 4 with a ceiling of 9 and
        // 4 and 5 taken, the result is 6.
        while (m_nextId <= m_idCeiling) {
            const int rc = rowExistsWithId(m_nextId);
            if (rc < 0)
                return -1;
            if (rc == 0)
                break;
            ++m_nextId;
        }
    }
    return 0;
}

// The ceiling holds only for the change count it was read at; after a write that did not carry it
// along, it has to be read again.
bool CDaoUserRecordset::idCeilingValid() const
{
    return m_idCeiling != kNoCeiling && m_counter && m_idCeilingChanges == m_counter->changes;
}

// To be called after a successful insert, while the slots still hold the new row. What was in step
// is asked before noteWrite(), since afterwards the old counts could no longer show it.
void CDaoUserRecordset::noteInsert(qint64 rowid)
{
    const bool ceilingInStep = idCeilingValid();
    const bool keyCeilingWasInStep = keyCeilingInStep();
    const quint64 before = m_counter ? m_counter->changes : 0;
    // Goes before noteWrite(), which may declare the key set up to date and so needs the new key
    // in it.
    placeKey(rowid);
    noteWrite(true);
    followKeyCeiling(keyCeilingWasInStep);
    if (CaseBlindFinds* finds = CaseBlindFinds::on(m_db))
        finds->followWrite(*this, before, rowid, true);
    if (tracksNames()) {
        // A row without a positive owner passes no name to the index.
        const bool owned = m_values[std::size_t(ownerField())].n.i > 0;
        TableNameIndex::followWrite(m_db, m_tableName, m_counter, before,
                                    owned ? &m_values[std::size_t(m_nameField)].text : nullptr);
    }
    // Our own new row only raises the highest id; any other write makes it unknown again.
    if (ceilingInStep && m_autoIndex >= 0) {
        m_idCeiling = std::max<qint64>(m_idCeiling, m_values[std::size_t(m_autoIndex)].n.i);
        m_idCeilingChanges = m_counter->changes;
    }
}

bool CDaoUserRecordset::keyCeilingInStep() const
{
    return m_keyCeiling.field >= 0 && m_counter && m_keyCeiling.changes == m_counter->changes;
}

// True means that no row can hold the key. False proves nothing: the ceiling may be unknown or
// kept for another field, so the caller has to look the key up.
bool CDaoUserRecordset::keyAboveCeiling(int field, qint64 key) const
{
    return keyCeilingInStep() && m_keyCeiling.field == field && key > m_keyCeiling.value;
}

void CDaoUserRecordset::readKeyCeiling(int field)
{
    // Reset first, so that every early return below leaves no ceiling.
    m_keyCeiling = KeyCeiling();
    // Only a key the set writes as it holds it can be followed through its writes.
    if (!m_counter || m_def->field(field).type != dbLong ||
        std::find(m_bound.begin(), m_bound.end(), field) == m_bound.end())
        return;
    dao::Error error;
    dao::Statement* st = m_db->statement(
        "SELECT max(" + dao::quoteIdentifier(m_def->columnName(field)) + ") FROM " + m_quotedTable, &error);
    if (!st)
        return;
    dao::StatementScope scope(st);
    if (st->step() != SQLITE_ROW)
        return;
    // A text or real key sorts apart from the numbers: then every write looks its key up.
    const int stored = sqlite3_column_type(st->handle(), 0);
    if (stored != SQLITE_NULL && stored != SQLITE_INTEGER)
        return;
    m_keyCeiling.field = field;
    // An empty column gives the lowest value, so that practically any key lies above it.
    m_keyCeiling.value = stored == SQLITE_NULL ? LLONG_MIN : st->columnInt(0);
    m_keyCeiling.changes = m_counter->changes;
}

// Carries the ceiling over the set's own write; wasInStep must have been asked before that write
// was noted. The value only rises, so it may end up higher than the real maximum, which costs a
// lookup but never makes a used key look free.
void CDaoUserRecordset::followKeyCeiling(bool wasInStep, bool rowWritten)
{
    if (!wasInStep || !m_counter)
        return;
    if (rowWritten)
        m_keyCeiling.value = std::max<qint64>(m_keyCeiling.value, m_values[std::size_t(m_keyCeiling.field)].n.i);
    m_keyCeiling.changes = m_counter->changes;
}

// The name must be among the bound fields, because noteInsert() takes it from its slot.
bool CDaoUserRecordset::tracksNames() const
{
    return m_counter && m_nameField >= 0 && ownerField() >= 0
           && std::find(m_bound.begin(), m_bound.end(), m_nameField) != m_bound.end();
}

// The id column goes first, then the common field, then the parent field.
int CDaoUserRecordset::keyField() const
{
    return m_idField >= 0 ? m_idField : m_commonField >= 0 ? m_commonField : m_parentField;
}

// Here the parent field goes first, unlike in Read(); with neither field the result is negative,
// which callers test for.
int CDaoUserRecordset::ownerField() const { return m_parentField >= 0 ? m_parentField : m_commonField; }
