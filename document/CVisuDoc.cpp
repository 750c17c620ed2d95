/*
 * Builds, binds and tears down the data side of an open project. The constructor makes one record
 * set per table and the cached name lists, none of them tied to a database yet. AttachProject
 * first reads the project-info row of the new database, then closes the former one, takes over the
 * new one and loads the project from it. CloseDatabase reverses this: it unbinds the sets,
 * replaces the name lists with unbound ones and gives the views a null database. New object ids
 * come from the counter in the project-info row, either one by one or in blocks held in memory.
 */
#include "CVisuDoc.h"
#include "DocumentSideTables.h"
#include "WriteProtection.h"

#include "BrowserServices.h"

#include "AppContext.h"
#include "CaseBlindLookup.h"
#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "CDAOStructSet.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CTextList.h"
#include "Database.h"
#include "DocumentShell.h"
#include "DocumentViews.h"
#include "EditorServices.h"
#include "FontRegistry.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "MissingService.h"
#include "Module.h"
#include "ObjectServices.h"
#include "OutText.h"
#include "PrivateProfile.h"
#include "SettingsServices.h"
#include "TransferServices.h"
#include "UserMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <limits>

namespace {

constexpr unsigned TextCannotOpen = 51562;
constexpr unsigned TextDeviceMissing = 21010;
constexpr unsigned TextNoProject = 51889;
constexpr unsigned TextMasterIdInvalid = 53701;

using K = DocSetKind;

}  // namespace

// The enum value is the index, without a range check, so the rows must stay in the order of
// DocTable: TabGroup is 1 and finds VGROUP_Def in the second row. A table added to the enum needs
// its row at the same position, or every later table gets its neighbour's definition and set
// class.
const DocTableInfo& docTableInfo(DocTable table)
{
    // Declaration order; the code under which GetRecordsetForType gives the set.
    static const DocTableInfo infos[DocTableCount] = {
        {&VCOMMON_Def, K::Plain, 0, false},
        {&VGROUP_Def, K::Counting, 'X', true},
        {&VWINDOW_Def, K::Plain, 'W', true},
        {&VCOLLECTION_Def, K::Counting, 'N', true},
        {&VELEMENTLIST_Def, K::Plain, 129, false},
        {&VHEADLINE_TEXT_Def, K::Counting, 'h', false},
        {&VERRORMSG_TEXT_Def, K::Counting, 'e', false},
        {&VSTATUSMSG_TEXT_Def, K::Counting, 's', false},
        {&VSYSTEMMSG_TEXT_Def, K::Counting, 'o', false},
        {&VDMIB_TEXT_Def, K::Counting, 'd', false},
        {&VTMIB_TEXT_Def, K::Counting, 't', false},
        {&VIDTAB_Def, K::Plain, 'i', false},
        {&VLNGUDEFTAB_Def, K::Plain, 'L', true},
        {&VMIBLIST_Def, K::Plain, 130, false},
        {&VFUNCT_Def, K::Plain, 131, false},
        {&VMULTIPLEX_Def, K::Plain, 132, false},
        {&VCONDITION_Def, K::Condition, 133, false},
        {&VCOLOR_Def, K::Colour, 134, false},
        {&VSCAL_Def, K::Plain, 135, false},
        {&VSOFTKEY_Def, K::Plain, 136, false},
        {&VSTAPAG_Def, K::Plain, 138, false},
        {&VSTAGRAF_Def, K::Plain, 139, false},
        {&VSTALINE_Def, K::Plain, 140, false},
        {&VFTAST_Def, K::Counting, 'P', true},
        {&VFIELD_Def, K::Plain, 141, false},
        {&VDDIB_Def, K::Plain, 144, false},
        {&VERRORMSG_Def, K::Plain, 'E', true},
        {&VSTATUSMSG_Def, K::Plain, 'F', true},
        {&VSYSTEMMSG_Def, K::Plain, 'I', true},
        {&VDMIB_Def, K::Counting, 'D', true},
        {&VAMIB_Def, K::Counting, 'A', true},
        {&VSMIB_Def, K::Counting, 'S', true},
        {&VTMIB_Def, K::Counting, 'T', true},
        {&VTMIBTAB_Def, K::Plain, 142, false},
        {&VGMIB_Def, K::Counting, 'G', true},
        {&VGMIBTAB_Def, K::Plain, 143, false},
        {&VBMIB_Def, K::Counting, 'B', true},
        {&VPMIB_Def, K::Counting, 'p', true},
        {&VHMIB_Def, K::Counting, 'H', true},
        {&VHCURVE_Def, K::Plain, 145, false},
        {&VCURVE_Def, K::Counting, 'C', true},
        {&VFASTKEY_Def, K::Plain, 'M', true},
        {&VPRINTRECORD_Def, K::Counting, 'Z', true},
        {&VPC_Def, K::Counting, 'U', true},
        {&VSTATION_Def, K::Plain, 146, true},
        {&VPORT_Def, K::Plain, 'O', true},
        {&VDRIVER_Def, K::Counting, 'V', true},
        {&VRECIPE_Def, K::Counting, 'R', true},
        {&VRECTEMP_Def, K::Counting, 0, false},
        {&VRMIBLIST_Def, K::Plain, 0, false},
    };
    return infos[table];
}

