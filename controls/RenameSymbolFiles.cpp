#include "RenameSymbolFiles.h"

#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

constexpr unsigned kReplaceDatabase = 32994;       // inserts: new name, old name
constexpr unsigned kReplaceProtectedDatabase = 32996;  // insert: new name

bool ask(unsigned text, const QString& first, const QString& second = QString())
{
    return DisplayUserMessage(text, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion, first, second) ==
           Answer::Yes;
}

}  // namespace

void RenameSymbolFiles(const QString& oldBase, const QString& newBase)
{
    if (oldBase.isEmpty() || newBase.isEmpty())
        return;
    const QFileInfo oldInfo(oldBase);
    const QFileInfo newInfo(newBase);
    // Both bases name files of one folder: the project folder.
    if (oldInfo.absolutePath() != newInfo.absolutePath())
        return;
    const QDir folder(oldInfo.absolutePath());
    const QString oldName = oldInfo.fileName();
    const QString newName = newInfo.fileName();
    const QString oldDatabase = oldName + QStringLiteral(".mdb");

    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    QString oldDatabaseOnDisk;
    for (const QString& file : files) {
        if (!file.startsWith(oldName + u'.', Qt::CaseInsensitive))
            continue;
        if (file.compare(oldDatabase, Qt::CaseInsensitive) == 0) {
            oldDatabaseOnDisk = file;
            continue;
        }
        // The whole suffix moves: "Symbol_A.bak.mdb" becomes "Symbol_B.bak.mdb".
        const QString target = newName + file.mid(oldName.size());
        if (target != file)
            QFile::rename(folder.filePath(file), folder.filePath(target));
    }

    const QString newDatabase = newName + QStringLiteral(".mdb");
    if (oldDatabaseOnDisk.isEmpty() || oldDatabaseOnDisk == newDatabase)
        return;
    const QString source = folder.filePath(oldDatabaseOnDisk);
    const QString target = folder.filePath(newDatabase);
    const QFileInfo targetInfo(target);
    // On a file system that ignores case both names may be the one file: never delete it.
    const bool sameFile = targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath();
    if (targetInfo.exists() && !sameFile) {
        if (!ask(kReplaceDatabase, newName, oldInfo.fileName()))
            return;
        // The read-only attribute: the owner may not write (whoever runs the program).
        if (!(targetInfo.permissions() & QFileDevice::WriteOwner)) {
            if (!ask(kReplaceProtectedDatabase, newName))
                return;
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        }
        QFile::remove(target);
    }
    if (sameFile) {
        const QString step = folder.filePath(QStringLiteral(".rename-") + QUuid::createUuid().toString(QUuid::Id128));
        if (QFile::rename(source, step))
            QFile::rename(step, target);
        return;
    }
    QFile::rename(source, target);
}
