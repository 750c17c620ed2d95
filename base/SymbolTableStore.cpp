/*
 * Reads and changes one symbol table, opening the database anew for each call. The first value
 * field selects the table definition, and with it the record struct that rows are read into.
 * Loading hands out each row's stored name next to the trimmed one; applying uses that stored name
 * to find the row again. An apply checks the fields, then deletes, then updates or adds one row,
 * all under a single transaction.
 */
#include "SymbolTableStore.h"

#include "CDaoUserRecordset.h"
#include "DisplayDaoException.h"
#include "DaoTypes.h"
#include "Database.h"
#include "Statement.h"
#include "SymbolDatabase.h"
#include "Transaction.h"

#include <functional>
#include <typeinfo>

namespace {

// One row of whichever symbol table the definition names.
struct AnySymbolRow {
    svSymbol full;
    svSymbolTrigBit trigger;
    svSymbolMsgBit message;

    // Chooses by the record type of the definition, not by the table name, so a table named at run
    // time lands in full. The result points into this object, which must outlive its use.
    RecordRef ref(const TableDefinition& def)
    {
        if (def.recordType() == typeid(svSymbolTrigBit))
            return &trigger;
        if (def.recordType() == typeid(svSymbolMsgBit))
            return &message;
        return &full;
    }
    void* at(const TableDefinition& def) { return ref(def).get(); }
};

// A number field of the row by name; null for an unknown or non-number field.
qint32* numberField(const TableDefinition& def, void* record, const QString& name)
{
    const int index = def.indexOf(name);
    // The member kind is checked because the cast below is valid only for a 32-bit number; a text
    // field such as [Symbolname] gives null.
    if (index < 0 || def.field(index).member != MemberKind::Int32)
        return nullptr;
    return static_cast<qint32*>(def.field(index).address(record));
}

QString& nameField(const TableDefinition& def, void* record)
{
    return *static_cast<QString*>(def.field(0).address(record));
}

}  // namespace

SymbolTableStore::SymbolTableStore(const QString& path, const QString& table, const QStringList& fields)
    : m_path(path), m_table(table)
{
    for (const QString& f : fields) {
        // SymbolDataTable has room for five values, and the loops over m_fields index it
        // unchecked, so the limit must hold here. The list "A", "", "B" keeps only "A".
        if (f.isEmpty() || m_fields.size() == 5)
            break;
        m_fields.append(f);
    }
}

bool SymbolTableStore::load(QList<Row>* rows) const
{
    rows->clear();
    dao::Error error;
    std::unique_ptr<dao::Database> db = OpenSymbolDatabase(m_path, &error, dao::Database::Access::ReadOnly);
    if (!db) {
        DisplayDaoException(error);
        return false;
    }
    // value(0) gives an empty string when no field was named, which selects the shared layout.
    const TableDefinition def = SymbolTableDefinition(m_table, m_fields.value(0));
    CDaoUserRecordset set(def, db.get());
    if (set.Open(QString(), 0) != 0)
        return false;
    AnySymbolRow row;
    void* record = row.at(def);
    int rc;
    // Position -2 starts the pass and -3 moves on. A result of 0 means a row was read and 1 the
    // end of the table; any other code makes load return false, with the rows read so far still in
    // the list.
    for (rc = set.Read(-2, row.ref(def)); rc == 0; rc = set.Read(-3, row.ref(def))) {
        const QString name = nameField(def, record).trimmed();
        if (name.isEmpty())
            continue;
        Row entry;
        entry.name = name;
        // The untrimmed name is kept because apply looks rows up by exact comparison; the trimmed
        // one could miss the row.
        entry.data.name = nameField(def, record);
        // A field the table lacks leaves its value at 0. A stored -1 becomes 0xFFFFFFFF, which
        // SymbolValueLayout treats as no address.
        for (int i = 0; i < m_fields.size(); ++i)
            if (const qint32* value = numberField(def, record, m_fields[i]))
                entry.data.values[i] = quint32(*value);
        if (const qint32* status = numberField(def, record, QStringLiteral("Status")))
            entry.data.status = quint32(*status) & StatusMask;
        rows->append(entry);
    }
    return rc == 1;
}

