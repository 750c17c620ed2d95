#pragma once
// What went wrong in the database layer. Our layers return it instead of throwing; the
// record layer decides whether the user sees it.
#include <QString>

namespace dao {

// The longest database path, in bytes, that the engine opens (its unix file layer's limit).
inline constexpr int kEnginePathLimit = 512;

enum class ErrorKind {
    None,
    FileMissing,   // opening a database that does not exist
    FileExists,    // creating a database over an existing file
    JetDatabase,   // an Access (Jet/ACE) file: needs converting first
    NotADatabase,  // neither SQLite nor Jet: damaged or foreign file
    NoCurrentRow,  // an operation needed a current row and there was none
    Busy,          // a backup or schema change while statements or transactions are open
    Engine,        // SQLite reported an error; code and message tell which
    HeldElsewhere, // another program holds the file for writing
    PathTooLong,   // the engine opens no path of this length
};

struct Error {
    ErrorKind kind = ErrorKind::None;
    int code = 0;     // SQLite extended result code for Engine, else 0
    QString message;  // English text for logs and as the fallback of the message box
    QString path;     // the file concerned, when there is one

    explicit operator bool() const { return kind != ErrorKind::None; }
    void clear() { *this = Error(); }

    static Error make(ErrorKind kind, const QString& path = {}, const QString& message = {});
    static Error engine(int code, const QString& message, const QString& path = {});
};

}  // namespace dao
