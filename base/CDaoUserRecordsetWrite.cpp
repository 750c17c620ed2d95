// The record set's writes: adding and writing rows, the field mode, default names and the copies between records and value slots.
#include "CDaoUserRecordset.h"
#include "CDaoUserRecordsetShared.h"

#include "Database.h"
#include "CaseBlindFinds.h"
#include "TableNameIndex.h"

using namespace recordset_detail;

// ---------------------------------------------------------------------------------------
// Row operations

int CDaoUserRecordset::Add(RecordRef record)
{
    leaveFieldMode();
    if (OpenTest() != 0)
        return -1;
    if (m_db->isReadOnly())
        return failReadOnly();
    // Without a record, the slots themselves hold the new row. They are put aside in m_saved here
    // and come back through GetData() below, which sets the new id on the way.
    if (!record && PutData() != 0)
        return -2;
    // The id has to be settled before the copy, because the copy stores m_nextId in the auto
    // field. A negative m_autoIndex means there is no such field.
    if (m_autoIndex >= 0 && GetAutoIDElement() != 0)
        return -1;
    // GetData reads m_adding to decide whether the auto field takes the new id or stays as it is.
    // The flag is dropped before the result is tested, so a failed copy cannot leave it set for a
    // later edit.
    m_adding = true;
    const int copied = record ? GetData(record) : GetData();
    m_adding = false;
    if (copied != 0)
        return -2;
    qint64 rowid = 0;
    if (insertRow(&rowid) != 0)
        return -1;
    noteInsert(rowid);
    return 0;
}

// The key picks the row. Above 0 it edits the row with that key or adds one, -1 does the same for
// key value 0, 0 adds, -2 edits the current row, and -3 edits the current row unless it is the
// last. Any other key, or a keyed write without a key field, gives -4. A failed copy gives -2 and
// a failed database step -1.
int CDaoUserRecordset::Write(long key, RecordRef record)
{
    if (OpenTest() != 0)
        return -1;
    if (key > 0 || key == -1) {
        const int field = keyField();
        if (field < 0)
            return -4;
        setKeySearch(field, key == -1 ? 0 : key);
    }
    leaveFieldMode();
    // The search below reads the row it finds into the slots, so values waiting there must go to
    // m_saved first. GetData() brings them back after the search.
    if (!record && PutData() != 0)
        return -2;
    if (m_db->isReadOnly())
        return failReadOnly();

    bool adding = false;
    bool learnCeiling = false;
    qint64 editRow = 0;
    // A miss remembered from an earlier look-up spares the search only while the change count is
    // still the same. Once a counted write has come in between, the key might exist and has to be
    // searched for again.
    if (key > 0 && m_counter && m_missingKey.field == m_keySearch.equalField && m_missingKey.key == key
        && m_missingKey.changes == m_counter->changes) {
        adding = true;
    } else if (key > 0 && keyAboveCeiling(m_keySearch.equalField, key)) {
        // Above the highest key of the table: no row can have it.
        adding = true;
    } else if (key > 0 && m_counter && m_foundKey.field == m_keySearch.equalField && m_foundKey.key == key
               && m_foundKey.changes == m_counter->changes) {
        // The row the read by this key found: the same one the search would find again.
        m_pos = placeKey(m_foundKey.rowid);
    } else if (key > 0 || key == -1) {
        // A negative result is a failure, 1 means no such row, and otherwise m_pos stands on the
        // row to edit.
        const int rc = findRow(m_keySearch, false);
        if (rc < 0)
            return -1;
        adding = rc == 1;
        // A key added after a look-up: the next ones are likely new as well.
        learnCeiling = adding && key > 0 && !keyCeilingInStep();
    } else if (key == 0) {
        adding = true;
    } else if (key == -2) {
        const int rc = moveTo(0);
        if (rc < 0)
            return -1;
        if (rc == 1)
            return failDb(dao::Error::make(dao::ErrorKind::NoCurrentRow, m_db->path()));
    } else if (key == -3) {
        // With five rows, position 3 edits that row, while position 4 adds a new one. A position
        // before the first row adds as well, so an empty set gets its first row this way.
        adding = !(m_pos >= 0 && m_pos + 1 < qsizetype(m_keys.size()));
    } else {
        return -4;
    }
    // For an edit, m_pos is on the row by now, whichever branch chose it. An add has no row yet
    // and needs the next id or, without an auto field, a refreshed key set.
    if (!adding)
        editRow = m_keys[std::size_t(m_pos)];
    else if (m_autoIndex >= 0 ? GetAutoIDElement() != 0 : !refreshKeyset())
        return -1;
    // A row found by its key was just read into the slots: its name and owner as they were,
    // so that an edit that keeps them leaves the table's name index current.
    const bool readBack = !adding && (key > 0 || key == -1) && tracksNames();
    // Name and owner must be taken here, since GetData overwrites the slots with the new values.
    const QString oldName = readBack ? m_values[std::size_t(m_nameField)].text : QString();
    const bool wasOwned = readBack && m_values[std::size_t(ownerField())].n.i > 0;

    m_adding = adding;
    const int copied = record ? GetData(record) : GetData();
    m_adding = false;
    if (copied != 0)
        return -2;
    if (adding) {
        qint64 rowid = 0;
        if (insertRow(&rowid) != 0)
            return -1;
        noteInsert(rowid);
        // The ceiling is read after the insert so that it includes the new key. If 51 was just
        // added as the highest key, a following Write for 52 can go straight to the insert without
        // a search.
        if (learnCeiling)
            readKeyCeiling(m_keySearch.equalField);
    } else {
        // The change count and the ceiling's state are taken before the update, because the calls
        // after it need to know whether their stored knowledge was current up to this write.
        const quint64 before = m_counter ? m_counter->changes : 0;
        const bool ceilingInStep = keyCeilingInStep();
        if (updateRow(editRow) != 0)
            return -1;
        noteWrite(false);
        followKeyCeiling(ceilingInStep);
        if (CaseBlindFinds* finds = CaseBlindFinds::on(m_db))
            finds->followWrite(*this, before, editRow, false);
        // The owner counts only as above 0 or not: a change from 5 to 7 keeps the index current if
        // the name stays, while 5 to 0 does not. A row that is unowned before and after may even
        // change its name. In other cases the index is not carried forward.
        if (readBack && wasOwned == (m_values[std::size_t(ownerField())].n.i > 0)
            && (!wasOwned || oldName == m_values[std::size_t(m_nameField)].text))
            TableNameIndex::followWrite(m_db, m_tableName, m_counter, before, nullptr);
    }
    markModified();
    return 0;
}

