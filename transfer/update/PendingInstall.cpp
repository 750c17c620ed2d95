/*
 * Carries files that could not be replaced over to the next program start and reports the outcome
 * there. addPendingFile() stores a copy and notes its destination in a manifest,
 * finishPendingFiles() later puts the copies in place, and runInstallationReport() counts what is
 * still left, so it has to come after finishPendingFiles(). Between the two runs the state lives
 * in the pending folder and in the counts that storeInstallCounts() writes to the program
 * settings.
 */
#include "PendingInstall.h"

#include "FileTree.h"
#include "InstallFiles.h"
#include "InstallFolder.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "PathConfinement.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"
#include "TempFolderList.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr unsigned TextLeftFile = 9014;
constexpr unsigned TextNotWritten = 9015;
constexpr unsigned TextWritten = 9016;
constexpr unsigned TextWithErrors = 9020;
constexpr unsigned TextDone = 9021;
constexpr unsigned TextPendingLeft = 5665;
constexpr unsigned TextApplication = 128;
const QString Indent(10, u' ');
const QString Section = QStringLiteral("UpdateInfo");
const QString FilesSection = QStringLiteral("Files");

QString withSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

QString pendingFolderOf(const QString& installFolder)
{
    return withSlash(installFolder) + QLatin1String(PendingInstallName);
}

}  // namespace

bool addPendingFile(const QString& installFolder, const QString& source, const QString& destination)
{
    const QString pending = pendingFolderOf(installFolder);
    if (!QDir().mkpath(pending))
        return false;
    // The manifest holds the path relative to the installation folder, and finishPendingFiles()
    // joins it to that folder again. For a destination outside, the relative path would begin with
    // "..".
    const QString relative = QDir(withSlash(installFolder)).relativeFilePath(destination);
    if (!isConfinedName(relative))
        return false;
    const QFileInfo info(source);
    QString name = info.fileName();
    // Files of one name from different folders share this flat folder, and the name is also the
    // manifest key, so it must be unique. A second Foo.vis becomes Foo~1.vis, a third Foo~2.vis.
    // The manifest's own name is reserved.
    for (int n = 1; QFileInfo::exists(pending + u'/' + name) || name == QLatin1String(PendingManifestName); ++n)
        name = info.completeBaseName() + QStringLiteral("~%1.").arg(n) + info.suffix();
    if (!QFile::copy(source, pending + u'/' + name))
        return false;
    PrivateProfile manifest(pending + u'/' + QLatin1String(PendingManifestName));
    return manifest.writeString(FilesSection, name, relative);
}

void clearPendingFolder(const QString& installFolder)
{
    const QString pending = pendingFolderOf(installFolder);
    if (QFileInfo::exists(pending))
        g_DeleteRecursive(pending);
}

void storeInstallCounts(int errors, int warnings)
{
    ProgramSettings::writeInt(Section, QStringLiteral("ErrorCount"), errors);
    ProgramSettings::writeInt(Section, QStringLiteral("WarningCount"), warnings);
}

void finishPendingFiles(const QString& installFolder, const std::function<bool(const QString&, const QString&)>& move)
{
    const QString pending = pendingFolderOf(installFolder);
    const QString manifestPath = pending + u'/' + QLatin1String(PendingManifestName);
    if (!QFileInfo::exists(manifestPath))
        return;
    // Makes the manifest come from disk and not from values cached earlier.
    PrivateProfile::clearCache();
    PrivateProfile manifest(manifestPath);
    // The names are listed beforehand, so deleteKey() in the loop does not disturb the iteration.
    const QStringList names = manifest.sectionKeys(FilesSection);
    for (const QString& name : names) {
        const QString relative = manifest.getString(FilesSection, name);
        const QString source = confinedPath(pending, name);
        const QString destination = confinedPath(installFolder, relative);
        // The paths are checked again here, since the manifest or the links on disk may have
        // changed since it was written. A refused entry keeps its file and its manifest line.
        if (source.isEmpty() || destination.isEmpty() || !staysInside(installFolder, destination)) {
            outtext(formatMessage(loadText(TextNotWritten), {FormatArg(Indent), FormatArg(relative)}), OutError, 2);
            continue;
        }
        // The result is not needed: without the folder, the copy in replaceWithBackup() fails and
        // the entry is kept.
        QDir().mkpath(QFileInfo(destination).path());
        const ReplaceResult result = replaceWithBackup(source, destination, nullptr, move);
        if (result == ReplaceResult::Created || result == ReplaceResult::Replaced) {
            // File and entry go only after success. What fails stays complete for the next start,
            // and the report counts it as an error.
            QFile::remove(source);
            manifest.deleteKey(FilesSection, name);
            outtext(formatMessage(loadText(TextWritten), {FormatArg(Indent), FormatArg(QDir::toNativeSeparators(destination))}),
                    OutNormal, 2);
        } else {
            outtext(formatMessage(loadText(TextNotWritten), {FormatArg(Indent), FormatArg(QDir::toNativeSeparators(destination))}),
                    OutError, 2);
        }
    }
    if (manifest.sectionKeys(FilesSection).isEmpty())
        QFile::remove(manifestPath);
}