bool SymbolTableStore::apply(QStringList* deletions, const SymbolDataTable* entry, const QString& shownName) const
{
    dao::Error error;
    std::unique_ptr<dao::Database> db = OpenSymbolDatabase(m_path, &error);
    if (!db) {
        DisplayDaoException(error);
        return false;
    }
    const TableDefinition def = SymbolTableDefinition(m_table, m_fields.value(0));
    // The value fields by their column names; an unknown field writes nothing at all.
    QList<QByteArray> columns;
    for (const QString& f : m_fields) {
        const int index = def.indexOf(f);
        if (index < 0 || def.field(index).member != MemberKind::Int32)
            return false;
        columns.append(dao::quoteIdentifier(def.columnName(index)));
    }
    const QByteArray table = dao::quoteIdentifier(def.tableName());
    // Only the Add below uses this set; deletions and updates run as SQL on the same database.
    CDaoUserRecordset set(def, db.get());
    if (set.Open(QString(), 0) != 0)
        return false;
    // Each failure from here on returns without a commit. Keep it that way: the promise that the
    // file stays unchanged rests on it.
    dao::Transaction tx(*db);
    if (!tx.isActive()) {
        DisplayDaoException(tx.error());
        return false;
    }
    const auto fail = [&](const dao::Error& e) {
        DisplayDaoException(e);
        return false;
    };
    // Runs one statement that returns no rows; anything but SQLITE_DONE counts as a failure. The
    // cause is left in error, which the callers pass to fail.
    const auto run = [&](const QByteArray& sql, const std::function<void(dao::Statement*)>& bind) {
        dao::Statement* st = db->statement(sql, &error);
        if (!st)
            return false;
        dao::StatementScope scope(st);
        bind(st);
        const int rc = st->step();
        if (rc != SQLITE_DONE) {
            error = db->engineError(rc);
            return false;
        }
        return true;
    };

    // Names not found are collected apart, so the caller's list stays complete until the commit
    // has succeeded and a failed apply can be repeated.
    QStringList remaining;
    for (const QString& stored : *deletions) {
        const qint64 row = FindSymbolRow(*db, def.tableName(), stored, &error);
        if (row < 0)
            return fail(error);
        if (row == 0) {
            remaining.append(stored);
            continue;
        }
        if (!run("DELETE FROM " + table + " WHERE rowid = ?", [&](dao::Statement* st) { st->bindInt(1, row); }))
            return fail(error);
    }

    if (entry) {
        // This lookup runs after the deletions and sees their effect: if the only row of this name
        // was just deleted, the result is 0 and the entry is added as a new row.
        const qint64 row = FindSymbolRow(*db, def.tableName(), entry->name, &error);
        if (row < 0)
            return fail(error);
        if (row == 0) {
            // A new symbol: address fields the list does not show stay -1.
            AnySymbolRow fresh;
            if (def.recordType() == typeid(svSymbol)) {
                for (qint32* address : {&fresh.full.Adr_Type, &fresh.full.Adr_Base, &fresh.full.Adr_Offs,
                                        &fresh.full.Adr_Frmt, &fresh.full.Adr_Bit})
                    *address = -1;
            }
            void* record = fresh.at(def);
            nameField(def, record) = shownName;
            // numberField cannot return null here, because the loop that filled columns has
            // already refused unknown and non-number fields. Status starts at 0, so a new row is
            // unprotected unless the list names that field.
            for (int i = 0; i < m_fields.size(); ++i)
                *numberField(def, record, m_fields[i]) = qint32(entry->values[i]);
            if (set.Add(fresh.ref(def)) != 0)
                return false;
        } else {
            // The parameters follow the text: with two value fields, 1 is the name, 2 and 3 are
            // the values and 4 is the rowid. The binding below has to keep this order.
            QByteArray sql = "UPDATE " + table + " SET \"Symbolname\" = ?";
            for (const QByteArray& column : columns)
                sql += ", " + column + " = ?";
            sql += " WHERE rowid = ?";
            const bool written = run(sql, [&](dao::Statement* st) {
                int p = 1;
                // The UPDATE goes past the record set, so the name is cut to the field's 32
                // characters here.
                st->bindText(p++, shownName.left(SymbolNameLength));
                for (int i = 0; i < m_fields.size(); ++i)
                    st->bindInt(p++, qint32(entry->values[i]));
                st->bindInt(p, row);
            });
            if (!written)
                return fail(error);
        }
    }
    if (!tx.commit())
        return fail(tx.error());
    *deletions = remaining;
    return true;
}
