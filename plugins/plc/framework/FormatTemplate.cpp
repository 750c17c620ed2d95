/*
 * Takes an address template either directly from a text or by looking it up in the driver info
 * file.
 */
#include "FormatTemplate.h"

QString formatTemplateFromText(const QString& text, const QString& driverInfoPath, int bufferSize)
{
    const qsizetype open = text.indexOf(u'<');
    if (open >= 0) {
        const QString rest = text.mid(open + 1);
        // The last ">" closes the template, so "<a>b>" gives "a>b". With "<" but no ">" the result
        // is empty and no key is tried.
        const qsizetype close = rest.lastIndexOf(u'>');
        return close < 0 ? QString() : rest.left(close);
    }
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    const QString key = text.mid(start, 3);
    if (key.isEmpty())
        return QString();
    return ProfileFile(driverInfoPath).getString(QStringLiteral("FormatString"), key, QString(), bufferSize);
}

QString profileFormatTemplate(const QString& profilePath, const QString& driverInfoPath)
{
    const QString text = ProfileFile(profilePath).getString(QStringLiteral("GetPlcAnswer"), QStringLiteral("FormatString"));
    return formatTemplateFromText(text, driverInfoPath);
}
