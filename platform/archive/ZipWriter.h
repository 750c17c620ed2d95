#pragma once
// Writing a PKZip archive: files added under stored names (written with '/', UTF-8,
// flagged when not ASCII), deflated at level 6. libzip writes a temporary file beside
// the archive and renames it only when everything was written, so a failed write
// leaves no partial archive. An archive that holds an owner-only file is made owner-only.
//
//     ZipWriter zip;
//     zip.create(path, &error);
//     zip.addFile(source, "Demo\\Project.ini");
//     if (!zip.close(progress, &error)) ...
#include "ZipReader.h"

#include <QList>
#include <QString>

class ZipWriter {
public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts a new archive at path; an existing file there is replaced at close().
    bool create(const QString& path, QString* error);
    // The file is read when the archive is written.
    void addFile(const QString& sourcePath, const QString& storedName);
    int count() const { return int(m_items.size()); }
    const QString& storedName(int i) const { return m_items[i].stored; }
    // Writes the archive; false (no archive written) on failure, with the reason.
    bool close(const ArchiveProgress& progress, QString* error);
    // Drops the archive without writing.
    void discard();

private:
    struct Item {
        QString source, stored;
    };
    struct zip* m_zip = nullptr;
    QString m_path;
    QList<Item> m_items;
};
