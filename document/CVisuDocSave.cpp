// Saving a project: every edit is in the database already, so a save stamps the project
// information, takes the backups and writes Project.ini; Save As copies the database and
// the project folder under a new name and leaves the document on its project.
#include "CVisuDoc.h"

#include "AppContext.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CaseBlindLookup.h"
#include "CommandIds.h"
#include "ProgramVersionText.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "DisplayDaoException.h"
#include "DocumentSave.h"
#include "DocumentShell.h"
#include "FileFilter.h"
#include "FileTree.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "LifecycleShell.h"
#include "OutText.h"
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "ProjectNames.h"
#include "ProjectSafety.h"
#include "TransferServices.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

constexpr unsigned TextFileTypes = 6;
constexpr unsigned TextSaveAs = 61444;
constexpr unsigned TextProjectIsOpen = 53815;
constexpr unsigned TextFolderNotCopied = 53816;
constexpr unsigned TextIniNotWritten = 53817;
constexpr unsigned TextHeldElsewhere = 53840;

constexpr int TextPanel = 1;

}  // namespace

QString ProjectSaveFilter()
{
    return QtFilterFromList(loadText(TextFileTypes)).section(QStringLiteral(";;"), 0, 0);
}

void CVisuDoc::OnFileSave()
{
    m_bNewProject = false;
    m_bSaveAs = false;
    DoFileSave();
}

void CVisuDoc::OnFileSaveAs()
{
    const bool modified = IsModified();
    m_bSaveAs = true;
    if (!QFileInfo(g_sSaveOpenDir).isDir())
        g_SetSaveOpenDir(appContext().projectsFolder);
    DoFileSave();
    SetModifiedFlag(modified);
    m_bSaveAs = false;
}

int CVisuDoc::DoFileSave()
{
    if (lifecycleShell().closeEditorFrames && AskEditorsOnSave(*this))
        lifecycleShell().closeEditorFrames(this);
    appContext().activeDocument = this;
    // Another program put its own file in this one's place: nothing written here reaches it.
    if (m_pDatabase && dao::fileMoved(*m_pDatabase)) {
        DisplayDaoException(dao::Error::engine(SQLITE_READONLY_DBMOVED, QStringLiteral("The database file was moved."),
                                               m_strPathName));
        return 0;
    }

    // Enough to tell whether the backup of an earlier save still holds the project.
    const qint64 changesBeforeStamp = m_pDatabase ? sqlite3_total_changes64(m_pDatabase->handle()) : -1;
    const bool markHolds = m_pDatabase && m_backupMark.connection == m_pDatabase->handle() &&
                           m_backupMark.changes == changesBeforeStamp;
    const QByteArray rowsBeforeStamp = markHolds ? projectInfoRows() : QByteArray();

    CDaoUserRecordset* info = m_sets[TabCommon].get();
    if (info->IsOpen()) {
        QString version;
        GetProgramVersion(&version);
        m_common.ToolName = g_strProductName.left(30);
        m_common.ToolVersion = version;
        m_common.LanguageID = m_nCurrentLanguage;
        // A text panel keeps the reference language it was given.
        if (deviceFamily() != TextPanel)
            m_common.RefLanguageID = m_nRefLanguage;
        m_common.FontID = m_nCurrentFont;
        m_common.Date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        // The record set has shown why; a save that could not stamp did not happen.
        if (info->Write(-2, &m_common) != 0)
            return 0;
    }

    if (m_bSaveAs) {
        const int copied = saveAs();
        if (copied > 0)
            refreshProjectInfo();
        if (copied >= 0)
            return copied;
    }

    SetModifiedFlag(false);
    if (m_nGenerationState != 0)
        m_nGenerationState = 2;
    if (!m_strPathName.isEmpty())
        RemoveStaleTemporaries(m_strPathName);
    if (databaseBackupCurrent(changesBeforeStamp, rowsBeforeStamp))
        backupProjectIni();
    else
        MakeBackup();
    // A save whose Project.ini did not reach the disk did not happen.
    if (!writeProjectIni())
        return 0;
    // The project information shows the stamp of this save.
    refreshProjectInfo();
    return 1;
}

