/*
 * Keeps the sheets in tab order and finds them by table or tab name. Lookups reduce the given name
 * to a tab name first, so "DMIB$" and "dmib" both reach the sheet "DMIB".
 */
#include "Workbook.h"

WorkbookSheet& Workbook::addSheet(const QString& name)
{
    // The name is not checked here. The reference holds only until the sheet list changes again.
    m_sheets.append(WorkbookSheet(name));
    return m_sheets.last();
}

QStringList Workbook::tableNames() const
{
    QStringList names;
    for (const WorkbookSheet& sheet : m_sheets)
        names.append(sheet.tableName());
    return names;
}

WorkbookSheet* Workbook::sheetOfTable(const QString& tableName)
{
    const QString name = sheetNameOfTable(tableName);
    for (WorkbookSheet& sheet : m_sheets)
        if (sheet.name().compare(name, Qt::CaseInsensitive) == 0)
            return &sheet;
    return nullptr;
}

const WorkbookSheet* Workbook::sheetOfTable(const QString& tableName) const
{
    return const_cast<Workbook*>(this)->sheetOfTable(tableName);
}

bool isValidSheetName(const QString& name)
{
    // The length counts UTF-16 units. An apostrophe is refused only at the ends, so "Bob's"
    // passes.
    if (name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    for (QChar c : name)
        if (QStringView(u"[]:*?/\\").contains(c) || c.unicode() < 0x20)
            return false;
    return true;
}
