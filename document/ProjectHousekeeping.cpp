// Routines of the project document around open, save and close: the backups that let
// the engineer discard changes although every edit is written at once, the close path
// behind the save question, the upgrade of older projects and the checks a driver needs.
#include "CVisuDoc.h"

#include "AppContext.h"
#include "CDAOColorSet.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CaseBlindLookup.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "DisplayDaoException.h"
#include "FileErrorText.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "LifecycleShell.h"
#include "MaintenanceServices.h"
#include "MissingService.h"
#include "OutText.h"
#include "ProjectSafety.h"
#include "SettingsServices.h"
#include "Statement.h"
#include "TransferState.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr unsigned TextDownloadRunning = 7214;
constexpr unsigned TextNewProjectAbandoned = 51774;
constexpr unsigned TextSaveChanges = 53818;
constexpr unsigned TextNoValidBackup = 53819;
constexpr unsigned TextBackupIniNotCopied = 53820;
constexpr unsigned TextNotRestored = 53883;
constexpr unsigned TextFileReplaced = 53885;
constexpr unsigned TextDriverMessage = 5705;
constexpr unsigned TextNoDriverPage = 5706;
constexpr unsigned TextSystemMessageName = 41878;

constexpr int CommandRebuildColors = 33126;
constexpr int CommandTidyUp = 33127;
constexpr qint32 PointerInstrumentFunction = 8457;
constexpr quint8 PointerDisplay = 12;
constexpr qint16 MaxUseCount = 32767;
constexpr qint16 DriverSystemMessage = 82;

const QString ProjectIni = QStringLiteral("Project.ini");

void makeWritable(const QString& path)
{
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
}

// Identifies the backup file as this session wrote it: each copy is a new file renamed into
// place, so another inode means someone else's file.
bool backupFileState(const QString& path, qint64* size, qint64* modified, quint64* inode)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *size = qint64(st.st_size);
    *modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    *inode = quint64(st.st_ino);
    return true;
}

int schemaVersion(dao::Database& db)
{
    dao::Error error;
    auto st = db.privateStatement("PRAGMA schema_version", &error);
    return st && st->step() == SQLITE_ROW ? sqlite3_column_int(st->handle(), 0) : -1;
}

}  // namespace

// ---- Backups ---------------------------------------------------------------------------

void CVisuDoc::MakeBackup(int)
{
    if (m_strPathName.isEmpty() || !m_pDatabase)
        return;
    // The new copy is written beside the last good backup and takes its place only when
    // complete: a copy that fails (a full disk) leaves that backup to restore from. The
    // file's bytes under the engine's read lock: a third of the CPU of a page-by-page copy.
    makeWritable(m_strBackupPath);
    m_backupMark = {};
    dao::Error error;
    if (!m_pDatabase->copyFileTo(m_strBackupPath, &error)) {
        DisplayDaoException(error);
        return;
    }
    m_bBackupValid = true;
    m_backupMark = backupMarkOf(*m_pDatabase);
    backupProjectIni();
}

void CVisuDoc::backupProjectIni()
{
    const QString& backupIni = m_strBackupIniPath;
    makeWritable(backupIni);
    const QString ini = findCaseBlind(m_strProjectFolder, ProjectIni);
    if (ini.isEmpty()) {
        QFile::remove(backupIni);
    } else if (ReplaceFileWith(ini, backupIni) != 0) {
        // An older Project.ini beside the new database backup would restore a mismatched pair.
        QFile::remove(backupIni);
        DisplayInfoMessage(TextBackupIniNotCopied, CaptionWarning, QDir::toNativeSeparators(backupIni));
    }
}

CVisuDoc::BackupMark CVisuDoc::backupMarkOf(dao::Database& db)
{
    BackupMark mark;
    if (!backupFileState(m_strBackupPath, &mark.size, &mark.modified, &mark.inode))
        return {};
    mark.connection = db.handle();
    mark.changes = sqlite3_total_changes64(db.handle());
    mark.schema = schemaVersion(db);
    return mark;
}

