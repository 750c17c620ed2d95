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
    Jet3,        // Access 97 and older: "Standard Jet DB" at offset 4, byte 0x14 is 0
    Jet4,        // Access 2000 to 2003: "Standard Jet DB", byte 0x14 is 1
    Ace,         // Access 2007 and later: "Standard ACE DB"
    Unknown,     // anything else
};

FileFormat detectFileFormat(const QString& path);
FileFormat detectFileFormat(const QByteArray& head);
inline bool isJet(FileFormat format) { return format == FileFormat::Jet3 || format == FileFormat::Jet4; }

}  // namespace dao
