#include "ProjectArchiveUnpack.h"

#include "ArchiveLongNames.h"
#include "CaseBlindLookup.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "PathConfinement.h"
#include "ProjectSafety.h"
#include "TempFolder.h"
#include "UserMessages.h"
#include "ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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

QString message(unsigned id, std::initializer_list<FormatArg> args) { return formatMessage(loadText(id), args); }

QString withSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// Removes a file that may be write-protected.
void removeFile(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(path);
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
    if (!nested) {
        const QString database = resolveCaseBlind(target, archive.completeBaseName() + QStringLiteral(".mdb"));
        if (!database.isEmpty() && HeldByAnotherProgram(database)) {
            DisplayUserMessage(TextHeldElsewhere, CaptionWarning, 0, QDir::toNativeSeparators(database));
            return UnpackStatus::Failed;
        }
    }
    if (!job.noReplaceQuestion) {
        const auto first = std::find_if(wanted.begin(), wanted.end(), [](const ZipEntry& e) { return !e.isDirectory; });
        if (!TestFileReplace(paths[first - wanted.begin()]))
            return UnpackStatus::Cancelled;
    }

    const quint64 total = qMax<quint64>(1, zip.totalSize());
    quint64 done = 0;
    int extracted = 0;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const ZipEntry& entry = wanted[i];
        sinks.step(int(done * 100 / total), entry.name);
        // A full disk, or a file stored where a folder of the same name came first: one
        // message, and the unpack stops there (every later entry would fail the same way).
        if (!zip.extract(entry, paths[i], &error, [&](quint64 bytes) { done += bytes; })) {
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
    const QString projectFolder = target + archive.completeBaseName() + u'/';
    const QString nestedArchive = nested ? QString() : findCaseBlind(projectFolder, NestedArchiveName);
    if (!nestedArchive.isEmpty()) {
        const int placed = restoreLongNames(nestedArchive, target, result);
        removeFile(nestedArchive);
        // Its failure was said; the unpack failed with it.
        if (placed < 0)
            return UnpackStatus::Failed;
        restored = placed + extracted - 1;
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
        const QString database = findCaseBlind(target, archive.completeBaseName() + QStringLiteral(".mdb"));
        if (!database.isEmpty() && QFileInfo(database).isFile()) {
            result->databasePath = database;
            // The unpacked project does not go back to what a stopped session left.
            RemoveLeftBackups(database);
        }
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
