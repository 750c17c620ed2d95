#include "CaseBlindLookup.h"

#include "PathConfinement.h"
#include "PathJoin.h"

#include <QDir>
#include <QList>
#include <QFileInfo>

namespace {

// The entry of folder that matches part; exact spelling first, then the first case-blind
// match in name order so that the choice does not depend on the directory's order.
QString matchEntry(const QString& folder, const QString& part)
{
    if (QFileInfo::exists(folder + u'/' + part))
        return part;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

}  // namespace

QString resolveCaseBlind(const QString& folder, const QString& name, bool* exists)
{
    if (exists)
        *exists = false;
    if (!isConfinedName(name))
        return {};
    const QString slashed = toSlashes(name);
    QString path = toSlashes(folder);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    bool found = true;
    for (QStringView part : QStringView(slashed).split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        QString actual = found ? matchEntry(path, part.toString()) : QString();
        if (actual.isEmpty()) {
            found = false;
            actual = part.toString();
        }
        path = joinPath(path, actual);
    }
    if (slashed.endsWith(u'/'))
        path += u'/';
    if (exists)
        *exists = found;
    return path;
}

QString findCaseBlind(const QString& folder, const QString& name)
{
    bool exists = false;
    const QString path = resolveCaseBlind(folder, name, &exists);
    return exists ? path : QString();
}
