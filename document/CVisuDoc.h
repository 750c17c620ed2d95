#pragma once
// The document of one open project. Every editor, view, property sheet, generator,
// transfer and exchange function is handed this object and reaches the project through
// it: the database, one record set per project table, one cached name list per named
// object kind, the in-memory project-info record, the current language with its
// character sets, the target device and the PLC driver bindings.
//
//     CVisuDoc doc;                                   // scans the device libraries
//     if (!doc.OpenDatabase(path)) return;            // binds every set and name list
//     const qint32 id = doc.GetNewMasterID();         // the id of a new object
//     doc.GetRecordsetForType('A')->Write(0, &amib);
//     doc.EditObject('A', id);                        // the kind's property sheet
//
// The document has no windows of its own; the views attach to it (DocumentViews.h) and
// the program connects it to the main window (DocumentShell.h).
#include "CCharSet.h"
#include "CDeviceDllList.h"
#include "CodeGeneratorServices.h"
#include "FrameDocument.h"
#include "FunctionCatalogue.h"
#include "PagePreview.h"
#include "ProjectImportRecord.h"
#include "ProjectSchema.h"

#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

namespace dao {
class Database;
}
class CDaoUserRecordset;
class CDAOStructSet;
class CDAOColorSet;
class CDAOConditionSet;
class CNameList;
class CTextList;
class PlcDriverBindings;
class ProjectListView;
class ProjectTreeView;
class WhereUsedWindow;

// The tables the document holds a record set for, in declaration order. The project-info
// set (VCOMMON) comes first; VRECTEMP and VRMIBLIST have no table code.
enum DocTable : int {
    TabCommon, TabGroup, TabWindow, TabCollection, TabElementList, TabHeadlineText, TabErrorMsgText,
    TabStatusMsgText, TabSystemMsgText, TabDmibText, TabTmibText, TabIdTab, TabLnguDef, TabMibList, TabFunct,
    TabMultiplex, TabCondition, TabColor, TabScal, TabSoftkey, TabStaPag, TabStaGraf, TabStaLine, TabFtast,
    TabField, TabDdib, TabErrorMsg, TabStatusMsg, TabSystemMsg, TabDmib, TabAmib, TabSmib, TabTmib, TabTmibTab,
    TabGmib, TabGmibTab, TabBmib, TabPmib, TabHmib, TabHCurve, TabCurve, TabFastKey, TabPrintRecord, TabPc,
    TabStation, TabPort, TabDriver, TabRecipe, TabRecTemp, TabRmibList,
    DocTableCount
};

// How the document's set of a table counts references.
enum class DocSetKind { Plain, Counting, Condition, Colour };

struct DocTableInfo {
    const TableDefinition* definition;
    DocSetKind kind;
    int code;           // table code under which the document gives the set; 0 for none
    bool hasNameList;
};
const DocTableInfo& docTableInfo(DocTable table);

// The editor commands of the current-object protocol.
namespace DocCommand {
inline constexpr int Properties = 32785;
inline constexpr int New = 32898;
inline constexpr int CopyAsNew = 32917;
inline constexpr int Edit = 32937;
}  // namespace DocCommand

// The kinds with a name list and a property editor: A B C D E F G H I L M N O P R S T U V W
// X Z p and 146.
bool IsObjectTypeLetter(int code);

// A combo box as FillLanguageCombo fills it.
class ComboBoxTarget {
public:
    virtual ~ComboBoxTarget() = default;
    virtual void ResetContent() = 0;
    // The index of the new entry.
    virtual int AddString(const QString& text, qint32 data) = 0;
    // -1 clears the selection.
    virtual void SetCurSel(int index) = 0;
};

class CVisuDoc : public FrameDocument, public DeviceListOwner {
public:
    // deviceFolder: where the device libraries are scanned (the program folder when empty).
    explicit CVisuDoc(const QString& deviceFolder = QString());
    ~CVisuDoc() override;
    CVisuDoc(const CVisuDoc&) = delete;
    CVisuDoc& operator=(const CVisuDoc&) = delete;

