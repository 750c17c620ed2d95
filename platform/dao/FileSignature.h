#pragma once
// Tells a database file by its first bytes before SQLite touches it, so that an Access
// file or a damaged file gets a clear message instead of an engine error later.
#include <QByteArray>
#include <QString>

namespace dao {

enum class FileFormat {
    Missing,     // no such file
    Unreadable,  // exists but cannot be read
    Empty,       // zero bytes
    SQLite,      // "SQLite format 3"
    Jet,         // Access: "Standard Jet DB" or "Standard ACE DB" at offset 4
    Unknown,     // anything else
};

FileFormat detectFileFormat(const QString& path);
FileFormat detectFileFormat(const QByteArray& head);

}  // namespace dao