CVisuDoc::CVisuDoc(const QString& deviceFolder)
{
    createRecordsets();
    createNameLists();
    m_deviceList = std::make_unique<CDeviceDllList>(deviceFolder.isEmpty() ? appContext().programFolder : deviceFolder);
    m_plcDrivers = makePlcDriverList();
    // The identity map: each of the 16 slots shows its own colour until something redefines it.
    for (int i = 0; i < 16; ++i)
        m_colorMap[std::size_t(i)] = i;
    m_pSavedActiveDocument = appContext().activeDocument;
    m_defaultCharSet = makeCharSet();
    m_defaultCharSet->CreateCharSetFont(QStringLiteral("Courier"), 4, 6);
    registerDocumentCommands();
    m_treeRefill = std::make_unique<QTimer>();
    m_treeRefill->setSingleShot(true);
    m_treeRefill->setInterval(200);
    // The project may be closed or the tree view detached while the timer runs, so both are tested
    // when it fires. The document owns the timer, so the captured pointer cannot outlive it.
    QObject::connect(m_treeRefill.get(), &QTimer::timeout, [this] {
        if (m_pDatabase && m_pTreeView)
            m_pTreeView->FillTree(this);
    });
    // This connection has no receiver object that would end it. The handle is kept so that the
    // destructor can disconnect it; otherwise a later font change would call into a destroyed
    // document.
    m_fontsChanged = QObject::connect(&FontRegistry::instance(), &FontRegistry::fontsChanged,
                                      [this] { reloadCharSetFonts(); });
}

// The order matters: signals, dialogs and the where-used window go first, while the devices, sets
// and database they may reach through the document still exist. The database is closed after that,
// and the character sets are dropped before the project fonts are released.
CVisuDoc::~CVisuDoc()
{
    SetWriteProtected(this, false);
    forgetDocument(this);
    QObject::disconnect(m_fontsChanged);
    if (browserServices().CloseDocumentDialogs)
        browserServices().CloseDocumentDialogs(this);
    if (m_pWhereUsed) {
        m_pWhereUsed->DestroyWindow();
        m_pWhereUsed = nullptr;
    }
    finishConversion();
    // The current device is a plain pointer to a device of this list, so it is cleared together
    // with it.
    m_deviceList->Clear();
    m_pCurrentDevice = nullptr;
    m_bProjectLoaded = false;
    if (appContext().activeDocument == this)
        appContext().activeDocument = nullptr;
    CloseDatabase();
    for (auto& set : m_charSets)
        set.reset();
    m_codeGenerator.reset();
    releaseProjectFonts();
}

// The class made here must match the kind in docTableInfo: BindRecordsets, GetColorSet and
// GetConditionSet cast to it without a check. The set objects live as long as the document;
// opening another project only binds them again.
void CVisuDoc::createRecordsets()
{
    for (int t = 0; t < DocTableCount; ++t) {
        switch (docTableInfo(DocTable(t)).kind) {
        case K::Plain:
            m_sets[std::size_t(t)] = std::make_unique<CDaoUserRecordset>();
            break;
        case K::Counting:
            m_sets[std::size_t(t)] = std::make_unique<CDAOStructSet>();
            break;
        case K::Condition:
            m_sets[std::size_t(t)] = std::make_unique<CDAOConditionSet>(nullptr);
            break;
        case K::Colour:
            m_sets[std::size_t(t)] = std::make_unique<CDAOColorSet>(nullptr);
            break;
        }
    }
}

