/*
 * Settles what an interrupted run left behind in two steps that share one pattern: look for
 * leftover files, ask the engineer, close the database, swap files on disk and open it again. Yes
 * swaps, No goes on with the current project, and any other answer stops the open. The caller's db
 * pointer is emptied before a swap, so after a failed one it stays null.
 */
#include "ProjectRecovery.h"

#include "CaseBlindLookup.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "FileErrorText.h"
#include "ProjectSafety.h"
#include "ReplacedProject.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr unsigned TextBringBackPrevious = 53880;
constexpr unsigned TextNotBroughtBack = 53881;
constexpr unsigned TextUnclosedSession = 53882;

const QString ProjectIni = QStringLiteral("Project.ini");

// Opening is not enough: the file must also be held, and a failed hold drops the handle, so db is
// non-null exactly when this returns true.
bool reopen(std::unique_ptr<dao::Database>& db, const QString& path)
{
    dao::Error error;
    db = dao::Database::open(path, &error);
    if (db && !db->hold(&error))
        db.reset();
    if (!db)
        ShowProjectOpenError(error, QDir::toNativeSeparators(path));
    return db != nullptr;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An existing file wins in whatever letter case it has on disk; otherwise the standard name serves
// as the target to create. projectFolder must end in a slash, as the name is appended directly.
QString iniIn(const ProjectFiles& files)
{
    const QString found = findCaseBlind(files.projectFolder, ProjectIni);
    return found.isEmpty() ? files.projectFolder + ProjectIni : found;
}

}  // namespace

bool SettleReplacedProject(std::unique_ptr<dao::Database>& db, const ProjectFiles& files)
{
    const ReplacedProject previous = FindReplacedProject(files.database);
    if (previous.isEmpty())
        return true;
    // Kept files without their database were on their way out.
    if (!previous.hasDatabase()) {
        DropReplacedProject(previous);
        return true;
    }
    const QString shown = QDir::toNativeSeparators(files.database);
    const int answer = DisplayUserMessage(TextBringBackPrevious, CaptionWarning,
                                          MessageBox::YesNoCancel | MessageBox::IconQuestion, shown);
    if (answer == Answer::No) {
        DropReplacedProject(previous);
        return true;
    }
    if (answer != Answer::Yes)
        return false;
    db.reset();
    // The unfinished project's backups and own files are no saved state of this path.
    QStringList unfinished = {files.backup, files.backupIni};
    for (const QString& name : ReplacedProjectFolderFiles())
        unfinished << files.projectFolder + name;
    if (const int code = BringBackReplacedProject(previous, files.database, unfinished)) {
        DisplayUserMessage(TextNotBroughtBack, CaptionError, 0, shown, FileErrorText(code));
        return false;
    }
    return reopen(db, files.database);
}

bool SettleUnclosedSession(std::unique_ptr<dao::Database>& db, const ProjectFiles& files)
{
    // A session that closed took its backups along; one that stopped left them.
    if (!QFileInfo(files.backup).isFile())
        return true;
    // A missing backup ini counts as unchanged. The database comparison runs only when the ini
    // matches; one difference is enough to ask.
    const bool iniSame = !QFileInfo::exists(files.backupIni) || bytesOf(files.backupIni) == bytesOf(iniIn(files));
    if (iniSame && dao::sameContent(*db, files.backup))
        return true;
    const QString shown = QDir::toNativeSeparators(files.database);
    const int answer = DisplayUserMessage(TextUnclosedSession, CaptionWarning,
                                          MessageBox::YesNoCancel | MessageBox::IconQuestion, shown);
    if (answer == Answer::No)
        return true;
    if (answer != Answer::Yes)
        return false;
    // Both copies are made while the project is still held; a full disk stops here with
    // nothing changed.
    FileReplacement database, ini;
    int code = database.prepare(files.backup, files.database);
    // The ini is prepared only after the database copy succeeded, so one code reports the first
    // failure.
    const bool withIni = code == 0 && QFileInfo::exists(files.backupIni);
    if (withIni)
        code = ini.prepare(files.backupIni, iniIn(files));
    if (code != 0) {
        DisplayFileError(files.database, code);
        return false;
    }
    db.reset();
    // A rollback journal left here belongs to the old content; SQLite could play it back into the
    // file that takes this name.
    QFile::remove(files.database + QStringLiteral("-journal"));
    code = database.commit();
    if (code == 0 && withIni)
        code = ini.commit();
    if (code != 0) {
        DisplayFileError(files.database, code);
        return false;
    }
    return reopen(db, files.database);
}
