/*
 * Turns file names into paths, looking in the installation folder before the given program folder,
 * and in each by exact name before a case-blind scan. Driver tags are checked before a file name
 * is made from them.
 */
#include "ProfilePaths.h"

#include "InstallFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// folder's entry named fileName in any letter case; empty when none.
QString findIn(const QString& folderPath, const QString& fileName)
{
    const QDir folder(folderPath);
    const QString exact = folder.filePath(fileName);
    // An exact match saves listing the folder and wins over entries that differ from it in case.
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return QString();
}

}  // namespace

QString programFolderFile(const QString& programFolder, const QString& fileName)
{
    // Profiles installed from update packages come first.
    const QString installed = findIn(installationFolder(), fileName);
    if (!installed.isEmpty())
        return installed;
    const QDir folder(programFolder);
    const QString exact = folder.filePath(fileName);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    // With no match the path is still returned, so callers get a name whose file does not exist
    // rather than an empty string.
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
    // The length limit applies to the tag without ".Prf". A NUL character would end the path early
    // once it is passed on as a C string, as loadIndex does.
    return !tag.isEmpty() && tag.size() <= MaxDriverTagLength && !tag.contains(u'/') && !tag.contains(u'\\')
        && !tag.contains(QStringLiteral("..")) && !tag.contains(QChar(0));
}

QString protocolProfilePath(const QString& programFolder, const QString& driverTag)
{
    if (!isSafeDriverTag(driverTag))
        return QString();
    return programFolderFile(programFolder, driverTag + QStringLiteral(".Prf"));
}
