/*
 * Turns the package's table of contents into rows and installs the ticked ones. fill() gives each
 * row its paths, versions, state and a preset tick; the caller may change the ticks through rows()
 * before finish() works through the same list. finish() asks where needed, fetches if it can, and
 * hands over to installRow(), which copies the file and then its version file through copyFile().
 * A destination that cannot be moved away is left to the pending folder. Errors and warnings add
 * up in one Result, and rows not fully installed stay listed.
 */
#include "PackageInstallation.h"

#include "FileVersion.h"
#include "InstallFiles.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "PathConfinement.h"
#include "PathJoin.h"
#include "PendingInstall.h"
#include "PrivateProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int ValueSize = 100;
const QString Indent(10, u' ');
const QString NoVersion = QStringLiteral("----");
// Each word is both a key prefix in [Contents], such as VISU0, and a folder ending, such as
// System_VISU. Their order is the row order.
const char* const Kinds[] = {"GRAPHIC", "VISU", "TEXT"};

constexpr unsigned TextApplication = 128;
constexpr unsigned TextProfileList = 9007;
constexpr unsigned TextNotInstalled = 9009;
constexpr unsigned TextInstalling = 9010;
constexpr unsigned TextSourceMissing = 9013;
constexpr unsigned TextNotWritten = 9015;
constexpr unsigned TextWritten = 9016;
constexpr unsigned TextOlderVisu = 9017;
constexpr unsigned TextOlderVisu2 = 9018;
constexpr unsigned TextOlderVisu3 = 9019;
constexpr unsigned TextBackup = 9022;
constexpr unsigned QuestionSame = 9011;
constexpr unsigned QuestionOlder = 9012;

void out(unsigned id, std::initializer_list<FormatArg> args, int kind = OutNormal)
{
    outtext(formatMessage(loadText(id), args), kind, 2);
}

int compareCi(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }

QString withSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// The version file sits beside its file: sub/Foo.vis gives sub/Foo.DAT. A bare Foo.vis gives
// Foo.DAT, without the "./" that info.path() would bring in.
QString datName(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return (info.path() == QLatin1String(".") && !path.startsWith(u'.') ? QString() : info.path() + u'/')
           + (dot > 0 ? name.left(dot) : name) + QStringLiteral(".DAT");
}

}  // namespace

// The trailing slashes let names be appended directly and make programCopy() match whole folder
// names. An empty program folder stays empty, as a slash alone would mean the root.
PackageInstallation::PackageInstallation(QString installFolder, QString tempFolder, QString programFolder)
    : m_install(withSlash(installFolder)), m_temp(withSlash(tempFolder)),
      m_program(programFolder.isEmpty() ? QString() : withSlash(programFolder))
{
}

// The program folder's file at the destination's place; empty without one.
QString PackageInstallation::programCopy(const QString& destination) const
{
    if (m_program.isEmpty() || destination.isEmpty() || !destination.startsWith(m_install))
        return {};
    return confinedPath(m_program, destination.mid(m_install.size()));
}

bool PackageInstallation::hasContents() const { return QFileInfo::exists(m_temp + contentsName()); }

QString PackageInstallation::shownName(const QString& name)
{
    if (name.size() >= 9) {
        // The fourth character is overwritten before the comparison, so "SPS Mode Foo" and
        // "sps_mode Foo" both become "Foo".
        QString head = name.left(9);
        head[3] = u'-';
        if (compareCi(head, QStringLiteral("SPS-Mode ")) == 0)
            return name.mid(9);
    }
    return name;
}

QString PackageInstallation::backupName(const QString& path) { return numberedBackupName(path); }

QString PackageInstallation::installedKindVersion(const QString& versionFile, bool visu)
{
    auto versionOf = [](const QString& file) {
        return PrivateProfile(file).getString(QStringLiteral("INFO"), QStringLiteral("VERSION"), QString(), ValueSize);
    };
    const QFileInfo info(versionFile);
    const QString name = info.fileName();
    const qsizetype first = name.indexOf(u'_');
    const qsizetype last = name.lastIndexOf(u'_');
    if (!visu || first < 0) {
        return info.exists() ? versionOf(versionFile) : QString();
    }
    // Dated VISU version files: the highest version of all dates counts.
    const QString pattern = name.left(first) + QStringLiteral("_??_??_??") + name.mid(last);
    QDir folder(info.path());
    QString best;
    const QStringList matches = folder.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& match : matches) {
        const QString version = versionOf(folder.filePath(match));
        // Versions compare as text, character by character, so numbers order correctly only when
        // written with equal width: 2.05 is below 2.10. Files without a version are passed over.
        if (!version.isEmpty() && (best.isEmpty() || compareCi(version, best) > 0))
            best = version;
    }
    return best;
}

