#include "ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

QString errorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// The Unix mode word the archive recorded for the entry; 0 when it recorded none.
quint32 unixMode(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return 0;
    return system == ZIP_OPSYS_UNIX ? quint32(attributes >> 16) : 0;
}

}  // namespace

ZipReader::~ZipReader() { close(); }

void ZipReader::close()
{
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
    m_entries.clear();
}

bool ZipReader::open(const QString& path, QString* error)
{
    close();
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        if (error)
            *error = errorText(code);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The default name encoding guesses: flagged or valid UTF-8 as UTF-8, else CP437.
        if (zip_stat_index(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            continue;
        ZipEntry entry;
        entry.index = i;
        entry.name = QString::fromUtf8(stat.name);
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entry.isDirectory = entry.name.endsWith(u'/') || entry.name.endsWith(u'\\');
        const quint32 mode = unixMode(m_zip, zip_uint64_t(i));
        entry.isSymlink = (mode & S_IFMT) == S_IFLNK;
        entry.mode = mode & 07777;
        m_entries.append(entry);
    }
    return true;
}

quint64 ZipReader::totalSize() const
{
    quint64 total = 0;
    for (const ZipEntry& entry : m_entries)
        total += entry.size;
    return total;
}

bool ZipReader::extract(const ZipEntry& entry, const QString& targetPath, QString* error,
                        const std::function<void(quint64 bytes)>& progress)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!m_zip)
        return fail(errorText(ZIP_ER_INVAL));
    if (entry.isSymlink)
        return fail(errorText(ZIP_ER_INVAL));
    if (entry.isDirectory)
        return QDir().mkpath(targetPath) || fail(QFile::tr("Cannot create the folder"));

    const QFileInfo target(targetPath);
    if (!QDir().mkpath(target.absolutePath()))
        return fail(QFile::tr("Cannot create the folder %1").arg(target.absolutePath()));
    zip_file_t* in = zip_fopen_index(m_zip, zip_uint64_t(entry.index), 0);
    if (!in)
        return fail(QString::fromLocal8Bit(zip_strerror(m_zip)));
    // Written beside the target and renamed over it once complete and its checksum held.
    // No flush to disk per file: a project holds thousands of pictures.
    const QString partial = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".unpacking");
    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        zip_fclose(in);
        return fail(out.errorString());
    }
    // Held while written: whoever finds it can tell a file in work from one a killed
    // unpack left.
    ::flock(out.handle(), LOCK_EX | LOCK_NB);
    // Narrowed before any byte is written: the owner keeps reading and writing it, the
    // others get no more than the archive recorded, nobody executes it.
    if (entry.mode != 0) {
        struct stat made;
        if (::fstat(out.handle(), &made) == 0)
            ::fchmod(out.handle(), made.st_mode & (entry.mode | S_IRUSR | S_IWUSR) & 0666);
    }
    const auto abandon = [&](const QString& text) {
        zip_fclose(in);
        out.close();
        QFile::remove(partial);
        return fail(text);
    };
    std::vector<char> buffer(1 << 18);
    quint64 written = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(in, buffer.data(), buffer.size());
        if (got < 0)
            return abandon(QString::fromLocal8Bit(zip_file_strerror(in)));
        if (got == 0)
            break;
        // The declared size is what the caller made room for: an entry that holds more is
        // damaged (or made to fill the disk) and stops here, not at its checksum.
        written += quint64(got);
        if (written > entry.size)
            return abandon(QFile::tr("The entry is damaged: it holds more than the %1 bytes it declares.")
                               .arg(entry.size));
        if (out.write(buffer.data(), got) != got) {
            // The system's words (a full disk), not the stream's "Unknown error".
            const int code = errno;
            return abandon(code ? qt_error_string(code) : out.errorString());
        }
        if (progress)
            progress(quint64(got));
    }
    zip_fclose(in);
    if (!out.flush() || out.error() != QFileDevice::NoError) {
        const QString text = out.errorString();
        out.close();
        QFile::remove(partial);
        return fail(text);
    }
    out.close();
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(targetPath).constData()) != 0) {
        const QString text = qt_error_string(errno);
        QFile::remove(partial);
        return fail(text);
    }
    return true;
}
