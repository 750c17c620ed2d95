/*
 * Copies the database and the folder named like it into a temporary folder and opens the copy, so
 * into has to outlive the returned document.
 */
#include "ProjectCopy.h"

#include "CVisuDoc.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The folder with its sub-folders: the pictures live in one of them.
void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        // QFile::copy makes no folders, so the target's own folder has to exist first.
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

}  // namespace

std::unique_ptr<CVisuDoc> OpenProjectCopy(const QString& databasePath, QTemporaryDir& into, const QString& binDir)
{
    const QString name = QFileInfo(databasePath).fileName();
    const QString target = into.filePath(name);
    QFile::copy(databasePath, target);
    // Dropping four characters turns the file name into the folder's: Large.mdb gives Large.
    copyFolder(databasePath.chopped(4), into.filePath(name.chopped(4)));
    auto doc = std::make_unique<CVisuDoc>(binDir);
    if (!doc->OpenDatabase(target))
        doc.reset();
    return doc;
}