    // ---- Opening
    // Opens an existing project database and loads the project: reads the project-info
    // record, selects its device, binds the record sets and name lists, derives the
    // project folder and loads the current language. False (after a message) when the
    // file is no usable project; nothing stays attached then.
    bool OpenDatabase(const QString& path);
    // The same for a database that is already open (a new project's, for one).
    bool AttachProject(std::unique_ptr<dao::Database> db);
    bool IsProjectLoaded() const { return m_bProjectLoaded; }
    // Cleared when the project closes: long reloads stop then.
    void setProjectLoaded(bool loaded) { m_bProjectLoaded = loaded; }

    // ---- Lifecycle (CVisuDocNew.cpp, CVisuDocOpen.cpp, CVisuDocSave.cpp, ProjectHousekeeping.cpp)
    // File New: asks for the name, creates, loads and saves the project; false when it was
    // abandoned (nothing of it is left then).
    bool OnNewDocument();
    // Opens and loads the project database at path; false (after a message) when it
    // cannot be opened, the file stays as it was then.
    bool OnOpenDocument(const QString& path);
    // The loading step shared by new and open; a declined font question sets keep-fonts.
    void LoadProject();
    // Save (57603), Save As (57604); DoFileSave: 1 done, 0 cancelled or failed.
    void OnFileSave();
    void OnFileSaveAs();
    int DoFileSave();
    // The close path behind the save question: non-zero when the project was closed.
    int CloseProject();
    int CloseByApplication();
    bool SaveModified() override;
    // Backup copies of the database and Project.ini; RestoreBackup puts them back.
    enum class Restore {
        Done,
        NoBackup,     // no valid backup (said): the changes stay
        NotPossible,  // the copies could not be made (said): nothing changed, the project still open
        Failed,       // failed after the database was let go (said): the backup must stay
        Replaced,     // another program replaced the file (said): it is left as it is
    };
    void MakeBackup(int flag = 0);
    Restore RestoreBackup();
    bool isBackupValid() const { return m_bBackupValid; }
    void TidyUpOlderProject();
    void RepairBarGraphFields();
    void CompleteRecipeTables();
    void RestorePreviousActiveDocument(bool showMessage);
    void CheckDriverPrerequisites();
    bool isKeepFonts() const { return m_bKeepFonts; }
    bool isSaveAs() const { return m_bSaveAs; }
    ProjectImportRecord& importRecord() { return m_import; }
    int importResult() const { return m_nImportResult; }
    // The project fonts this document registered.
    const QStringList& projectFonts() const { return m_projectFonts; }

    // ---- Names and paths
    QString GetPathName() const override { return m_strPathName; }
    // Stores the absolute path and the project name (the file title up to its last ".");
    // addToRecent puts it on the recently used files.
    void SetPathName(const QString& path, bool addToRecent);
    const QString& GetProjectName() const { return m_strProjectName; }
    // Folder of the database + project name + separator.
    const QString& GetProjectFolder() const { return m_strProjectFolder; }
    const QString& GetBackupPath() const { return m_strBackupPath; }
    // The backup of Project.ini, fixed with the database's backup when the project opens.
    const QString& GetBackupIniPath() const { return m_strBackupIniPath; }

    // ---- Database, record sets and name lists
    dao::Database* GetDatabase() const { return m_pDatabase.get(); }
    CDaoUserRecordset* recordset(DocTable table) const { return m_sets[table].get(); }
    CDaoUserRecordset* GetProjectInfoSet() const { return m_sets[TabCommon].get(); }
    CDAOColorSet* GetColorSet() const;
    CDAOConditionSet* GetConditionSet() const;
    // Null for a table without a name list.
    CNameList* nameList(DocTable table) const { return m_nameLists[table].get(); }
    // The texts of digital variables in the current language.
    CTextList* GetTextList() const { return m_textList.get(); }

    void BindRecordsets();
    void BindNameLists();
    void CloseRecordsets();
    void CloseDatabase();
    // Re-reads the name lists; stops when the project is closed meanwhile. 0.
    int ReloadNameLists();

