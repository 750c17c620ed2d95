/*
 * Builds the picture search list in order of preference and looks stored names up in it, so a
 * project's picture hides the program's picture of the same name.
 */
#include "PictureFolders.h"

#include "CaseBlindLookup.h"
#include "PathConfinement.h"
#include "PathJoin.h"
#include "SubFolderNames.h"

#include <QFileInfo>

QStringList PictureFolders(const QString& projectFolder, const QString& programFolder)
{
    QStringList folders;
    for (const QString& base : {projectFolder, programFolder})
        if (!base.isEmpty())
            folders << joinPath(base, QString(GraficSubFolder));
    return folders;
}

QString FindPictureFile(const QStringList& folders, const QString& name)
{
    if (!isConfinedName(name))
        return QString();
    for (const QString& folder : folders) {
        const QString found = findCaseBlind(folder, name);
        // A directory that matches the name does not end the search.
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return found;
    }
    return QString();
}