// ---------------------------------------------------------------------------------------
// Field mode

void CDaoUserRecordset::SetFieldMode()
{
    // The value is cleared only on entry, so a repeated call while the mode is on keeps what it
    // holds.
    if (!m_fieldMode) {
        m_fieldMode = true;
        m_fieldModeValue.clear();
    }
}

// The returned pointer is to the one value that all fields share. The caller reads it after
// GetFieldValue or fills it before SetFieldValue, and naming another field while the mode is on
// does not clear it. Without a definition the index is -1, and both calls then return -1.
QVariant* CDaoUserRecordset::SetFieldMode(const QString& field)
{
    SetFieldMode();
    m_fieldModeIndex = m_def ? m_def->indexOf(field) : -1;
    return &m_fieldModeValue;
}

void CDaoUserRecordset::SetRecordMode() { m_fieldMode = false; }

// Reads one column of the current row straight from the table, by row id, leaving the value slots
// alone.
int CDaoUserRecordset::GetFieldValue()
{
    if (!m_fieldMode || m_fieldModeIndex < 0 || m_state != 1 || !dbUsable() || m_pos < 0 ||
        m_pos >= qsizetype(m_keys.size()))
        return -1;
    dao::Statement* st = statement("SELECT " + dao::quoteIdentifier(m_def->columnName(m_fieldModeIndex)) + " FROM " +
                                   m_quotedTable + " WHERE rowid = ?");
    if (!st)
        return -1;
    dao::StatementScope scope(st);
    st->bindInt(1, m_keys[std::size_t(m_pos)]);
    const int rc = st->step();
    // The key set can still list a row that is gone from the table. That gives -1 without
    // recording a database error.
    if (rc == SQLITE_DONE)
        return -1;
    if (rc != SQLITE_ROW)
        return failDbRc(rc);
    // The variant gets the width of the field's own type. Byte and integer fields need fromValue,
    // since the plain constructor would turn them into an int.
    switch (m_def->field(m_fieldModeIndex).type) {
    case dbBoolean:
    case dbLong:
        m_fieldModeValue = QVariant(qint32(st->columnInt(0)));
        break;
    case dbByte:
        m_fieldModeValue = QVariant::fromValue(quint8(st->columnInt(0)));
        break;
    case dbInteger:
        m_fieldModeValue = QVariant::fromValue(qint16(st->columnInt(0)));
        break;
    case dbSingle:
        m_fieldModeValue = QVariant(float(st->columnDouble(0)));
        break;
    case dbDouble:
        m_fieldModeValue = QVariant(st->columnDouble(0));
        break;
    case dbText:
    case dbMemo:
        m_fieldModeValue = QVariant(st->columnText(0));
        break;
    case dbLongBinary:
        m_fieldModeValue = QVariant(st->columnBlob(0));
        break;
    default:
        m_fieldModeValue = st->columnValue(0);
        break;
    }
    return 0;
}

