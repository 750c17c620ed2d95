// Opening a project: the database with its project information, the target device, the
// load of record sets, name lists, fonts, languages and colour map, the backup and the
// upgrade of older projects; also the end of a conversion of the older product's project.
#include "CVisuDoc.h"

#include "AppContext.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CaseBlindLookup.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "DisplayDaoException.h"
#include "FontRegistry.h"
#include "FontResources.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "LifecycleShell.h"
#include "MissingService.h"
#include "OldProjectHeader.h"
#include "PrivateProfile.h"
#include "ProgramOptions.h"
#include "ProjectConversion.h"
#include "ProjectFileCheck.h"
#include "ProjectRecovery.h"
#include "ProjectSafety.h"
#include "SubFolderNames.h"
#include "TargetSystemChoice.h"
#include "TransferServices.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr unsigned TextCannotOpen = 51562;
constexpr unsigned TextNoProject = 51889;
constexpr unsigned TextNoUsableDevice = 9036;
constexpr unsigned TextDeviceMissing = 21010;
constexpr unsigned TextImportWarning = 8931;
constexpr unsigned TextImportError = 8932;
constexpr unsigned TextFontsInstalled = 8933;
constexpr unsigned TextProjectUnreadable = 53812;
constexpr unsigned TextNotWritable = 53842;
constexpr unsigned TextTriggers = 53886;
constexpr unsigned TextViewForTable = 53887;
constexpr unsigned TextFileTooLarge = 53889;

constexpr int GraphicPanel = 2;

// The pairs tried in turn when a converted project names no usable device.
const char* const ConversionDevices[][2] = {
    {"QP-51", "dev___graphic.dll"},
    {"QP-23", "dev___graphicext.dll"},
    {"QP-ZNS", "dev___zns.dll"},
    {"WJX-2", "dev___WJX.dll"},
};

// Shows the import's own answer; false when it ends the open.
bool acceptImportResult(int result)
{
    if (result == -3) {
        DisplayUserMessage(TextImportWarning, CaptionWarning);
        return false;
    }
    if (result == -4) {
        DisplayUserMessage(TextImportError, CaptionError);
        return false;
    }
    return true;
}

QString fontsFolderOf(const QString& projectFolder)
{
    const QString stored = programOptions().fontsSubFolder.isEmpty() ? QString(FontsSubFolder)
                                                                     : programOptions().fontsSubFolder;
    return projectFolder + localSubFolder(stored);
}

}  // namespace

void CVisuDoc::failOpen()
{
    m_sets[TabCommon]->Close();
    CloseDatabase();
}

bool CVisuDoc::OnOpenDocument(const QString& path)
{
    m_openTrail = OpenTrail();
    const bool opened = openProject(path);
    if (!opened)
        undoFailedOpen();
    m_openTrail = OpenTrail();
    return opened;
}

