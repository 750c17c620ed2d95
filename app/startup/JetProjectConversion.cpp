/*
 * Converts Jet files by running an external converter process and swapping its results into the
 * places of the originals. ConvertJetProject does its checks and asks the user first, then
 * converts each file into a temporary neighbour and validates it. Renaming starts only when every
 * file has passed, so a failure before that leaves the originals under their own names. The
 * preview class uses the same process runner for Jet files and passes other formats to the
 * built-in reader. Both share the converter path and time limit held here, and the rest of the
 * program reaches them only after installJetConversion has run.
 */
#include "JetProjectConversion.h"

#include "ApplicationHooks.h"
#include "FileSignature.h"
#include "JetConversion.h"
#include "OutText.h"
#include "ProgramSettings.h"
#include "ProjectInfoReader.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "LanguagePack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

#include <vector>

namespace {

constexpr unsigned TextNoProject = 51889;
constexpr unsigned TextConvertQuestion = 80500;
constexpr unsigned TextConversionFailed = 80501;
constexpr unsigned TextFolderReadOnly = 80502;
constexpr unsigned TextConverterTimedOut = 80504;
constexpr unsigned TextConverted = 80505;
constexpr unsigned TextNotConverted = 80506;
constexpr unsigned TextBadName = 80507;
constexpr unsigned TextConverterMissing = 80508;
constexpr unsigned TextOriginalKept = 80509;

QString g_converterPath;
int g_timeLimit = 120000;

// Read from the settings at each call, so a changed code page applies to the next converter run;
// 1252 is the default.
int windowsCodePage() { return ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("JetCodePage"), 1252); }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// One file on its way through the conversion: the converter's report fills tables and
// notConverted, validation compares tables with the new file, and putInPlace uses the two paths.
struct Job {
    QString original;
    QString converted;  // beside it while it is checked
    std::vector<jet::TableCount> tables;
    QStringList notConverted;
};

// Why a run failed, as the user reads it; empty when it succeeded.
QString failureOf(const JetConverterRun& run)
{
    // Tested first because a run over time keeps exitCode at -1 and would otherwise be taken for
    // an unreadable file. The word itself is not shown: refuse chooses its message by
    // run.timedOut.
    if (run.timedOut)
        return QStringLiteral("timeout");
    if (run.crashed)
        return QStringLiteral("The converter stopped unexpectedly.");
    if (run.exitCode != 0)
        return run.errorText.trimmed().isEmpty() ? QStringLiteral("The file cannot be read.") : run.errorText.trimmed();
    return QString();
}

// Splits the converter's report at tabs. A line "table", "Motors", "12" records 12 for Motors; a
// line of two fields adds its second field to notConverted; lines of another shape are ignored.
void parseReport(const QString& output, Job* job)
{
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u'\t');
        if (parts.size() == 3 && parts[0] == QLatin1String("table"))
            job->tables.push_back({parts[1], parts[2].toLongLong()});
        else if (parts.size() == 2)
            job->notConverted << parts[1];
    }
}

bool folderTakesFiles(const QString& folder)
{
    // Creates a real file instead of reading permission flags, which do not tell of a read-only
    // file system, for example. QTemporaryFile deletes the probe again when it goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.vistrel-probe-XXXXXX"));
    return probe.open();
}

void removeConverted(const std::vector<Job>& jobs)
{
    for (const Job& job : jobs) {
        QFile::remove(job.converted);
        // SQLite keeps its rollback journal under this name; a converter stopped midway can leave
        // one behind. Removing a file that does not exist merely returns false.
        QFile::remove(job.converted + QStringLiteral("-journal"));
    }
}

// Shows why path was not converted; nothing of it is left behind.
bool refuse(const QString& path, const JetConverterRun& run, const QString& failure)
{
    // The limit is kept in milliseconds and shown in seconds, so 120000 appears as 120. Exit code
    // 3 has its own text; other failures show the given reason. The result is false in each case,
    // so a caller can return it directly.
    if (run.timedOut)
        DisplayUserMessage(TextConverterTimedOut, CaptionError, 0, native(path), jetConverterTimeLimit() / 1000);
    else if (run.exitCode == 3)
        DisplayUserMessage(TextBadName, CaptionError, 0, native(path));
    else
        DisplayUserMessage(TextConversionFailed, CaptionError, 0, native(path), failure);
    return false;
}

