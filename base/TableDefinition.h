#pragma once
// A table definition: table name, the record struct it maps to and its fields in
// definition order (see sVFieldDef.h for how to write one). Definitions are static
// objects; record sets borrow them. Default texts may be replaced at start-up, e.g. by
// a language text, before any set uses the definition.
#include "sVFieldDef.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <typeinfo>
#include <vector>

class TableDefinition {
public:
    template <class Record>
    static TableDefinition of(const char* table, std::initializer_list<FieldOf<Record>> fields)
    {
        TableDefinition def(table, sizeof(Record), typeid(Record));
        for (const FieldOf<Record>& f : fields)
            def.addField(f.def);
        def.validate();
        return def;
    }

    const QString& tableName() const { return m_table; }
    int fieldCount() const { return int(m_fields.size()); }
    int recordSize() const { return m_recordSize; }
    const std::type_info& recordType() const { return *m_recordType; }

    const sVFieldDef& field(int index) const { return m_fields[std::size_t(index)]; }
    // "[Name]" as written in the definition.
    QString bracketedName(int index) const { return QString::fromUtf8(m_fields[std::size_t(index)].name); }
    // "Name": the column in the database.
    const QString& columnName(int index) const { return m_columns[std::size_t(index)]; }
    // Index of a field given with or without brackets, letter case ignored; -1 when absent.
    int indexOf(QStringView name) const;

    // The default text; nullopt when the definition gives none.
    const std::optional<QString>& defaultText(int index) const { return m_defaults[std::size_t(index)]; }
    void setDefaultText(int index, const QString& text) { m_defaults[std::size_t(index)] = text; }

    // False when two fields share a name or a name is malformed; problem() says which.
    bool isValid() const { return m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }

private:
    TableDefinition(const char* table, int recordSize, const std::type_info& type);
    void addField(const sVFieldDef& f);
    void validate();

    QString m_table;
    int m_recordSize = 0;
    const std::type_info* m_recordType = nullptr;
    std::vector<sVFieldDef> m_fields;
    std::vector<QString> m_columns;
    std::vector<std::optional<QString>> m_defaults;
    QString m_problem;
};