bool CVisuDoc::openProject(const QString& path)
{
    SetModifiedFlag(false);
    // What the open writes (upgrade, repairs) changes this project, not the one active
    // before; that one is active again when the open fails.
    struct ActiveWhileOpening {
        explicit ActiveWhileOpening(CVisuDoc* doc) : previous(appContext().activeDocument)
        {
            appContext().activeDocument = doc;
        }
        ~ActiveWhileOpening()
        {
            if (!opened)
                appContext().activeDocument = previous;
        }
        FrameDocument* previous;
        bool opened = false;
    } active(this);
    const QString shown = QDir::toNativeSeparators(path);
    dao::Error error;
    auto db = dao::Database::open(path, &error);
    // A project that cannot take writes is not opened as if it could, only to fail every edit.
    if (db && !db->isWritable()) {
        DisplayUserMessage(TextNotWritable, CaptionError, 0, shown);
        return false;
    }
    // The write hold comes first: a project another program holds is left alone, its
    // backups included.
    if (db && !db->hold(&error))
        db.reset();
    if (!db) {
        ShowProjectOpenError(error, shown);
        return false;
    }
    // What a stopped program left is settled first, while nobody else can take the file.
    fixProjectPaths(path);
    const ProjectFiles files{QFileInfo(path).absoluteFilePath(), m_strBackupPath, m_strBackupIniPath,
                             m_strProjectFolder};
    if (!SettleReplacedProject(db, files) || !SettleUnclosedSession(db, files))
        return false;
    // A zeroed journal a killed session left is nothing to roll back; it would only stay.
    dao::removeIdleJournal(*db);
    // A Project.ini beyond any the program writes is refused before it is read.
    const QString ini = findCaseBlind(m_strProjectFolder, QStringLiteral("Project.ini"));
    if (!ini.isEmpty() && PrivateProfile::isTooLarge(ini)) {
        DisplayUserMessage(TextFileTooLarge, CaptionError, 0, QDir::toNativeSeparators(ini),
                           long(QFileInfo(ini).size() >> 20), long(PrivateProfile::MaxFileSize >> 20));
        return false;
    }
    // A damaged file is refused before anything is written into it or copied over its backup.
    // The check reads on its own thread while the backup is copied.
    ProjectFileCheck check(*db);
    const auto damaged = [&check, &shown] {
        QString damage;
        if (check.wait(&damage))
            return false;
        DisplayUserMessage(TextProjectUnreadable, CaptionError, 0, shown, damage);
        return true;
    };
    // SQL of a foreign hand: a view in place of a table is damage; triggers go only when
    // the engineer agrees, and after the backup. Damage is told first.
    const ForeignSchema foreign = FindForeignSchema(*db);
    if ((!foreign.viewsForTables.isEmpty() || !foreign.triggers.isEmpty()) && damaged())
        return false;
    if (!foreign.viewsForTables.isEmpty()) {
        DisplayUserMessage(TextViewForTable, CaptionError, 0, shown, foreign.viewsForTables.first());
        return false;
    }
    if (!foreign.triggers.isEmpty()
        && DisplayUserMessage(TextTriggers, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion, shown,
                              long(foreign.triggers.size()))
               != Answer::Yes)
        return false;
    // Copies a killed save left beside the project go; then the project as it stands is
    // backed up before the open writes anything (table repairs, upgrades).
    RemoveStaleTemporaries(QFileInfo(path).absoluteFilePath());
    if (!takeOpenBackup(*db, damaged))
        return false;
    if (!foreign.triggers.isEmpty() && !DropTriggers(*db, foreign.triggers, &error)) {
        DisplayDaoException(error);
        return false;
    }
    // Our collation in an index of an earlier build: the file stays one any SQLite tool opens.
    if (!DropCollatedIndexes(*db, &error))
        DisplayDaoException(error);

    CDaoUserRecordset& info = *m_sets[TabCommon];
    info.Init(VCOMMON_Def, db.get());
    info.SetDisplayMode(0);
    // The open checks the table against the definition and adds missing fields first.
    const bool opened = db->tableExists(u"VCOMMON") && info.Open(QString(), 1) == 0 && info.TestTable() == 0;
    const int readResult = opened ? info.Read(-2, &m_common) : -1;
    info.SetDisplayMode(1);
    if (!opened) {
        const dao::Error& why = info.LastError();
        if (why)
            DisplayUserMessage(TextProjectUnreadable, CaptionError, 0, shown, DaoErrorText(why));
        else
            DisplayUserMessage(TextNoProject, CaptionWarning, 0, shown);
        info.Close();
        return false;
    }

    const bool converting = g_bConvertProject != 0;
    if (converting) {
        QString model, library;
        const QString header = g_strOldProjectDir + u'A' + g_strOldProjectName + QStringLiteral(".DBF");
        const int result = ReadOldProjectDeviceType(header, &model, &library, m_deviceList.get());
        if (result == -1) {
            info.Close();
            return false;
        }
        m_common.TargetDLL = library;
        m_common.TargetDevice = model;
    }

    bool chooseTarget = false;
    if (!bindOpenedDevice(converting, &chooseTarget) || readResult != 0) {
        if (readResult != 0)
            DisplayUserMessage(TextNoProject, CaptionWarning, 0, shown);
        info.Close();
        return false;
    }

    CloseDatabase();
    m_pDatabase = std::move(db);
    m_backupMark = m_openTrail.backup.connection == m_pDatabase->handle() ? m_openTrail.backup : BackupMark{};
    handDatabaseToViews();

    if (converting) {
        m_bConverted = true;
        g_bConvertProject = 0;
        const int result =
            m_pCurrentDevice ? m_pCurrentDevice->ProjectImport(this, g_strOldProjectDir, g_strOldProjectName, 0) : 0;
        if (!acceptImportResult(result))
            return false;
    }

    takeLanguageState();
    m_bKeepFonts = false;
    LoadProject();
    if (m_bConverted && !acceptImportResult(m_nImportResult))
        return false;
    if (m_bKeepFonts)
        return false;
    if (m_bConverted && !completeConversion())
        return false;
    if (chooseTarget && !chooseTargetAgain())
        return false;

    showTargetDevice();
    TidyUpOlderProject();

    m_bProjectLoaded = true;
    m_plcDrivers->AttachDocument(this);
    g_bProjectJustLoaded = 1;
    m_deviceList->AttachDocument(this);
    if (m_codeGenerator && m_codeGenerator->ResetMemoryAreas(0) == 0) {
        m_nGenerationState = 2;
        m_bDriverFilesPrepared = true;
    }
    readProjectSettings();
    m_deviceList->ReleaseUnused();
    RepairBarGraphFields();
    active.opened = true;
    return true;
}

