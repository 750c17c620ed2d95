#include "ProjectArchiveUnpack.h"

#include "ArchiveLongNames.h"
#include "CaseBlindLookup.h"
#include "Database.h"
#include "DiskSpace.h"
#include "FileSignature.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "PathConfinement.h"
#include "PathJoin.h"
#include "ProjectSafety.h"
#include "TempFolder.h"
#include "UnpackStaging.h"
#include "UserMessages.h"
#include "ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr unsigned TextSkippedCount = 5649;
constexpr unsigned TextSkippedLong = 5650;
constexpr unsigned TextUnpacked = 5651;
constexpr unsigned TextRestored = 5652;
constexpr unsigned TextOutside = 80802;
constexpr unsigned TextSymlink = 80803;
constexpr unsigned TextNotRead = 80805;
constexpr unsigned TextNoFiles = 80806;
constexpr unsigned TextNotCopied = 80809;
constexpr unsigned TextNoPlace = 80821;
constexpr unsigned TextHeldElsewhere = 53840;
constexpr unsigned TextStopped = 53888;
constexpr unsigned TextNoDatabase = 80871;
constexpr unsigned TextEmptyFile = 80872;
constexpr unsigned TextUnknownFormat = 80873;
constexpr unsigned TextJournal = 80874;
constexpr unsigned TextNoRoom = 80875;

QString message(unsigned id, std::initializer_list<FormatArg> args) { return formatMessage(loadText(id), args); }

QString withSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// Removes a file that may be write-protected.
void removeFile(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(path);
}

// An entry with the one spelling of its path below the target that every check and every
// write uses: "./Plant.mdb", "Demo//x" and "Demo\\x" name what "Plant.mdb" and "Demo/x" do.
struct PlacedEntry {
    ZipEntry entry;
    QString relative;
};

// The entry's path below the target, cleaned; empty when it would leave the target (the
// cleaning comes after that check, so it never climbs out).
QString cleanedEntryPath(const QString& stored)
{
    return isConfinedName(stored) ? QDir::cleanPath(toSlashes(stored)) : QString();
}

