/*
 * Turns a page and a source into table rows that drive the wizard, and collects package paths from
 * mounted drives. The drive groups travel as ';'-separated text, which is split back into folders
 * before each is searched. The search walks depth-first and hands its results to the caller's
 * callbacks, so it keeps no state of its own.
 */
#include "UpdateWizardLogic.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <unistd.h>

namespace UpdateWizard {

namespace {

// Rows are indexed by the result of navigationState: 0 to 2 belong to page 1, 3 to page 2, 4 to
// page 3, 5 and 6 to page 4.
constexpr NavState Table[] = {
    {{2, BackNext}, {-1, 0}},   {{3, BackNext}, {-1, 0}},   {{4, BackFinish}, {-1, 0}},
    {{4, BackFinish}, {1, NextOnly}}, {{4, BackFinish}, {1, NextOnly}}, {{4, BackFinish}, {1, NextOnly}},
    {{4, BackFinish}, {2, BackNext}},
};

bool isTrash(const QString& folder, const QString& name)
{
    if (name == QLatin1String(".Trash") || name == QStringLiteral(".Trash-%1").arg(::getuid()))
        return true;
    const QString home = QDir::homePath() + QStringLiteral("/.local/share/Trash");
    return QDir::cleanPath(folder + u'/' + name) == home;
}

bool inside(const QString& path, const QString& folder)
{
    // An empty folder would leave "/" as the prefix below, which matches every absolute path.
    if (folder.isEmpty())
        return false;
    const QString f = QDir::cleanPath(folder);
    // The added slash keeps "/tmp/ab" from counting as inside "/tmp/a".
    return path == f || path.startsWith(f + u'/');
}

bool searchFolder(const QString& folder, bool recursive, bool fixedDrive, const QString& tempFolder,
                  const SearchSinks& sinks)
{
    if (sinks.stop && sinks.stop())
        return false;
    if (sinks.folder)
        sinks.folder(folder);
    const QDir dir(folder);
    // QDir name filters ignore case by default, so "*.kvx" also finds "A.KVX".
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.kvx")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        const QString path = QDir::cleanPath(file.absoluteFilePath());
        if (!inside(path, tempFolder) && sinks.found)
            sinks.found(path);
    }
    if (!recursive)
        return true;
    // Leaving out symbolic links keeps a link to a parent folder from causing endless recursion.
    const QStringList subfolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                                                 QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        if (fixedDrive && isTrash(folder, name))
            continue;
        // A stop in a subfolder returns false through every level, so no sibling folder is visited
        // afterwards.
        if (!searchFolder(dir.filePath(name), true, fixedDrive, tempFolder, sinks))
            return false;
    }
    return true;
}

}  // namespace

int navigationState(int activePage, int source)
{
    switch (activePage) {
    case 1:
        return source >= 0 && source <= 2 ? source : -1;
    case 2:
        return source == SearchDrives ? 3 : -1;
    case 3:
        return source == UpdateServer ? 4 : -1;
    case 4:
        return source == SearchDrives ? 6 : (source == UpdateServer || source == PackageFile) ? 5 : -1;
    default:
        return -1;
    }
}

// An index outside the table, including -1, yields row 0; test the state first where that matters.
const NavState& navigation(int state) { return Table[state < 0 || state > 6 ? 0 : state]; }

QString completePackageName(const QString& name)
{
    // "a.kvx" stays as it is, while ".kvx" has only 4 characters and becomes ".kvx.KVX".
    if (name.size() < 5 || !name.endsWith(QLatin1String(".KVX"), Qt::CaseInsensitive))
        return name + QStringLiteral(".KVX");
    return name;
}

DriveGroups mountedDriveGroups()
{
    DriveGroups groups;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        const QByteArray type = volume.fileSystemType().toLower();
        // The file system type is tested before the path, so a udf disc under /media counts as a
        // CD.
        if (type == "iso9660" || type == "udf")
            groups.cdrom += root + u';';
        else if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")))
            groups.removable += root + u';';
        else
            groups.fixed += root + u';';
    }
    return groups;
}

QStringList groupFolders(const QString& groupText)
{
    QStringList folders;
    for (const QString& part : groupText.split(u';', Qt::SkipEmptyParts)) {
        // Blank parts vanish: "/a; ;/b" gives "/a" and "/b".
        const QString folder = part.trimmed();
        if (!folder.isEmpty())
            folders << folder;
    }
    return folders;
}

bool searchDrive(const QString& root, int depth, bool fixedDrive, const QString& tempFolder, const SearchSinks& sinks)
{
    if (depth <= 0)
        return true;
    return searchFolder(QDir::cleanPath(root), depth >= 2, fixedDrive, tempFolder, sinks);
}

}  // namespace UpdateWizard
