#pragma once
// Test fixture: a file this process cannot delete, through the file system's immutable
// flag. Only root may set it; a read-only parent folder would not do, because tree
// deletion makes the folders it owns writable first.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class UndeletableFile {
public:
    explicit UndeletableFile(const QString& path) : m_path(path) { m_active = ::geteuid() == 0 && setImmutable(true); }
    ~UndeletableFile() { release(); }
    UndeletableFile(const UndeletableFile&) = delete;
    UndeletableFile& operator=(const UndeletableFile&) = delete;

    // False for ordinary users and on file systems without the flag; the test skips then.
    bool active() const { return m_active; }
    void release()
    {
        if (!m_active)
            return;
        setImmutable(false);
        m_active = false;
    }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }

    QString m_path;
    bool m_active = false;
};