// The project-info rows as stored, column by column, for telling whether a stamp changed them;
// empty when they cannot be read.
QByteArray CVisuDoc::projectInfoRows()
{
    QByteArray rows;
    dao::Error error;
    auto st = m_pDatabase ? m_pDatabase->privateStatement("SELECT * FROM VCOMMON", &error) : nullptr;
    if (!st)
        return rows;
    sqlite3_stmt* row = st->handle();
    const int columns = sqlite3_column_count(row);
    int rc;
    while ((rc = st->step()) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const int type = sqlite3_column_type(row, c);
            rows += char(type);
            if (type == SQLITE_FLOAT) {
                const double value = sqlite3_column_double(row, c);
                rows.append(reinterpret_cast<const char*>(&value), sizeof value);
            } else {
                const char* data = static_cast<const char*>(sqlite3_column_blob(row, c));
                const int length = sqlite3_column_bytes(row, c);
                rows += QByteArray::number(length) + ':';
                rows.append(data, length);
            }
        }
    }
    return rc == SQLITE_DONE && !rows.isEmpty() ? rows : QByteArray();
}

bool CVisuDoc::databaseBackupCurrent(qint64 changesBeforeStamp, const QByteArray& rowsBeforeStamp)
{
    const BackupMark& mark = m_backupMark;
    if (!m_bBackupValid || m_strPathName.isEmpty() || !m_pDatabase || !mark.connection || mark.connection != m_pDatabase->handle() ||
        mark.changes != changesBeforeStamp || rowsBeforeStamp.isEmpty())
        return false;
    BackupMark now = mark;
    if (!backupFileState(m_strBackupPath, &now.size, &now.modified, &now.inode) || now.size != mark.size ||
        now.modified != mark.modified || now.inode != mark.inode)
        return false;
    if (schemaVersion(*m_pDatabase) != mark.schema || projectInfoRows() != rowsBeforeStamp)
        return false;
    // The stamp wrote back what the rows held: the copy is still the project.
    m_backupMark.changes = sqlite3_total_changes64(m_pDatabase->handle());
    return true;
}

CVisuDoc::Restore CVisuDoc::RestoreBackup()
{
    m_bProjectLoaded = false;
    if (m_strBackupPath.isEmpty() || m_strPathName.isEmpty())
        return Restore::NoBackup;
    // Without a complete backup of the last save the changes stay in the project.
    if (!m_bBackupValid || !QFileInfo(m_strBackupPath).isFile()) {
        DisplayUserMessage(TextNoValidBackup, CaptionWarning, 0, QDir::toNativeSeparators(m_strPathName));
        return Restore::NoBackup;
    }
    // A file another program put in this one's place is not this session's to reset.
    if (m_pDatabase && dao::fileMoved(*m_pDatabase)) {
        DisplayUserMessage(TextFileReplaced, CaptionWarning, 0, QDir::toNativeSeparators(m_strPathName));
        return Restore::Replaced;
    }
    // The copies are made while the project is still open: a full disk fails here and
    // nothing has changed.
    const QString& backupIni = m_strBackupIniPath;
    const bool withIni = !backupIni.isEmpty() && QFileInfo::exists(backupIni);
    const QString found = withIni ? findCaseBlind(m_strProjectFolder, ProjectIni) : QString();
    const QString ini = found.isEmpty() ? m_strProjectFolder + ProjectIni : found;
    FileReplacement database, iniCopy;
    int code = database.prepare(m_strBackupPath, m_strPathName);
    if (code == 0 && withIni) {
        makeWritable(ini);
        code = iniCopy.prepare(backupIni, ini);
    }
    if (code != 0) {
        DisplayUserMessage(TextNotRestored, CaptionError, 0, QDir::toNativeSeparators(m_strPathName),
                           FileErrorText(code));
        return Restore::NotPossible;
    }
    CloseDatabase();
    code = database.commit();
    if (code == 0 && withIni)
        code = iniCopy.commit();
    if (code != 0) {
        DisplayFileError(m_strPathName, code);
        return Restore::Failed;
    }
    return Restore::Done;
}

// ---- Closing ---------------------------------------------------------------------------

void CVisuDoc::releaseSetsOn(dao::Database* db)
{
    for (auto& set : m_sets) {
        if (set->IsOpen() && set->GetDatabase() == db)
            set->Close();
    }
}

bool CVisuDoc::SaveModified() { return CloseProject() != 0; }

int CVisuDoc::CloseByApplication() { return CloseProject(); }

