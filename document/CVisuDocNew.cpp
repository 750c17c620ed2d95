// A new project: a free name proposed, the target system chosen, the database built
// under a temporary name and put in place only when complete, the default objects
// written and saved, then the panel model's template imported when there is one.
#include "CVisuDoc.h"

#include "AppContext.h"
#include "ApplicationHooks.h"
#include "CDaoUserRecordset.h"
#include "CaseBlindLookup.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "LifecycleShell.h"
#include "MissingService.h"
#include "NewProjectDefaults.h"
#include "NewProjekt.h"
#include "OutText.h"
#include "ProgramGlobals.h"
#include "ProjectNames.h"
#include "ProjectSafety.h"
#include "ReplacedProject.h"
#include "TargetSystemChoice.h"
#include "TempFolder.h"
#include "TransferServices.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr unsigned TextNewProjectTitle = 51772;
constexpr unsigned TextProjectIsOpen = 53815;
constexpr unsigned TextReplaceProject = 53821;
constexpr unsigned TextNewProjectNotSaved = 53860;

QString besideTarget(const QString& target, const char* tag)
{
    const QFileInfo info(target);
    QString name;
    do {
        name = QDir(info.absolutePath())
                   .filePath(QStringLiteral(".%1.%2-%3")
                                 .arg(info.fileName(), QLatin1String(tag))
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    } while (QFileInfo::exists(name));
    return name;
}

void removeDatabaseFile(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

bool renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Moves the previous project's own files of the project folder aside under kept names: the
// new project starts without them and a failure brings them back. Project.ini holds its
// settings and paste memory, PASSWORD.DAT and its backup its panel users, PROJ.SDT its
// panel's languages; none of them belongs to another project. A file kept already (a New
// stopped earlier) is the previous project's: what stands at its place was never saved
// and goes. False with errno set when a file cannot be moved; the ones moved stay listed.
bool keepProjectFolderFiles(const QString& folder, const QString& tag, ReplacedProject* kept)
{
    for (const QString& name : ReplacedProjectFolderFiles()) {
        const QString file = findCaseBlind(folder, name);
        if (file.isEmpty() || !QFileInfo(file).isFile())
            continue;
        const bool keptBefore = std::any_of(kept->kept.cbegin(), kept->kept.cend(), [&](const auto& entry) {
            return entry.second.compare(file, Qt::CaseInsensitive) == 0;
        });
        if (keptBefore) {
            QFile::remove(file);
            continue;
        }
        if (!renameFile(file, KeptName(file, tag)))
            return false;
        kept->kept.append({KeptName(file, tag), file});
    }
    return true;
}

// Keeps the project at path whole under kept names before a new one takes its place: the
// database as a second name of the same file (so the path never stands empty), its own
// files of the project folder and the backups moved aside (they are the previous
// project's). The database first: without it nothing counts as kept.
// 0 done, else the errno value, with nothing kept.
int keepPreviousProject(const QString& path, const QStringList& backups, ReplacedProject* kept)
{
    const QString tag = NewReplacementTag();
    const QString keptDatabase = KeptName(path, tag);
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(keptDatabase).constData()) != 0) {
        if (const int code = ReplaceFileWith(path, keptDatabase))
            return code;
    }
    kept->database = keptDatabase;
    kept->kept.append({keptDatabase, path});
    const QFileInfo info(path);
    if (!keepProjectFolderFiles(info.absolutePath() + u'/' + info.completeBaseName(), tag, kept)) {
        const int code = errno ? errno : EIO;
        // The files moved go back; the database never left its place.
        for (const auto& [keptFile, place] : kept->kept) {
            if (keptFile != kept->database)
                renameFile(keptFile, place);
        }
        QFile::remove(kept->database);
        *kept = ReplacedProject();
        return code;
    }
    for (const QString& backup : backups) {
        if (QFileInfo::exists(backup) && renameFile(backup, KeptName(backup, tag)))
            kept->kept.append({KeptName(backup, tag), backup});
    }
    return 0;
}

}  // namespace

