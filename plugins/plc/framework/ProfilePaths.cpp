#include "ProfilePaths.h"

#include <QDir>
#include <QFileInfo>

QString programFolderFile(const QString& programFolder, const QString& fileName)
{
    const QDir folder(programFolder);
    const QString exact = folder.filePath(fileName);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return exact;
}

QString protocolListPath(const QString& programFolder)
{
    return programFolderFile(programFolder, QStringLiteral("Profile.Prf"));
}

QString driverInfoPath(const QString& programFolder)
{
    return programFolderFile(programFolder, QStringLiteral("DriverInfo.cfg"));
}

bool isSafeDriverTag(const QString& tag)
{
    return !tag.isEmpty() && tag.size() <= MaxDriverTagLength && !tag.contains(u'/') && !tag.contains(u'\\')
        && !tag.contains(QStringLiteral("..")) && !tag.contains(QChar(0));
}

QString protocolProfilePath(const QString& programFolder, const QString& driverTag)
{
    if (!isSafeDriverTag(driverTag))
        return QString();
    return programFolderFile(programFolder, driverTag + QStringLiteral(".Prf"));
}
