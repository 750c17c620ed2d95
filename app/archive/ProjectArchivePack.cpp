/*
 * Packs a project into one zip archive and maintains the upload section of Driver.cfg.
 * packProjectArchive settles the target, copies missing pictures and drivers into the project, and
 * builds a list of source files with their stored names. Entries with long names move into a
 * nested archive; the rest is written in a working folder and then swapped into place. Both modes
 * take this path and differ in the files collected, in the archive's name and place, and in
 * whether the user is asked anything.
 */
#include "ProjectArchivePack.h"

#include "ArchiveLongNames.h"
#include "CaseBlindLookup.h"
#include "DriverFiles.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "PathConfinement.h"
#include "PathJoin.h"
#include "PrivateProfile.h"
#include "ProjectSafety.h"
#include "TempFolder.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

constexpr unsigned TextFolderMissing = 5561;
constexpr unsigned TextInsideProject = 5648;
constexpr unsigned TextFileNotFound = 51562;
constexpr unsigned TextNotWritten = 80804;
constexpr unsigned TextNotCopied = 80809;
constexpr unsigned TextFolderNotCreated = 80819;
constexpr unsigned TextWritten = 80820;
// Driver.cfg is opened with this code page wherever it is read or changed here, so text keeps its
// meaning between the two.
constexpr int DriverConfigCodePage = 1252;
const QString UploadSection = QStringLiteral("ProjectUpload");
const QString UploadArchive = QStringLiteral("Project.zip");

QString withSlash(const QString& folder)
{
    // cleanPath drops a trailing slash except on the root, so the result ends in exactly one.
    // Plain joins and the prefix test in packProjectArchive rely on it.
    QString result = QDir::cleanPath(folder);
    if (!result.endsWith(u'/'))
        result += u'/';
    return result;
}

// The canonical form when the folder exists, so that links and "." parts compare equal.
QString comparable(const QString& folder)
{
    // canonicalFilePath is empty for a missing folder; the absolute path then stands in.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return withSlash(canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical);
}

// A file the project takes from a sub-folder of the program folder is copied into the same
// sub-folder of the project folder unless the project has it already.
void copyFromProgramFolder(const ProjectPackJob& job, const QString& subFolder, const QString& name,
                           const ArchiveSinks& sinks)
{
    const QString relative = joinPath(subFolder, name);
    // A name that isConfinedName turns down leaves both paths empty and ends in the "not found"
    // report below, without being looked up. inProject also serves as the destination of the copy,
    // so it is needed even when the file is not there yet.
    const QString inProject = isConfinedName(relative) ? resolveCaseBlind(job.projectFolder, relative) : QString();
    const QString inProgram = isConfinedName(relative) ? findCaseBlind(job.programFolder, relative) : QString();
    if (!inProject.isEmpty() && QFileInfo(inProject).isFile())
        return;
    if (inProject.isEmpty() || inProgram.isEmpty() || !QFileInfo(inProgram).isFile()) {
        sinks.report(formatMessage(loadText(TextFileNotFound), {FormatArg(name)}), OutError);
        return;
    }
    const QString folder = QFileInfo(inProject).absolutePath();
    // mkpath also succeeds for a folder that exists already. A failed copy is reported and the
    // pack goes on, so one missing picture does not cost the whole archive.
    if (!QDir().mkpath(folder) || !QFile::copy(inProgram, inProject))
        sinks.report(formatMessage(loadText(TextNotCopied), {FormatArg(QDir::toNativeSeparators(inProgram)),
                                                             FormatArg(QDir::toNativeSeparators(inProject))}),
                     OutError);
}