// Selects the project's device. Without a usable one a converted project fails (false),
// any other project opens and has its target chosen again (*chooseTarget).
bool CVisuDoc::bindOpenedDevice(bool converting, bool* chooseTarget)
{
    m_deviceList->AttachDocument(this);
    const auto select = [this](const QString& library, const QString& model) {
        m_deviceList->SelectDevice(library, model);
        // Projects made on Windows name the library with its Windows extension.
        if (!m_deviceList->GetCurrentDevice())
            m_deviceList->SelectDevice(LocalDeviceLibraryName(library), model);
    };
    select(m_common.TargetDLL, m_common.TargetDevice);
    if (converting) {
        for (const auto& pair : ConversionDevices) {
            if (m_deviceList->GetCurrentDevice())
                break;
            select(QLatin1String(pair[1]), QLatin1String(pair[0]));
        }
    }
    CDeviceDll* device = m_deviceList->GetCurrentDevice();
    if (IsUsableDevice(device)) {
        m_common.TargetDLL = device->GetFileName();
        m_common.TargetDevice = device->GetModelName();
        return true;
    }
    if (converting) {
        DisplayUserMessage(TextNoUsableDevice, CaptionError);
        m_bKeepFonts = true;
        return false;
    }
    QString model = m_common.TargetDevice;
    while (model.endsWith(u' '))
        model.chop(1);
    DisplayUserMessage(TextDeviceMissing, CaptionWarning, 0, model, m_common.TargetDLL);
    *chooseTarget = true;
    return true;
}

// The base window, the device and the PLC drivers of a converted project, then the
// library's last import step.
bool CVisuDoc::completeConversion()
{
    if (!m_import.deviceModel.isEmpty())
        m_common.TargetDevice = m_import.deviceModel;
    m_deviceList->SelectDevice(m_common.TargetDLL, m_common.TargetDevice);

    m_common.StdobjID = 0;
    CDaoUserRecordset* windows = m_sets[TabWindow].get();
    svWINDOW window;
    if (windows->Read(0, &window) == 0) {
        QRect base(QPoint(m_import.left, m_import.top), QPoint(m_import.right, m_import.bottom));
        // An import that gave no window keeps the panel's page.
        if (m_import.left == 0 && m_import.top == 0 && m_import.right == 0 && m_import.bottom == 0)
            base = deviceWindowRect(1);
        window.CommonID = 1;
        window.Name = QStringLiteral("Grundbild");
        window.Comment = QStringLiteral("Grundbild");
        window.Left = qint16(base.left());
        window.Top = qint16(base.top());
        window.Right = qint16(base.right());
        window.Bottom = qint16(base.bottom());
        if (windows->Write(1, &window) == 0)
            m_common.StdobjID = 1;
    }
    m_sets[TabCommon]->Write(-2, &m_common);

    m_pCurrentDevice = m_deviceList->GetCurrentDevice();
    if (!m_pCurrentDevice) {
        DisplayUserMessage(TextNoUsableDevice, CaptionError);
        failOpen();
        return false;
    }

    CDaoUserRecordset* drivers = m_sets[TabDriver].get();
    QList<svDRIVER> rows;
    svDRIVER driver;
    for (int rc = drivers->Read(-2, &driver); rc == 0; rc = drivers->Read(-3, &driver)) {
        if (driver.CommonID > 0 && driver.ProtocolType != 0)
            rows.append(driver);
    }
    // The import record's one protocol type serves every driver; a type no plug-in serves
    // leaves the rows as they were.
    for (svDRIVER& row : rows) {
        QString protocol;
        void* binding = nullptr;
        qint32 page = 0;
        if (!lifecycleShell().describePlcProtocol
            || !lifecycleShell().describePlcProtocol(m_import.protocolType, &binding, &page, &protocol))
            continue;
        m_import.plcDriver = binding;
        m_import.pageIndex = page;
        row.ProtocolName = protocol;
        row.Name = protocol.left(31);
        row.ProtocolType = decltype(row.ProtocolType)(m_import.protocolType);
        drivers->Write(row.CommonID, &row);
    }

    const int result = m_pCurrentDevice->ProjectImport(this, g_strOldProjectDir, g_strOldProjectName, 2);
    if (!acceptImportResult(result))
        return false;
    m_nameLists[TabFastKey]->OnUpdate();
    return true;
}

