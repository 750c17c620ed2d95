#include "PathConfinement.h"

#include "PathJoin.h"

#include <QList>

bool isConfinedName(const QString& name)
{
    if (name.isEmpty() || name.contains(QChar(0)))
        return false;
    const QString slashed = toSlashes(name);
    if (slashed.startsWith(u'/'))
        return false;  // absolute, or a "\\server" share
    if (slashed.size() >= 2 && slashed[1] == u':' && slashed[0].isLetter() && slashed[0].unicode() < 0x80)
        return false;  // "C:\x" and drive-relative "C:x"
    for (QStringView part : QStringView(slashed).split(u'/'))
        if (part == u"..")
            return false;
    return true;
}

QString confinedPath(const QString& folder, const QString& name)
{
    return isConfinedName(name) ? joinPath(folder, name) : QString();
}