int CVisuDoc::CloseProject()
{
    // A copy, paste or delete in the middle of its work keeps the project open.
    if (m_bBusy)
        return 0;
    if (!appContext().starting && IsDownloadRunning(m_strPathName)) {
        DisplayUserMessage(TextDownloadRunning, CaptionWarning);
        return 0;
    }
    // A project made in this run and never saved is asked about like a changed one.
    if (m_bNewProject)
        SetModifiedFlag(true);

    const bool loaded = m_bProjectLoaded;
    m_bProjectLoaded = false;
    if (IsModified()) {
        const int answer = DisplayUserMessage(TextSaveChanges, CaptionWarning,
                                              MessageBox::YesNoCancel | MessageBox::IconQuestion,
                                              m_strProjectName.isEmpty() ? GetPathName() : m_strProjectName);
        if (answer == Answer::Cancel || (answer == Answer::Yes && DoFileSave() == 0)) {
            m_bProjectLoaded = loaded;
            return 0;
        }
    }
    if (appContext().activeDocument == this)
        appContext().activeDocument = nullptr;

    const QString backupIni = m_strProjectFolder.isEmpty() ? QString() : m_strBackupIniPath;
    bool keepBackup = false;
    if (IsModified()) {
        if (m_bNewProject) {
            // Nothing of a project that was never saved stays behind.
            CloseDatabase();
            QFile::remove(m_strPathName);
            QFile::remove(m_strPathName + QStringLiteral("-journal"));
            if (!m_strProjectFolder.isEmpty()) {
                const QString ini = findCaseBlind(m_strProjectFolder, ProjectIni);
                if (!ini.isEmpty())
                    QFile::remove(ini);
                makeWritable(backupIni);
                QFile::remove(backupIni);
                QDir().rmdir(m_strProjectFolder);
            }
        } else {
            const Restore restored = RestoreBackup();
            // The saved state is only in the backup: it stays, and so does the project,
            // until the disk takes the copy.
            if (restored == Restore::NotPossible) {
                m_bProjectLoaded = loaded;
                if (!appContext().activeDocument)
                    appContext().activeDocument = this;
                return 0;
            }
            keepBackup = restored == Restore::Failed;
            m_strPathName.clear();
        }
    }
    // A backup that could not be put back stays: the next open offers it.
    if (!keepBackup && !m_strBackupPath.isEmpty())
        QFile::remove(m_strBackupPath);
    m_bBackupValid = false;
    if (!keepBackup && !backupIni.isEmpty() && QFileInfo::exists(backupIni)) {
        makeWritable(backupIni);
        QFile::remove(backupIni);
    }

    CloseRecordsets();
    // The file is let go at once: it may be replaced or opened again before the document goes.
    CloseDatabase();
    if (lifecycleShell().clearTargetPane)
        lifecycleShell().clearTargetPane();
    closePagePreview();
    if (lifecycleShell().closeDocument)
        lifecycleShell().closeDocument(this);
    return 1;
}

void CVisuDoc::RestorePreviousActiveDocument(bool showMessage)
{
    if (showMessage)
        userPrompts().messageBox(g_strMsgSystem, loadText(TextNewProjectAbandoned), MessageBox::IconInformation);
    else
        QThread::msleep(500);
    appContext().activeDocument = m_pSavedActiveDocument;
}

// ---- Upgrade of older projects ---------------------------------------------------------

void CVisuDoc::TidyUpOlderProject()
{
    // A version that does not start with a number is no older project's: a new project
    // that was never saved has none.
    int major = 0, minor = 0;
    const QByteArray version = m_common.ToolVersion.toLatin1();
    const int read = std::sscanf(version.constData(), "%d.%d", &major, &minor);
    if (read < 1)
        return;
    if (major < 1 || (major == 1 && minor < 10)) {
        runCommand(CommandRebuildColors);
        runCommand(CommandTidyUp);
    }
}

