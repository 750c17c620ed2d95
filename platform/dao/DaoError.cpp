/*
 * Builds the error values the database layer returns. make() serves the layer's own kinds and
 * fills in a standard English sentence when the caller gives none; engine() carries SQLite's code
 * and text as they came.
 */
#include "DaoError.h"

namespace dao {

namespace {

QString describe(ErrorKind kind, const QString& path)
{
    switch (kind) {
    case ErrorKind::None:
        return {};
    case ErrorKind::FileMissing:
        return QStringLiteral("The database %1 does not exist.").arg(path);
    case ErrorKind::FileExists:
        return QStringLiteral("The database %1 already exists.").arg(path);
    case ErrorKind::JetDatabase:
        return QStringLiteral("%1 is an Access (Jet) database; it has to be converted first.").arg(path);
    case ErrorKind::NotADatabase:
        return QStringLiteral("%1 is not a database or it is damaged.").arg(path);
    case ErrorKind::NoCurrentRow:
        return QStringLiteral("No current row.");
    case ErrorKind::Busy:
        return QStringLiteral("The database is busy.");
    case ErrorKind::Engine:
        return QStringLiteral("Database error.");
    case ErrorKind::HeldElsewhere:
        return QStringLiteral("%1 is open in another program.").arg(path);
    case ErrorKind::PathTooLong:
        return QStringLiteral("The path %1 is too long: the database engine opens paths of at most %2 bytes.")
            .arg(path)
            .arg(kEnginePathLimit);
    }
    // Reached only by a value outside the enumeration; without a default label the compiler can
    // point out a kind that has no sentence yet.
    return {};
}

}  // namespace

// The code stays 0 here, so an Engine error made this way does not tell which SQLite result it
// was.
Error Error::make(ErrorKind kind, const QString& path, const QString& message)
{
    Error e;
    e.kind = kind;
    e.path = path;
    e.message = message.isEmpty() ? describe(kind, path) : message;
    return e;
}

Error Error::engine(int code, const QString& message, const QString& path)
{
    Error e;
    e.kind = ErrorKind::Engine;
    e.code = code;
    e.message = message;
    e.path = path;
    return e;
}

}  // namespace dao
