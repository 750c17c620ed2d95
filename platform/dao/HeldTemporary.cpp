#include "HeldTemporary.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <vector>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace dao {

namespace {

// The process's umask, read without setting it: a set-and-restore would widen, for that
// moment, what every other thread creates.
mode_t currentUmask()
{
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return mode_t(mask & 0777);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

}  // namespace

HeldTemporary::HeldTemporary(const QString& target)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 4 && m_fd < 0; ++attempt) {
        m_path = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' +
                 QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
        // Owner-only from the first moment: a copy of the password file is never readable
        // by others; flush() gives it its final mode.
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        m_error = m_fd < 0 ? errno : 0;
        if (m_fd < 0 && m_error != EEXIST)
            break;
    }
    if (m_fd < 0)
        return;
    // A replaced file keeps its mode; a new one gets what the umask leaves of 0666.
    struct stat st {};
    m_mode = ::stat(QFile::encodeName(target).constData(), &st) == 0 ? unsigned(st.st_mode & 0777)
                                                                     : unsigned(0666 & ~currentUmask());
    // An flock belongs to this open file, apart from the engine's record locks on the same file.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        m_error = errno;
        ::close(m_fd);
        m_fd = -1;
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

HeldTemporary::~HeldTemporary()
{
    if (m_fd < 0)
        return;
    // Removed while still held: nobody can take it for stale in between.
    if (!m_renamed) {
        ::unlink(QFile::encodeName(m_path).constData());
        ::unlink(QFile::encodeName(m_path + QStringLiteral("-journal")).constData());
    }
    ::close(m_fd);
}

int HeldTemporary::flush()
{
    if (m_fd < 0)
        return m_error ? m_error : EBADF;
    if (::fchmod(m_fd, mode_t(m_mode)) != 0 || ::fsync(m_fd) != 0)
        return errno;
    m_flushed = true;
    return 0;
}

int HeldTemporary::renameOver(const QString& target)
{
    if (m_fd < 0)
        return m_error ? m_error : EBADF;
    if (!m_flushed) {
        if (const int code = flush())
            return code;
    }
    if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
        return errno;
    m_renamed = true;
    return 0;
}

void HeldTemporary::narrowToFile(const QString& path)
{
    struct stat st {};
    narrowTo(::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u);
}

namespace {

// The processes holding a lock on the file, from the kernel's list of every lock with the
// device and inode of its file: no file of ours is opened for the look, which would drop
// this process's record locks on it. False when the list cannot be read.
bool lockHolders(const QString& path, std::vector<long>* holders)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks)
        return false;
    char line[512];
    while (std::fgets(line, sizeof line, locks)) {
        // "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; blocked waiters carry "->".
        QList<QByteArray> fields = QByteArray(line).simplified().split(' ');
        if (fields.size() > 1 && fields[1] == "->")
            fields.removeAt(1);
        if (fields.size() < 6)
            continue;
        unsigned devMajor = 0, devMinor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(fields[5].constData(), "%x:%x:%llu", &devMajor, &devMinor, &inode) == 3 &&
            inode == st.st_ino && devMajor == major(st.st_dev) && devMinor == minor(st.st_dev))
            holders->push_back(fields[4].toLong());
    }
    std::fclose(locks);
    return true;
}

}  // namespace

bool fileHeld(const QString& path)
{
    std::vector<long> holders;
    return !lockHolders(path, &holders) || !holders.empty();
}

// Asked of this process's own descriptors on the file (the kernel lists the locks taken
// through each in /proc/self/fdinfo): a read of the system-wide list waits on every other
// program's locking and took tens of milliseconds on a busy machine. The file itself is
// only looked at through the descriptor links, never opened.
bool fileHeldHere(const QString& path)
{
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return false;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return false;
    bool held = false;
    while (const dirent* entry = held ? nullptr : ::readdir(fds)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(fds), entry->d_name, &st, 0) != 0 || st.st_ino != target.st_ino
            || st.st_dev != target.st_dev)
            continue;
        FILE* info = std::fopen((QByteArray("/proc/self/fdinfo/") + entry->d_name).constData(), "re");
        if (!info)
            continue;
        char line[512];
        while (!held && std::fgets(line, sizeof line, info))
            held = std::strncmp(line, "lock:", 5) == 0;
        std::fclose(info);
    }
    ::closedir(fds);
    return held;
}

}  // namespace dao