// A database's journal, write-ahead log or shared-memory file: beside a database of the
// same name the engine would roll it into that database at its next open.
bool isDatabaseCompanion(const QString& relative)
{
    const QString name = relative.mid(relative.lastIndexOf(u'/') + 1);
    return name.endsWith(QLatin1String("-journal"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String("-wal"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String("-shm"), Qt::CaseInsensitive);
}

// The first part of a cleaned path and whether more follows it.
QString topLevelPart(const QString& relative, bool* isFolder)
{
    const qsizetype slash = relative.indexOf(u'/');
    *isFolder = slash >= 0;
    return slash < 0 ? relative : relative.left(slash);
}

// The projects in the target that the archive writes: those of its top-level ".mdb" entries
// (as found there, letter case ignored) and the existing ones whose project folder it fills.
QStringList projectsWritten(const QList<PlacedEntry>& entries, const QString& target)
{
    QStringList databases;
    for (const auto& [entry, relative] : entries) {
        bool isFolder = false;
        const QString top = topLevelPart(relative, &isFolder);
        QString database;
        if (isFolder || entry.isDirectory) {
            database = findCaseBlind(target, top + QStringLiteral(".mdb"));
            if (!QFileInfo(database).isFile())
                database.clear();
        } else if (top.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
            database = resolveCaseBlind(target, top);
        }
        if (!database.isEmpty() && !databases.contains(database))
            databases << database;
    }
    return databases;
}

// A project database: SQLite whose pages the engine finds whole, or a Jet project (the
// open converts it). Else false with the reason.
bool isProjectDatabase(const QString& path, QString* why)
{
    const dao::FileFormat format = dao::detectFileFormat(path);
    if (dao::isJet(format))
        return true;
    if (format == dao::FileFormat::Empty) {
        *why = loadText(TextEmptyFile);
        return false;
    }
    if (format != dao::FileFormat::SQLite) {
        *why = loadText(TextUnknownFormat);
        return false;
    }
    dao::Error error;
    auto db = dao::Database::open(path, &error, dao::Database::Access::ReadOnly);
    if (!db) {
        *why = error.message;
        return false;
    }
    dao::Statement* check = db->statement("PRAGMA quick_check(1)", &error);
    if (!check) {
        *why = error.message;
        return false;
    }
    dao::StatementScope scope(check);
    const int rc = check->step();
    if (rc != SQLITE_ROW) {
        *why = db->engineError(rc).message;
        return false;
    }
    *why = check->columnText(0);
    return *why == QLatin1String("ok");
}

// The bytes free on the file system that holds the folder (or would hold it: the nearest
// folder above it that exists); none when that cannot be told.
std::optional<quint64> freeSpaceFor(const QString& folder)
{
    QString existing = QDir::cleanPath(folder);
    while (!QFileInfo(existing).isDir() && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();
    const auto space = availableDiskSpace(existing);
    return space ? std::optional<quint64>(*space) : std::nullopt;
}

struct Unpacker {
    const ArchiveSinks& sinks;
    bool nested = false;
    QString archivePath{};               // the outer archive
    std::optional<quint64> freeSpace{};  // the outer target's, as the job gave it
    quint64 declared = 0;                // what the outer entries take of it

    UnpackStatus run(const ProjectUnpackJob& job, ProjectUnpackResult* result);
    int restoreLongNames(const QString& nestedArchive, const QString& baseFolder, ProjectUnpackResult* result);
    bool fits(const QString& archivePath, quint64 bytes, std::optional<quint64> free) const;
};

// Refuses (said) an unpack whose files would not fit where they go: a bomb never fills the
// disk under a project. Free space that cannot be told lets it go on; a full disk then
// stops it before the target changes.
bool Unpacker::fits(const QString& archivePath, quint64 bytes, std::optional<quint64> free) const
{
    if (!free || bytes <= *free)
        return true;
    DisplayUserMessage(TextNoRoom, CaptionError, 0, QDir::toNativeSeparators(archivePath), bytes, *free);
    return false;
}

UnpackStatus Unpacker::run(const ProjectUnpackJob& job, ProjectUnpackResult* result)
{
    const QFileInfo archive(job.archivePath);
    const QString target = withSlash(job.targetFolder.isEmpty() ? archive.absolutePath() : job.targetFolder);
    ZipReader zip;
    QString error;
    if (!zip.open(job.archivePath, &error)) {
        sinks.report(message(TextNotRead, {FormatArg(QDir::toNativeSeparators(job.archivePath)), FormatArg(error)}),
                     OutError);
        return UnpackStatus::Failed;
    }
    if (zip.entries().isEmpty()) {
        sinks.report(message(TextNoFiles, {FormatArg(QDir::toNativeSeparators(job.archivePath))}), OutError);
        return UnpackStatus::Cancelled;
    }
    if (!nested) {
        sinks.clear();
        archivePath = job.archivePath;
        freeSpace = job.freeSpace;
    }

    QList<PlacedEntry> wanted;
    for (const ZipEntry& entry : zip.entries()) {
        result->storedNames << entry.name;
        if (entry.isSymlink) {
            sinks.report(message(TextSymlink, {FormatArg(entry.name)}), OutError);
            ++result->refused;
            continue;
        }
        const QString relative = cleanedEntryPath(entry.name);
        if (relative.isEmpty() || (relative == QLatin1String(".") && !entry.isDirectory)) {
            sinks.report(message(TextOutside, {FormatArg(entry.name), FormatArg(QDir::toNativeSeparators(target))}),
                         OutError);
            ++result->refused;
            continue;
        }
        if (isDatabaseCompanion(relative)) {
            sinks.report(message(TextJournal, {FormatArg(entry.name)}), OutError);
            ++result->refused;
            continue;
        }
        if (isLongStoredName(entry.name)) {
            sinks.report(message(TextSkippedLong, {FormatArg(QStringLiteral("\"%1\" ").arg(entry.name))}), OutWarning);
            ++result->skipped;
            continue;
        }
        wanted.append({entry, relative});
    }
    const auto isFile = [](const PlacedEntry& e) { return !e.entry.isDirectory; };
    const auto files = std::count_if(wanted.begin(), wanted.end(), isFile);
    if (files == 0) {
        if (result->skipped)
            sinks.report(message(TextSkippedCount, {FormatArg(result->skipped), FormatArg(LongNameLimit)}), OutError);
        if (!result->skipped && !result->refused)
            sinks.report(message(TextNoFiles, {FormatArg(QDir::toNativeSeparators(job.archivePath))}), OutError);
        return UnpackStatus::Cancelled;
    }
    // A project another program holds is never replaced under it: its edits would go nowhere.
    // Every project the archive writes counts, whatever the archive is called.
    if (!nested) {
        for (const QString& database : projectsWritten(wanted, target)) {
            if (HeldByAnotherProgram(database)) {
                DisplayUserMessage(TextHeldElsewhere, CaptionWarning, 0, QDir::toNativeSeparators(database));
                return UnpackStatus::Failed;
            }
        }
    }
    // Before anything is written: every file as large as the archive says.
    quint64 bytes = 0;
    for (const PlacedEntry& e : wanted)
        bytes += qMin(e.entry.size, std::numeric_limits<quint64>::max() - bytes);
    if (!fits(job.archivePath, bytes, nested || !freeSpace ? freeSpaceFor(target) : freeSpace))
        return UnpackStatus::Failed;
    if (!nested)
        declared = bytes;
    if (!job.noReplaceQuestion) {
        if (!TestFileReplace(target + std::find_if(wanted.begin(), wanted.end(), isFile)->relative))
            return UnpackStatus::Cancelled;
    }

    // Everything is written and checked beside the target first; the target changes only
    // once the whole archive is there. A nested archive unpacks into a working folder.
    std::optional<UnpackStaging> staging;
    QString written = target;
    if (!nested) {
        staging.emplace(target, archive.completeBaseName());
        if (!staging->isValid()) {
            DisplayUserMessage(TextStopped, CaptionError, 0, QDir::toNativeSeparators(job.archivePath),
                               QDir::toNativeSeparators(staging->folder().isEmpty() ? target : staging->folder()),
                               staging->error());
            return UnpackStatus::Failed;
        }
        written = staging->files();
    }
    const quint64 total = qMax<quint64>(1, zip.totalSize());
    quint64 done = 0;
    int extracted = 0;
    for (const auto& [entry, relative] : wanted) {
        sinks.step(int(done * 100 / total), entry.name);
        // A damaged entry, a full disk, or a file stored where a folder of the same name came
        // first: one message, and nothing of the archive reaches the target.
        if (!zip.extract(entry, written + relative, &error, [&](quint64 bytes) { done += bytes; })) {
            zip.close();
            DisplayUserMessage(TextStopped, CaptionError, 0, QDir::toNativeSeparators(job.archivePath),
                               QDir::toNativeSeparators(target + relative), error);
            return UnpackStatus::Failed;
        }
        if (!entry.isDirectory)
            ++extracted;
    }
    zip.close();

    int restored = extracted;
    if (!nested) {
        // The long names come back from the nested archive of the project folder, whatever
        // the archive itself is called now.
        const QStringList folders = QDir(written).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& folder : folders) {
            const QString nestedArchive = findCaseBlind(written + folder, NestedArchiveName);
            if (nestedArchive.isEmpty() || !QFileInfo(nestedArchive).isFile())
                continue;
            const int placed = restoreLongNames(nestedArchive, written, result);
            removeFile(nestedArchive);
            // Its failure was said; the unpack failed with it.
            if (placed < 0)
                return UnpackStatus::Failed;
            restored += placed - 1;
        }
        // A project database that is none never takes the place of a project.
        QStringList databases;
        for (const QString& name : QDir(written).entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden)) {
            databases << name;
            bool replaces = false;
            resolveCaseBlind(target, name, &replaces);
            QString why;
            if ((replaces || QFileInfo::exists(target + name)) && !isProjectDatabase(written + name, &why)) {
                DisplayUserMessage(TextNoDatabase, CaptionError, 0, QDir::toNativeSeparators(job.archivePath), name,
                                   why);
                return UnpackStatus::Failed;
            }
        }
        QString failedPath;
        if (!staging->moveIn(databases, &failedPath, &error)) {
            DisplayUserMessage(TextStopped, CaptionError, 0, QDir::toNativeSeparators(job.archivePath),
                               QDir::toNativeSeparators(failedPath), error);
            return UnpackStatus::Failed;
        }
        // The project the archive holds; the one named like the archive when there are several.
        const QString own = archive.completeBaseName() + QStringLiteral(".mdb");
        std::stable_partition(databases.begin(), databases.end(),
                              [&](const QString& name) { return name.compare(own, Qt::CaseInsensitive) == 0; });
        if (databases.isEmpty()) {
            const QString database = findCaseBlind(target, own);
            if (!database.isEmpty() && QFileInfo(database).isFile())
                databases << QDir(target).relativeFilePath(database);
        }
        for (const QString& name : databases) {
            // The unpacked project does not go back to what a stopped session left.
            RemoveLeftBackups(target + name);
            if (result->databasePath.isEmpty())
                result->databasePath = target + name;
        }
    }
    result->restored = restored;
    sinks.step(100, archive.fileName() + u' ' + loadText(TextUnpacked));

    if (!nested) {
        if (result->skipped)
            sinks.report(message(TextSkippedCount, {FormatArg(result->skipped), FormatArg(LongNameLimit)}), OutError);
        const QString summary = message(TextRestored, {FormatArg(restored)});
        if (result->skipped)
            sinks.report(u'\t' + summary, OutWarning);
        else
            sinks.report(summary, OutNormal);
    }
    return UnpackStatus::Unpacked;
}

// The nested archive unpacks into a working folder; each numbered file goes to the place
// its list names, inside the base folder. Returns the number of files put in place, -1
// when the nested archive could not be unpacked (said).
int Unpacker::restoreLongNames(const QString& nestedArchive, const QString& baseFolder, ProjectUnpackResult* result)
{
    // Its files are copied into the base folder: they must fit there as well.
    {
        ZipReader zip;
        QString error;
        const std::optional<quint64> left =
            freeSpace ? std::optional<quint64>(*freeSpace - qMin(*freeSpace, declared)) : freeSpaceFor(baseFolder);
        if (zip.open(nestedArchive, &error) && !fits(archivePath, zip.totalSize(), left))
            return -1;
    }
    CTempFolder work;
    if (work.GetFolder().isEmpty())
        return 0;
    Unpacker inner{sinks, true};
    ProjectUnpackResult innerResult;
    const UnpackStatus status = inner.run({nestedArchive, work.GetFolder(), true}, &innerResult);
    if (status == UnpackStatus::Failed)
        return -1;
    if (status != UnpackStatus::Unpacked)
        return 0;
    result->refused += innerResult.refused;
    result->skipped += innerResult.skipped;
    const QString list = findCaseBlind(work.GetFolder(), LongNameListName);
    if (list.isEmpty())
        return 0;
    int placed = 0;
    const QStringList numbered = QDir(work.GetFolder()).entryList({QStringLiteral("*.@@@")}, QDir::Files, QDir::Name);
    for (const QString& file : numbered) {
        if (file.compare(LongNameListName, Qt::CaseInsensitive) == 0)
            continue;
        const QString number = QFileInfo(file).completeBaseName();
        const QString name = longNameFor(list, number);
        if (name.isEmpty()) {
            sinks.report(message(TextNoPlace, {FormatArg(file)}), OutError);
            continue;
        }
        const QString destination = confinedPath(baseFolder, name);
        if (destination.isEmpty()) {
            sinks.report(message(TextOutside, {FormatArg(name), FormatArg(QDir::toNativeSeparators(baseFolder))}),
                         OutError);
            ++result->refused;
            continue;
        }
        if (isDatabaseCompanion(cleanedEntryPath(name))) {
            sinks.report(message(TextJournal, {FormatArg(name)}), OutError);
            ++result->refused;
            continue;
        }
        const QString source = work.GetFolder() + u'/' + file;
        QDir().mkpath(QFileInfo(destination).absolutePath());
        if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
            removeFile(destination);
        if (!QFile::copy(source, destination)) {
            sinks.report(message(TextNotCopied, {FormatArg(QDir::toNativeSeparators(source)),
                                                 FormatArg(QDir::toNativeSeparators(destination))}),
                         OutError);
            continue;
        }
        ++placed;
    }
    return placed;
}

}  // namespace

QStringList projectsAnArchiveWrites(const QString& archivePath, const QString& targetFolder)
{
    ZipReader zip;
    QString error;
    if (!zip.open(archivePath, &error))
        return {};
    const QString target = targetFolder.isEmpty() ? QFileInfo(archivePath).absolutePath() : targetFolder;
    QList<PlacedEntry> entries;
    for (const ZipEntry& entry : zip.entries()) {
        const QString relative = cleanedEntryPath(entry.name);
        if (!relative.isEmpty())
            entries.append({entry, relative});
    }
    return projectsWritten(entries, withSlash(target));
}

bool isTemplateArchive(const QString& fileName)
{
    return fileName.size() >= 8 && fileName.startsWith(QLatin1String("Import_"), Qt::CaseInsensitive);
}

UnpackStatus unpackProjectArchive(const ProjectUnpackJob& job, const ArchiveSinks& sinks, ProjectUnpackResult* result)
{
    ProjectUnpackResult local;
    ProjectUnpackResult* out = result ? result : &local;
    *out = ProjectUnpackResult();
    return Unpacker{sinks}.run(job, out);
}
