/*
 * Strips a field name's enclosing brackets, "[Name]" to "Name", and adds up field sizes for the
 * record.
 */
#include "WorkbookTableDef.h"

QString WorkbookFieldDef::columnName() const
{
    if (name.size() >= 2 && name.startsWith(u'[') && name.endsWith(u']'))
        return name.mid(1, name.size() - 2);
    return name;
}

int WorkbookTableDef::recordSize() const
{
    int size = 0;
    for (const WorkbookFieldDef& field : fields)
        size += field.size;
    return size;
}
