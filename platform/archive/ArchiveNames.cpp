/*
 * Swaps the two path separators in stored names; every other character passes through unchanged.
 */
#include "ArchiveNames.h"

QString storedNameForWriting(const QString& name)
{
    QString result = name;
    result.replace(u'\\', u'/');
    return result;
}

QString storedNameWithBackslashes(const QString& name)
{
    QString result = name;
    result.replace(u'/', u'\\');
    return result;
}
