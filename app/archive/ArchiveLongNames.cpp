#include "ArchiveLongNames.h"

#include "PrivateProfile.h"

bool isLongStoredName(const QString& storedName) { return storedName.size() > LongNameLimit; }

QByteArray longNameListText(const QStringList& storedNames)
{
    QByteArray text("[Files]\n");
    for (int i = 0; i < storedNames.size(); ++i)
        text += QStringLiteral("%1=%2\n").arg(i).arg(storedNames[i]).toUtf8();
    return text;
}

QString longNameFor(const QString& listFile, const QString& number)
{
    // A list written elsewhere may be in the Western page: the profile reader falls back to it.
    return PrivateProfile(listFile).getString(QStringLiteral("Files"), number).trimmed();
}
