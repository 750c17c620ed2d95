/*
 * Splits a "Frmt" value into an optional default number and a list of names whose positions are
 * the format numbers.
 */
#include "FormatList.h"

#include "ProfileNumbers.h"

FormatList::FormatList(const QString& value)
{
    qsizetype used = 0;
    const qint64 n = leadingDecimalClamped(value, &used);
    if (used)
        m_default = int(n);

    // The added "@" closes the last name, so the loop below can drop the final, empty part. A
    // value without a blank is taken as names from its first character.
    const QString withEnd = value + u'@';
    const qsizetype blank = withEnd.indexOf(u' ');
    QStringView list = QStringView(withEnd).mid(blank < 0 ? 0 : blank);
    while (!list.isEmpty() && list.front().isSpace())
        list = list.mid(1);
    const QList<QStringView> parts = list.split(u'@');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        m_names << parts[i].toString();
}

QString FormatList::nameAt(qint64 format) const
{
    return format >= 0 && format < m_names.size() ? m_names[qsizetype(format)] : QString();
}

QList<FormatList::Item> FormatList::items() const
{
    QList<Item> items;
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (!m_names[i].isEmpty())
            items.append({int(i), m_names[i]});
    return items;
}