    // ---- Project information
    svCommon& projectInfo() { return m_common; }
    const svCommon& projectInfo() const { return m_common; }
    // The next free object id, taken from [MasterID] and persisted at once; -1 when the
    // project-info row cannot be read or written.
    qint32 GetNewMasterID();
    // Many new objects at once (a paste): while a block is open the ids come from memory
    // and the row is read once; endMasterIdBlock() writes the counter as it stood at the
    // last keepMasterIds(), which is what handing the ids out one by one leaves stored
    // when the objects after that were taken back. It runs inside the same transaction
    // as the objects; false when the row cannot be written.
    void beginMasterIdBlock();
    void keepMasterIds();
    bool endMasterIdBlock();
    // Ends the block without writing the counter: its ids went with a transaction that was
    // taken back, and the next block hands them out again.
    void dropMasterIdBlock() { m_idBlock = {}; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    // The project summary command: the summary sheet, then the project information again.
    void OnProjectSummary();

    // ---- Views
    void setListView(ProjectListView* view);
    void setTreeView(ProjectTreeView* view);
    ProjectListView* listView() const { return m_pListView; }
    ProjectTreeView* treeView() const { return m_pTreeView; }
    // Reopens the list's layout now and refills the tree 200 ms later, once the list has
    // settled; requests within those 200 ms give one refill.
    void RefreshViews();
    // The single-shot timer of that refill (its timeout is the refill).
    const QTimer& treeRefillTimer() const { return *m_treeRefill; }
    void RefreshListView() override;

    // ---- Current object and command (set by callers before an editor opens)
    qint32 currentObjectId() const override { return m_nCurrentObjectID; }
    // The page the next page editor opens (set by the command that opens it).
    void setPageToOpen(qint32 id) override { m_nPageToOpen = id; }
    qint32 pageToOpen() const { return m_nPageToOpen; }
    void setCurrentObjectId(qint32 id) { m_nCurrentObjectID = id; }
    int currentCommand() const { return m_nCurrentCommand; }
    void setCurrentCommand(int command) { m_nCurrentCommand = command; }
    qint16 currentObjectType() const { return m_nCurrentObjectType; }
    void setCurrentObjectType(qint16 type) { m_nCurrentObjectType = type; }
    // The picture size a new graphic list starts with.
    QSize newGraphicListSize() const { return m_newGraphicListSize; }
    void setNewGraphicListSize(QSize size) { m_newGraphicListSize = size; }
    // The bar-or-pointer flag: 0 bar graph, 1 pointer instrument; the bar-graph sheet
    // edits the variant it names.
    int pointerVariant() const { return m_nPointerVariant; }
    void setPointerVariant(int variant) { m_nPointerVariant = variant; }
    // 1 while a bar-graph, pointer-instrument or trend sheet is opened from outside the
    // page editor; set around the editor call.
    int sheetWithoutDrawObject() const { return m_bSheetWithoutDrawObject; }
    void setSheetWithoutDrawObject(int flag) { m_bSheetWithoutDrawObject = flag; }
    // Set while an object picker has an editor open: that editor's own name combo then
    // offers neither New nor Copy.
    int openedFromPicker() const { return m_bOpenedFromPicker; }
    void setOpenedFromPicker(int flag) { m_bOpenedFromPicker = flag; }
    // The mode the digital-variable sheet opens in (6 from a picker).
    int digitalSheetMode() const { return m_nDigitalSheetMode; }
    void setDigitalSheetMode(int mode) { m_nDigitalSheetMode = mode; }
    // Depth of the property sheets open on this document: raised by a sheet's first show,
    // lowered when its window goes.
    int sheetDepth() const { return m_nSheetDepth; }
    // The page a station sheet opens on (a station's array PC opened on its own).
    int startPageIndex() const { return m_nStartPageIndex; }
    void setStartPageIndex(int index) { m_nStartPageIndex = index; }
    void raiseSheetDepth() { ++m_nSheetDepth; }
    void lowerSheetDepth()
    {
        if (m_nSheetDepth > 0)
            --m_nSheetDepth;
    }
    // Set to 0 before a sheet is shown, to 1 when it was closed with Cancel.
    int lastSheetCancelled() const { return m_bLastSheetCancelled; }
    void setLastSheetCancelled(int cancelled) { m_bLastSheetCancelled = cancelled; }
    // While cleared the list views skip their timed refresh (the analog sheet clears it).
    bool listRefreshEnabled() const { return m_bListRefreshEnabled; }
    void setListRefreshEnabled(bool enabled) { m_bListRefreshEnabled = enabled; }

    // ---- Object kinds by table code (only the low 8 bits of a code count)
    CDaoUserRecordset* GetRecordsetForType(int code) const;
    CDAOStructSet* GetStructSetForType(int code) const;
    CNameList* GetNameListForType(int code) const;
    // The display name of a kind; non-zero when a text was loaded.
    int GetTypeName(QString& text, int code) const;
    // The name of one object ("none" for a blank or K); PcInfo of a PLC connection into
    // second when given. Empty when the object cannot be read.
    void GetObjectName(QString& name, int code, qint32 id, QString* second = nullptr);
    // Opens the kind's property editor on the object (0: a new one) and returns its result.
    // name presets the object name (null or empty: none); command 0 means edit for an id,
    // new without. The current command and object type are restored afterwards.
    int EditObject(int code, qint32 id, const QString* name, int command = 0, qint16 extra = 0);
    int EditObject(char kind, qint32 id) override { return EditObject(int(quint8(kind)), id, nullptr, 0, 0); }

    // ---- List navigation and page windows (ListNavigation.cpp)
    // Opens the object behind a list item (an index into the list's display order): in
    // activate mode (the page preview) in its own window, else in place in the first
    // page editor. -1 for a negative item, else 0.
    int OpenListItem(int item, bool activate);
    // The item after (next) or before the list object; false when there is none.
    bool FindListNeighbour(bool next, int* item) const;
    // Brings the window showing the page in the current language to the front (and
    // closes it while a page changes in place); false when none shows it.
    bool ActivateViewForPage(qint32 pageId);
    int HasObjectsOfKind(int objectType) const override;
    int currentNodeType() const override;
    void StepNext();
    void StepPrevious();
    void OnFirstObject();
    void OnLastObject();
    void OnTogglePagePreview();
    // Reloads the page preview when it is open on this document.
    void RefreshPagePreview();
    void closePagePreview() override;
    bool isPagePreviewOpen() const { return m_bPreviewOpen; }
    PagePreview* pagePreview() const { return m_pagePreview.get(); }
    qint32 listObjectId() const { return m_nListObjectID; }
    // The list opened one of its objects itself: the next and previous commands step from it.
    void setListObject(int item, qint32 id)
    {
        m_nCurrentListIndex = item;
        m_nListObjectID = id;
    }
    int currentListIndex() const { return m_nCurrentListIndex; }
    // The row of the password list the user opened (-1 none): the user management opens
    // on that user and resets it.
    qint16 currentListRow() const { return m_nCurrentListRow; }
    void setCurrentListRow(qint16 row) { m_nCurrentListRow = row; }
    bool isPageSwitching() const { return m_bPageSwitching; }
    bool otherLanguageView() const { return m_bOtherLanguageView; }

    // ---- Document commands (DocumentCommands.cpp)
    void OnTidyUp();
    void OnRebuildColors();
    void OnProjectOptions();
    void OnExportRecipes();
    void OnImportTemplatePages();
    void OnProjectStatistics();
    void OnRebuildListStruct();
    void OnImportPluginForList();
    void OnExportExcelForList();
    void OnExploreProject();
    void OnPackProject();
    void OnToggleToolbar();

    // ---- Port of the station list shown (30 to 48; 0 none)
    quint8 portCode() const { return m_nPortCode; }
    void setPortCode(quint8 code) { m_nPortCode = code; }

    // ---- Languages
    qint16 currentLanguage() const { return m_nCurrentLanguage; }
    void setCurrentLanguage(qint16 language) { m_nCurrentLanguage = language; }
    qint16 referenceLanguage() const { return m_nRefLanguage; }
    void setReferenceLanguage(qint16 language) { m_nRefLanguage = language; }
    qint16 currentFont() const { return m_nCurrentFont; }
    void setCurrentFont(qint16 font) { m_nCurrentFont = font; }
    // The language of PROM slot 1..4; -1 when none.
    qint16 promLanguage(int slot) const;
    void setPromLanguage(int slot, qint16 language);
    // LANGUAGE1..3 of the panel's PROJ.SDT; -1 when unknown.
    qint16 systemFileLanguage(int index) const;
    void setSystemFileLanguage(int index, qint16 value);
    // The text panel's language set (which three panel languages it carries).
    int languageSet() const { return m_nLanguageSet; }
    void setLanguageSet(int set) { m_nLanguageSet = set; }
    CCharSet* charSet(int font) const;
    CCharSet* defaultCharSet() const { return m_defaultCharSet.get(); }
    // Loads the character sets, PROM slots and text list of a language (-1: the current).
    void LoadLanguageCharSets(int language);
    // Draws the character sets again with the fonts of the font table (after fontsChanged).
    void reloadCharSetFonts();
    // Fills a combo box with the project's languages; bit 0 of flags adds "none" (data
    // 0). Rows whose id is one of the excluded ids are left out. The end-of-set result, or
    // the read result when not even the first row can be read.
    int FillLanguageCombo(ComboBoxTarget& combo, qint32 selected, int flags, qint32 excluded1 = 0,
                          qint32 excluded2 = 0, qint32 excluded3 = 0);
    // The lowest PROM slot from 1 up to the target's number of PROM languages that no
    // language uses; 0 when none is free.
    int FindFreeLanguageSlot();
    // The longest text (at least 1) of a text list among the PROM languages.
    qint16 GetMaxPromTextLength(qint32 textListId);

    // ---- Function definition catalogue
    void UpdateProjectPaths();
    void ScanFunctionFolder(const QString& folder) { m_functions.ScanFunctionFolder(folder); }
    void AddFunctionDefinition(const QString& folder, const QString& fileName)
    {
        m_functions.AddFunctionDefinition(folder, fileName);
    }
    void ReadFunctionEvents(const QString& path, quint32* low, quint32* high) const;
    int IsFunctionForTarget(const QString& path) const;
    int HasFunctionDefinition(const QString& fileName) const { return m_functions.HasFunctionDefinition(fileName); }
    const FunctionCatalogue& functionCatalogue() const { return m_functions; }
    FunctionTarget functionTarget() const;

    // ---- Target device and PLC drivers
    CDeviceDllList& deviceList() { return *m_deviceList; }
    CDeviceDll* currentDevice() const { return m_pCurrentDevice; }
    PlcDriverBindings& plcDrivers() { return *m_plcDrivers; }
    int deviceFamily() const override;
    QRect deviceWindowRect(int window) const override;
    QString targetDeviceText() const override;
    // DeviceListOwner
    void setCurrentDevice(CDeviceDll* device) override { m_pCurrentDevice = device; }
    void showTargetDevice() override;

    // ---- Code generator
    DocumentCodeGenerator* codeGenerator() const { return m_codeGenerator.get(); }
    DriverLineTable& driverLines() { return m_driverLines; }
    // The function groups the last consistency update found in use, in its map's order;
    // the generator's function table holds these groups.
    const QList<qint32>& usedFunctionGroups() const { return m_usedFunctionGroups; }
    void setUsedFunctionGroups(QList<qint32> groups) { m_usedFunctionGroups = std::move(groups); }
    bool isGenerating() const override { return m_bGenerating; }
    void setGenerating(bool generating) { m_bGenerating = generating; }
    // Set by the guard of long operations on the project's objects (objects/).
    bool isBusy() const override { return m_bBusy; }
    void setBusy(bool busy) { m_bBusy = busy; }
    int generationState() const { return m_nGenerationState; }
    void setGenerationState(int state) { m_nGenerationState = state; }
    bool driverFilesPrepared() const { return m_bDriverFilesPrepared; }
    void setDriverFilesPrepared(bool prepared) { m_bDriverFilesPrepared = prepared; }

    // ---- Project.ini colour map
    int colorMap(int slot) const { return slot >= 0 && slot < 16 ? m_colorMap[std::size_t(slot)] : slot; }
    // A colour cell redefined by the engineer; kept in Project.ini when the project is saved.
    void setColorMap(int slot, int index)
    {
        if (slot < 0 || slot >= 16 || m_colorMap[std::size_t(slot)] == index)
            return;
        m_colorMap[std::size_t(slot)] = index;
        m_bModified = true;
    }
    // Every slot shows its own colour again (a model of 16 colours or fewer).
    void resetColorMap()
    {
        for (int i = 0; i < 16; ++i)
            m_colorMap[std::size_t(i)] = i;
    }
    int graficMode() const { return m_nGraficMode; }
    // Kept with the project ([Color] Grafic_MODE), so a change marks it modified.
    void setGraficMode(int mode)
    {
        if (mode != m_nGraficMode) {
            m_nGraficMode = mode;
            SetModifiedFlag();
        }
    }

    // ---- Flags and owned helpers
    bool isConverted() const { return m_bConverted; }
    bool isNewProject() const { return m_bNewProject; }
    void setNewProject(bool on) { m_bNewProject = on; }
    int importExportMask() const { return m_nImportExportMask; }
    void setImportExportMask(int mask) { m_nImportExportMask = mask; }
    // The where-used dialog registers itself while it is open.
    void setWhereUsedWindow(WhereUsedWindow* window) { m_pWhereUsed = window; }
    // Display settings of the dynamic fields and of bar graphs and trends.
    int displaySetting(int index) const { return index >= 0 && index < 3 ? m_displaySettings[std::size_t(index)] : 0; }
    FrameDocument* savedActiveDocument() const { return m_pSavedActiveDocument; }

    // FrameDocument
    void addEditorView(EditorView* view) override;
    void removeEditorView(EditorView* view) override;
    const QList<EditorView*>& editorViews() const { return m_editorViews; }

private:
    void createRecordsets();
    void createNameLists();
    bool readProjectInfo();
    void selectProjectDevice();
    void takeLanguageState();
    void readProjectSettings();
    void readSystemFileLanguages();
    void handDatabaseToViews();
    // The command table: every command the document handles, with its update rule.
    void registerDocumentCommands();
    void finishConversion();
    void releaseProjectFonts();
    bool registerProjectFonts();
    bool bindOpenedDevice(bool converting, bool* chooseTarget);
    bool completeConversion();
    bool chooseTargetAgain();
    bool writeProjectIni();
    int saveAs();
    void backupProjectIni();
    QByteArray projectInfoRows();
    bool databaseBackupCurrent(qint64 changesBeforeStamp, const QByteArray& rowsBeforeStamp);
    // The list shows the project information again when it shows it; false when it does not.
    bool refreshProjectInfo();
    bool createNewProject(const QString& path);
    void failOpen();
    bool openProject(const QString& path);
    void fixProjectPaths(const QString& databasePath);
    // False when the damage check (asked before the copy replaces the backup) found the
    // file damaged and said so.
    bool takeOpenBackup(dao::Database& db, const std::function<bool()>& damaged);
    void undoFailedOpen();
    void releaseSetsOn(dao::Database* db);
    // The bar graphs the repair may change, in one pass; false when the pass could not run.
    bool barGraphsToRepair(QSet<qint32>* ids);

    // 1. Names and paths
    QString m_strPathName;
    QString m_strProjectName;
    QString m_strProjectFolder;
    QString m_strBackupPath;
    QString m_strBackupIniPath;
    // 2. Character sets
    std::array<std::unique_ptr<CCharSet>, 4> m_charSets;
    bool createCharSetFonts(bool fresh);
    QMetaObject::Connection m_fontsChanged;
    std::unique_ptr<CCharSet> m_defaultCharSet;
    // 3. Target and PLC bindings
    std::unique_ptr<CDeviceDllList> m_deviceList;
    std::unique_ptr<PlcDriverBindings> m_plcDrivers;
    CDeviceDll* m_pCurrentDevice = nullptr;
    // 4. Project information
    svCommon m_common;
    // The open block of ids: the counter in memory, its value at the last keep, and the
    // stored one; next == 0 until the first id of the block is read.
    struct MasterIdBlock {
        bool open = false;
        qint32 next = 0;
        qint32 kept = 0;
        qint32 stored = 0;
    } m_idBlock;
    // 5. Current object and command
    qint32 m_nCurrentObjectID = 0;
    int m_nCurrentCommand = 0;
    // 6. Database and views
    std::unique_ptr<dao::Database> m_pDatabase;
    ProjectTreeView* m_pTreeView = nullptr;
    ProjectListView* m_pListView = nullptr;
    std::unique_ptr<QTimer> m_treeRefill;
    quint8 m_nPortCode = 0;
    // 7. Language state
    qint16 m_nCurrentLanguage = 1;
    qint16 m_nRefLanguage = 0;
    qint16 m_nCurrentFont = 0;
    std::array<qint16, 4> m_anPromLanguage{-1, -1, -1, -1};
    std::array<qint16, 3> m_anSystemFileLanguage{-1, -1, -1};
    int m_nLanguageSet = 0;
    // 8. The where-used dialog
    WhereUsedWindow* m_pWhereUsed = nullptr;
    // 9., 10. Name lists and record sets, by table
    std::array<std::unique_ptr<CNameList>, DocTableCount> m_nameLists;
    std::unique_ptr<CTextList> m_textList;
    std::array<std::unique_ptr<CDaoUserRecordset>, DocTableCount> m_sets;
    // 11. Colour map of Project.ini
    std::array<int, 16> m_colorMap{};
    int m_nGraficMode = 0;
    // 13. Owned helpers
    std::unique_ptr<DocumentCodeGenerator> m_codeGenerator;
    DriverLineTable m_driverLines;
    QList<qint32> m_usedFunctionGroups;
    // 14. Flags
    bool m_bModified = false;
    bool m_bConverted = false;
    bool m_bKeepFonts = false;
    bool m_bProjectLoaded = false;
    bool m_bSaveAs = false;
    bool m_bNewProject = false;
    int m_nGenerationState = 0;
    bool m_bGenerating = false;
    bool m_bBusy = false;
    bool m_bDriverFilesPrepared = false;
    // 16. The application's active document when this one was made
    FrameDocument* m_pSavedActiveDocument = nullptr;
    // 17. Display settings of dynamic fields, bar graphs and trends
    std::array<int, 3> m_displaySettings{2, 10, 14};
    int m_bSheetWithoutDrawObject = 0;
    int m_bOpenedFromPicker = 0;
    int m_nPointerVariant = 0;
    int m_nDigitalSheetMode = 0;
    // 18.
    int m_nImportExportMask = 31;
    qint16 m_nCurrentObjectType = 0;
    QSize m_newGraphicListSize;
    int m_nSheetDepth = 0;
    int m_nStartPageIndex = 0;
    int m_bLastSheetCancelled = 0;
    bool m_bListRefreshEnabled = true;
    QList<EditorView*> m_editorViews;
    qint32 m_nPageToOpen = 0;
    // List navigation and the page preview
    qint32 m_nListObjectID = 0;
    int m_nCurrentListIndex = 0;
    qint16 m_nCurrentListRow = -1;
    bool m_bPageSwitching = false;
    bool m_bOtherLanguageView = false;
    bool m_bPreviewOpen = false;
    std::unique_ptr<PagePreview> m_pagePreview;
    // Function definition catalogue
    FunctionCatalogue m_functions;
    // Lifecycle: backup state, the older project's import, fonts registered for the project
    bool m_bBackupValid = false;
    // What the last database backup was taken of: a save that finds nothing written since
    // but its own unchanged stamp has that copy still current (the generate command saves
    // before its update and again at the end of its run).
    struct BackupMark {
        const void* connection = nullptr;
        qint64 changes = -1;
        int schema = 0;
        qint64 size = -1;
        qint64 modified = 0;
        quint64 inode = 0;
    };
    BackupMark m_backupMark;
    BackupMark backupMarkOf(dao::Database& db);
    // What an open did before it failed, so that it can be taken back.
    struct OpenTrail {
        bool pathsFixed = false;
        bool backupTaken = false;
        bool folderCreated = false;
        bool iniExisted = false;
        QString database;
        // The open's copy, for the first save to keep while the open has written nothing.
        BackupMark backup;
    } m_openTrail;
    ProjectImportRecord m_import;
    int m_nImportResult = 0;
    QStringList m_projectFonts;
};