bool CVisuDoc::barGraphsToRepair(QSet<qint32>* ids)
{
    dao::Database* db = GetDatabase();
    if (!db)
        return false;
    // A superset of what the repair below changes: any function row of the display
    // counts here, the repair then reads the first one as before. Driven from the bar
    // graphs through the fields' index on [SymLstID], so a project with few bar graphs
    // costs next to nothing; the index only speeds this up, so a read-only file goes on
    // without it.
    dao::Error error;
    if (!db->isReadOnly())
        db->createIndex(u"VFIELD", u"SymLstID", nullptr);
    dao::Statement* st = db->statement(
        "SELECT b.[CommonID] FROM [VBMIB] b WHERE b.[CommonID] > 0 AND EXISTS ("
        "SELECT 1 FROM [VFIELD] f CROSS JOIN [VDDIB] d CROSS JOIN [VFUNCT] fn "
        "WHERE f.[SymLstID] = b.[CommonID] AND f.[ParentID] > 0 AND f.[Display] <> ? "
        "AND d.[ID] = f.[ParentID] AND d.[ParentID] > 0 AND d.[FktID] > 0 "
        "AND fn.[ParentID] = d.[FktID] AND fn.[FktID] = ?)",
        &error);
    if (!st)
        return false;
    dao::StatementScope scope(st);
    st->bindInt(1, PointerDisplay);
    st->bindInt(2, PointerInstrumentFunction);
    int rc;
    while ((rc = st->step()) == SQLITE_ROW)
        ids->insert(qint32(st->columnInt(0)));
    return rc == SQLITE_DONE;
}

void CVisuDoc::RepairBarGraphFields()
{
    CDaoUserRecordset* bars = m_sets[TabBmib].get();
    CDaoUserRecordset* fields = m_sets[TabField].get();
    CDaoUserRecordset* displays = m_sets[TabDdib].get();
    CDaoUserRecordset* functions = m_sets[TabFunct].get();
    CDaoUserRecordset* pointers = m_sets[TabPmib].get();
    if (!bars->IsInit())
        return;

    // Opening runs this on every project, and nearly every project needs nothing: one
    // indexed pass names the bar graphs that may need the repair, and only those are
    // looked at field by field. When the pass cannot run, every bar graph is.
    QSet<qint32> candidates;
    const bool narrowed = barGraphsToRepair(&candidates);
    if (narrowed && candidates.isEmpty())
        return;
    QList<svBMIB> barGraphs;
    svBMIB bar;
    for (int rc = bars->Read(-2, &bar); rc == 0; rc = bars->Read(-3, &bar)) {
        if (bar.CommonID > 0 && (!narrowed || candidates.contains(bar.CommonID)))
            barGraphs.append(bar);
    }
    for (const svBMIB& graph : std::as_const(barGraphs)) {
        const dao::Filter shown = dao::Filter::equals(u"[SymLstID]", graph.CommonID)
                                  && dao::Filter::where(u"[ParentID]", dao::Compare::Greater, 0)
                                  && dao::Filter::where(u"[Display]", dao::Compare::NotEqual, PointerDisplay);
        QList<svFIELD> found;
        svFIELD field;
        for (int rc = fields->Find(shown, &field); rc == 0; rc = fields->FindNext(&field))
            found.append(field);
        for (svFIELD& f : found) {
            svDDIB display;
            svFUNCT function;
            if (displays->Find(QStringLiteral("[ID]"), long(f.ParentID), &display, true) != 0
                || display.FktID <= 0 || functions->Read(display.FktID, &function) != 0
                || function.FktID != PointerInstrumentFunction)
                continue;
            // A bar graph drawn with the pointer function is a pointer instrument.
            svPMIB pointer;
            pointer.CommonID = graph.CommonID;
            pointer.Name = graph.Name;
            pointer.Comment = graph.Comment;
            pointer.Group1 = graph.Group1;
            pointer.Direction = graph.Direction;
            pointer.Notation = graph.Notation;
            pointer.Axis = graph.Axis;
            pointer.FrameColor = graph.FrameColor;
            pointer.State = graph.State;
            pointer.ScalID = graph.ScalID;
            pointer.FktParameter = function.FktParameter;
            // The field's use goes with it: the bar graph counts it no more, the pointer
            // (one an earlier open made for another of the bar's fields keeps its own)
            // counts it once.
            const int moved = graph.UseCount > 0 ? 1 : 0;
            svPMIB earlier;
            const int kept = pointers->Read(graph.CommonID, &earlier) == 0 ? earlier.UseCount : 0;
            pointer.UseCount = qint16(std::min(kept + moved, int(MaxUseCount)));
            pointers->Del(graph.CommonID, 0, true);
            pointers->Write(graph.CommonID, &pointer);
            if (CDAOStructSet* counted = GetStructSetForType('B'); moved && counted)
                counted->MoveCounter(graph.CommonID, -1);
            f.Display = PointerDisplay;
            fields->Write(f.ParentID, &f);
            break;
        }
    }
}

