/*
 * Builds the SQL for one table from its definition and turns SQLite columns into typed field
 * values. A scan and a single-row read share the same column list and the same loader: column 0 is
 * the row id, and the fields asked for follow from column 1 in the order given. The type stored in
 * each value decides which member is filled and which one the accessors read later. Failed
 * statements and steps leave their error in m_error.
 */
#include "ListTableReader.h"

#include "Database.h"
#include "TableDefinition.h"

// The address points into this object, so it holds only while the value stays where it is. For
// texts it is the QString, which stays unfilled when the text was asked for raw.
const void* FieldValue::pointer() const
{
    switch (type) {
    case dbBoolean:
    case dbLong: return &i;
    case dbByte: return &b;
    case dbInteger: return &s;
    case dbSingle: return &f;
    case dbDouble: return &d;
    case dbText:
    case dbMemo: return &text;
    default: return nullptr;
    }
}

// Single and Double lose their fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
qint32 FieldValue::number() const
{
    switch (type) {
    case dbBoolean:
    case dbLong: return i;
    case dbByte: return b;
    case dbInteger: return s;
    case dbSingle: return qint32(f);
    case dbDouble: return qint32(d);
    default: return 0;
    }
}

// The type must be set first, as it picks the member written. Byte and Integer keep the low bits
// only: 300 stored in a Byte becomes 44.
void FieldValue::setNumber(qint32 value)
{
    switch (type) {
    case dbBoolean:
    case dbLong: i = value; break;
    case dbByte: b = quint8(value); break;
    case dbInteger: s = qint16(value); break;
    case dbSingle: f = float(value); break;
    case dbDouble: d = value; break;
    default: break;
    }
}

namespace {

// Names are nearly always ASCII: such a text is widened in one exact allocation.
QString textColumn(dao::Statement* st, int column)
{
    // The text is fetched before its length: this call may convert the value to UTF-8, and
    // sqlite3_column_bytes then counts the converted bytes. SQL NULL gives a null pointer and so a
    // null QString.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st->handle(), column));
    if (!text)
        return QString();
    const int n = sqlite3_column_bytes(st->handle(), column);
    // One byte with its high bit set sends the whole text through the UTF-8 decoder; below that
    // bit UTF-8 and Latin-1 are the same.
    for (int i = 0; i < n; ++i)
        if (text[i] & 0x80)
            return QString::fromUtf8(text, n);
    return QString::fromLatin1(text, n);
}

}  // namespace

ListTableReader::ListTableReader(dao::Database* db, const TableDefinition& table) : m_db(db), m_table(table) {}

QByteArray ListTableReader::columnList(const std::vector<int>& fields) const
{
    QByteArray columns = "rowid";
    for (int f : fields)
        columns += ", " + dao::quoteIdentifier(m_table.columnName(f));
    return columns;
}

void ListTableReader::load(dao::Statement* st, int firstColumn, const std::vector<int>& fields,
                           std::vector<FieldValue>* values, int rawText) const
{
    // Callers may pass the same vector for row after row, so its elements are reused instead of
    // being built anew.
    values->resize(fields.size());
    int column = firstColumn;
    for (std::size_t k = 0; k < fields.size(); ++k, ++column) {
        FieldValue& v = (*values)[k];
        v.type = m_table.field(fields[k]).type;
        switch (v.type) {
        case dbBoolean: v.i = st->columnInt(column) != 0 ? 1 : 0; break;
        case dbByte: v.b = quint8(st->columnInt(column)); break;
        case dbInteger: v.s = qint16(st->columnInt(column)); break;
        case dbLong: v.i = qint32(st->columnInt(column)); break;
        case dbSingle: v.f = float(st->columnDouble(column)); break;
        case dbDouble: v.d = st->columnDouble(column); break;
        case dbText:
        case dbMemo:
            if (int(k) == rawText) {
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st->handle(), column));
                // The view points into SQLite's own memory, which the next step of the statement
                // invalidates. NULL becomes an empty view.
                v.utf8 = QByteArrayView(bytes, bytes ? sqlite3_column_bytes(st->handle(), column) : 0);
            } else {
                v.text = textColumn(st, column);
            }
            break;
        default: break;
        }
    }
}

bool ListTableReader::scan(const std::vector<int>& fields, std::optional<qint32> parentFilter, const Visitor& visit,
                           int rawText)
{
    if (!m_db)
        return false;
    QByteArray sql = "SELECT " + columnList(fields) + " FROM " + dao::quoteIdentifier(m_table.tableName());
    const int parent = m_table.indexOf(u"[ParentID]");
    if (parentFilter) {
        // A filter on a table without the column fails before any statement is made, so m_error
        // keeps what it held.
        if (parent < 0)
            return false;
        sql += " WHERE " + dao::quoteIdentifier(m_table.columnName(parent)) + " = ?";
    }
    sql += " ORDER BY rowid";
    dao::Statement* st = m_db->statement(sql, &m_error);
    if (!st)
        return false;
    dao::StatementScope scope(st);
    if (parentFilter)
        st->bindInt(1, *parentFilter);
    // One vector serves all rows: a visitor must copy what it wants to keep.
    std::vector<FieldValue> values;
    int rc;
    while ((rc = st->step()) == SQLITE_ROW) {
        load(st, 1, fields, &values, rawText);
        visit(st->columnInt(0), values);
    }
    // The loop ends on the end of the rows or on an error; rows visited before an error are not
    // taken back.
    if (rc != SQLITE_DONE) {
        m_error = m_db->engineError(rc);
        return false;
    }
    return true;
}

// *values is written only when 0 is returned. Texts come as QString here, since no raw position is
// passed on.
int ListTableReader::readRow(qint64 rowid, const std::vector<int>& fields, std::vector<FieldValue>* values)
{
    if (!m_db)
        return -1;
    const QByteArray sql =
        "SELECT " + columnList(fields) + " FROM " + dao::quoteIdentifier(m_table.tableName()) + " WHERE rowid = ?";
    dao::Statement* st = m_db->statement(sql, &m_error);
    if (!st)
        return -1;
    dao::StatementScope scope(st);
    st->bindInt(1, rowid);
    const int rc = st->step();
    if (rc == SQLITE_DONE)
        return 1;
    if (rc != SQLITE_ROW) {
        m_error = m_db->engineError(rc);
        return -1;
    }
    load(st, 1, fields, values);
    return 0;
}

qint64 ListTableReader::rowIdBound()
{
    if (!m_db)
        return 0;
    // On an empty table max() still yields one row, holding NULL. Gaps in the ids count too: rows
    // 1, 2 and 90 give 90. An error here is not kept in m_error.
    dao::Statement* st =
        m_db->statement("SELECT max(rowid) FROM " + dao::quoteIdentifier(m_table.tableName()), nullptr);
    if (!st)
        return 0;
    dao::StatementScope scope(st);
    return st->step() == SQLITE_ROW ? st->columnInt(0) : 0;
}