QString ProposeNewProjectName(const QString& folder)
{
    const QString base = g_strDefProjekt.isEmpty() ? QStringLiteral("Project") : g_strDefProjekt;
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1%2%3").arg(base).arg(n).arg(QStringLiteral(".mdb"));
        if (!QFileInfo::exists(QDir(folder).filePath(name)))
            return name;
    }
}

bool CVisuDoc::OnNewDocument()
{
    AppContext& app = appContext();
    // The empty document of the program's start is no project.
    if (app.starting) {
        m_pSavedActiveDocument = nullptr;
        app.activeDocument = nullptr;
        return true;
    }
    QString folder = QFileInfo(g_sSaveOpenDir).isDir() ? g_sSaveOpenDir : app.projectsFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    QString chosen = userPrompts().saveFileName(loadText(TextNewProjectTitle),
                                                folder + ProposeNewProjectName(folder), ProjectSaveFilter(), false);
    if (chosen.isEmpty()) {
        RestorePreviousActiveDocument(true);
        return false;
    }
    // The project folder takes the name without extension: the database needs one.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".mdb");
    const QString path = QFileInfo(chosen).absoluteFilePath();

    // An open project is never replaced, an existing one only when the engineer says so.
    if ((lifecycleShell().isProjectOpen && lifecycleShell().isProjectOpen(path, this))
        || (QFileInfo::exists(path) && HeldByAnotherProgram(path))) {
        DisplayUserMessage(TextProjectIsOpen, CaptionWarning, 0, QDir::toNativeSeparators(path));
        RestorePreviousActiveDocument(false);
        return false;
    }
    if (QFileInfo::exists(path)
        && DisplayUserMessage(TextReplaceProject, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion,
                              QDir::toNativeSeparators(path))
               != Answer::Yes) {
        RestorePreviousActiveDocument(false);
        return false;
    }
    g_SetSaveOpenDir(path);
    if (!createNewProject(path)) {
        RestorePreviousActiveDocument(false);
        return false;
    }
    return true;
}