// Writes the shared value to one column of the current row. The value goes directly to the table
// and not through the slots.
int CDaoUserRecordset::SetFieldValue()
{
    if (!m_fieldMode || m_fieldModeIndex < 0 || m_state != 1 || !dbUsable() || m_pos < 0 ||
        m_pos >= qsizetype(m_keys.size()))
        return -1;
    dao::Statement* st = statement("UPDATE " + m_quotedTable + " SET " +
                                   dao::quoteIdentifier(m_def->columnName(m_fieldModeIndex)) +
                                   " = ? WHERE rowid = ?");
    if (!st)
        return -1;
    dao::StatementScope scope(st);
    QVariant value = m_fieldModeValue;
    const sVFieldDef& f = m_def->field(m_fieldModeIndex);
    // Only sized text is cut, and on a copy, so the caller's value keeps its full length. Memo
    // text and values of other variant types are bound as they are.
    if (f.type == dbText && f.size > 0 && value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        cutText(text, f.size);
        value = text;
    }
    st->bindValue(1, value);
    st->bindInt(2, m_keys[std::size_t(m_pos)]);
    const int rc = st->step();
    if (rc != SQLITE_DONE)
        return failDbRc(rc);
    noteWrite(false);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Default names

QString CDaoUserRecordset::GetDefName(const QString& base)
{
    // This text is the last resort: a given base comes first, then the name in the first row.
    QString work = loadText(kTextDefault);
    if (OpenTest() != 0)
        return QString();
    // The test is for null, so a base that is empty but not null is still used as given.
    if (!base.isNull()) {
        work = base;
    } else if (m_nameField >= 0) {
        // The default row is the first row of the table.
        dao::Statement* st = statement("SELECT " + dao::quoteIdentifier(m_def->columnName(m_nameField)) + " FROM " +
                                       m_quotedTable + " ORDER BY rowid LIMIT 1");
        if (!st)
            return QString();
        dao::StatementScope scope(st);
        const int rc = st->step();
        // A first row whose name is not text, such as NULL, leaves the default text in place, and
        // so does an empty table. Other results are errors and return a null string.
        if (rc == SQLITE_ROW && sqlite3_column_type(st->handle(), 0) == SQLITE_TEXT)
            work = st->columnText(0);
        else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            failDbRc(rc);
            return QString();
        }
    }
    // The hook may be unset. It changes the name in place and gets this record set, by which time
    // the scope of the statement above has ended.
    if (nameUniquifier())
        nameUniquifier()(*this, work);
    return work;
}

// Text id 0xFFFF means that the start string is the name to work from. If the record set is not
// open, start comes back unchanged whatever the id.
QString CDaoUserRecordset::GetDefName(quint16 textId, const QString& start)
{
    if (OpenTest() != 0)
        return start;
    QString work = textId == 0xFFFF ? start : loadText(textId);
    if (nameUniquifier())
        nameUniquifier()(*this, work);
    return work;
}

// ---------------------------------------------------------------------------------------
// Copies between records and value slots

bool CDaoUserRecordset::supports(int type) const
{
    // A double is supported only when the slots are eight bytes wide; the other listed types fit
    // either width.
    switch (type) {
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong:
    case dbSingle:
    case dbText:
    case dbLongBinary:
    case dbMemo:
        return true;
    case dbDouble:
        return m_width == SlotWidth::Eight;
    default:
        return false;
    }
}