void copyDrivers(const ProjectPackJob& job, const ArchiveSinks& sinks)
{
    const QString config = findCaseBlind(job.projectFolder, QStringLiteral("Driver.cfg"));
    if (config.isEmpty())
        return;
    static const QStringList notFiles = {QStringLiteral("Barcode"), QStringLiteral("Download"),
                                         QStringLiteral("TCP-Download"), QStringLiteral("FDA"),
                                         QStringLiteral("DUMMY")};
    PrivateProfile profile(config, DriverConfigCodePage);
    for (int line = 1; line <= 4; ++line) {
        const QString value =
            profile.getString(QStringLiteral("DriverName"), QStringLiteral("Driver%1").arg(line), QString(), 79);
        if (value.isEmpty())
            continue;
        // The words match anywhere in the value and with their case: "TCP-Download 2" is skipped,
        // while "barcode" is treated as a file name.
        if (std::any_of(notFiles.begin(), notFiles.end(), [&value](const QString& w) { return value.contains(w); }))
            continue;
        copyFromProgramFolder(job, job.deviceFolder, value, sinks);
    }
}

// "symbol_*.mdb" and the like, matched case-blind on the file name.
bool matchesAny(const QString& fileName, const QList<QRegularExpression>& patterns)
{
    return std::any_of(patterns.begin(), patterns.end(),
                       [&fileName](const QRegularExpression& p) { return p.match(fileName).hasMatch(); });
}

QRegularExpression wildcard(const QString& pattern)
{
    // The resulting expression is anchored, so the whole name must fit: "lngu*.mdb" takes
    // "LNGU07.MDB" but not "xlngu07.mdb".
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

// One file to pack: source is where the bytes are read, stored is the name inside the archive.
// Kept apart, a source can be swapped for a temporary copy without changing the stored name.
struct PackEntry {
    QString source, stored;
};

// Files below folder, stored as prefix + their relative path with '\'.
void collect(const QString& folder, const QString& prefix, const std::function<bool(const QString&)>& wanted,
             QList<PackEntry>* entries)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    QStringList found;
    while (it.hasNext())
        found << it.next();
    // QDirIterator promises no order; sorting gives the same files the same place in each archive.
    found.sort();
    const QDir base(folder);
    for (const QString& path : found) {
        // With folder /w/Press and prefix "Press\", the file /w/Press/pics/a.bmp reaches wanted as
        // "pics/a.bmp" and is stored as "Press\pics\a.bmp".
        const QString relative = base.relativeFilePath(path);
        if (wanted(relative))
            entries->append({path, prefix + QString(relative).replace(u'/', u'\\')});
    }
}

// What a stopped program left in a project folder: copies in the making, files an unpack
// was writing, a replaced project's kept files.
bool isLeftOver(const QString& fileName)
{
    // Needs a leading dot and one of the three endings: ".Press.mdb.0123456789ab.tmp" and
    // ".a.bmp.unpacking" match, while "a.tmp" or a plain ".hidden" stays part of the project.
    static const QRegularExpression leftOver(
        QStringLiteral("^\\..+(\\.[0-9a-f]{12}\\.tmp(-journal)?|\\.unpacking|\\.old-[0-9a-f]{8})$"));
    return leftOver.match(fileName).hasMatch();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write or a failed flush counts as failure. Without the flush, an error that comes up
    // when the destructor closes the file would go unnoticed.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

bool writeArchive(const QString& path, const QList<PackEntry>& entries, const ArchiveSinks& sinks, QString* error)
{
    ZipWriter writer;
    if (!writer.create(path, error))
        return false;
    for (const PackEntry& entry : entries)
        writer.addFile(entry.source, entry.stored);
    // The progress function goes to close, whose result decides whether the archive counts as
    // written.
    return writer.close([&sinks](int percent, const QString& name) { sinks.step(percent, name); }, error);
}

}  // namespace

