// The record set's reads and finds.
#include "CDaoUserRecordset.h"
#include "CDaoUserRecordsetShared.h"

#include "CaseBlindCollation.h"
#include "CaseBlindFinds.h"
#include "Database.h"
#include "TableNameIndex.h"

#include <algorithm>

using namespace recordset_detail;

// ---------------------------------------------------------------------------------------
// Reading and finding rows

int CDaoUserRecordset::Read(long key, RecordRef record)
{
    // A key of 0 or more is looked up in the owner column, -1 continues the last key search, -2
    // goes to the first key of the key set and -3 to the one after the current; any other key
    // answers 1. The result is 0 for a row loaded, 1 for no row, negative for a failure.
    if (OpenTest() != 0)
        return -1;
    // The common field goes before the parent field here; ownerField() prefers them the other way
    // round.
    const int owner = m_commonField >= 0 ? m_commonField : m_parentField;
    if (key >= 0) {
        // Without an owner column only key 0 is accepted, and it moves to the first row of the key
        // set.
        if (owner < 0 && key != 0)
            return -4;
        if (owner >= 0)
            setKeySearch(owner, key);
    }
    leaveFieldMode();
    int rc;
    // The table unchanged since a read of the same key: the same answer without looking again
    // (a paste reads each new id twice, its check and its write).
    const bool unchanged = owner >= 0 && key > 0 && m_counter;
    if (unchanged && m_missingKey.field == owner && m_missingKey.key == key
        && m_missingKey.changes == m_counter->changes) {
        rc = 1;
    } else if (unchanged && m_foundKey.field == owner && m_foundKey.key == key
               && m_foundKey.changes == m_counter->changes) {
        // loadRow() and SetCurrentNumber() clear m_foundKey, so a match is not left over from
        // before another row was loaded. The slots are used as they stand and only the position is
        // set again.
        m_pos = placeKey(m_foundKey.rowid);
        rc = 0;
    } else if (key >= 0) {
        // Either answer is remembered with the table's change count. This has to come after
        // findRow(), because loading the row clears m_foundKey.
        rc = owner >= 0 ? findRow(m_keySearch, false) : moveTo(0);
        if (rc == 1 && owner >= 0 && key > 0 && m_counter)
            m_missingKey = {owner, key, m_counter->changes};
        else if (rc == 0 && owner >= 0 && key > 0 && m_counter)
            m_foundKey = {owner, key, m_keys[std::size_t(m_pos)], m_counter->changes};
    } else if (key == -1) {
        // Read_ID() and Read_State() set the same m_keySearch, so -1 also continues their
        // searches.
        rc = m_keySearch.active ? findRow(m_keySearch, true) : 1;
    } else if (key == -2) {
        rc = moveTo(0);
    } else if (key == -3) {
        // At the last key the answer is 1 and the cursor is left alone. A position of -1, as
        // eraseKeys() leaves it after removing a current first row, goes on to index 0.
        rc = m_pos + 1 >= qsizetype(m_keys.size()) ? 1 : moveTo(m_pos + 1);
    } else {
        rc = 1;
    }
    if (rc != 0)
        return rc;
    // -2 means that the row was found but not copied: position and slots already stand on it.
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

// Makes the row of a key current without reading its fields: only the rowid comes from the table,
// the values come from the caller's record. They are not compared with the stored row, so the
// record must really match it. Where this cannot work (no positive key, no owner column, no change
// counter, a record that fails its check) it is a plain Read().
int CDaoUserRecordset::ReadKnown(long key, RecordRef stands)
{
    const int owner = m_commonField >= 0 ? m_commonField : m_parentField;
    if (!stands || key <= 0 || owner < 0)
        return Read(key, stands);
    if (OpenTest() != 0)
        return -1;
    if (!m_counter || !checkRecord(stands))
        return Read(key, stands);
    setKeySearch(owner, key);
    leaveFieldMode();
    qint64 rowid = 0;
    // The owner column stands in as the field to select; only the rowid in front of it is used.
    if (const int rc = stepFirstOwnedRow(owner, true, owner, key, &rowid); rc != 0) {
        if (rc == 1)
            m_missingKey = {owner, key, m_counter->changes};
        return rc;
    }
    // The slots hold the row as a read leaves them: a write that keeps its name and owner
    // keeps the name index current.
    if (copyRecordToSlots(stands.get(), m_values, false, false) != 0)
        return -2;
    // A Read() of this key while the table is unchanged is then answered from these slots.
    m_pos = placeKey(rowid);
    m_foundKey = {owner, key, rowid, m_counter->changes};
    return 0;
}

// Returns the statement with its values already bound, ready to step, or null when it cannot be
// prepared. It is kept per field and not per owner column, so callers must agree on the owner;
// those here all take the common field before the parent field.
dao::Statement* CDaoUserRecordset::firstOwnedRow(int field, bool withRowid, int owner, long key)
{
    FieldStatements* cache = fieldStatements(field);
    dao::Statement* st = cache ? (withRowid ? cache->peekRow : cache->peek) : nullptr;
    if (!st) {
        QByteArray conditions = dao::quoteIdentifier(m_def->columnName(owner)) + " = ?";
        // Both parts get parentheses, so that an OR inside the set's own condition cannot take in
        // the key condition.
        if (!m_baseWhere.isEmpty())
            conditions = '(' + m_baseWhere + ") AND (" + conditions + ')';
        const QByteArray column = dao::quoteIdentifier(m_def->columnName(field));
        // The same order and limit as in findStatements(), so of several rows with one key this is
        // the row a Read() finds.
        st = statement("SELECT " + (withRowid ? "rowid, " + column : column) + " FROM " + m_quotedTable + " WHERE " +
                       conditions + " ORDER BY rowid LIMIT 1");
        if (!st)
            return nullptr;
        if (cache)
            (withRowid ? cache->peekRow : cache->peek) = st;
    }
    // Parameters follow the order of the text: the values of the set's own condition first, the
    // key last.
    int p = 1;
    for (const QVariant& v : m_baseValues)
        st->bindValue(p++, v);
    st->bindInt(p, key);
    return st;
}

// Column 0 goes to *first: the rowid when withRowid is set, otherwise the field. Pass second only
// together with withRowid, since there is no column 1 without it. Returns 0 for a row, 1 for none,
// negative for a failure; on anything but 0 the outputs stay untouched.
int CDaoUserRecordset::stepFirstOwnedRow(int field, bool withRowid, int owner, long key, qint64* first,
                                         qint64* second)
{
    dao::Statement* st = firstOwnedRow(field, withRowid, owner, key);
    if (!st)
        return -1;
    dao::StatementScope scope(st);
    const int rc = st->step();
    if (rc == SQLITE_DONE)
        return 1;
    if (rc != SQLITE_ROW)
        return failDbRc(rc);
    *first = st->columnInt(0);
    if (second)
        *second = st->columnInt(1);
    return 0;
}

// Null for a field outside the table of kept statements; callers then prepare their statement
// without keeping it here.
CDaoUserRecordset::FieldStatements* CDaoUserRecordset::fieldStatements(int field)
{
    return field >= 0 && std::size_t(field) < m_fieldStatements.size() ? &m_fieldStatements[std::size_t(field)]
                                                                         : nullptr;
}

// Parameter 1 is the new value, parameter 2 the rowid. The set's own condition is not part of the
// statement, so the rowid alone decides which row changes.
dao::Statement* CDaoUserRecordset::setByRowidStatement(int field)
{
    FieldStatements* cache = fieldStatements(field);
    if (cache && cache->setByRowid)
        return cache->setByRowid;
    dao::Statement* st =
        statement("UPDATE " + m_quotedTable + " SET " + dao::quoteIdentifier(m_def->columnName(field)) + " = ? WHERE rowid = ?");
    if (cache)
        cache->setByRowid = st;
    return st;
}

// Narrows a stored number just as loadRow() does, so that a peek and a full read agree: 300 in a
// byte field gives 44, 40000 in a dbInteger field gives -25536.
qint64 CDaoUserRecordset::numberAsLoaded(int type, qint64 raw)
{
    switch (type) {
    case dbBoolean: return raw != 0 ? 1 : 0;
    case dbByte: return quint8(raw);
    case dbInteger: return qint16(raw);
    default: return qint32(raw);
    }
}

// Reads one number of a key's first row without moving the position or loading the slots. The
// field must be one the set binds and of a whole-number or boolean type. *value is written only
// when the result is 0.
int CDaoUserRecordset::PeekNumber(long key, int field, qint32* value)
{
    if (OpenTest() != 0)
        return -1;
    const int owner = m_commonField >= 0 ? m_commonField : m_parentField;
    if (owner < 0 || key < 0 || field < 0 || field >= m_fieldCount
        || std::find(m_bound.begin(), m_bound.end(), field) == m_bound.end())
        return -4;
    const int type = m_def->field(field).type;
    if (type != dbBoolean && type != dbByte && type != dbInteger && type != dbLong)
        return -4;
    qint64 stored = 0;
    if (const int rc = stepFirstOwnedRow(field, false, owner, key, &stored); rc != 0)
        return rc;
    *value = qint32(numberAsLoaded(type, stored));
    return 0;
}

// Adds change to a number of the key's first row and keeps the result within 0 and top. With 3
// stored, a change of -5 and a top of 100, *was is 3 and *moved is 0. top must be at least 0 for
// std::clamp and must fit the field. The owner field is refused, because followNumberWrite()
// relies on keys staying as they are.
int CDaoUserRecordset::MoveNumber(long key, int field, qint64 change, qint64 top, qint64* was, qint64* moved)
{
    if (OpenTest() != 0)
        return -1;
    const int owner = m_commonField >= 0 ? m_commonField : m_parentField;
    // Write() finds a set keyed by [ID] by another column than Read(): that one reads and
    // writes the row as it always did.
    if (m_idField >= 0 || owner < 0 || key <= 0 || field < 0 || field >= m_fieldCount || field == owner
        || std::find(m_bound.begin(), m_bound.end(), field) == m_bound.end())
        return -4;
    const int type = m_def->field(field).type;
    if (type != dbByte && type != dbInteger && type != dbLong)
        return -4;
    // A change of 0 only asks for the number, so a read-only database still answers it.
    if (change != 0 && m_db->isReadOnly())
        return failReadOnly();
    qint64 rowid = 0;
    qint64 stored = 0;
    if (const int rc = stepFirstOwnedRow(field, true, owner, key, &rowid, &stored); rc != 0)
        return rc;
    // Narrowed before the sum, so the change applies to the number a read would show.
    stored = numberAsLoaded(type, stored);
    *was = stored;
    *moved = std::clamp<qint64>(stored + change, 0, top);
    if (change == 0)
        return 0;
    {
        dao::Statement* st = setByRowidStatement(field);
        if (!st)
            return -1;
        dao::StatementScope scope(st);
        st->bindInt(1, qint32(*moved));
        st->bindInt(2, rowid);
        const int rc = st->step();
        if (rc != SQLITE_DONE)
            return failDbRc(rc);
        // An update that touches no row still ends with SQLITE_DONE; the count shows that the row
        // found above is gone.
        if (sqlite3_changes(m_db->handle()) == 0)
            return failDb(dao::Error::make(dao::ErrorKind::NoCurrentRow, m_db->path()));
    }
    // The set's current row keeps its place; when it is this row it gets the new number,
    // so that a later write of it does not put the old one back.
    if (m_pos >= 0 && m_pos < qsizetype(m_keys.size()) && m_keys[std::size_t(m_pos)] == rowid)
        m_values[std::size_t(field)].n.i = qint32(*moved);
    followNumberWrite();
    return 0;
}

// Brings what is kept about the table up to date after MoveNumber() or MoveNumbers() has written,
// once for however many rows. The old change count and the state of the key ceiling are taken
// before noteWrite(), because both are judged against the counter that it passes on to be changed.
void CDaoUserRecordset::followNumberWrite()
{
    const quint64 before = m_counter ? m_counter->changes : 0;
    const bool ceilingInStep = keyCeilingInStep();
    noteWrite(false);
    // Never the key field: the highest key stays.
    followKeyCeiling(ceilingInStep, false);
    if (CaseBlindFinds* finds = CaseBlindFinds::on(m_db))
        finds->followNumberWrite(*this, before);
    TableNameIndex::followWrite(m_db, m_tableName, m_counter, before, nullptr);
    markModified();
}

int CDaoUserRecordset::Read_ID(long id, RecordRef record)
{
    if (OpenTest() != 0)
        return -1;
    if (id <= 0 || m_idField < 0)
        return -4;
    // This replaces the key search, so a later Read(-1) looks for further rows with this id.
    setKeySearch(m_idField, id);
    leaveFieldMode();
    const int rc = findRow(m_keySearch, false);
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

int CDaoUserRecordset::Read_State(long owner, int state, RecordRef record)
{
    if (OpenTest() != 0)
        return -1;
    if (owner <= 0 || m_idField < 0 || m_parentField < 0 || m_stateField < 0)
        return -4;
    // The placeholders take the owner first and the state second, the order in which the values
    // are appended below.
    m_keySearch.where = dao::quoteIdentifier(m_def->columnName(m_parentField)) + " = ? AND " +
                        dao::quoteIdentifier(m_def->columnName(m_stateField)) + " = ?";
    // With no single field behind it, findRow() looks the statements up by their text, and the
    // next setKeySearch() is forced to build its own condition again.
    m_keySearch.equalField = -1;
    m_keySearch.values.clear();
    m_keySearch.values.append(QVariant(qint64(owner)));
    m_keySearch.values.append(QVariant(qint64(state)));
    m_keySearch.active = true;
    leaveFieldMode();
    const int rc = findRow(m_keySearch, false);
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

int CDaoUserRecordset::Find(const QString& field, const QString& text, RecordRef record, bool owned)
{
    if (OpenTest() != 0)
        return -1;
    const int ownerF = owned ? ownerField() : -1;
    if (owned && ownerF < 0)
        return -4;
    // An import finds by the same field name row after row: its index is kept.
    if (m_findFieldName.isNull() || m_findFieldName != field) {
        m_findFieldName = field;
        m_findFieldIndex = m_def->indexOf(field);
    }
    const int f = m_findFieldIndex;
    if (f < 0)
        return -4;
    const bool textField = dao::isTextType(m_def->field(f).type);
    TextFindWhere& w = m_textFindWhere;
    if (w.field != f || w.owned != owned || w.where.isEmpty()) {
        w.where.clear();
        // Del() marks a row by negating its owner, so "> 0" leaves marked rows out of an owned
        // find.
        if (owned)
            w.where = dao::quoteIdentifier(m_def->columnName(ownerF)) + " > 0 AND ";
        w.where += dao::quoteIdentifier(m_def->columnName(f)) + " = ?";
        if (textField)
            w.where += QByteArray(" COLLATE ") + dao::kCaseBlindCollation;
        // The find's own condition is repeated beside the rowid, so a listed candidate counts only
        // if it really matches.
        w.probe = "rowid = ? AND (" + w.where + ')';
        w.field = f;
        w.owned = owned;
    }
    Search search;
    search.where = w.where;
    search.values.append(QVariant(text));
    search.active = true;
    // Stored even if the candidates below give the answer, so FindNext() can go on from there.
    m_findSearch = std::move(search);
    leaveFieldMode();
    // Inside a command that looks up many names: only the rows listed under the name's key
    // are read, each by its rowid and the find's own condition.
    QList<qint64> rows;
    CaseBlindFinds* finds = owned && textField ? CaseBlindFinds::on(m_db) : nullptr;
    if (finds && finds->candidates(*this, f, text, &rows)) {
        // An empty list is a full answer: no row has the name. Only a false result from
        // candidates() leads to the ordinary find below.
        if (rows.isEmpty())
            return 1;
        Search probe;
        probe.where = w.probe;
        probe.values.append(QVariant(qint64(0)));
        probe.values.append(QVariant(text));
        probe.active = true;
        // The first value is replaced by each rowid in turn. The first row that passes ends the
        // loop, so the list's order decides between several matches; a failure ends it too.
        for (qint64 rowid : rows) {
            probe.values[0] = QVariant(rowid);
            const int rc = findRow(probe, false);
            if (rc < 0)
                return rc;
            if (rc == 0)
                return record && PutData(record) != 0 ? -2 : 0;
        }
        return 1;
    }
    const int rc = findRow(m_findSearch, false);
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

int CDaoUserRecordset::Find(const QString& field, long value, RecordRef record, bool owned)
{
    if (OpenTest() != 0)
        return -1;
    Search search;
    if (owned) {
        const int ownerF = ownerField();
        if (ownerF < 0)
            return -4;
        search.where = dao::quoteIdentifier(m_def->columnName(ownerF)) + " > 0 AND ";
    }
    const int f = m_def->indexOf(field);
    if (f < 0)
        return -4;
    // Appended, because the owner condition may already stand in front; it has no placeholder, so
    // the value stays the only parameter.
    search.where += dao::quoteIdentifier(m_def->columnName(f)) + " = ?";
    search.values.append(QVariant(qint64(value)));
    search.active = true;
    m_findSearch = search;
    leaveFieldMode();
    const int rc = findRow(m_findSearch, false);
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

int CDaoUserRecordset::Find(const dao::Filter& filter, RecordRef record)
{
    if (OpenTest() != 0)
        return -1;
    Search search;
    QList<QVariant> values;
    // A filter that cannot be turned into SQL leaves the previous find in place.
    if (!filter.toSql(resolver(), &search.where, &values))
        return -4;
    for (const QVariant& v : values)
        search.values.append(v);
    search.active = true;
    m_findSearch = search;
    leaveFieldMode();
    const int rc = findRow(m_findSearch, false);
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

// Continues the last Find() with the first match whose rowid is above that of the current row,
// even if other calls have moved the position since. It does not open the set: one that is not
// open gives -1.
int CDaoUserRecordset::FindNext(RecordRef record)
{
    if (m_state != 1 || !dbUsable())
        return -1;
    if (!m_findSearch.active)
        return 1;
    leaveFieldMode();
    const int rc = findRow(m_findSearch, true);
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

// The filter is used for this step only and m_findSearch stays, so FindNext(record) still
// continues the earlier Find(). False covers no further row as well as a failure.
bool CDaoUserRecordset::FindNext(const dao::Filter& filter)
{
    if (m_state != 1 || !dbUsable())
        return false;
    Search search;
    QList<QVariant> values;
    if (!filter.toSql(resolver(), &search.where, &values))
        return false;
    for (const QVariant& v : values)
        search.values.append(v);
    return findRow(search, true) == 0;
}

// Takes the number from the first slot, whichever field that is, and 0 when there are no slots.
long CDaoUserRecordset::GetCommonID() const
{
    if (m_values.empty())
        return 0;
    return m_values.front().n.i;
}

// Meaningful for boolean, byte, integer and long fields, whose loaded value is kept in n.i. A
// field out of range gives 0.
qint32 CDaoUserRecordset::CurrentNumber(int field) const
{
    if (field < 0 || field >= int(m_values.size()))
        return 0;
    return m_values[std::size_t(field)].n.i;
}

// Changes only the slot; the table gets the number with a later write of the row. The value is
// narrowed to the field's type first: 260 becomes 4 in a byte field.
void CDaoUserRecordset::SetCurrentNumber(int field, qint32 value)
{
    if (field < 0 || field >= int(m_values.size()) || !m_def)
        return;
    switch (m_def->field(field).type) {
    case dbByte:
        value = quint8(value);
        break;
    case dbInteger:
        value = qint16(value);
        break;
    default:
        break;
    }
    m_values[std::size_t(field)].n.i = value;
    // The slots no longer show the stored row, so the next Read() of this key must look it up
    // again.
    m_foundKey = FoundKey();
}