// The Jet databases of the project folder (symbol databases and the like).
QStringList folderDatabases(const QString& projectPath)
{
    const QFileInfo info(projectPath);
    // For "/p/Plant.mdb" this is the folder "/p/Plant". Only the last suffix is dropped, so
    // "/p/A.B.mdb" leads to "/p/A.B".
    const QDir folder(info.absolutePath() + u'/' + info.completeBaseName());
    QStringList found;
    if (!folder.exists())
        return found;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.mdb"), QStringLiteral("*.MDB")}, QDir::Files)) {
        // The content decides, not the extension: an .mdb file that is not in a Jet format stays
        // out of the list and is not converted.
        if (dao::isJet(dao::detectFileFormat(file.absoluteFilePath())) && !found.contains(file.absoluteFilePath()))
            found << file.absoluteFilePath();
    }
    return found;
}

// Renames every original to "<file>.jet" and every converted file into its place; on a
// failure the renames done so far are taken back.
bool putInPlace(const std::vector<Job>& jobs, QString* failedFile)
{
    // Points into jobs, which does not change during the loop. It holds only files whose two
    // renames both succeeded.
    std::vector<const Job*> done;
    for (const Job& job : jobs) {
        const QString kept = job.original + QStringLiteral(".jet");
        // If the second rename fails, the comma expression gives the original its name back and
        // still yields false. The current file is therefore restored here, and the loop below
        // deals only with the earlier ones.
        const bool ok = QFile::rename(job.original, kept) && (QFile::rename(job.converted, job.original)
                                                              || (QFile::rename(kept, job.original), false));
        if (!ok) {
            // The converted file has to leave the original's name first, since QFile::rename does
            // not replace an existing file. Afterwards the converted files carry their temporary
            // names again, where removeConverted finds them.
            for (auto it = done.rbegin(); it != done.rend(); ++it) {
                QFile::rename((*it)->original, (*it)->converted);
                QFile::rename((*it)->original + QStringLiteral(".jet"), (*it)->original);
            }
            *failedFile = job.original;
            return false;
        }
        done.push_back(&job);
    }
    return true;
}

// Jet files show their preview through the converter; everything else through the
// database reader.
class JetAwarePreview final : public ProjectInfoReader {
public:
    bool ReadProjectInfo(const QString& databasePath, ProjectPreview* info) override
    {
        if (!dao::isJet(dao::detectFileFormat(databasePath))) {
            // With no reader installed, projectInfoReader() returns the built-in one. Without this
            // step the call would come back to this object and recurse without end, and it must be
            // installed again before returning.
            setProjectInfoReader(nullptr);
            const bool found = projectInfoReader().ReadProjectInfo(databasePath, info);
            setProjectInfoReader(this);
            return found;
        }
        // Blocks the caller until the converter ends or its time limit is reached.
        const JetConverterRun run = runJetConverter(
            {QStringLiteral("--info"), QStringLiteral("--codepage"), QString::number(windowsCodePage()), databasePath});
        if (!failureOf(run).isEmpty())
            return false;
        ProjectPreview p;
        // Each line is "key=value", split at the first '=' only: "Author=A=B" gives the key
        // "author" and the value "A=B". Keys are compared in lower case, unknown ones are skipped,
        // and "custumer" has to be spelled as the converter writes it.
        for (const QString& line : run.output.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype eq = line.indexOf(u'=');
            const QString key = line.left(eq).toLower();
            const QString value = line.mid(eq + 1);
            if (key == QLatin1String("comment"))
                p.comment = value;
            else if (key == QLatin1String("author"))
                p.author = value;
            else if (key == QLatin1String("custumer"))
                p.customer = value;
            else if (key == QLatin1String("version"))
                p.version = value;
            else if (key == QLatin1String("project"))
                p.project = value;
            else if (key == QLatin1String("date"))
                p.date = value;
        }
        if (info)
            *info = p;
        return true;
    }
};

// Has static lifetime because setProjectInfoReader keeps only a pointer to it.
JetAwarePreview g_preview;

}  // namespace

QString jetConverterPath()
{
    if (!g_converterPath.isEmpty())
        return g_converterPath;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vistrel-jetconv");
}

// An empty path brings back the default beside the program.
void setJetConverterPath(const QString& path) { g_converterPath = path; }

int jetConverterTimeLimit() { return g_timeLimit; }

void setJetConverterTimeLimit(int milliseconds) { g_timeLimit = milliseconds; }