// confinedPath() judges the name against its folder, then staysInside() resolves links on disk
// against the whole installation folder. An empty result marks the row as refused, which
// installRow() reports.
QString PackageInstallation::confined(const QString& folder, const QString& name) const
{
    const QString path = confinedPath(folder, name);
    if (path.isEmpty() || !staysInside(m_install, path))
        return {};
    return path;
}

void PackageInstallation::fill()
{
    m_rows.clear();
    for (const char* kind : Kinds)
        addKindRows(QLatin1String(kind));
    addSystemRows();
}

void PackageInstallation::addKindRows(const QString& kind)
{
    const PrivateProfile nfo(m_temp + contentsName());
    const QString kindFolder = m_install + QStringLiteral("System_") + kind + u'/';
    const bool visu = kind == QLatin1String("VISU");
    for (int n = 0;; ++n) {
        // [Contents] names the sections as VISU0, VISU1 and so on, and each section numbers its
        // files the same way. A gap in the numbers ends the list; what follows it is not read.
        const QString section = nfo.getString(QStringLiteral("Contents"), kind + QString::number(n), QString(), ValueSize);
        if (section.isEmpty())
            break;
        for (int i = 0;; ++i) {
            const QString index = QString::number(i);
            const QString file = nfo.getString(section, QStringLiteral("FileName") + index, QString(), ValueSize);
            if (file.isEmpty())
                break;
            InstallRow row;
            row.section = section;
            row.name = shownName(nfo.getString(section, QStringLiteral("Name") + index, QString(), ValueSize));
            const QString appl = nfo.getString(section, QStringLiteral("Appl-Version") + index, QString(), ValueSize);
            const QString drv = nfo.getString(section, QStringLiteral("Drv-Version") + index, QString(), ValueSize);
            row.version = appl + u'/' + drv;
            row.wanted = kindFolder + file;
            row.source = confinedPath(m_temp, file);
            row.sourceVersion = row.source.isEmpty() ? QString() : datName(row.source);
            row.destination = confined(kindFolder, file);
            row.destinationVersion = row.destination.isEmpty() ? QString() : datName(row.destination);
            // Without an installed copy the program's own is the one in use.
            QString installed = row.destination.isEmpty() ? QString() : installedKindVersion(row.destinationVersion, visu);
            if (installed.isEmpty() && !row.destination.isEmpty()) {
                const QString program = programCopy(row.destinationVersion);
                if (!program.isEmpty())
                    installed = installedKindVersion(program, visu);
            }
            if (installed.isEmpty()) {
                row.state = StateNew;
                row.installed = NoVersion;
            } else {
                row.installed = installed;
                const qsizetype slash = installed.indexOf(u'/');
                const QString iAppl = slash < 0 ? installed : installed.left(slash);
                const QString iDrv = slash < 0 ? QString() : installed.mid(slash + 1);
                const int a = compareCi(iAppl, appl), d = compareCi(iDrv, drv);
                // The state rates the package against what is installed, and one higher part on
                // the installed side is enough for StateOlder. Installed 1.10/2.00 against a
                // package with 1.05/2.10 gives a above 0 and d below 0, hence StateOlder.
                row.state = (a > 0 || d > 0) ? StateOlder : (a != 0 || d != 0) ? StateNewer : StateSame;
            }
            // Relies on the numeric order of the states: 0, 1 and 2 start ticked. StateSame (4)
            // and StateOlder (8) must be ticked by the caller, and finish() then asks about them.
            row.ticked = row.state <= StateNewer;
            m_rows.append(row);
        }
    }
}

