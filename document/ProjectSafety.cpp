#include "ProjectSafety.h"

#include "CVisuDoc.h"

#include "CDaoUserRecordset.h"
#include "CaseBlindLookup.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "GlobalStrings.h"
#include "HeldTemporary.h"
#include "UserMessages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr unsigned TextCannotOpen = 51562;
constexpr unsigned TextJetDatabase = 51252;
constexpr unsigned TextProjectUnreadable = 53812;
constexpr unsigned TextHeldElsewhere = 53840;
constexpr unsigned TextPathTooLong = 53841;
constexpr unsigned TextBackupIniNotCopied = 53820;

const QString ProjectIni = QStringLiteral("Project.ini");

// A copy's name stands for the file it was made for: that file itself, or its backup
// (any language's prefix ending in "_").
bool namesFile(const QString& copyOf, const QString& fileName)
{
    if (copyOf.compare(fileName, Qt::CaseInsensitive) == 0)
        return true;
    return copyOf.size() > fileName.size() && copyOf.endsWith(fileName, Qt::CaseInsensitive) &&
           copyOf.at(copyOf.size() - fileName.size() - 1) == u'_';
}

int removeStaleIn(const QString& folder, const QString& fileName, bool withNewProjects)
{
    static const QRegularExpression copyName(QStringLiteral("^\\.(.+)\\.[0-9a-f]{12}\\.tmp(-journal)?$"));
    // A new project is built as ".<name>.new-<8 hex>", its tables first under one more such
    // name: "..<name>.new-<8 hex>.new-<8 hex>".
    static const QRegularExpression buildName(QStringLiteral("^\\.+(.+?)(?:\\.new-[0-9a-f]{8})+(-journal)?$"));
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    int removed = 0;
    const QStringList names = dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        QRegularExpressionMatch match = copyName.match(name);
        if (!match.hasMatch() && withNewProjects)
            match = buildName.match(name);
        if (!match.hasMatch())
            continue;
        // The copy of a file a New keeps aside (".<name>.old-<8 hex>") stands for that file.
        static const QRegularExpression keptName(QStringLiteral("^\\.(.+)\\.old-[0-9a-f]{8}$"));
        const QRegularExpressionMatch kept = keptName.match(match.captured(1));
        if (!namesFile(kept.hasMatch() ? kept.captured(1) : match.captured(1), fileName))
            continue;
        // A journal goes with its copy; a copy someone still writes stays.
        const QString path = dir.filePath(name);
        const QString copy = match.captured(2).isEmpty() ? path : path.chopped(8);
        if (dao::fileHeld(copy) || dao::fileHeld(path))
            continue;
        if (QFile::remove(path))
            ++removed;
    }
    return removed;
}

// Files an unpack was writing (".<name>.unpacking") below a folder; one being written
// now is held by its writer.
int removeStaleUnpacking(const QString& folder, bool below)
{
    int removed = 0;
    QDirIterator it(folder, {QStringLiteral(".*.unpacking")}, QDir::Files | QDir::Hidden | QDir::System,
                    below ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!dao::fileHeld(path) && QFile::remove(path))
            ++removed;
    }
    return removed;
}

// Folders an archive import was unpacking into (".<archive>.unpack-<8 hex>", held through
// the lock on their "held" file while the import runs): what a killed import left never
// reached the project and goes with everything in it.
int removeStaleStaging(const QString& folder)
{
    static const QRegularExpression stagingName(QStringLiteral("^\\..*\\.unpack-[0-9a-f]{8}$"));
    int removed = 0;
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!stagingName.match(name).hasMatch())
            continue;
        const QString held = folder + u'/' + name + QStringLiteral("/held");
        if (QFileInfo::exists(held) && dao::fileHeld(held))
            continue;
        if (QDir(folder + u'/' + name).removeRecursively())
            ++removed;
    }
    return removed;
}

}  // namespace

void RemoveLeftBackups(const QString& databasePath)
{
    const QFileInfo database(databasePath);
    const QString backup = database.absolutePath() + u'/' + g_strBackupPrefix + database.fileName();
    const QString backupIni =
        database.absolutePath() + u'/' + database.completeBaseName() + u'/' + g_strBackupPrefix + ProjectIni;
    for (const QString& file : {backup, backupIni}) {
        if (QFileInfo::exists(file)) {
            QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOwner);
            QFile::remove(file);
        }
    }
}

bool HeldByAnotherProgram(const QString& databasePath)
{
    if (!QFileInfo::exists(databasePath))
        return false;
    dao::Error error;
    auto probe = dao::Database::open(databasePath, &error);
    if (probe && probe->hold(&error))
        return false;
    return error.kind == dao::ErrorKind::HeldElsewhere;
}

FileReplacement::FileReplacement() = default;
FileReplacement::~FileReplacement() = default;

