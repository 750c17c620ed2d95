// The one routine through which every project, archive and package file is opened:
// the open dialog, the command line, dropped files, the recent-file list, unpacked
// archives and uploaded projects.
#include "AppContext.h"
#include "ApplicationHooks.h"
#include "CVisuApp.h"
#include "FileFilter.h"
#include "FileSignature.h"
#include "FrameDocument.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "ProgramGlobals.h"
#include "ProjectConversion.h"
#include "ProjectFileSelection.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr unsigned TextFileTypes = 6;
constexpr unsigned TextDialogTitle = 69;
constexpr unsigned TextReadOnly = 9023;
constexpr unsigned TextSaveAs = 61444;
constexpr unsigned TextFileNotFound = 51562;
constexpr unsigned TextNoProject = 51889;
constexpr unsigned TextAceDatabase = 80503;
constexpr unsigned TextOpenNotAvailable = 52980;
constexpr unsigned TextPackageNotAvailable = 52982;
const QString TemplateDatabase = QStringLiteral("Qpg.mdb");

bool endsWith(const QString& path, const char* extension)
{
    // The extension is given with its dot, four characters in all. A shorter path is compared
    // whole and does not match.
    return path.right(4).compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

void notAvailable(unsigned textId, const QString& path)
{
    outtext_outp(formatMessage(loadText(textId), {FormatArg(path)}), OutWarning);
}

// A project database starts with the header of the database engine; a genuine Jet file
// is converted when it is opened.
bool hasDatabaseHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // 32 bytes are enough for each comparison: the SQLite mark takes the first 16 bytes including
    // its zero, and the Jet and ACE marks begin at offset 4.
    const QByteArray head = file.read(32);
    return head.startsWith(QByteArrayLiteral("SQLite format 3\0"))
        || head.mid(4).startsWith(QByteArrayLiteral("Standard Jet DB"))
        || head.mid(4).startsWith(QByteArrayLiteral("Standard ACE DB"));
}

bool copyTemplateDatabase(const QString& target)
{
    // The two parts are joined as they are, so programFolder must end with a separator.
    const QString source = appContext().programFolder + TemplateDatabase;
    if (!QFileInfo(source).isFile())
        return false;
    // QFile::copy does not overwrite, so an existing target has to be removed first.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    if (!QFile::copy(source, target))
        return false;
    // The copy takes over the template's permissions; from a write-protected template the new
    // project would otherwise be read-only.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    return true;
}

// The first of "<target>_1.mdb", "<target>_2.mdb", ... that does not exist.
QString freeDatabaseName(const QString& target)
{
    if (!QFileInfo::exists(target))
        return target;
    // Takes the last four characters for the extension. With "P.mdb" and "P_1.mdb" present the
    // result is "P_2.mdb".
    const QString stem = target.left(target.size() - 4);
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(QStringLiteral(".mdb"));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

}  // namespace

// Works in stages, and a failed check or a cancelled dialog ends the call. The variable path
// changes on the way: it is the given file, then the one picked in the dialog, and in conversion
// mode the new database. The later format tests and the document hook see only the last of these.
void CVisuApp::OpenProject(const QString& givenPath)
{
    ApplicationHooks& hooks = applicationHooks();
    if (endsWith(givenPath, ".ZIP")) {
        if (hooks.openArchive)
            hooks.openArchive(givenPath);
        return;
    }
    if (endsWith(givenPath, ".KVX")) {
        if (hooks.installPackage)
            hooks.installPackage(givenPath);
        else
            notAvailable(TextPackageNotAvailable, givenPath);
        return;
    }

    AppContext& app = appContext();
    // The remembered folder may have been removed since; the dialog then starts in the projects
    // folder.
    if (!QFileInfo(g_sSaveOpenDir).isDir())
        g_SetSaveOpenDir(app.projectsFolder);

    ProjectFileSelection selection(app.projectsFolder);
    QString path = givenPath;
    if (path.isEmpty()) {
        path = hooks.chooseProjectFile
                   ? hooks.chooseProjectFile(g_sSaveOpenDir)
                   : userPrompts().openFileName(loadText(TextDialogTitle), g_sSaveOpenDir,
                                                QtFilterFromList(loadText(TextFileTypes)));
        if (path.isEmpty())
            return;
        // An archive or package picked in the dialog goes where it belongs.
        if (endsWith(path, ".ZIP") || endsWith(path, ".KVX")) {
            // Goes only one level deep, because the path is not empty and its extension is handled
            // at the top of the routine.
            OpenProject(path);
            return;
        }
    }
    // Recognises older projects and proposes the database they are converted into.
    selection.ShowProjectInfo(path);

    // Describes the selected file, also after path has been replaced by a new database further
    // down.
    const QFileInfo file(path);
    if (!file.exists()) {
        DisplayUserMessage(TextFileNotFound, CaptionWarning, 0, path);
        return;
    }
    // The owner's write permission stands for the file's write protection (whoever runs us).
    if (!(file.permissions() & QFile::WriteOwner)) {
        // Any answer but Ok ends the call with the file unchanged; Ok sets the owner's write
        // permission.
        if (DisplayUserMessage(TextReadOnly, CaptionWarning, MessageBox::OkCancel | MessageBox::IconQuestion, path)
            != Answer::Ok)
            return;
        if (!QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner))
            return;
    }

    WaitCursor wait;
    // Only a file picked in the dialog moves the folder the next dialog starts in; a path given by
    // the caller does not.
    if (givenPath.isEmpty() && file.absoluteDir().exists())
        g_sSaveOpenDir = file.absolutePath() + u'/';

    // The flag was set or cleared by ShowProjectInfo above, and currentPath() then holds the
    // proposed database, not the selected file.
    if (g_bConvertProject) {
        const QString proposal = freeDatabaseName(selection.currentPath());
        const QString chosen = userPrompts().saveFileName(loadText(TextSaveAs), proposal,
                                                          QtFilterFromList(loadText(TextFileTypes)));
        if (chosen.isEmpty())
            return;
        path = chosen;
        m_nConvertProject = 1;
        // Has to come before the target is created, since copyTemplateDatabase deletes a file that
        // already has this name.
        if (hooks.closeProjectsAt)
            hooks.closeProjectsAt(path);
        const bool created = hooks.createConversionTarget ? hooks.createConversionTarget(path)
                                                          : copyTemplateDatabase(path);
        if (!created)
            return;
    }

    // A project of an earlier version is a genuine Jet file: converted first, then tested.
    const dao::FileFormat format = dao::detectFileFormat(path);
    // The ACE format is refused here with its own text and does not reach the converter.
    if (format == dao::FileFormat::Ace) {
        DisplayUserMessage(TextAceDatabase, CaptionWarning, 0, path);
        return;
    }
    if (dao::isJet(format)) {
        if (!hooks.convertJetProject) {
            DisplayUserMessage(TextNoProject, CaptionWarning, 0, path);
            return;
        }
        // On success the converted project lies at the same path, so the steps below go on with
        // path unchanged.
        if (!hooks.convertJetProject(path))
            return;
    }

    // Without the hook only the file header is tested, which does not show whether the project
    // tables are there.
    const bool isProject = hooks.testProjectDatabase ? hooks.testProjectDatabase(path) : hasDatabaseHeader(path);
    if (!isProject) {
        DisplayUserMessage(TextNoProject, CaptionWarning, 0, path);
        return;
    }
    if (!hooks.openDocument) {
        notAvailable(TextOpenNotAvailable, path);
        return;
    }
    // A path enters the recent files only when its document was opened; after a conversion that is
    // the new database.
    if (hooks.openDocument(path))
        m_recentFiles.Add(path);
}