InstallReport runInstallationReport(const QString& installFolder)
{
    InstallReport report;
    const QString pending = pendingFolderOf(installFolder);

    // The lines mirrored into output.txt while no project was active, shown again.
    QFile mirror(withSlash(installFolder) + QStringLiteral("output.txt"));
    // The text is read in full and the file closed before the tab is cleared, so lines written
    // during the replay cannot mix with those being read.
    QByteArray kept;
    const bool read = mirror.open(QIODevice::ReadOnly);
    if (read)
        kept = mirror.readAll();
    mirror.close();
    clearouttextwin(2);
    if (read) {
        // A leading number in brackets is the line's kind: "(2)abc" is shown as "abc" with kind 2,
        // a line without it as OutNormal.
        static const QRegularExpression prefix(QStringLiteral("^\\((\\d+)\\)"));
        const QString text = QString::fromUtf8(kept);
        qsizetype start = 0;
        // Only lines closed by CR LF are shown; end + 2 steps over that pair.
        for (qsizetype end; (end = text.indexOf(QStringLiteral("\r\n"), start)) >= 0; start = end + 2) {
            QString line = text.mid(start, end - start);
            int kind = OutNormal;
            const QRegularExpressionMatch match = prefix.match(line);
            if (match.hasMatch()) {
                kind = match.captured(1).toInt();
                line = line.mid(match.capturedLength());
            }
            outtext(line, kind, 2);
        }
    }

    report.errors = ProgramSettings::getInt(Section, QStringLiteral("ErrorCount"), 0);
    report.warnings = ProgramSettings::getInt(Section, QStringLiteral("WarningCount"), 0);
    // Each remaining file or folder adds one error, hidden ones included: a stored count of 1 and
    // two left files report 3. The stored count itself is not changed.
    const QStringList left = QDir(pending).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : left) {
        if (name == QLatin1String(PendingManifestName))
            continue;
        ++report.errors;
        ++report.leftFiles;
        outtext(formatMessage(loadText(TextLeftFile), {FormatArg(QStringLiteral("\t")), FormatArg(name)}), OutError, 2);
    }
    showInstallResult(report.errors, report.warnings);

    // The manifest alone does not keep the folder. If there was no folder at all, folderRemoved
    // becomes true as well.
    if (report.leftFiles == 0) {
        g_DeleteRecursive(pending);
        report.folderRemoved = !QFileInfo::exists(pending);
        if (!report.folderRemoved) {
            // The main window retries the deletion; its timer starts with the list's first entry
            // (it is running already while the list holds others).
            if (!g_aTempFolders.contains(pending))
                g_aTempFolders.append(pending);
            if (g_aTempFolders.size() == 1)
                startTempFolderRetry();
        }
    } else {
        reportPendingLeft(pending, installFolder, loadText(TextApplication));
    }
    return report;
}

void reportPendingLeft(const QString& pendingFolder, const QString& installFolder, const QString& name)
{
    const QString folder = QDir::toNativeSeparators(pendingFolder);
    const QString target = QDir::toNativeSeparators(installFolder);
    outtext(formatMessage(loadText(TextPendingLeft), {FormatArg(folder), FormatArg(target), FormatArg(name)}),
            OutWarning, 2);
    DisplayUserMessage(TextPendingLeft, CaptionWarning, MessageBox::Ok | MessageBox::IconInformation, folder, target,
                       name);
}

void showInstallResult(int errors, int warnings)
{
    // The warning count is the first insert and the error count the second, the reverse of the
    // parameter order.
    if (errors || warnings)
        DisplayUserMessage(TextWithErrors, CaptionError, MessageBox::Ok | MessageBox::IconWarning,
                           QString::asprintf("%i", warnings), QString::asprintf("%i", errors));
    else
        DisplayUserMessage(TextDone, CaptionWarning, MessageBox::Ok | MessageBox::IconInformation);
}
