/*
 * Turns a database error into a text and a number for DisplayDaoError. The kind decides the route:
 * engine errors are sorted into classes by their code, our own kinds have a numbered text with the
 * path filled in, and the rest pass their own message through. Wherever the language pack lacks a
 * text, the error's own message takes its place.
 */
#include "DisplayDaoException.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "UserMessages.h"

#include <sqlite3.h>

namespace {

// Numbers of texts in the language pack. Those that kindTextId returns are also shown to the user
// as the error number, so renumbering them changes more than the look-up.
constexpr unsigned kTextJetDatabase = 51252;
constexpr unsigned kTextNotADatabase = 51253;
constexpr unsigned kTextFileMissing = 51254;
constexpr unsigned kTextFileExists = 51255;
constexpr unsigned kTextHeldElsewhere = 53840;
constexpr unsigned kTextPathTooLong = 53841;
constexpr unsigned kTextEngineHeld = 53843;
constexpr unsigned kTextEngineReadOnly = 53844;
constexpr unsigned kTextEngineFull = 53845;
constexpr unsigned kTextEngineIo = 53846;
constexpr unsigned kTextEngineCantOpen = 53847;
constexpr unsigned kTextEngineCorrupt = 53848;
constexpr unsigned kTextEngineOther = 53849;
constexpr unsigned kTextFileReplaced = 53884;

// Every format gets the same two arguments, the path first and the path length limit second,
// whether its text uses them or not.
QString numbered(unsigned id, const dao::Error& error)
{
    bool found = false;
    const QString format = loadText(id, &found);
    return found ? formatMessage(format, {error.path, long(dao::kEnginePathLimit)}) : error.message;
}

// The engine's errors by their class; its own English text follows as the detail.
unsigned engineTextId(int code)
{
    // Not write protection: another program put its own file in this one's place.
    if (code == SQLITE_READONLY_DBMOVED)
        return kTextFileReplaced;
    // The low byte of an extended SQLite code is its primary code: SQLITE_IOERR_READ is 266, or
    // 0x10A, and its low byte 10 is SQLITE_IOERR. The moved-file code has to be tested before
    // this, since its low byte is that of SQLITE_READONLY.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kTextEngineHeld;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return kTextEngineReadOnly;
    case SQLITE_FULL:
        return kTextEngineFull;
    case SQLITE_IOERR:
        return kTextEngineIo;
    case SQLITE_CANTOPEN:
        return kTextEngineCantOpen;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return kTextEngineCorrupt;
    default:
        return kTextEngineOther;
    }
}

// 0 means that the kind has no text number; DisplayDaoException then falls back to the error's own
// code.
unsigned kindTextId(dao::ErrorKind kind)
{
    switch (kind) {
    case dao::ErrorKind::JetDatabase: return kTextJetDatabase;
    case dao::ErrorKind::NotADatabase: return kTextNotADatabase;
    case dao::ErrorKind::FileMissing: return kTextFileMissing;
    case dao::ErrorKind::FileExists: return kTextFileExists;
    case dao::ErrorKind::HeldElsewhere: return kTextHeldElsewhere;
    case dao::ErrorKind::PathTooLong: return kTextPathTooLong;
    default: return 0;
    }
}

}  // namespace

QString DaoErrorText(const dao::Error& error)
{
    switch (error.kind) {
    case dao::ErrorKind::None:
        return {};
    case dao::ErrorKind::Engine: {
        bool found = false;
        const QString text = loadText(engineTextId(error.code), &found);
        if (!found)
            return error.message;
        return error.message.isEmpty() ? text : text + u'\n' + error.message;
    }
    case dao::ErrorKind::NoCurrentRow:
    case dao::ErrorKind::Busy:
        return error.message;
    default:
        return numbered(kindTextId(error.kind), error);
    }
}

void DisplayDaoException(const dao::Error& error)
{
    if (!error)
        return;
    const QString text = DaoErrorText(error);
    // Our own kinds carry no engine number; show them with the kind's text id instead of 0.
    const unsigned kindText = kindTextId(error.kind);
    // A missing file is thus shown with 51254, a busy engine with its SQLite code.
    const long number = kindText ? long(kindText) : error.code;
    DisplayDaoError(text.isEmpty() ? QStringLiteral("?") : text, number);
}