// The target-system sheet for a project whose device is missing; false when it was not
// ended with OK (the project is closed again then).
bool CVisuDoc::chooseTargetAgain()
{
    if (RunTargetSystemSheet(*this, TargetSheetOpenMode) != 1) {
        failOpen();
        return false;
    }
    RefreshViews();
    if (m_pCurrentDevice && m_pCurrentDevice->GetDeviceType() == GraphicPanel)
        readSystemFileLanguages();
    if (!m_codeGenerator && m_pCurrentDevice && codeGeneratorServices().ConstructCodeGenerator)
        m_codeGenerator = codeGeneratorServices().ConstructCodeGenerator(this);
    RefreshViews();
    return true;
}

void CVisuDoc::LoadProject()
{
    CDeviceDll* device = m_pCurrentDevice;
    BindRecordsets();
    if (m_bConverted && device)
        m_nImportResult = device->ProjectImport(this, g_strOldProjectDir, g_strOldProjectName, 1);
    BindNameLists();
    SetPathName(m_pDatabase ? m_pDatabase->path() : QString(), true);
    if (device)
        RefreshViews();
    if (m_strPathName.isEmpty())
        return;

    // An open fixed the paths before its backup; a new or attached project gets them here.
    if (!m_openTrail.pathsFixed)
        fixProjectPaths(m_strPathName);

    if (!m_bConverted && !registerProjectFonts()) {
        m_bKeepFonts = true;
        return;
    }
    LoadLanguageCharSets(-1);
    QDir().mkpath(m_strProjectFolder);
    if (m_pCurrentDevice && m_pCurrentDevice->GetDeviceType() == GraphicPanel) {
        if (m_bConverted && !m_import.systemFileName.isEmpty()) {
            const QString source = QDir(m_import.systemFileFolder).filePath(m_import.systemFileName);
            const QString target = m_strProjectFolder + QStringLiteral("PROJ.SDT");
            QFile::remove(target);
            QFile::copy(source, target);
        }
        readSystemFileLanguages();
    }
    if (!m_codeGenerator && m_pCurrentDevice && codeGeneratorServices().ConstructCodeGenerator)
        m_codeGenerator = codeGeneratorServices().ConstructCodeGenerator(this);
    if (m_pCurrentDevice && m_pCurrentDevice->GetDeviceType() == GraphicPanel)
        CompleteRecipeTables();

    // Panels with more than 16 colours map the 16 colour slots through Project.ini.
    const QString ini = findCaseBlind(m_strProjectFolder, QStringLiteral("Project.ini"));
    const PrivateProfile profile(ini.isEmpty() ? m_strProjectFolder + QStringLiteral("Project.ini") : ini);
    const bool mapped = m_pCurrentDevice && m_pCurrentDevice->GetColorCount() > 16;
    for (int i = 0; i < 16; ++i) {
        m_colorMap[std::size_t(i)] =
            mapped ? profile.getInt(QStringLiteral("Color"), QStringLiteral("used_%1").arg(i), i) : i;
    }
    m_nGraficMode = profile.getInt(QStringLiteral("Color"), QStringLiteral("Grafic_MODE"), 0);
}

// Registers the project's fonts ("*.fnt" in its fonts folder) for the run. When some are
// installed already the engineer decides: false when declined (nothing registered then).
bool CVisuDoc::registerProjectFonts()
{
    const QString folder = fontsFolderOf(m_strProjectFolder);
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.fnt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty())
        return true;
    QStringList installed;
    for (const QFileInfo& file : files) {
        if (g_IsFontRegistered(file.completeBaseName()))
            installed.append(u'"' + file.completeBaseName() + u'"');
    }
    if (!installed.isEmpty()
        && DisplayUserMessage(TextFontsInstalled, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion,
                              installed.join(QStringLiteral(", ")))
               != Answer::Yes)
        return false;
    for (const QFileInfo& file : files) {
        if (g_AddFontResource(file.absoluteFilePath()))
            m_projectFonts.append(file.absoluteFilePath());
    }
    return true;
}

void CVisuDoc::releaseProjectFonts()
{
    if (!m_bKeepFonts) {
        for (const QString& font : std::as_const(m_projectFonts))
            g_RemoveFontResource(font);
    }
    m_projectFonts.clear();
}

void CVisuDoc::finishConversion()
{
    if (m_bConverted && m_pCurrentDevice)
        m_nImportResult = m_pCurrentDevice->ProjectImport(this, QString(), QString(), 3);
}
