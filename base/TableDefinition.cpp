/*
 * Fills three parallel lists for a definition, the fields as written, their bare column names and
 * their default texts, so one index serves them all. TableDefinition::of adds the fields and
 * validates last; a problem is kept as text rather than thrown, and the definition is returned
 * either way.
 */
#include "TableDefinition.h"

#include <QSet>

TableDefinition::TableDefinition(const char* table, int recordSize, const std::type_info& type)
    : m_table(QString::fromUtf8(table)), m_recordSize(recordSize), m_recordType(&type)
{
}

void TableDefinition::addField(const sVFieldDef& f)
{
    m_fields.push_back(f);
    QString name = QString::fromUtf8(f.name);
    // "[Name]" is kept as "Name"; "[]" leaves an empty column, which validate() reports.
    if (name.size() >= 2 && name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    m_columns.push_back(name);
    m_defaults.push_back(f.defaultText ? std::optional<QString>(QString::fromUtf8(f.defaultText)) : std::nullopt);
}

void TableDefinition::validate()
{
    if (m_table.isEmpty())
        m_problem = QStringLiteral("a table definition without a table name");
    QSet<QString> seen;
    // Stops at the first problem, so problem() names the earliest offending field.
    for (std::size_t i = 0; i < m_fields.size() && m_problem.isEmpty(); ++i) {
        const QString bracketed = QString::fromUtf8(m_fields[i].name);
        if (m_columns[i].isEmpty() || !bracketed.endsWith(u']'))
            m_problem = QStringLiteral("%1: malformed field name %2").arg(m_table, bracketed);
        else if (seen.contains(m_columns[i].toLower()))
            m_problem = QStringLiteral("%1: field %2 is defined twice").arg(m_table, bracketed);
        // Lower-cased because indexOf() ignores case: of "[Id]" and "[ID]" it could only find the
        // first.
        seen.insert(m_columns[i].toLower());
    }
}

int TableDefinition::indexOf(QStringView name) const
{
    if (name.size() >= 2 && name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (QStringView(m_columns[i]).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
