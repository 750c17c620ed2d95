#include "ProjectArchiveUnpack.h"

#include "ArchiveLongNames.h"
#include "CaseBlindLookup.h"
#include "Database.h"
#include "FileSignature.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "PathConfinement.h"
#include "ProjectSafety.h"
#include "TempFolder.h"
#include "UnpackStaging.h"
#include "UserMessages.h"
#include "ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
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

QString message(unsigned id, std::initializer_list<FormatArg> args) { return formatMessage(loadText(id), args); }

QString withSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// Removes a file that may be write-protected.
void removeFile(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(path);
}

// The first part of a stored name and whether more follows it.
QString topLevelPart(const QString& stored, bool* isFolder)
{
    QString name = stored;
    name.replace(u'\\', u'/');
    const qsizetype slash = name.indexOf(u'/');
    *isFolder = slash >= 0;
    return slash < 0 ? name : name.left(slash);
}

// The projects in the target that the archive writes: those of its top-level ".mdb" entries
// (as found there, letter case ignored) and the existing ones whose project folder it fills.
QStringList projectsWritten(const QList<ZipEntry>& entries, const QString& target)
{
    QStringList databases;
    for (const ZipEntry& entry : entries) {
        bool isFolder = false;
        const QString top = topLevelPart(entry.name, &isFolder);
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

struct Unpacker {
    const ArchiveSinks& sinks;
    bool nested = false;

    UnpackStatus run(const ProjectUnpackJob& job, ProjectUnpackResult* result);
    int restoreLongNames(const QString& nestedArchive, const QString& baseFolder, ProjectUnpackResult* result);
};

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
    if (!nested)
        sinks.clear();

    QList<ZipEntry> wanted;
    QStringList paths;
    for (const ZipEntry& entry : zip.entries()) {
        result->storedNames << entry.name;
        if (entry.isSymlink) {
            sinks.report(message(TextSymlink, {FormatArg(entry.name)}), OutError);
            ++result->refused;
            continue;
        }
        const QString path = confinedPath(target, entry.name);
        if (path.isEmpty()) {
            sinks.report(message(TextOutside, {FormatArg(entry.name), FormatArg(QDir::toNativeSeparators(target))}),
                         OutError);
            ++result->refused;
            continue;
        }
        if (isLongStoredName(entry.name)) {
            sinks.report(message(TextSkippedLong, {FormatArg(QStringLiteral("\"%1\" ").arg(entry.name))}), OutWarning);
            ++result->skipped;
            continue;
        }
        wanted.append(entry);
        paths.append(path);
    }
    const auto files = std::count_if(wanted.begin(), wanted.end(), [](const ZipEntry& e) { return !e.isDirectory; });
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
    if (!job.noReplaceQuestion) {
        const auto first = std::find_if(wanted.begin(), wanted.end(), [](const ZipEntry& e) { return !e.isDirectory; });
        if (!TestFileReplace(paths[first - wanted.begin()]))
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
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const ZipEntry& entry = wanted[i];
        sinks.step(int(done * 100 / total), entry.name);
        // A damaged entry, a full disk, or a file stored where a folder of the same name came
        // first: one message, and nothing of the archive reaches the target.
        const QString path = written + paths[i].mid(target.size());
        if (!zip.extract(entry, path, &error, [&](quint64 bytes) { done += bytes; })) {
            zip.close();
            DisplayUserMessage(TextStopped, CaptionError, 0, QDir::toNativeSeparators(job.archivePath),
                               QDir::toNativeSeparators(paths[i]), error);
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
    return projectsWritten(zip.entries(), withSlash(target));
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