// The type must be exactly the one the definition was made for, because the copies reach the
// members through addresses worked out for that type.
bool CDaoUserRecordset::checkRecord(RecordRef record)
{
    if (!m_def || !record.type() || *record.type() != m_def->recordType()) {
        recordMessage(kTextRecordMismatch);
        return false;
    }
    return true;
}

// Copies field by field and stops at the first unsupported one, so after -1 the target may hold a
// mix of new and old values. With autoRule off, the auto field is copied like the others.
int CDaoUserRecordset::copyRecordToSlots(const void* record, std::vector<Slot>& target, bool adding, bool autoRule)
{
    // Field addresses need a writable pointer, but the record is written to only when a new row's
    // id is handed back.
    void* rec = const_cast<void*>(record);
    for (int i = 0; i < m_def->fieldCount(); ++i) {
        const sVFieldDef& f = m_def->field(i);
        if (!m_supported[std::size_t(i)]) {
            recordMessage(kTextUnknownFieldType);
            return -1;
        }
        Slot& s = target[std::size_t(i)];
        void* p = f.address(rec);
        if (autoRule && i == m_autoIndex) {
            // A new row takes the next free id and tells the caller; an edited row keeps its id.
            if (adding) {
                s.n.i = m_nextId;
                store<qint32>(p, m_nextId);
            }
            continue;
        }
        switch (f.member) {
        case MemberKind::Int32:
            s.n.i = load<qint32>(p);
            break;
        case MemberKind::Bool:
            s.n.i = load<bool>(p) ? 1 : 0;
            break;
        case MemberKind::UInt8:
            s.n.i = load<quint8>(p);
            break;
        case MemberKind::Int16:
            s.n.i = load<qint16>(p);
            break;
        case MemberKind::Float:
            s.n.f = load<float>(p);
            break;
        case MemberKind::Double:
            s.n.d = load<double>(p);
            break;
        case MemberKind::String:
            // A text field is cut to its size here, while a memo field with the same member kind
            // keeps its full length.
            s.text = *static_cast<const QString*>(p);
            if (f.type == dbText)
                cutText(s.text, f.size);
            break;
        case MemberKind::FixedString:
            s.text = fixedToString(p, f.size);
            break;
        case MemberKind::Bytes:
            s.bytes = *static_cast<const QByteArray*>(p);
            break;
        case MemberKind::None:
            recordMessage(kTextUnknownFieldType);
            return -1;
        }
    }
    return 0;
}

// Checking all fields before a slot copy means that a refusal leaves the slots untouched. Without
// a definition there is nothing to refuse and the result is true.
bool CDaoUserRecordset::allFieldsSupported()
{
    for (int i = 0; m_def && i < m_def->fieldCount(); ++i)
        if (!supports(m_def->field(i).type)) {
            recordMessage(kTextUnknownFieldType);
            return false;
        }
    return true;
}

void CDaoUserRecordset::copySlots(const std::vector<Slot>& from, std::vector<Slot>& to, bool adding)
{
    for (std::size_t i = 0; i < from.size(); ++i) {
        // The auto field is special only on the way into m_values. Say the saved id is 12, the
        // found row has 7 and the next id is 40: an add stores 40, an edit keeps 7, and the saved
        // 12 is not used. Copies into m_saved take the id as it is. The target must have at least
        // as many slots as the source.
        if (int(i) == m_autoIndex && &to == &m_values) {
            if (adding)
                to[i].n.i = m_nextId;
            continue;
        }
        to[i].n = from[i].n;
        to[i].text = from[i].text;
        to[i].bytes = from[i].bytes;
    }
}

int CDaoUserRecordset::GetData(RecordRef record)
{
    if (!record)
        return GetData();
    // The slots are about to change and no longer stand for the row found by key, so the next
    // keyed write must not take the short cut to it.
    m_foundKey = FoundKey();
    if (!checkRecord(record))
        return -1;
    return copyRecordToSlots(record.get(), m_values, m_adding, true);
}

