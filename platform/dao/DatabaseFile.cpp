#include "DatabaseFile.h"

#include "Database.h"

#include <QByteArray>
#include <QFile>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace dao {

bool sameContent(Database& db, const QString& other)
{
    sqlite3_file* file = nullptr;
    if (db.transactionDepth() > 0 ||
        sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return false;
    QFile theirs(other);
    if (!theirs.open(QIODevice::ReadOnly))
        return false;
    db.resetStatements();
    // Read under the engine's read lock, so no writer changes the pages meanwhile.
    int rc = sqlite3_exec(db.handle(), "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    sqlite3_int64 size = 0;
    if (rc == SQLITE_OK)
        rc = file->pMethods->xFileSize(file, &size);
    bool same = rc == SQLITE_OK && size == theirs.size();
    QByteArray mine(1 << 16, Qt::Uninitialized);
    for (sqlite3_int64 offset = 0; same && offset < size; offset += mine.size()) {
        const int length = int(std::min<sqlite3_int64>(mine.size(), size - offset));
        const QByteArray read = theirs.read(length);
        same = read.size() == length && file->pMethods->xRead(file, mine.data(), length, offset) == SQLITE_OK;
        if (same && offset == 0 && length >= 100) {
            // The change counter (24), its "valid for" copy (92) and the writer's version (96).
            for (int at : {24, 92, 96})
                std::memcpy(mine.data() + at, read.constData() + at, 4);
        }
        same = same && std::memcmp(mine.constData(), read.constData(), std::size_t(length)) == 0;
    }
    if (!sqlite3_get_autocommit(db.handle()))
        sqlite3_exec(db.handle(), "COMMIT", nullptr, nullptr, nullptr);
    return same;
}

bool fileMoved(const Database& db)
{
    int moved = 0;
    return sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

bool removeIdleJournal(Database& db)
{
    sqlite3_file* journal = nullptr;
    if (db.transactionDepth() > 0 ||
        sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK)
        return false;
    // A journal the engine has open is its own to end.
    if (journal && journal->pMethods)
        return false;
    const char* name = sqlite3_db_filename(db.handle(), "main");
    if (!name || !*name)
        return false;
    const QString path = QString::fromUtf8(name) + QStringLiteral("-journal");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A hot journal starts with its magic number; a zeroed header has nothing to give back.
    const QByteArray head = file.read(28);
    file.close();
    if (head.count('\0') != head.size())
        return false;
    return QFile::remove(path);
}

}  // namespace dao
