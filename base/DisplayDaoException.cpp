#include "DisplayDaoException.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "UserMessages.h"

namespace {

constexpr unsigned kTextJetDatabase = 51252;
constexpr unsigned kTextNotADatabase = 51253;
constexpr unsigned kTextFileMissing = 51254;
constexpr unsigned kTextFileExists = 51255;

QString numbered(unsigned id, const dao::Error& error)
{
    bool found = false;
    const QString format = loadText(id, &found);
    return found ? formatMessage(format, {error.path}) : error.message;
}

}  // namespace

QString DaoErrorText(const dao::Error& error)
{
    switch (error.kind) {
    case dao::ErrorKind::None:
        return {};
    case dao::ErrorKind::JetDatabase:
        return numbered(kTextJetDatabase, error);
    case dao::ErrorKind::NotADatabase:
        return numbered(kTextNotADatabase, error);
    case dao::ErrorKind::FileMissing:
        return numbered(kTextFileMissing, error);
    case dao::ErrorKind::FileExists:
        return numbered(kTextFileExists, error);
    case dao::ErrorKind::Engine:
    case dao::ErrorKind::NoCurrentRow:
    case dao::ErrorKind::Busy:
        return error.message;
    }
    return error.message;
}

void DisplayDaoException(const dao::Error& error)
{
    if (!error)
        return;
    const QString text = DaoErrorText(error);
    // Our own kinds carry no engine number; show them with the kind's text id instead of 0.
    long number = error.code;
    if (error.kind == dao::ErrorKind::JetDatabase)
        number = kTextJetDatabase;
    else if (error.kind == dao::ErrorKind::NotADatabase)
        number = kTextNotADatabase;
    else if (error.kind == dao::ErrorKind::FileMissing)
        number = kTextFileMissing;
    else if (error.kind == dao::ErrorKind::FileExists)
        number = kTextFileExists;
    DisplayDaoError(text.isEmpty() ? QStringLiteral("?") : text, number);
}