// Runs the converter synchronously and reports the outcome in the result, not by a message. When
// the process does not start or runs over time, exitCode stays at -1 and output stays empty.
JetConverterRun runJetConverter(const QStringList& arguments)
{
    JetConverterRun run;
    QProcess process;
    process.setProgram(jetConverterPath());
    process.setArguments(arguments);
    process.start();
    // The ten seconds cover the start alone; the time limit below counts from here on. A failed
    // start is reported as a crash.
    if (!process.waitForStarted(10000)) {
        run.crashed = true;
        run.errorText = process.errorString();
        return run;
    }
    if (!process.waitForFinished(g_timeLimit)) {
        // Over time: the reader is stopped, whatever it was doing.
        process.kill();
        // Gives the killed process time to end before QProcess is destroyed and before the caller
        // deletes its half-written output.
        process.waitForFinished(5000);
        run.timedOut = true;
        return run;
    }
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errorText = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool ConvertJetProject(const QString& path)
{
    if (!QFileInfo::exists(jetConverterPath())) {
        DisplayUserMessage(TextConverterMissing, CaptionError, 0, native(jetConverterPath()));
        return false;
    }
    // Only a project is converted: a Jet file without the project-info table is left as it is.
    const JetConverterRun probe = runJetConverter({QStringLiteral("--info"), path});
    // Exit code 2 must be caught before failureOf, which would turn it into a general conversion
    // error.
    if (!probe.timedOut && !probe.crashed && probe.exitCode == 2) {
        DisplayUserMessage(TextNoProject, CaptionWarning, 0, native(path));
        return false;
    }
    if (const QString failure = failureOf(probe); !failure.isEmpty())
        return refuse(path, probe, failure);

    const QString folder = QFileInfo(path).absolutePath();
    // Tested before the question, so the user is not asked about a conversion that could not be
    // written.
    if (!folderTakesFiles(folder)) {
        DisplayUserMessage(TextFolderReadOnly, CaptionError, 0, native(folder));
        return false;
    }
    if (DisplayUserMessage(TextConvertQuestion, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion,
                           native(path))
        != Answer::Yes)
        return false;

    std::vector<Job> jobs;
    // The project itself has to stay first in the list: the loop below passes --project for the
    // first file only.
    QStringList files{QFileInfo(path).absoluteFilePath()};
    files << folderDatabases(path);
    for (const QString& file : files) {
        if (QFileInfo::exists(file + QStringLiteral(".jet"))) {
            DisplayUserMessage(TextOriginalKept, CaptionError, 0, native(file + QStringLiteral(".jet")));
            return false;
        }
        if (!folderTakesFiles(QFileInfo(file).absolutePath())) {
            DisplayUserMessage(TextFolderReadOnly, CaptionError, 0, native(QFileInfo(file).absolutePath()));
            return false;
        }
    }
    const QString codePage = QString::number(windowsCodePage());
    for (const QString& file : files) {
        Job job;
        job.original = file;
        const QFileInfo info(file);
        // "/p/Plant.mdb" becomes "/p/.Plant.mdb.converting". Staying in the same folder keeps the
        // later rename within one file system, and the ending keeps the file out of the "*.mdb"
        // search.
        job.converted = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".converting");
        // Clears what an interrupted earlier conversion may have left under this name.
        QFile::remove(job.converted);
        QStringList arguments{QStringLiteral("--codepage"), codePage};
        if (jobs.empty())
            arguments.prepend(QStringLiteral("--project"));
        arguments << file << job.converted;
        const JetConverterRun run = runJetConverter(arguments);
        // Added before the result is examined, so that removeConverted also deletes the partial
        // output of a failed run.
        jobs.push_back(job);
        QString failure = failureOf(run);
        if (failure.isEmpty()) {
            parseReport(run.output, &jobs.back());
            // A validation failure comes after a run with exit code 0, so refuse shows the general
            // message with this text.
            jet::validateConversion(jobs.back().converted, jobs.back().tables, &failure);
        }
        if (!failure.isEmpty()) {
            // One failed file ends the whole conversion, so the finished copies of the earlier
            // files are deleted as well.
            removeConverted(jobs);
            return refuse(file, run, failure);
        }
    }
    QString failedFile;
    if (!putInPlace(jobs, &failedFile)) {
        removeConverted(jobs);
        DisplayUserMessage(TextConversionFailed, CaptionError, 0, native(failedFile),
                           QStringLiteral("The file cannot be renamed."));
        return false;
    }
    // Reported only after the renames, when the conversion is final. Contents that could not be
    // converted give a warning and do not make the conversion fail.
    for (const Job& job : jobs) {
        outtext_outp(formatMessage(loadText(TextConverted), {FormatArg(native(job.original)),
                                                             FormatArg(int(job.tables.size()))}),
                     OutNormal);
        if (!job.notConverted.isEmpty())
            outtext_outp(formatMessage(loadText(TextNotConverted), {FormatArg(job.notConverted.join(QStringLiteral(", ")))}),
                         OutWarning);
    }
    return true;
}

void installJetConversion()
{
    applicationHooks().convertJetProject = ConvertJetProject;
    setProjectInfoReader(&g_preview);
}
