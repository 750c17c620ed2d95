/*
 * Puts a single file in place with a way back, and checks that a path does not leave its folder.
 * replaceWithBackup() asks numberedBackupName() for a free name before it moves the old file, and
 * its result tells the caller whether to report an error or keep the new file for later.
 * staysInside() is not called by it: the caller has to check the destination first.
 */
#include "InstallFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString numberedBackupName(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = info.path() + u'/' + (dot > 0 ? name.left(dot) : name);
    for (unsigned n = 0;; ++n) {
        const QString candidate = base + QString::asprintf(".%03u", n);
        // exists() follows links and is false for a dangling one, hence the second test. With
        // Foo.000 taken, Foo.DAT gets Foo.001.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

bool staysInside(const QString& folder, const QString& path)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    if (QFileInfo(path).isSymLink())
        return false;
    // The deepest existing part decides where the rest will be created.
    QString probe = QFileInfo(path).absoluteFilePath();
    while (!QFileInfo::exists(probe)) {
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            return false;
        probe = parent;
    }
    const QString real = QFileInfo(probe).canonicalFilePath();
    // The added slash keeps /opt/app2 from passing as a part of /opt/app.
    return real == root || real.startsWith(root + u'/');
}

ReplaceResult replaceWithBackup(const QString& source, const QString& destination, QString* backup,
                                const MoveFn& move)
{
    const QString fresh = destination + QStringLiteral(".~new");
    // QFile::copy does not overwrite, so a leftover from an interrupted run would block it.
    QFile::remove(fresh);
    if (!QFile::copy(source, fresh))
        return ReplaceResult::Failed;
    QFile::setPermissions(fresh, QFile::permissions(fresh) | QFileDevice::WriteOwner);
    const bool existed = QFileInfo::exists(destination);
    QString saved;
    if (existed) {
        saved = numberedBackupName(destination);
        const bool moved = move ? move(destination, saved) : QFile::rename(destination, saved);
        if (!moved) {
            QFile::remove(fresh);
            return ReplaceResult::InUse;
        }
        if (backup)
            *backup = saved;
    }
    if (!QFile::rename(fresh, destination)) {
        QFile::remove(fresh);
        // The destination name is free again here, so the backup can go back.
        if (existed)
            QFile::rename(saved, destination);
        if (backup)
            backup->clear();
        return ReplaceResult::Failed;
    }
    return existed ? ReplaceResult::Replaced : ReplaceResult::Created;
}