bool CVisuDoc::createNewProject(const QString& path)
{
    // Every write of the new project marks this document.
    appContext().activeDocument = this;
    // On a full disk every later step fails as well: one box says it, and the job stops.
    FirstErrorOnly oneError;
    const QString building = besideTarget(path, "new");
    std::unique_ptr<dao::Database> db;
    if (NewProjekt(building, db) != 1 || !db || oneError.errors()) {
        db.reset();
        removeDatabaseFile(building);
        return false;
    }
    CDaoUserRecordset& info = *m_sets[TabCommon];
    info.Init(VCOMMON_Def, db.get());
    if (info.Open(QString(), 0) != 0 || info.Read(-2, &m_common) != 0) {
        info.Close();
        db.reset();
        removeDatabaseFile(building);
        return false;
    }
    CloseDatabase();
    m_pDatabase = std::move(db);
    m_backupMark = {};
    handDatabaseToViews();
    BindRecordsets();
    // The wizard's name checks and group combos read the new project's lists.
    BindNameLists();
    m_plcDrivers->AttachDocument(this);
    g_bProjectJustLoaded = 1;

    m_common.IsFirstTime = 1;
    info.Write(-2, &m_common);
    m_bNewProject = true;
    m_deviceList->AttachDocument(this);
    const auto discard = [&] {
        info.Close();
        CloseRecordsets();
        CloseDatabase();
        removeDatabaseFile(building);
        m_bNewProject = false;
    };
    if (oneError.errors() || RunTargetSystemSheet(*this, TargetSheetNewMode) != WizardFinish || oneError.errors()) {
        discard();
        return false;
    }

    // The complete database takes the target's place in one rename. The previous project
    // stays whole under kept names until the new one is saved: a failure puts it back, and
    // when the program stops before, the next open of the path offers it back.
    info.Close();
    CloseDatabase();
    if (QFileInfo::exists(path) && HeldByAnotherProgram(path)) {
        DisplayUserMessage(TextProjectIsOpen, CaptionWarning, 0, QDir::toNativeSeparators(path));
        removeDatabaseFile(building);
        m_bNewProject = false;
        return false;
    }
    const QString oldFolder = QFileInfo(path).absolutePath() + u'/' + QFileInfo(path).completeBaseName() + u'/';
    const bool folderExisted = QFileInfo(oldFolder).isDir();
    const QString backupName = QFileInfo(path).absolutePath() + u'/' + g_strBackupPrefix + QFileInfo(path).fileName();
    const QString backupIniName = oldFolder + g_strBackupPrefix + QStringLiteral("Project.ini");
    // A New stopped earlier kept the project saved before it: that one stays the previous
    // project, what stands at the path now was never saved.
    ReplacedProject previous = FindReplacedProject(path);
    const bool keptBefore = previous.hasDatabase();
    if (!keptBefore) {
        DropReplacedProject(previous);
        previous = ReplacedProject();
        const int code = QFileInfo::exists(path) ? keepPreviousProject(path, {backupName, backupIniName}, &previous) : 0;
        if (code != 0) {
            DisplayFileError(path, code);
            removeDatabaseFile(building);
            m_bNewProject = false;
            return false;
        }
    } else {
        for (const QString& unsaved : {backupName, backupIniName})
            QFile::remove(unsaved);
        if (!keepProjectFolderFiles(oldFolder, NewReplacementTag(), &previous)) {
            DisplayFileError(path, errno ? errno : EIO);
            removeDatabaseFile(building);
            m_bNewProject = false;
            return false;
        }
    }
    // What the new project wrote goes before the previous project comes back, also where
    // the previous one had no such file.
    QStringList unfinished = {backupName, backupIniName};
    for (const QString& name : ReplacedProjectFolderFiles())
        unfinished << oldFolder + name;
    const auto putBack = [&] {
        if (previous.hasDatabase()) {
            BringBackReplacedProject(previous, path, unfinished);
            return;
        }
        removeDatabaseFile(path);
        QFile::remove(backupName);
        QFile::remove(backupIniName);
        if (!folderExisted)
            QDir(oldFolder).removeRecursively();
    };
    const auto fail = [&] {
        info.Close();
        CloseRecordsets();
        CloseDatabase();
        putBack();
        m_bNewProject = false;
        m_bProjectLoaded = false;
        m_strPathName.clear();
        return false;
    };
    if (!renameFile(building, path)) {
        DisplayFileError(path, errno);
        removeDatabaseFile(building);
        if (!keptBefore)
            BringBackReplacedProject(previous, path, {});
        m_bNewProject = false;
        return false;
    }
    dao::Error error;
    db = dao::Database::open(path, &error);
    if (db && !db->hold(&error))
        db.reset();
    if (!db) {
        DisplayDaoException(error);
        return fail();
    }
    info.Init(VCOMMON_Def, db.get());
    info.Open(QString(), 0);
    m_pDatabase = std::move(db);
    m_backupMark = {};
    handDatabaseToViews();

    m_deviceList->AttachDocument(this);
    m_nCurrentLanguage = 1;
    m_nRefLanguage = 0;
    m_nCurrentFont = 0;
    m_bKeepFonts = false;
    LoadProject();
    // Without its fonts the project is not set up: nothing of it stays.
    if (m_bKeepFonts || oneError.errors())
        return fail();
    SetNewProjectDefaults(*this);
    if (oneError.errors())
        return fail();

    m_bSaveAs = false;
    if (DoFileSave() != 1 || oneError.errors() || !m_bBackupValid) {
        // A save that failed without a box of its own still needs one message.
        if (!oneError.errors())
            DisplayUserMessage(TextNewProjectNotSaved, CaptionError, 0, QDir::toNativeSeparators(path));
        return fail();
    }
    SetModifiedFlag(true);
    m_bProjectLoaded = true;
    if (m_codeGenerator)
        m_codeGenerator->ResetMemoryAreas(0);
    m_pSavedActiveDocument = nullptr;
    DropReplacedProject(previous);

    // The page library of the panel model, when it has one.
    if (lifecycleShell().hasTemplate && lifecycleShell().hasTemplate(this))
        callService(lifecycleShell().importTemplate, "CProjectProgressDlg", this, 10);
    return true;
}
