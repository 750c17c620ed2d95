#pragma once
// Test fixture: a file this process cannot delete. Ordinary users get a read-only parent
// folder; root, who ignores folder modes, gets the file system's immutable flag.
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

class UndeletableFile {
public:
    explicit UndeletableFile(const QString& path) : m_path(path)
    {
        if (::geteuid() != 0) {
            m_parent = QFileInfo(path).absolutePath();
            m_active = ::chmod(QFile::encodeName(m_parent).constData(), 0555) == 0;
        } else {
            m_active = setImmutable(true);
        }
    }
    ~UndeletableFile() { release(); }
    UndeletableFile(const UndeletableFile&) = delete;
    UndeletableFile& operator=(const UndeletableFile&) = delete;

    // False where neither way works (some file systems); the test should skip then.
    bool active() const { return m_active; }
    void release()
    {
        if (!m_active)
            return;
        if (m_parent.isEmpty())
            setImmutable(false);
        else
            ::chmod(QFile::encodeName(m_parent).constData(), 0755);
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
    QString m_parent;
    bool m_active = false;
};
