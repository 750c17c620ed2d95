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
#include "TargetSystemChoice.h"
#include "TempFolder.h"
#include "TransferServices.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <memory>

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

// True when another program holds the database (it writes into it at this moment or
// keeps it open for writing).
bool heldByAnotherProgram(const QString& path)
{
    dao::Error error;
    auto probe = dao::Database::open(path, &error);
    if (probe && probe->hold(&error))
        return false;
    return error.kind == dao::ErrorKind::HeldElsewhere;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
        || (QFileInfo::exists(path) && heldByAnotherProgram(path))) {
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

    // The complete database takes the target's place; an old project there is kept aside
    // until the new one is loaded and saved, and comes back when any step fails.
    info.Close();
    CloseDatabase();
    QString aside;
    const QString oldFolder = QFileInfo(path).absolutePath() + u'/' + QFileInfo(path).completeBaseName() + u'/';
    const QString oldIni = findCaseBlind(oldFolder, QStringLiteral("Project.ini"));
    const QByteArray oldIniBytes = oldIni.isEmpty() ? QByteArray() : fileBytes(oldIni);
    const bool folderExisted = QFileInfo(oldFolder).isDir();
    // Backups the old project left are its own; only those this job makes go on failure.
    const QString backupName = QFileInfo(path).absolutePath() + u'/' + g_strBackupPrefix + QFileInfo(path).fileName();
    const QString backupIniName = oldFolder + g_strBackupPrefix + QStringLiteral("Project.ini");
    const bool backupExisted = QFileInfo::exists(backupName);
    const bool backupIniExisted = QFileInfo::exists(backupIniName);
    // They step aside like the project itself and come back with it.
    const QString backupAside = backupExisted ? besideTarget(backupName, "old") : QString();
    const QString backupIniAside = backupIniExisted ? besideTarget(backupIniName, "old") : QString();
    if ((backupExisted && !renameFile(backupName, backupAside)) ||
        (backupIniExisted && !renameFile(backupIniName, backupIniAside))) {
        DisplayFileError(backupExisted ? backupName : backupIniName, errno);
        if (backupExisted)
            renameFile(backupAside, backupName);
        removeDatabaseFile(building);
        m_bNewProject = false;
        return false;
    }
    const auto putBack = [&] {
        if (backupExisted)
            renameFile(backupAside, backupName);
        if (backupIniExisted)
            renameFile(backupIniAside, backupIniName);
        if (aside.isEmpty()) {
            if (!folderExisted)
                QDir(oldFolder).removeRecursively();
            return;
        }
        renameFile(aside, path);
        if (!oldIni.isEmpty()) {
            QFile ini(oldIni);
            if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
                ini.write(oldIniBytes);
        }
    };
    if (QFileInfo::exists(path)) {
        aside = besideTarget(path, "old");
        if (!renameFile(path, aside)) {
            DisplayFileError(path, errno);
            aside.clear();
            removeDatabaseFile(building);
            putBack();
            m_bNewProject = false;
            return false;
        }
    }
    const auto fail = [&] {
        info.Close();
        CloseRecordsets();
        CloseDatabase();
        removeDatabaseFile(path);
        if (!m_strBackupPath.isEmpty())
            QFile::remove(m_strBackupPath);
        if (!m_strBackupIniPath.isEmpty())
            QFile::remove(m_strBackupIniPath);
        putBack();
        m_bNewProject = false;
        m_bProjectLoaded = false;
        m_strPathName.clear();
        return false;
    };
    if (!renameFile(building, path)) {
        DisplayFileError(path, errno);
        removeDatabaseFile(building);
        putBack();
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
    if (!aside.isEmpty())
        removeDatabaseFile(aside);
    if (backupExisted)
        QFile::remove(backupAside);
    if (backupIniExisted)
        QFile::remove(backupIniAside);

    // The page library of the panel model, when it has one.
    if (lifecycleShell().hasTemplate && lifecycleShell().hasTemplate(this))
        callService(lifecycleShell().importTemplate, "CProjectProgressDlg", this, 10);
    return true;
}