int FileReplacement::prepare(const QString& source, const QString& target)
{
    m_copy.reset();
    m_target = target;
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return QFileInfo::exists(source) ? EACCES : ENOENT;
    auto copy = std::make_unique<dao::HeldTemporary>(target);
    if (!copy->isValid())
        return copy->error();
    copy->narrowToFile(source);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = from.read(chunk.data(), chunk.size());
        if (read < 0)
            return EIO;
        if (read == 0)
            break;
        const char* data = chunk.constData();
        for (qint64 left = read; left > 0;) {
            const ssize_t written = ::write(copy->handle(), data, std::size_t(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return written < 0 ? errno : EIO;
            data += written;
            left -= written;
        }
    }
    // A disk that takes the bytes late says so here, while the target is still open.
    if (::fsync(copy->handle()) != 0)
        return errno;
    m_copy = std::move(copy);
    return 0;
}

int FileReplacement::commit()
{
    if (!m_copy)
        return EINVAL;
    const int code = m_copy->renameOver(m_target);
    m_copy.reset();
    return code;
}

int ReplaceFileWith(const QString& source, const QString& target)
{
    FileReplacement replacement;
    const int code = replacement.prepare(source, target);
    return code ? code : replacement.commit();
}

void ShowProjectOpenError(const dao::Error& error, const QString& shown)
{
    switch (error.kind) {
    case dao::ErrorKind::FileMissing:
        DisplayUserMessage(TextCannotOpen, CaptionError, 0, shown);
        return;
    case dao::ErrorKind::JetDatabase:
        DisplayUserMessage(TextJetDatabase, CaptionError, 0, shown);
        return;
    case dao::ErrorKind::HeldElsewhere:
        DisplayUserMessage(TextHeldElsewhere, CaptionWarning, 0, shown);
        return;
    case dao::ErrorKind::PathTooLong:
        DisplayUserMessage(TextPathTooLong, CaptionError, 0, shown, long(dao::kEnginePathLimit));
        return;
    default:
        DisplayUserMessage(TextProjectUnreadable, CaptionError, 0, shown, DaoErrorText(error));
        return;
    }
}

int RemoveStaleTemporaries(const QString& databasePath)
{
    const QFileInfo database(databasePath);
    const QString fileName = database.fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString name = dot < 0 ? fileName : fileName.left(dot);
    const QString projectFolder = database.absolutePath() + u'/' + name;
    return removeStaleIn(database.absolutePath(), fileName, true) + removeStaleIn(projectFolder, ProjectIni, false) +
           removeStaleIn(database.absolutePath(), name + QStringLiteral(".zip"), false) +
           removeStaleUnpacking(database.absolutePath(), false) + removeStaleUnpacking(projectFolder, true) +
           removeStaleStaging(database.absolutePath());
}

// ---- The document's side ---------------------------------------------------------------

void CVisuDoc::fixProjectPaths(const QString& databasePath)
{
    const QFileInfo database(databasePath);
    const QString folder = database.absolutePath() + u'/';
    const QString title = database.fileName();
    const qsizetype dot = title.lastIndexOf(u'.');
    const QString name = dot < 0 ? title : title.left(dot);
    // Fixed here for the whole session: a language switch changes the prefix of backups
    // made later, not where this project's backups are.
    m_strBackupPath = folder + g_strBackupPrefix + database.fileName();
    m_strProjectFolder = folder + name + u'/';
    m_strBackupIniPath = m_strProjectFolder + g_strBackupPrefix + ProjectIni;
    m_openTrail.pathsFixed = true;
}

bool CVisuDoc::takeOpenBackup(dao::Database& db, const std::function<bool()>& damaged)
{
    m_bBackupValid = false;
    m_openTrail.folderCreated = !QFileInfo(m_strProjectFolder).isDir();
    const QString ini = findCaseBlind(m_strProjectFolder, ProjectIni);
    m_openTrail.iniExisted = !ini.isEmpty();
    m_openTrail.database = QFileInfo(db.path()).absoluteFilePath();
    // The file's own bytes: a failed open puts back exactly what was there. A damaged
    // file never replaces the last backup.
    // A read-only backup would hand its mode on to the copy that replaces it.
    if (QFileInfo::exists(m_strBackupPath))
        QFile::setPermissions(m_strBackupPath, QFile::permissions(m_strBackupPath) | QFile::WriteOwner);
    dao::Error error;
    bool isDamaged = false;
    if (!db.copyFileTo(m_strBackupPath, &error, [&] { return !(isDamaged = damaged()); })) {
        if (isDamaged)
            return false;
        DisplayDaoException(error);
        // Without a backup the open goes on, once the file is known whole.
        return !damaged();
    }
    m_bBackupValid = true;
    m_openTrail.backupTaken = true;
    // The copy is the project as long as the open writes nothing: then the first save
    // keeps it rather than copy the same bytes again.
    m_openTrail.backup = backupMarkOf(db);
    if (ini.isEmpty())
        return true;
    QFile::setPermissions(m_strBackupIniPath, QFile::permissions(m_strBackupIniPath) | QFile::WriteOwner);
    QFile::remove(m_strBackupIniPath);
    if (!QFile::copy(ini, m_strBackupIniPath))
        DisplayInfoMessage(TextBackupIniNotCopied, CaptionWarning, QDir::toNativeSeparators(m_strBackupIniPath));
    return true;
}

void CVisuDoc::undoFailedOpen()
{
    CloseRecordsets();
    m_sets[TabCommon]->Close();
    CloseDatabase();
    if (m_openTrail.backupTaken) {
        const QString target = m_openTrail.database;
        // The project goes back to the bytes it had before the open wrote into it.
        if (const int code = ReplaceFileWith(m_strBackupPath, target))
            DisplayFileError(target, code);
        else
            QFile::remove(m_strBackupPath);
        if (QFileInfo::exists(m_strBackupIniPath)) {
            const QString found = findCaseBlind(m_strProjectFolder, ProjectIni);
            const QString ini = found.isEmpty() ? m_strProjectFolder + ProjectIni : found;
            if (ReplaceFileWith(m_strBackupIniPath, ini) == 0)
                QFile::remove(m_strBackupIniPath);
        } else if (!m_openTrail.iniExisted) {
            const QString made = findCaseBlind(m_strProjectFolder, ProjectIni);
            if (!made.isEmpty())
                QFile::remove(made);
        }
    }
    // A folder this open made goes again, with whatever the open put into it.
    if (m_openTrail.folderCreated && !m_strProjectFolder.isEmpty())
        QDir(m_strProjectFolder).removeRecursively();
    m_bBackupValid = false;
    m_strBackupPath.clear();
    m_strBackupIniPath.clear();
    m_strPathName.clear();
}