void CVisuDoc::CompleteRecipeTables()
{
    CDaoUserRecordset* recipes = m_sets[TabRecipe].get();
    if (!recipes->IsInit())
        return;
    QList<svRECIPE> list;
    svRECIPE recipe;
    for (int rc = recipes->Read(-2, &recipe); rc == 0; rc = recipes->Read(-3, &recipe)) {
        if (recipe.CommonID != 0)
            list.append(recipe);
    }
    SettingsServices& settings = settingsServices();
    for (svRECIPE& r : list) {
        svRECTEMP temp;
        if (m_sets[TabRecTemp]->Find(QStringLiteral("[CommonID]"), long(r.CommonID), &temp, false) != 0)
            callService(settings.StoreSystemRecipe, "CSheetRecipe::StoreSystemRecipe", 0, this, &r);
        svRMIBLIST variable;
        if (m_sets[TabRmibList]->Find(QStringLiteral("[ParentID]"), long(r.CommonID), &variable, false) != 0)
            callService(settings.UpdateRecipeVariables, "CSheetRecipe::UpdateRecipeVariables", 0, this, r.CommonID);
    }
}

// ---- Driver prerequisites ----------------------------------------------------------------

void CVisuDoc::CheckDriverPrerequisites()
{
    CDaoUserRecordset* messages = m_sets[TabSystemMsg].get();
    svSYSTEMMSG message;
    const dao::Filter driverMessage = dao::Filter::equals(u"[ErrorNumber]", int(DriverSystemMessage))
                                      && dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0);
    if (messages->Find(driverMessage, &message) == 1) {
        const qint32 id = GetNewMasterID();
        svColor colour;
        if (id > 0 && m_sets[TabColor]->Read(0, &colour) == 0) {
            colour.ParentID = id;
            colour.FgColor = 15;
            CDAOColorSet* colours = GetColorSet();
            svSYSTEMMSG_TEXT text;
            if (colours->Write(0, &colour) == 0 && m_sets[TabSystemMsgText]->Read(0, &text) == 0) {
                text.ParentID = id;
                text.UseCount = 1;
                if (m_nCurrentLanguage >= 1 && m_nCurrentLanguage <= 32)
                    text.text(m_nCurrentLanguage - 1) = loadText(TextDriverMessage);
                if (m_sets[TabSystemMsgText]->Write(0, &text) == 0 && messages->Read(0, &message) == 0) {
                    message.CommonID = id;
                    message.TextID = id;
                    // The colour set may hand out an equal set that exists already.
                    message.ColorID = colour.ParentID;
                    message.Prio = 15;
                    message.ErrorNumber = DriverSystemMessage;
                    const QString base =
                        QStringLiteral("%1_%2").arg(loadText(TextSystemMessageName)).arg(DriverSystemMessage);
                    message.Name = messages->GetDefName(base.left(31)).left(31);
                    messages->Write(id, &message);
                }
            }
        }
    }

    CDaoUserRecordset* pages = m_sets[TabFtast].get();
    svFTAST page;
    const dao::Filter driverPage = dao::Filter::equals(u"[State]", 1) && dao::Filter::equals(u"[Flags]", 80)
                                   && dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0);
    if (pages->Find(driverPage, &page) == 1
        && DisplayUserMessage(TextNoDriverPage, CaptionWarning, MessageBox::YesNo) == Answer::Yes) {
        callService(lifecycleShell().importTemplate, "CProjectProgressDlg", this, 10);
    }
}

// ---- Export for the plug-ins -----------------------------------------------------------

CVisuDoc* g_GetDocumentName(QString* path)
{
    auto* document = dynamic_cast<CVisuDoc*>(appContext().activeDocument);
    if (!document)
        return nullptr;
    if (path) {
        // The project folder with its closing separator turned into "." and "mdb".
        QString folder = document->GetProjectFolder();
        if (folder.endsWith(u'/'))
            folder.chop(1);
        *path = folder + QStringLiteral(".mdb");
    }
    return document;
}
