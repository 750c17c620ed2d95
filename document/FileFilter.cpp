/*
 * Walks the stored list two fields at a time and joins the pairs into one Qt filter string.
 */
#include "FileFilter.h"

#include <QStringList>

QString QtFilterFromList(const QString& list)
{
    const QStringList parts = list.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts).join(u' ');
        // The closing "||" yields an empty pair, which ends the list.
        if (description.isEmpty() && patterns.isEmpty())
            break;
        // Parentheses mean the description already shows its patterns, so it is taken unchanged.
        if (description.contains(u'(') && description.contains(u')'))
            filters.append(description);
        else
            filters.append(QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}