int CDaoUserRecordset::GetData()
{
    m_foundKey = FoundKey();
    if (!allFieldsSupported())
        return -1;
    copySlots(m_saved, m_values, m_adding);
    return 0;
}

// Fills the record from the slots, the auto field included. Members before an unsupported field
// are already written when -1 is returned.
int CDaoUserRecordset::PutData(RecordRef record)
{
    if (!record)
        return PutData();
    if (!checkRecord(record))
        return -1;
    void* rec = record.get();
    for (int i = 0; i < m_def->fieldCount(); ++i) {
        const sVFieldDef& f = m_def->field(i);
        if (!m_supported[std::size_t(i)]) {
            recordMessage(kTextUnknownFieldType);
            return -1;
        }
        const Slot& s = m_values[std::size_t(i)];
        void* p = f.address(rec);
        switch (f.member) {
        case MemberKind::Int32:
            store<qint32>(p, s.n.i);
            break;
        case MemberKind::Bool:
            store<bool>(p, s.n.i != 0);
            break;
        // The slot is wider than the member, so only the low bits survive: 300 becomes 44 in a
        // byte.
        case MemberKind::UInt8:
            store<quint8>(p, quint8(s.n.i));
            break;
        case MemberKind::Int16:
            store<qint16>(p, qint16(s.n.i));
            break;
        case MemberKind::Float:
            store<float>(p, s.n.f);
            break;
        case MemberKind::Double:
            store<double>(p, s.n.d);
            break;
        case MemberKind::String: {
            QString& target = *static_cast<QString*>(p);
            target = s.text;
            if (f.type == dbText)
                cutText(target, f.size);
            break;
        }
        case MemberKind::FixedString:
            stringToFixed(p, f.size, s.text);
            break;
        case MemberKind::Bytes:
            *static_cast<QByteArray*>(p) = s.bytes;
            break;
        case MemberKind::None:
            recordMessage(kTextUnknownFieldType);
            return -1;
        }
    }
    return 0;
}

int CDaoUserRecordset::PutData()
{
    if (!allFieldsSupported())
        return -1;
    copySlots(m_values, m_saved, false);
    return 0;
}

// Puts the record into m_saved and leaves m_values alone. Its id is copied too, as no row is being
// added or edited here. A null record saves the current slots instead.
int CDaoUserRecordset::SaveData(RecordRef record)
{
    if (!record)
        return PutData();
    if (!checkRecord(record))
        return -1;
    return copyRecordToSlots(record.get(), m_saved, false, false);
}

void CDaoUserRecordset::SetDefaultValue()
{
    if (!m_def)
        return;
    // The defaults replace the row that was read, so the remembered key must go with it.
    m_foundKey = FoundKey();
    for (int i = 0; i < m_def->fieldCount(); ++i) {
        const sVFieldDef& f = m_def->field(i);
        const std::optional<QString>& text = m_def->defaultText(i);
        Slot& s = m_values[std::size_t(i)];
        const bool given = text && !text->isEmpty();
        qint64 number = 0;
        switch (f.type) {
        case dbBoolean:
        case dbInteger:
        case dbLong:
            // Missing or unreadable text gives 0. An integer field then narrows to 16 bits, so
            // 40000 becomes -25536.
            s.n.i = given && readInteger(*text, &number) ? qint32(number) : 0;
            if (f.type == dbInteger)
                s.n.i = qint16(s.n.i);
            break;
        // A first character above '9' stands for its own code, so "A" gives 65, while "12" gives
        // the number 12.
        case dbByte:
            if (!given)
                s.n.i = 0;
            else if (text->at(0) > u'9')
                s.n.i = quint8(text->at(0).unicode());
            else if (readInteger(*text, &number))
                s.n.i = quint8(number);
            else
                s.n.i = quint8(text->at(0).unicode());  // as the database default: the character's code
            break;
        case dbSingle:
            s.n.f = given ? float(readReal(*text)) : 0.0f;
            break;
        case dbDouble:
            // Without eight-byte slots a double has no room, and the slot stays as it was.
            if (m_width == SlotWidth::Eight)
                s.n.d = given ? readReal(*text) : 0.0;
            break;
        case dbText:
        case dbMemo:
            s.text = given ? *text : QString();
            break;
        case dbLongBinary:
            s.bytes.clear();
            break;
        default:
            break;
        }
    }
}
