#include "OutputFile.h"

#include <QFile>
#include <QFileInfo>

namespace OutputFile {
namespace {

QFile g_file;

void makeWritable(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && info.isFile() && !(info.permissions() & QFileDevice::WriteOwner))
        QFile::setPermissions(path, info.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

bool open(const QString& path, QIODevice::OpenMode mode)
{
    g_file.close();
    makeWritable(path);
    g_file.setFileName(path);
    return g_file.open(mode);
}

}  // namespace

bool append(const QString& path, const QString& line, bool held)
{
    // Reopen when the path changed or the file went away underneath us.
    if (!g_file.isOpen() || g_file.fileName() != path || (!held && !QFileInfo::exists(path))) {
        if (!open(path, QIODevice::WriteOnly | QIODevice::Append))
            return false;
    }
    // An ASCII line, as nearly all are, goes through a buffer kept between lines: an
    // import writes one per row.
    static thread_local QByteArray ascii;
    ascii.resize(line.size());
    char* out = ascii.data();
    for (const QChar c : line) {
        if (c.unicode() >= 0x80) {
            ascii = line.toUtf8();
            break;
        }
        *out++ = char(c.unicode());
    }
    if (g_file.write(ascii.constData(), ascii.size()) != ascii.size() || (!held && !g_file.flush())) {
        g_file.close();
        return false;
    }
    return true;
}

bool flush()
{
    if (!g_file.isOpen() || g_file.flush())
        return true;
    g_file.close();
    return false;
}

bool recreate(const QString& path)
{
    return open(path, QIODevice::WriteOnly | QIODevice::Truncate);
}

void close() { g_file.close(); }

}  // namespace OutputFile
