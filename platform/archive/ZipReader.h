#pragma once
// Reading a PKZip archive: its entries with their stored names (UTF-8 when valid,
// otherwise CP437), and one entry at a time written to a path.
//
//     ZipReader zip;
//     if (!zip.open(path, &error)) ...
//     for (const ZipEntry& e : zip.entries()) zip.extract(e, target, &error);
#include <QList>
#include <QString>

#include <functional>

struct zip;

struct ZipEntry {
    qint64 index = 0;
    QString name;            // as stored; separators '\' or '/'
    quint64 size = 0;        // uncompressed
    bool isDirectory = false;
    bool isSymlink = false;  // a Unix symbolic link; never written as a file
    quint32 mode = 0;        // Unix permission bits the archive recorded; 0 when none
};

// Bytes done of the whole job (0..100) and the name in work.
using ArchiveProgress = std::function<void(int percent, const QString& name)>;

class ZipReader {
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // False with a readable reason when the file is missing or no archive.
    bool open(const QString& path, QString* error);
    void close();
    bool isOpen() const { return m_zip != nullptr; }
    const QList<ZipEntry>& entries() const { return m_entries; }
    quint64 totalSize() const;

    // Writes the entry's data to targetPath (parent folders created), replacing a file
    // there only once the whole entry has been read and checked. The file is never wider
    // than the mode the archive recorded (an owner-only file stays owner-only) and never
    // executable, nor larger than the size the archive declares (an entry that holds more is
    // refused as damaged). progress, when given, gets the bytes of this entry as they are
    // written.
    bool extract(const ZipEntry& entry, const QString& targetPath, QString* error,
                 const std::function<void(quint64 bytes)>& progress = {});

private:
    struct zip* m_zip = nullptr;
    QList<ZipEntry> m_entries;
};