// Tables without a name list keep a null entry. CloseDatabase calls this again to put fresh,
// unbound lists in place of those it destroyed.
void CVisuDoc::createNameLists()
{
    for (int t = 0; t < DocTableCount; ++t) {
        if (docTableInfo(DocTable(t)).hasNameList)
            m_nameLists[std::size_t(t)] = std::make_unique<CNameList>();
    }
    m_textList = std::make_unique<CTextList>();
}

// The cast holds because the TabColor row has the kind Colour, for which createRecordsets makes a
// CDAOColorSet.
CDAOColorSet* CVisuDoc::GetColorSet() const { return static_cast<CDAOColorSet*>(m_sets[TabColor].get()); }

CDAOConditionSet* CVisuDoc::GetConditionSet() const
{
    return static_cast<CDAOConditionSet*>(m_sets[TabCondition].get());
}

// ---- Opening ---------------------------------------------------------------------------

bool CVisuDoc::OpenDatabase(const QString& path)
{
    dao::Error error;
    auto db = dao::Database::open(path, &error);
    if (!db) {
        DisplayUserMessage(TextCannotOpen, CaptionError, 0, QDir::toNativeSeparators(path));
        return false;
    }
    if (!AttachProject(std::move(db))) {
        DisplayUserMessage(TextNoProject, CaptionWarning, 0, QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

// Takes ownership of db in every case: on failure the database is closed when the parameter goes
// out of scope. Whatever can refuse the new database runs before CloseDatabase, so a refused one
// does not close the database attached so far.
bool CVisuDoc::AttachProject(std::unique_ptr<dao::Database> db)
{
    // A database without project information is none of ours: it is not changed.
    if (!db || !db->tableExists(u"VCOMMON"))
        return false;
    CDaoUserRecordset& info = *m_sets[TabCommon];
    info.Init(VCOMMON_Def, db.get());
    // The open checks the table against the definition and adds missing fields first.
    if (info.Open(QString(), 1) != 0 || info.TestTable() != 0 || info.Read(-2, &m_common) != 0) {
        // The set is closed before the return because the database it was opened on is destroyed
        // with the parameter.
        info.Close();
        return false;
    }
    selectProjectDevice();

    CloseDatabase();
    m_pDatabase = std::move(db);
    // The mark describes a backup taken over the former connection and says nothing about this
    // one.
    m_backupMark = {};
    handDatabaseToViews();
    // Must come before LoadProject, which loads the character sets and texts of the language
    // chosen here.
    takeLanguageState();
    LoadProject();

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
    return true;
}

// Accepts the device only when its library reports major version 2. The file and model names the
// library gives then replace those in m_common; the row in the database is not written here.
void CVisuDoc::selectProjectDevice()
{
    m_deviceList->AttachDocument(this);
    m_deviceList->SelectDevice(m_common.TargetDLL, m_common.TargetDevice);
    CDeviceDll* device = m_deviceList->GetCurrentDevice();
    if (device) {
        QString version;
        device->GetVersionTexts(&version, nullptr, nullptr, nullptr);
        if (majorVersion(version.toStdString()) == 2) {
            m_common.TargetDLL = device->GetFileName();
            m_common.TargetDevice = device->GetModelName();
            return;
        }
    }
    // The target has to be chosen again; the project opens without one meanwhile.
    QString model = m_common.TargetDevice;
    // Only the local copy for the message loses its trailing blanks; m_common keeps the name as it
    // was stored.
    while (model.endsWith(u' '))
        model.chop(1);
    DisplayUserMessage(TextDeviceMissing, CaptionWarning, 0, model, m_common.TargetDLL);
}

// Values outside their range fall back to a default instead of reaching the language and font
// lookups: a LanguageID of 0 or 40 becomes 1, a RefLanguageID of 32 becomes 0. The font range of 0
// to 3 matches the four entries of m_charSets.
void CVisuDoc::takeLanguageState()
{
    m_nCurrentLanguage = m_common.LanguageID >= 1 && m_common.LanguageID <= 32 ? m_common.LanguageID : 1;
    m_nRefLanguage = m_common.RefLanguageID >= 0 && m_common.RefLanguageID <= 31 ? m_common.RefLanguageID : 0;
    m_nCurrentFont = m_common.FontID >= 0 && m_common.FontID <= 3 ? m_common.FontID : 0;
}

void CVisuDoc::readSystemFileLanguages()
{
    // Without the file the three entries keep their values. With it, a missing key gives -1, and
    // entry 0 comes from LANGUAGE1.
    const QString sdt = findCaseBlind(m_strProjectFolder, QStringLiteral("PROJ.SDT"));
    if (sdt.isEmpty())
        return;
    const PrivateProfile profile(sdt);
    for (int i = 0; i < 3; ++i) {
        m_anSystemFileLanguage[std::size_t(i)] =
            qint16(profile.getInt(QStringLiteral("SYSTEM"), QStringLiteral("LANGUAGE%1").arg(i + 1), -1));
    }
}

void CVisuDoc::readProjectSettings()
{
    const QString ini = findCaseBlind(m_strProjectFolder, QStringLiteral("Project.ini"));
    if (ini.isEmpty())
        return;
    const PrivateProfile profile(ini);
    // A missing key reads as "0", and text that is no number also converts to 0.
    const auto number = [&](const char* key) {
        return profile.getString(QStringLiteral("PcDefault"), QLatin1String(key), QStringLiteral("0"), 20).toInt();
    };
    m_plcDrivers->SetLastStation(number("DefaultDriverID"), number("DefaultStationID"));
}

void CVisuDoc::SetPathName(const QString& path, bool addToRecent)
{
    m_strPathName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    // The file title up to its last "."; a title without one stays whole.
    const QString title = QFileInfo(m_strPathName).fileName();
    // "Press.old.mdb" gives "Press.old", and "Press" gives -1 here and stays "Press".
    const qsizetype dot = title.lastIndexOf(u'.');
    m_strProjectName = dot < 0 ? title : title.left(dot);
    if (addToRecent && !m_strPathName.isEmpty() && documentShell().addToRecentFiles)
        documentShell().addToRecentFiles(m_strPathName);
}

// ---- Record sets and name lists ------------------------------------------------------

void CVisuDoc::BindRecordsets()
{
    // Starts behind TabCommon because AttachProject has already bound and read that set.
    for (int t = TabCommon + 1; t < DocTableCount; ++t) {
        const DocTableInfo& info = docTableInfo(DocTable(t));
        CDaoUserRecordset* set = m_sets[std::size_t(t)].get();
        // The cast makes the call go to the Init of CDAOStructSet; the kind Counting guarantees
        // that class.
        if (info.kind == K::Counting)
            static_cast<CDAOStructSet*>(set)->Init(*info.definition, m_pDatabase.get());
        else
            set->Init(*info.definition, m_pDatabase.get());
    }
}

// The text list is tied to the language current at this call, so m_nCurrentLanguage has to be set
// before.
void CVisuDoc::BindNameLists()
{
    for (int t = 0; t < DocTableCount; ++t) {
        if (CNameList* list = m_nameLists[std::size_t(t)].get())
            list->Init(*docTableInfo(DocTable(t)).definition, m_pDatabase.get());
    }
    m_textList->Init(VDMIB_TEXT_Def, m_pDatabase.get(), m_nCurrentLanguage);
}

void CVisuDoc::CloseRecordsets()
{
    for (auto& set : m_sets) {
        if (set->IsOpen())
            set->Close();
    }
}

// Does nothing without a database, so it can be called repeatedly. Pointers from nameList() and
// GetTextList() are invalid afterwards, because those objects are replaced; pointers to the record
// sets stay valid.
void CVisuDoc::CloseDatabase()
{
    if (!m_pDatabase)
        return;
    // The name lists go first and come back unbound: they hold on to the database. The
    // record sets notice the closed database themselves and forget what pointed into it;
    // open ones let go of their own statements first, or the file stays locked.
    releaseSetsOn(m_pDatabase.get());
    m_textList.reset();
    for (auto& list : m_nameLists)
        list.reset();
    m_pDatabase.reset();
    m_backupMark = {};
    createNameLists();
    // The database pointer is null by now, so the views let go of the closed one.
    handDatabaseToViews();
}

int CVisuDoc::ReloadNameLists()
{
    // Each table named here must have hasNameList set, since the loop uses its list without a null
    // test.
    static constexpr DocTable order[] = {
        TabGroup, TabWindow, TabLnguDef, TabFtast, TabErrorMsg, TabStatusMsg, TabSystemMsg, TabDmib,
        TabAmib, TabSmib, TabTmib, TabGmib, TabBmib, TabHmib, TabCurve, TabFastKey, TabPrintRecord,
        TabPc, TabStation, TabPort, TabDriver, TabRecipe,
    };
    // A list may let a close of the document run meanwhile: then the rest is left alone.
    for (DocTable table : order) {
        // Tested before each list, not once: CloseDatabase destroys the lists, so the entry is
        // fetched only after the flag has been seen set.
        if (!m_bProjectLoaded)
            return 0;
        m_nameLists[table]->OnUpdate();
    }
    if (m_bProjectLoaded)
        m_textList->OnUpdate();
    return 0;
}

// ---- Project information -------------------------------------------------------------

qint32 CVisuDoc::GetNewMasterID()
{
    qint32 id = -1;
    // next stays 0 until the first id of a block has been read from the row; from then on ids come
    // from memory alone.
    if (m_idBlock.open && m_idBlock.next > 0) {
        // The largest qint32 is never handed out, so the increment and the id + 1 below cannot
        // overflow.
        if (m_idBlock.next < std::numeric_limits<qint32>::max())
            id = m_idBlock.next++;
        else
            outtext_outp(loadText(TextMasterIdInvalid), OutError);
    } else {
        CDaoUserRecordset* info = m_sets[TabCommon].get();
        if (!info->IsInit() || info->Read(-2) != 0)
            return -1;
        QVariant* value = info->SetFieldMode(QStringLiteral("[MasterID]"));
        if (info->GetFieldValue() == 0) {
            const qint32 stored = value->toInt();
            // A counter that cannot give a new positive id belongs to a damaged project.
            if (stored > 0 && stored < std::numeric_limits<qint32>::max()) {
                if (m_idBlock.open) {
                    // First id of a block: with 100 stored, 100 is handed out, next becomes 101,
                    // and kept and stored stay 100. The row itself is not written until
                    // endMasterIdBlock.
                    m_idBlock = {true, stored + 1, stored, stored};
                    id = stored;
                } else {
                    *value = QVariant(qint32(stored + 1));
                    // The id counts only once the raised counter is stored. If the write fails,
                    // the caller gets -1, not an id that the next call would hand out again.
                    if (info->SetFieldValue() == 0)
                        id = stored;
                }
            } else {
                outtext_outp(loadText(TextMasterIdInvalid), OutError);
            }
        }
        // Leaves field mode on the failing paths too, so that the shared set is back in record
        // mode for its next user.
        info->SetRecordMode();
    }
    if (id < 0)
        return -1;
    // The in-memory record follows the row: a later save writes it back whole.
    m_common.MasterID = id + 1;
    SetModifiedFlag(true);
    return id;
}

void CVisuDoc::beginMasterIdBlock() { m_idBlock = {true, 0, 0, 0}; }

void CVisuDoc::keepMasterIds()
{
    // Before the first id of the block there is nothing to keep. With 100 and 101 handed out, next
    // is 102 and becomes kept; if 102 is then handed out and taken back, the block still ends by
    // storing 102.
    if (m_idBlock.open && m_idBlock.next > 0)
        m_idBlock.kept = m_idBlock.next;
}

bool CVisuDoc::endMasterIdBlock()
{
    const MasterIdBlock block = m_idBlock;
    // The block ends even if the write below fails; the next GetNewMasterID reads the row again.
    m_idBlock = {};
    // Equal values mean that no id was read (both 0) or none was kept, so the row is already
    // right.
    if (!block.open || block.kept == block.stored)
        return true;
    CDaoUserRecordset* info = m_sets[TabCommon].get();
    if (!info->IsInit() || info->Read(-2) != 0)
        return false;
    QVariant* value = info->SetFieldMode(QStringLiteral("[MasterID]"));
    *value = QVariant(block.kept);
    const bool ok = info->SetFieldValue() == 0;
    info->SetRecordMode();
    return ok;
}

bool CVisuDoc::refreshProjectInfo()
{
    // Object type 0 is the project information; a list showing objects is left alone.
    if (!m_pDatabase || !m_pListView || m_pListView->objectType() != 0)
        return false;
    const bool browser = documentShell().activeViewIsBrowser && documentShell().activeViewIsBrowser();
    m_pListView->ShowProjectInfo(browser);
    return true;
}

void CVisuDoc::OnProjectSummary()
{
    callService(settingsServices().ShowProjectSummary, "CSheetProjektSummary", false, this);
    SetModifiedFlag(true);
    if (refreshProjectInfo() && m_pTreeView)
        m_pTreeView->SelectFirstItem();
}

// ---- Views ---------------------------------------------------------------------------

void CVisuDoc::setListView(ProjectListView* view)
{
    // The view is not owned. It gets the current database at once, which is null while no project
    // is open, and handDatabaseToViews passes on later changes.
    m_pListView = view;
    if (view)
        view->setDatabase(m_pDatabase.get());
}

void CVisuDoc::setTreeView(ProjectTreeView* view)
{
    m_pTreeView = view;
    if (view)
        view->setDatabase(m_pDatabase.get());
}

void CVisuDoc::handDatabaseToViews()
{
    if (m_pListView)
        m_pListView->setDatabase(m_pDatabase.get());
    if (m_pTreeView)
        m_pTreeView->setDatabase(m_pDatabase.get());
}

void CVisuDoc::RefreshViews()
{
    if (!m_pDatabase)
        return;
    if (m_pListView)
        m_pListView->OpenListStructTable();
    // Starting a running timer restarts it: requests at 0 and 150 ms give a single refill at 350
    // ms.
    if (m_pTreeView)
        m_treeRefill->start();
}

void CVisuDoc::RefreshListView()
{
    if (!m_pDatabase || !m_pListView || m_pListView->objectType() == 0)
        return;
    // A list that does not load incrementally is always filled again. An incremental one restarts
    // its loading in mode 2, is filled in mode 1 and is left as it is in any other mode.
    const bool incremental = m_pListView->loadsIncrementally();
    const int mode = m_pListView->loadingMode();
    if (incremental && mode == 2) {
        m_pListView->setLoadPosition(-1);
        m_pListView->LoadMoreItems();
    } else if (!incremental || mode == 1) {
        m_pListView->FillObjectList(m_pListView->objectType());
    }
}

// ---- Target device -------------------------------------------------------------------

int CVisuDoc::deviceFamily() const { return m_pCurrentDevice ? m_pCurrentDevice->GetDeviceType() : 0; }

// Without a device the result is a null QRect, so callers need no device test of their own.
QRect CVisuDoc::deviceWindowRect(int window) const
{
    QRect rect;
    if (m_pCurrentDevice)
        m_pCurrentDevice->GetWindowRect(&rect, window);
    return rect;
}

QString CVisuDoc::targetDeviceText() const
{
    return m_pCurrentDevice ? m_pCurrentDevice->GetModelName() : QString();
}

void CVisuDoc::showTargetDevice()
{
    if (documentShell().showTargetDevice)
        documentShell().showTargetDevice(this);
}

// ---- Editor windows ------------------------------------------------------------------

void CVisuDoc::addEditorView(EditorView* view)
{
    // Null and views already listed are ignored, so a view that registers twice appears once. The
    // list does not own its views; each must be removed before it is destroyed.
    if (view && !m_editorViews.contains(view))
        m_editorViews.append(view);
}

void CVisuDoc::removeEditorView(EditorView* view) { m_editorViews.removeAll(view); }