// Driver.cfg can hold the upload password, so only its owner may read and write it. A missing file
// is ignored. It is called again after the file is written, so the mode holds even if writing
// replaced the file.
void protectDriverConfig(const QString& projectFolder)
{
    const QString config = findCaseBlind(projectFolder, QStringLiteral("Driver.cfg"));
    if (!config.isEmpty())
        QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool writeUploadPassword(const QString& projectFolder, const QString& password)
{
    const QString config = driverConfigPath(projectFolder);
    // Created owner-only before the password goes in.
    if (!QFileInfo::exists(config)) {
        // Opening with WriteOnly empties a file, so this is done only where none exists and no
        // settings can be lost.
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.close();
    }
    // Covers a file that existed before as well: its mode is narrowed before the password is
    // written, not just afterwards.
    QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool written = PrivateProfile(config, DriverConfigCodePage)
                             .writeString(UploadSection, QStringLiteral("Password"), password);
    protectDriverConfig(projectFolder);
    return written;
}

// An empty target or a declined question gives Cancelled, a target inside the project Refused, and
// an error Failed after it was shown or reported. result may be null and is filled only for
// Packed. Files copied into the project folder stay there even when a later step fails.
PackStatus packProjectArchive(const ProjectPackJob& job, const ArchiveSinks& sinks, ProjectPackResult* result)
{
    const bool upload = job.mode == PackMode::Upload;
    const QString projectFolder = withSlash(job.projectFolder);
    QString folder = upload ? projectFolder : job.targetFolder;
    if (!upload) {
        if (folder.isEmpty())
            return PackStatus::Cancelled;
        // In interactive mode a missing folder is created only after a Yes. It has to exist before
        // the comparison below, which resolves links only for existing folders.
        if (!QFileInfo(folder).isDir()) {
            if (DisplayUserMessage(TextFolderMissing, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion,
                                   QDir::toNativeSeparators(folder))
                != Answer::Yes)
                return PackStatus::Cancelled;
            if (!QDir().mkpath(folder)) {
                DisplayUserMessage(TextFolderNotCreated, CaptionError, 0, QDir::toNativeSeparators(folder));
                return PackStatus::Failed;
            }
        }
        folder = withSlash(QFileInfo(folder).absoluteFilePath());
        const QString inside = comparable(projectFolder);
        // Both paths end in a slash, so comparing the first part finds the same or a deeper
        // folder: against "/w/Press/", "/w/Press/out/" is refused and "/w/Press2/" passes. An
        // archive written in there would be collected into the next pack. Case is ignored.
        if (comparable(folder).left(inside.size()).compare(inside, Qt::CaseInsensitive) == 0) {
            DisplayUserMessage(TextInsideProject, CaptionError);
            return PackStatus::Refused;
        }
    }
    const QString archivePath = upload ? projectFolder + UploadArchive : folder + job.title + QStringLiteral(".zip");
    // Asked before any work is done, since the swap at the end puts no further question. An upload
    // replaces its archive unasked.
    if (!upload && !TestFileReplace(archivePath))
        return PackStatus::Cancelled;

    CTempFolder work;
    if (work.GetFolder().isEmpty()) {
        sinks.report(formatMessage(loadText(TextNotWritten), {FormatArg(QDir::toNativeSeparators(archivePath)),
                                                              FormatArg(qt_error_string(errno))}),
                     OutError);
        return PackStatus::Failed;
    }
    // Comes after the questions and the working folder, so a pack cancelled there leaves the
    // earlier output standing.
    sinks.clear();
    protectDriverConfig(projectFolder);
    // A nested archive lying in the project folder would be collected like a project file and
    // share its stored name with the one made below. The write permission is added first because
    // some systems refuse to remove a read-only file.
    const QString leftOver = findCaseBlind(projectFolder, NestedArchiveName);
    if (!leftOver.isEmpty()) {
        QFile::setPermissions(leftOver, QFile::permissions(leftOver) | QFileDevice::WriteOwner);
        QFile::remove(leftOver);
    }

    // Copying has to come before collecting, otherwise the files brought in here would miss this
    // archive.
    for (const QString& picture : job.pictures)
        copyFromProgramFolder(job, job.pictureSubFolder, picture, sinks);
    if (!upload)
        copyDrivers(job, sinks);

    QList<PackEntry> entries;
    // The database takes its stored name from the title, whatever it is called on disk, and lies
    // at the top level; the other entries go below the title, as in "Press.mdb" and
    // "Press\Project.ini".
    entries.append({job.databasePath, job.title + QStringLiteral(".mdb")});
    const QString prefix = job.title + u'\\';
    if (upload) {
        // An upload does not take the whole project: besides the database, only files matching
        // these patterns, at whatever depth, and the picture folder go in.
        const QList<QRegularExpression> patterns = {wildcard(QStringLiteral("symbol_*.mdb")),
                                                    wildcard(QStringLiteral("lngu*.mdb")),
                                                    wildcard(QStringLiteral("Project.ini"))};
        collect(projectFolder, prefix,
                [&patterns](const QString& relative) { return matchesAny(QFileInfo(relative).fileName(), patterns); },
                &entries);
        const QString pictures = findCaseBlind(projectFolder, job.pictureSubFolder);
        if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
            // Takes the folder's spelling from the disk rather than from the job, so it agrees
            // with the names collected before. cleanPath removes a trailing slash, after which
            // fileName would be empty.
            const QString picturePrefix = prefix + QFileInfo(QDir::cleanPath(pictures)).fileName() + u'\\';
            QList<PackEntry> found;
            collect(pictures, picturePrefix, [](const QString&) { return true; }, &found);
            // A picture that is also a symbol or language database is listed once.
            for (const PackEntry& entry : found)
                if (std::none_of(entries.begin(), entries.end(),
                                 [&entry](const PackEntry& e) { return e.source == entry.source; }))
                    entries.append(entry);
        }
    } else {
        // The session's backups and what stopped programs left are no part of the project.
        collect(projectFolder, prefix,
                [&](const QString& relative) {
                    return !isLeftOver(QFileInfo(relative).fileName()) &&
                           std::none_of(job.leaveOut.begin(), job.leaveOut.end(), [&](const QString& file) {
                               // QFileInfo compares the files' locations, not the path texts, so a
                               // backup path containing ".." is recognised as well.
                               return !file.isEmpty() && QFileInfo(file) == QFileInfo(projectFolder + relative);
                           });
                },
                &entries);
        // The upload password stays in the project folder; the archive's copy has none.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // The stored name is compared as a whole, so only the Driver.cfg directly in the
            // project folder is meant, not one in a sub-folder.
            if (entries[i].stored.compare(prefix + QStringLiteral("Driver.cfg"), Qt::CaseInsensitive) != 0)
                continue;
            const QString copy = work.GetFolder() + QStringLiteral("/Driver.cfg");
            if (QFile::copy(entries[i].source, copy)) {
                // The copy still holds the password until the next line has run, so it is closed
                // to others first.
                QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                PrivateProfile(copy, DriverConfigCodePage).deleteKey(UploadSection, QStringLiteral("Password"));
                entries[i].source = copy;
            } else {
                // Without a copy the file is left out, because packing the original would carry
                // the password along.
                entries.removeAt(i);
            }
            // Leaving the loop here also keeps the index valid, as removeAt has moved the later
            // entries up.
            break;
        }
    }

    // Long names into the nested archive.
    std::unique_ptr<CTempFolder> longWork;
    QStringList longNames;
    QList<PackEntry> kept;
    for (const PackEntry& entry : entries) {
        if (!isLongStoredName(entry.stored)) {
            kept.append(entry);
            continue;
        }
        // Created with the first long name only, so a null longWork later means that no nested
        // archive is needed.
        if (!longWork)
            longWork = std::make_unique<CTempFolder>();
        // Numbered before the name is appended, so "2.@@@" belongs to longNames[2]. The loop that
        // fills the nested archive rebuilds the file names from the same index.
        const QString copy = longWork->GetFolder() + QStringLiteral("/%1.@@@").arg(longNames.size());
        // Unlike a missing picture, a failed copy ends the pack: going on would give an archive
        // without a file the project has.
        if (!QFile::copy(entry.source, copy)) {
            sinks.report(formatMessage(loadText(TextNotCopied), {FormatArg(QDir::toNativeSeparators(entry.source)),
                                                                 FormatArg(QDir::toNativeSeparators(copy))}),
                         OutError);
            return PackStatus::Failed;
        }
        longNames << entry.stored;
    }
    if (longWork) {
        const QString list = longWork->GetFolder() + u'/' + LongNameListName;
        QString error;
        QList<PackEntry> nested;
        for (int i = 0; i < longNames.size(); ++i)
            nested.append({longWork->GetFolder() + QStringLiteral("/%1.@@@").arg(i), QStringLiteral("%1.@@@").arg(i)});
        nested.append({list, LongNameListName});
        const QString nestedPath = longWork->GetFolder() + u'/' + NestedArchiveName;
        // The list file must be on disk before the nested archive reads it, which the order of the
        // || operands ensures. The sinks passed here have no progress function, so the bar shows
        // only the writing of the outer archive.
        if (!writeFile(list, longNameListText(longNames)) || !writeArchive(nestedPath, nested, ArchiveSinks{
                                                                 {}, sinks.output, sinks.clearOutput}, &error)) {
            sinks.report(formatMessage(loadText(TextNotWritten), {FormatArg(QDir::toNativeSeparators(nestedPath)),
                                                                  FormatArg(error)}),
                         OutError);
            return PackStatus::Failed;
        }
        // The nested archive stands in for the long entries in kept, while entries still holds the
        // full list.
        kept.append({nestedPath, prefix + NestedArchiveName});
    }

    // Written in the working folder and put in place in one step: a pack that stops
    // leaves the previous archive whole and nothing beside it. A second try, as a write
    // can fail once on a busy disk.
    QString error;
    const QString written = work.GetFolder() + u'/' + QFileInfo(archivePath).fileName();
    if (!writeArchive(written, kept, sinks, &error) && !writeArchive(written, kept, sinks, &error)) {
        sinks.report(formatMessage(loadText(TextNotWritten), {FormatArg(QDir::toNativeSeparators(archivePath)),
                                                              FormatArg(error)}),
                     OutError);
        return PackStatus::Failed;
    }
    // The password file makes the archive owner-only, whatever mode the file itself or an
    // older archive had.
    if (std::any_of(entries.begin(), entries.end(), [](const PackEntry& entry) {
            // Only the last part of the name counts, in either case, so "Press\sub\password.dat"
            // is found too. Searching entries rather than kept includes a file that went into the
            // nested archive.
            return entry.stored.section(u'\\', -1).compare(QLatin1String("PASSWORD.DAT"), Qt::CaseInsensitive) == 0;
        }))
        QFile::setPermissions(written, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A result of 0 means success; other values are system error codes, as the message text is
    // made from them.
    if (const int code = ReplaceFileWith(written, archivePath)) {
        sinks.report(formatMessage(loadText(TextNotWritten), {FormatArg(QDir::toNativeSeparators(archivePath)),
                                                              FormatArg(qt_error_string(code))}),
                     OutError);
        return PackStatus::Failed;
    }
    if (upload) {
        // Written only once the archive is in place, so Driver.cfg does not name an upload that
        // failed. The title is recorded because the fixed name "Project.zip" does not carry it.
        PrivateProfile config(driverConfigPath(projectFolder), DriverConfigCodePage);
        config.writeString(UploadSection, QStringLiteral("Projectname"), job.title);
        config.writeString(UploadSection, QStringLiteral("File1"), UploadArchive);
        protectDriverConfig(projectFolder);
    } else {
        sinks.report(formatMessage(loadText(TextWritten), {FormatArg(QDir::toNativeSeparators(archivePath))}),
                     OutNormal);
    }
    // The names describe the outer archive: of five entries with two long names, storedNames gets
    // four, the three short ones and the nested archive, and longNames is 2.
    if (result) {
        result->archivePath = archivePath;
        result->storedNames.clear();
        for (const PackEntry& entry : kept)
            result->storedNames << entry.stored;
        result->longNames = int(longNames.size());
    }
    return PackStatus::Packed;
}
