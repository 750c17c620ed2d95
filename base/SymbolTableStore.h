#pragma once
// The symbol list control's reads and writes of one symbol table, without windows. The file
// is opened for each load and each apply and closed after: a read-write open holds the file
// exclusively, and other lists, GetStateOf and the symbol update must reach it meanwhile.
#include <QList>
#include <QString>
#include <QStringList>

// What a list entry carries: the values of the control's fields, [Status] masked to its
// protected bit, and the name under which the row is stored (differs from the shown text
// after a rename until the apply).
struct SymbolDataTable {
    quint32 values[5] = {0, 0, 0, 0, 0};
    quint32 status = 0;
    QString name;
};

class SymbolTableStore {
public:
    static constexpr quint32 StatusMask = 1;

    struct Row {
        QString name;  // trimmed
        SymbolDataTable data;
    };

    // fields: the value fields 1 to 5 without brackets; an empty name ends them.
    SymbolTableStore(const QString& path, const QString& table, const QStringList& fields);

    // Every row with a name, in table order. False when the file cannot be read.
    bool load(QList<Row>* rows) const;

    // One apply in one transaction: removes the first row stored under each pending deletion
    // (the names removed leave the list; names not found stay), then, when entry is given,
    // writes it: the row stored under entry->name, or a new one (address fields -1 first), gets
    // shownName and the values. False on any failure: the file and *deletions stay as they were.
    bool apply(QStringList* deletions, const SymbolDataTable* entry, const QString& shownName) const;

    const QString& path() const { return m_path; }

private:
    QString m_path;
    QString m_table;
    QStringList m_fields;
};
