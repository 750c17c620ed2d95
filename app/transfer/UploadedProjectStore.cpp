/*
 * Moves the files of an upload folder to a place the user chooses and then opens the result. Both
 * handlers ask for the target, copy file by file, delete each source that is dealt with, and
 * finally remove the folder or report that files stayed in it. The archive handler first offers
 * the upload to a waiting receiver. Cancelling the choice of a target deletes the upload.
 */
#include "UploadedProjectStore.h"

#include "AppContext.h"
#include "CCopyFile.h"
#include "CDlgOverwrite.h"
#include "CUploadThread.h"
#include "CVisuApp.h"
#include "CaseBlindLookup.h"
#include "FileFilter.h"
#include "FileTree.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "UploadReceiver.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr unsigned TextArchiveFilter = 10;
constexpr unsigned TextDiscarded = 841;
constexpr unsigned TextReadOnly = 844;
constexpr unsigned TextStoreTitle = 8720;
constexpr unsigned TextKeptInFolder = 81305;
constexpr unsigned TextNotCopied = 81306;

// Prefers the last open or save folder, then the projects folder, then the current directory. The
// result ends with a slash, so callers can append a name directly.
QString startFolder()
{
    QString folder = g_sSaveOpenDir.isEmpty() ? appContext().projectsFolder : g_sSaveOpenDir;
    if (folder.isEmpty())
        folder = QDir::currentPath();
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The first entry of a numbered filter list, as the file dialog takes it.
QString firstFilter(unsigned textId) { return QtFilterFromList(loadText(textId)).section(QStringLiteral(";;"), 0, 0); }

void openProject(const QString& path)
{
    // A set hook replaces the application's open entirely; with neither a hook nor an application
    // object nothing is opened.
    if (uploadStoreSteps().openProject) {
        uploadStoreSteps().openProject(path);
        return;
    }
    if (CVisuApp* app = CVisuApp::instance())
        app->OpenProject(path);
}

int askOverwrite(const QString& path)
{
    return uploadStoreSteps().askOverwrite ? uploadStoreSteps().askOverwrite(path) : CDlgOverwrite::Ask(path);
}

// False when the copy failed; the user has been told.
bool copyFile(const QString& source, const QString& target)
{
    CCopyFile file(source);
    if (file.open(QIODevice::ReadOnly) && file.CopyTo(target))
        return true;
    DisplayUserMessage(TextNotCopied, CaptionError, MessageBox::IconWarning, QDir::toNativeSeparators(target));
    return false;
}

// A read-only target is named and not copied.
bool writable(const QString& target)
{
    const QFileInfo info(target);
    // A target that does not exist yet passes; if its folder refuses the file, copyFile reports
    // that.
    if (!info.exists() || info.isWritable())
        return true;
    DisplayUserMessage(TextReadOnly, CaptionError, MessageBox::IconWarning, QDir::toNativeSeparators(target));
    return false;
}

QFileInfoList uploadedFiles(const QString& folder)
{
    // Hidden files have to be listed explicitly, otherwise they would stay unnoticed and keep the
    // folder from being removed.
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Removes the emptied upload folder, or names it when files had to stay.
void finishFolder(const QString& folder, bool keep)
{
    if (keep) {
        DisplayUserMessage(TextKeptInFolder, CaptionWarning, MessageBox::IconWarning, QDir::toNativeSeparators(folder));
        return;
    }
    // rmdir deletes only an empty folder, so nothing that is still inside can be lost here.
    QDir().rmdir(folder);
}

void discard(const QString& folder)
{
    DisplayUserMessage(TextDiscarded, CaptionError);
    g_DeleteRecursive(folder);
}

}  // namespace

UploadStoreSteps& uploadStoreSteps()
{
    static UploadStoreSteps steps;
    return steps;
}

int OnStoreUploadedProject(int number, int second)
{
    // A failed upload left nothing to store.
    if (number < 0 || second < 0)
        return 0;
    const QString upload = uploadFolderPath(number);
    if (!QFileInfo(upload).isDir())
        return 0;
    // The upload is a panel's files, not a project file: the user names the folder they
    // go to (its sub-folder "Uploaded"), and the folder's name becomes their title.
    QString chosen = userPrompts().folderName(loadText(TextStoreTitle), startFolder());
    // A trailing slash would make fileName() empty: "/work/Plant/" becomes "/work/Plant" with the
    // title "Plant". The root "/" is left as it is, has no title and is treated like a cancelled
    // choice.
    while (chosen.size() > 1 && chosen.endsWith(u'/'))
        chosen.chop(1);
    const QString title = QFileInfo(chosen).fileName();
    if (chosen.isEmpty() || title.isEmpty()) {
        discard(upload);
        return 0;
    }
    const QString uploaded = chosen + QStringLiteral("/Uploaded/");
    QDir().mkpath(uploaded);

    // Set by the answer "overwrite all", it suppresses the question for the remaining files of
    // this upload only.
    bool all = false;
    bool keep = false;
    for (const QFileInfo& file : uploadedFiles(upload)) {
        QString name = file.fileName();
        // Replaces every "proj" in the name, case-sensitively. With the title Plant, "proj.pin"
        // becomes "Plant.pin", the name looked for after the loop.
        name.replace(QStringLiteral("proj"), title);
        const QString target = uploaded + name;
        bool done = false;
        if (QFileInfo::exists(target) && !all) {
            const int answer = askOverwrite(target);
            if (answer == CDlgOverwrite::OverwriteAll)
                all = true;
            // An answer other than the two overwrite ones counts as dealt with: nothing is copied,
            // yet the source is deleted below.
            done = answer != CDlgOverwrite::Overwrite && answer != CDlgOverwrite::OverwriteAll;
        }
        if (!done)
            done = writable(target) && copyFile(file.absoluteFilePath(), target);
        // The source goes only after a successful copy or a skip; a read-only target or a failed
        // copy keeps it and the folder.
        if (done)
            QFile::remove(file.absoluteFilePath());
        else
            keep = true;
    }
    finishFolder(upload, keep);
    const QString opened = uploaded + title + QStringLiteral(".pin");
    // When there is no such project file, the output window names the folder instead.
    if (QFileInfo::exists(opened))
        openProject(opened);
    else
        outtext_outp(QDir::toNativeSeparators(uploaded), OutNormal);
    return 0;
}

int OnStoreUploadedArchive(int number, int second)
{
    // Only the pair (-1, -1) means a failed upload.
    const bool present = number != -1 || second != -1;
    const QString upload = present ? uploadFolderPath(number) : QString();
    // A waiting receiver is told of a failure as well, with number -1 and an empty path, so that
    // it does not go on waiting. Once it has accepted, the folder is deleted, so it must have
    // taken what it needs before it returns. If it declines, the upload is stored the normal way.
    if (uploadReceiverWaiting() && notifyUploadReceiver(present ? number : -1, upload)) {
        if (present)
            g_DeleteRecursive(upload);
        return 1;
    }
    if (!present || !QFileInfo(upload).isDir())
        return 0;

    // Its values are only compared with the listed names, never used as paths.
    QString archiveName;
    QString projectName;
    // Without a Projectname key no file is treated as the archive; everything then goes to the
    // Uploaded folder and nothing is opened.
    bool namedProject = false;
    if (const QString cfg = findCaseBlind(upload, QStringLiteral("DRIVER.CFG")); !cfg.isEmpty()) {
        const PrivateProfile ini(cfg);
        const QString section = QStringLiteral("ProjectUpload");
        archiveName = ini.getString(section, QStringLiteral("File1"));
        if (ini.hasKey(section, QStringLiteral("Projectname"))) {
            projectName = ini.getString(section, QStringLiteral("Projectname"));
            namedProject = true;
        }
    }
    const QString folder = startFolder();
    // fileName() keeps only the last part of the name, so "a/b/Plant" proposes "Plant.zip" in the
    // start folder.
    const QString proposal = QFileInfo(projectName + QStringLiteral(".zip")).fileName();
    const QString chosen =
        userPrompts().saveFileName(loadText(TextStoreTitle), folder + proposal, firstFilter(TextArchiveFilter), false);
    if (chosen.isEmpty()) {
        discard(upload);
        return 0;
    }
    const QFileInfo chosenInfo(chosen);
    // Only the last extension is dropped: "Line.v2.zip" gives the title "Line.v2".
    const QString title = chosenInfo.completeBaseName();
    const QString archiveFolder = chosenInfo.absolutePath() + u'/';
    const QString uploaded = archiveFolder + title + QStringLiteral("/Uploaded/");
    QDir().mkpath(uploaded);

    bool keep = false;
    bool archiveStored = false;
    for (const QFileInfo& file : uploadedFiles(upload)) {
        const bool isArchive =
            namedProject && !archiveName.isEmpty() && file.fileName().compare(archiveName, Qt::CaseInsensitive) == 0;
        // The archive takes the name the user chose, beside the project folder; the other files
        // keep their own names inside it.
        const QString target = isArchive ? archiveFolder + chosenInfo.fileName() : uploaded + file.fileName();
        bool done = false;
        // Only the archive is subject to TestFileReplace. A refusal leaves it in the upload
        // folder, unlike a skip in the project handler, which deletes the source.
        if (isArchive && QFileInfo::exists(target) && !TestFileReplace(target))
            done = false;
        else
            done = writable(target) && copyFile(file.absoluteFilePath(), target);
        if (done) {
            // Remembers that the archive was copied in this run; an older file of the same name is
            // not opened in its place.
            archiveStored = archiveStored || isArchive;
            QFile::remove(file.absoluteFilePath());
        } else {
            keep = true;
        }
    }
    finishFolder(upload, keep);
    if (archiveStored)
        openProject(archiveFolder + title + QStringLiteral(".zip"));
    return 0;
}