void PackageInstallation::addSystemRows()
{
    const PrivateProfile nfo(m_temp + contentsName());
    const QString section = QStringLiteral("System");
    for (int i = 0;; ++i) {
        const QString index = QString::number(i);
        const QString file = nfo.getString(section, QStringLiteral("FileName") + index, QString(), ValueSize);
        if (file.isEmpty())
            break;
        InstallRow row;
        row.section = loadText(TextApplication);
        const QString name = nfo.getString(section, QStringLiteral("Name") + index, QString(), ValueSize);
        row.name = name == QLatin1String("@PRF@") ? loadText(TextProfileList) : name;
        row.version = nfo.getString(section, QStringLiteral("Appl-Version") + index, QString(), ValueSize);
        const QString location = nfo.getString(section, QStringLiteral("Location") + index, QString(), ValueSize);
        const QString target = location.isEmpty() ? QFileInfo(toSlashes(file)).fileName() : location;
        row.wanted = location.isEmpty() ? m_install + target : location;
        row.source = confinedPath(m_temp, file);
        row.destination = confined(m_install, target);
        QString description, installed = NoVersion;
        QString inUse = row.destination;
        if (!inUse.isEmpty() && !QFileInfo::exists(inUse)) {
            const QString program = programCopy(inUse);
            if (!program.isEmpty() && QFileInfo::exists(program))
                inUse = program;
        }
        const bool exists = !inUse.isEmpty() && g_GetVersion(inUse, &description, &installed) != 0;
        row.installed = installed.isEmpty() ? NoVersion : installed;
        if (!exists) {
            row.state = StateNew;
        } else {
            const int c = compareCi(row.installed, row.version);
            // Equal texts that are both ---- say nothing about age, so they get StateBothNone,
            // which starts ticked and installs without a question.
            if (c == 0)
                row.state = row.installed == NoVersion ? StateBothNone : StateSame;
            else
                row.state = c < 0 ? StateNewer : StateOlder;
        }
        row.ticked = row.state <= StateNewer;
        m_rows.append(row);
    }
}