// The Save As part of a save: 1 copied, 0 cancelled or failed, -1 when the name chosen is
// the project's own (then it is saved as usual).
int CVisuDoc::saveAs()
{
    const QFileInfo current(m_strPathName);
    const QString folder = QFileInfo(g_sSaveOpenDir).isDir() ? g_sSaveOpenDir : current.absolutePath() + u'/';
    const QString chosen =
        userPrompts().saveFileName(loadText(TextSaveAs), folder + current.fileName(), ProjectSaveFilter(), false);
    if (chosen.isEmpty())
        return 0;
    g_SetSaveOpenDir(chosen);
    const QString target = QFileInfo(chosen).absoluteFilePath();
    if (target.compare(m_strPathName, Qt::CaseInsensitive) == 0) {
        m_bSaveAs = false;
        return -1;
    }
    // Another open project is never copied over, and an existing file only when the user says so.
    if (lifecycleShell().isProjectOpen && lifecycleShell().isProjectOpen(target, this)) {
        DisplayUserMessage(TextProjectIsOpen, CaptionWarning, 0, QDir::toNativeSeparators(target));
        return 0;
    }
    // Nor the project of another program: its edits would go nowhere.
    if (HeldByAnotherProgram(target)) {
        DisplayUserMessage(TextHeldElsewhere, CaptionWarning, 0, QDir::toNativeSeparators(target));
        return 0;
    }
    if (!TestFileReplace(target))
        return 0;
    RemoveStaleTemporaries(target);
    dao::Error error;
    if (!m_pDatabase || !m_pDatabase->backupTo(target, &error)) {
        DisplayDaoException(error);
        return 0;
    }
    // Backups a stopped session left of the replaced project are no saved state of this one.
    RemoveLeftBackups(target);

    const QString sourceName = QFileInfo(m_strPathName).fileName();
    const QString targetName = QFileInfo(target).fileName();
    if (sourceName.contains(u'.') && targetName.contains(u'.') && !m_strProjectFolder.isEmpty()) {
        const QString from = QDir::cleanPath(m_strProjectFolder);
        const QString to = QDir::cleanPath(target.left(target.lastIndexOf(u'.')));
        int result = 1;
        if (to.startsWith(from + u'/'))
            result = 0;  // a folder cannot take a copy of itself
        else if (to.compare(from, Qt::CaseSensitive) != 0)
            result = TreeCopy(from, to);
        if (result != 1) {
            const QString failed = result < 0 ? QString::number(-result) : QStringLiteral("*");
            DisplayUserMessage(TextFolderNotCopied, CaptionError, 0, QDir::toNativeSeparators(target),
                               QDir::toNativeSeparators(to), failed);
            return 0;
        }
    }
    if (documentShell().addToRecentFiles)
        documentShell().addToRecentFiles(target);
    return 1;
}

// The PLC defaults and the colour map in Project.ini; a key that cannot be written is
// said in the output window. False then.
bool CVisuDoc::writeProjectIni()
{
    if (m_strProjectFolder.isEmpty())
        return true;
    const QString found = findCaseBlind(m_strProjectFolder, QStringLiteral("Project.ini"));
    const QString path = found.isEmpty() ? m_strProjectFolder + QStringLiteral("Project.ini") : found;
    PrivateProfile ini(path);
    qint32 driver = 0, station = 0;
    m_plcDrivers->GetLastStation(&driver, &station);
    const QString pcDefault = QStringLiteral("PcDefault");
    bool written = ini.writeString(pcDefault, QStringLiteral("DefaultDriverID"), QString::number(driver));
    written = ini.writeString(pcDefault, QStringLiteral("DefaultStationID"), QString::number(station)) && written;
    for (int slot = 0; slot < 16; ++slot) {
        written = ini.writeString(QStringLiteral("Color"), QStringLiteral("used_%1").arg(slot),
                                  QString::number(m_colorMap[std::size_t(slot)]))
                  && written;
    }
    written = ini.writeString(QStringLiteral("Color"), QStringLiteral("Grafic_MODE"), QString::number(m_nGraficMode))
              && written;
    if (!written)
        outtext_outp(formatMessage(loadText(TextIniNotWritten), {FormatArg(QDir::toNativeSeparators(path))}), OutError);
    return written;
}
