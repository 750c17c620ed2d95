#include "DiskSpace.h"

#include <QFile>

#include <sys/statvfs.h>

std::optional<std::uint64_t> availableDiskSpace(const QString& path)
{
    struct statvfs info {};
    if (path.isEmpty() || statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::uint64_t(info.f_bavail) * std::uint64_t(info.f_frsize);
}
