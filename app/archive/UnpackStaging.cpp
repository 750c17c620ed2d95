/*
 * Builds an archive's files in a hidden working folder inside the target, then renames them into
 * place, undoing its steps when one fails. The constructor makes that folder, with a locked file
 * "held" and a sub-folder "files" that the caller fills before calling moveIn. moveIn parks each
 * replaced file under "kept" until the end. The destructor removes the working folder with
 * whatever is left in it, after success and failure alike.
 */
#include "UnpackStaging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// QFileInfo::exists follows links and is false for a dangling one, which still occupies the name.
bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

UnpackStaging::UnpackStaging(const QString& targetFolder, const QString& archiveName)
    : m_target(targetFolder.endsWith(u'/') ? targetFolder : targetFolder + u'/')
{
    if (!QDir().mkpath(m_target)) {
        m_error = qt_error_string(errno);
        return;
    }
    for (int attempt = 0; attempt < 16 && m_folder.isEmpty(); ++attempt) {
        // For "Plant" this gives a name like ".Plant.unpack-0a1b2c3d". Lying inside the target,
        // the folder normally shares its file system, which rename needs. Only a name already
        // taken is worth another try.
        const QString name = QStringLiteral(".%1.unpack-%2")
                                 .arg(archiveName)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (::mkdir(native(m_target + name).constData(), 0700) == 0)
            m_folder = m_target + name + u'/';
        else if (errno != EEXIST)
            break;
    }
    if (m_folder.isEmpty()) {
        m_error = qt_error_string(errno);
        return;
    }
    // The lock lasts while the descriptor is open, and the system drops it when the process ends,
    // even by a crash.
    m_lock = ::open(native(m_folder + QStringLiteral("held")).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX | LOCK_NB) != 0 || !QDir().mkdir(m_folder + QStringLiteral("files"))) {
        m_error = qt_error_string(errno);
        if (m_lock >= 0)
            ::close(m_lock);
        m_lock = -1;
    }
}

UnpackStaging::~UnpackStaging()
{
    // Deleted before the lock is released, so the folder counts as held until it is gone.
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    if (m_lock >= 0)
        ::close(m_lock);
}

bool UnpackStaging::moveIn(const QStringList& last, QString* failedPath, QString* reason)
{
    const QString from = files();
    QStringList folders, plain, late;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(from.size());
        // A link to a folder is moved as a file, the link itself.
        if (it.fileInfo().isDir() && !it.fileInfo().isSymLink())
            folders << relative;
        else if (last.contains(relative))
            late << relative;
        else
            plain << relative;
    }
    // Sorting puts a parent before its children: "Demo" before "Demo/x".
    std::sort(folders.begin(), folders.end());
    std::sort(plain.begin(), plain.end());
    // The files named in last change only after all others are in place.
    plain += late;

    struct Placed {
        QString target, kept;  // kept empty: the file is new
    };
    QList<Placed> placed;
    QStringList madeFolders;
    const QString keep = m_folder + QStringLiteral("kept/");
    // Undoes newest first, so folders are empty again before rmdir. The error code comes in by
    // value because these calls may overwrite errno.
    const auto fail = [&](const QString& path, int code) {
        for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
            if (p->kept.isEmpty())
                QFile::remove(p->target);
            else
                std::rename(native(p->kept).constData(), native(p->target).constData());
        }
        for (auto f = madeFolders.rbegin(); f != madeFolders.rend(); ++f)
            QDir().rmdir(*f);
        *failedPath = path;
        *reason = qt_error_string(code);
        return false;
    };
    // Each folder missing below the target is made and noted, so that a failure takes it back.
    QSet<QString> knownFolders;  // looked at once: a project holds thousands of pictures in a few folders
    // Returns 0 or an errno value. With "/p/Demo" present, "/p/Demo/a/b" makes "/p/Demo/a", then
    // "/p/Demo/a/b".
    const auto makeFolder = [&](const QString& folder) {
        const QString clean = QDir::cleanPath(folder);
        if (knownFolders.contains(clean))
            return 0;
        QStringList missing;
        for (QString f = clean; !f.isEmpty() && !exists(f); f = QFileInfo(f).path())
            missing.prepend(f);
        for (const QString& f : missing) {
            if (::mkdir(native(f).constData(), 0777) != 0)
                return errno;
            madeFolders << f;
        }
        // A file in the folder's place ends the search above too, so it is caught here.
        if (!QFileInfo(clean).isDir())
            return ENOTDIR;
        knownFolders.insert(clean);
        return 0;
    };
    if (!QDir().mkpath(keep))
        return fail(keep, errno);
    // Covers empty folders too, which no file below would create.
    for (const QString& relative : folders) {
        if (const int code = makeFolder(m_target + relative))
            return fail(m_target + relative, code);
    }
    int number = 0;
    for (const QString& relative : plain) {
        const QString target = m_target + relative;
        if (const int code = makeFolder(QFileInfo(target).path()))
            return fail(target, code);
        Placed step{target, QString()};
        struct stat there;
        // lstat sees a link itself, not its destination. A folder in the file's place is not kept;
        // the rename then fails and everything is undone.
        if (::lstat(native(target).constData(), &there) == 0 && !S_ISDIR(there.st_mode)) {
            // The replaced file stays reachable until the end: a link, or a copy where the
            // file system has none.
            step.kept = keep + QString::number(number++);
            if (::link(native(target).constData(), native(step.kept).constData()) != 0 &&
                !QFile::copy(target, step.kept))
                return fail(target, errno ? errno : EIO);
        }
        if (std::rename(native(from + relative).constData(), native(target).constData()) != 0)
            return fail(target, errno);
        // Noted only after the rename, so the undo never removes a file that was not replaced.
        placed << step;
    }
    return true;
}
