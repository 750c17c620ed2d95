#include "SymbolTableStore.h"

#include "CDaoUserRecordset.h"
#include "DisplayDaoException.h"
#include "Filter.h"
#include "SymbolDatabase.h"
#include "Transaction.h"

#include <typeinfo>

namespace {

// One row of whichever symbol table the definition names.
struct AnySymbolRow {
    svSymbol full;
    svSymbolTrigBit trigger;
    svSymbolMsgBit message;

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
    if (index < 0 || def.field(index).member != MemberKind::Int32)
        return nullptr;
    return static_cast<qint32*>(def.field(index).address(record));
}

QString& nameField(const TableDefinition& def, void* record)
{
    return *static_cast<QString*>(def.field(0).address(record));
}

dao::Filter exactName(const QString& name)
{
    return dao::Filter::where(u"[Symbolname]", dao::Compare::EqualExact, name);
}

}  // namespace

SymbolTableStore::SymbolTableStore(const QString& path, const QString& table, const QStringList& fields)
    : m_path(path), m_table(table)
{
    for (const QString& f : fields) {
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
    const TableDefinition def = SymbolTableDefinition(m_table, m_fields.value(0));
    CDaoUserRecordset set(def, db.get());
    if (set.Open(QString(), 0) != 0)
        return false;
    AnySymbolRow row;
    void* record = row.at(def);
    int rc;
    for (rc = set.Read(-2, row.ref(def)); rc == 0; rc = set.Read(-3, row.ref(def))) {
        const QString name = nameField(def, record).trimmed();
        if (name.isEmpty())
            continue;
        Row entry;
        entry.name = name;
        entry.data.name = nameField(def, record);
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
    CDaoUserRecordset set(def, db.get());
    if (set.Open(QString(), 0) != 0)
        return false;
    dao::Transaction tx(*db);
    if (!tx.isActive()) {
        DisplayDaoException(tx.error());
        return false;
    }
    AnySymbolRow row;
    QStringList remaining;
    for (const QString& stored : *deletions) {
        const int found = set.Find(exactName(stored), row.ref(def));
        if (found < 0)
            return false;
        if (found == 1) {
            remaining.append(stored);
            continue;
        }
        if (set.DeleteCurrent() != 0)
            return false;
    }

    if (entry) {
        void* record = row.at(def);
        const int found = set.Find(exactName(entry->name), row.ref(def));
        if (found < 0)
            return false;
        if (found == 1) {
            row = AnySymbolRow();
            if (def.recordType() == typeid(svSymbol)) {
                for (qint32* address : {&row.full.Adr_Type, &row.full.Adr_Base, &row.full.Adr_Offs,
                                        &row.full.Adr_Frmt, &row.full.Adr_Bit})
                    *address = -1;
            }
        }
        nameField(def, record) = shownName;
        if (qint32* status = numberField(def, record, QStringLiteral("Status")); status && found == 1)
            *status = 0;
        for (int i = 0; i < m_fields.size(); ++i) {
            qint32* value = numberField(def, record, m_fields[i]);
            if (!value)
                return false;
            *value = qint32(entry->values[i]);
        }
        if (found == 1) {
            if (set.Add(row.ref(def)) != 0)
                return false;
        } else {
            // The row found is the current one: its fields are written one by one.
            QVariant* slot = set.SetFieldMode(QStringLiteral("Symbolname"));
            *slot = shownName;
            if (set.SetFieldValue() != 0)
                return false;
            for (int i = 0; i < m_fields.size(); ++i) {
                slot = set.SetFieldMode(m_fields[i]);
                *slot = QVariant(qint32(entry->values[i]));
                if (set.SetFieldValue() != 0)
                    return false;
            }
            set.SetRecordMode();
        }
    }
    if (!tx.commit()) {
        DisplayDaoException(tx.error());
        return false;
    }
    *deletions = remaining;
    return true;
}