// Writes only to a log that is there already: without an Install.LOG nothing is created and the
// line is dropped. A log that cannot be opened does not stop the installation either.
void PackageInstallation::appendLog(const QString& line)
{
    QFile log(m_install + QStringLiteral("Install.LOG"));
    if (!log.exists() || !log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    log.write((line + QStringLiteral("\r\n")).toUtf8());
}

// Walks up to the first existing folder and puts each missing one in front, so parents are made
// first: with only /inst present, /inst/a/b gives /inst/a, then /inst/a/b. Making them singly
// gives each its own log line. After a failure the folders made so far remain.
bool PackageInstallation::makeFolders(const QString& folder, bool log)
{
    if (QFileInfo(folder).isDir())
        return true;
    QStringList missing;
    QString probe = folder;
    while (!QFileInfo::exists(probe)) {
        missing.prepend(probe);
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            break;
        probe = parent;
    }
    for (const QString& dir : missing) {
        if (!QDir().mkdir(dir))
            return false;
        if (log)
            appendLog(QStringLiteral("Made Dir: ") + QDir::toNativeSeparators(dir));
    }
    return true;
}

// Only CopyFailed is reported and counted here. NoFolder and InUse come back without a message,
// because installRow() decides whether to report them or to keep the files for the next start.
PackageInstallation::StepResult PackageInstallation::copyFile(const QString& source, const QString& destination,
                                                              const InstallRow& row, bool log, Result& result)
{
    if (!makeFolders(QFileInfo(destination).path(), log))
        return NoFolder;
    QString backup;
    const ReplaceResult replaced = replaceWithBackup(source, destination, &backup, moveToBackup);
    if (replaced == ReplaceResult::InUse)
        return InUse;
    if (replaced == ReplaceResult::Failed) {
        out(TextNotWritten, {FormatArg(Indent), FormatArg(QDir::toNativeSeparators(destination))}, OutError);
        ++result.errors;
        return CopyFailed;
    }
    // A replaced file is logged under its backup's name, and log is cleared so that the lines for
    // a written file below appear for new files only.
    if (replaced == ReplaceResult::Replaced && log) {
        out(TextBackup, {FormatArg(Indent), FormatArg(QDir::toNativeSeparators(destination)),
                         FormatArg(QFileInfo(backup).fileName())});
        appendLog(QStringLiteral("File Copy: ") + QDir::toNativeSeparators(backup));
        log = false;
    }
    if (log) {
        appendLog(QStringLiteral("File Copy: ") + QDir::toNativeSeparators(destination));
        out(TextWritten, {FormatArg(Indent), FormatArg(QDir::toNativeSeparators(destination))});
    }
    // A row with a version file comes through here twice, so installing an older VISU file over a
    // newer one counts two warnings. The two further lines are left out for the DAT file.
    if (row.state == StateOlder
        && QFileInfo(destination).dir().dirName().compare(QLatin1String("system_visu"), Qt::CaseInsensitive) == 0) {
        out(TextOlderVisu, {FormatArg(Indent)}, OutWarning);
        ++result.warnings;
        if (!destination.endsWith(QLatin1String("DAT"), Qt::CaseInsensitive)) {
            out(TextOlderVisu2, {FormatArg(Indent), FormatArg(Indent)});
            out(TextOlderVisu3, {FormatArg(Indent), FormatArg(Indent)});
        }
    }
    return Done;
}

// The run counts as pending only when the file is really stored; otherwise it is an ordinary
// error, since the next start would have nothing to finish.
void PackageInstallation::leavePending(const QString& source, const QString& destination, Result& result)
{
    if (!addPendingFile(m_install, source, destination)) {
        out(TextNotWritten, {FormatArg(Indent), FormatArg(QDir::toNativeSeparators(destination))}, OutError);
        ++result.errors;
        return;
    }
    result.pending = true;
}

bool PackageInstallation::installRow(const InstallRow& row, Result& result)
{
    if (row.destination.isEmpty() || row.source.isEmpty()) {
        out(TextNotWritten, {FormatArg(Indent), FormatArg(QDir::toNativeSeparators(row.wanted))}, OutError);
        ++result.errors;
        return false;
    }
    const QString packageCopy = QFileInfo(m_temp).fileName();
    auto missing = [&](const QString& file) {
        out(TextSourceMissing, {FormatArg(Indent), FormatArg(QFileInfo(file).fileName()), FormatArg(packageCopy)},
            OutError);
        ++result.errors;
        return false;
    };
    // Both sources are checked before anything is touched, so a package lacking the version file
    // leaves the installed pair as it was. The check comes this late because fetch may only just
    // have delivered them.
    if (!QFileInfo(row.source).isFile())
        return missing(row.source);
    if (!row.sourceVersion.isEmpty() && !QFileInfo(row.sourceVersion).isFile())
        return missing(row.sourceVersion);

    const bool versioned = !row.destinationVersion.isEmpty();
    StepResult step = copyFile(row.source, row.destination, row, true, result);
    if (step == InUse) {
        // The version file waits with its file, so the next start puts both in place.
        leavePending(row.source, row.destination, result);
        if (versioned)
            leavePending(row.sourceVersion, row.destinationVersion, result);
        return false;
    }
    // The version file follows only after its file is in place, so that it does not announce a
    // version that was not written.
    if (step == Done && versioned) {
        step = copyFile(row.sourceVersion, row.destinationVersion, row, true, result);
        if (step == InUse) {
            leavePending(row.sourceVersion, row.destinationVersion, result);
            return false;
        }
    }
    // copyFile() left this case unreported; CopyFailed has already been counted there and must not
    // be counted twice.
    if (step == NoFolder) {
        out(TextNotWritten, {FormatArg(Indent), FormatArg(QDir::toNativeSeparators(row.destination))}, OutError);
        ++result.errors;
    }
    return step == Done;
}

PackageInstallation::Result PackageInstallation::finish(const AskFn& ask, const FetchFn& fetch)
{
    Result result;
    // Answers for all rows, per question; forgotten at the next Finish.
    int allSame = 0, allOlder = 0;
    // j moves on only for rows that stay; after removeAt(j) the next row has slid to the same
    // index.
    for (qsizetype j = 0; j < m_rows.size();) {
        const InstallRow row = m_rows[j];
        bool install = row.ticked;
        if (install && (row.state == StateSame || row.state == StateOlder)) {
            // Refers to the memory for this question, where 0 means not answered yet; no Answer
            // has that value. Only the two to-all answers are stored, so a plain Yes holds for one
            // row.
            int& all = row.state == StateSame ? allSame : allOlder;
            int answer = all;
            if (!answer) {
                answer = ask ? ask(row.state == StateSame ? QuestionSame : QuestionOlder,
                                   QDir::toNativeSeparators(row.destination.isEmpty() ? row.wanted : row.destination))
                             : int(Cancel);
                if (answer == YesToAll || answer == NoToAll)
                    all = answer;
            }
            // Without an ask callback the answer is Cancel, so no same or older version is
            // installed unasked. Rows installed before this one stay installed, and their counts
            // are returned.
            if (answer == Cancel) {
                result.cancelled = true;
                return result;
            }
            install = answer == Yes || answer == YesToAll;
        }
        if (!install) {
            out(TextNotInstalled, {FormatArg(row.name), FormatArg(row.version), FormatArg(row.section)});
            ++j;
            continue;
        }
        out(TextInstalling, {FormatArg(row.name), FormatArg(row.version), FormatArg(row.section)});
        // Must run before installRow(), which looks for the sources in the temporary folder.
        if (fetch)
            fetch(row);
        if (installRow(row, result))
            m_rows.removeAt(j);
        else
            ++j;
    }
    return result;
}
