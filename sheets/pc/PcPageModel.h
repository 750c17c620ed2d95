#pragma once
// The PLC connection page without windows: one PC record with its driver and station, the
// driver choice, the name, the use counts and the context record handed to the driver's
// plug-in. The plug-in's PLC-variable page stands in the sheet for the host page and
// reaches this model through the g_Pc* callbacks (PcCallbacks), which find it by the host
// page handle the plug-in was given. CPagePc shows it; every embedding sheet drives it.
#include "CListPc.h"
#include "PcRecords.h"
#include "SchemaStations.h"
#include "SheetPages.h"
#include "plc_api.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class CDAOStructSet;
class CPlcDriverDll;
class CVisuDoc;
class QWidget;
class SheetInterface;

class PcPageModel final : public PlcConnectionPage {
public:
    // Page states: constructed, set up, loaded, modified since loading.
    enum State { Constructed = -2, SetUp = -1, Loaded = 0, Modified = 1 };
    struct DriverEntry {
        QString name;
        qint32 id = 0;  // 0 the none entry
    };

    PcPageModel();
    ~PcPageModel() override;
    PcPageModel(const PcPageModel&) = delete;
    PcPageModel& operator=(const PcPageModel&) = delete;

    // PlcConnectionPage (what the variable sheets call)
    void Setup(CVisuDoc* doc, SheetInterface* sheet, int kind) override;
    int LoadPc(qint32 id) override { return LoadPc(id, -1); }
    int ValidatePc() override;
    int SavePc() override;
    qint32 GetPcId() const override;
    // The owner goes: its PC loses the owner's use (nothing to do without a PC).
    int DeletePc() override { return m_editedId > 0 ? DeletePc(-1, 0) : 0; }
    int OnReload(qint32 id) override { return OnReload(id, -1); }
    void SaveAsNew() override;
    void CountNewBit(const QString& nameText) override;
    QString GetPcText() const override;
    void SetDataType(int type) override { m_analogType = qint16(type); }

    // Always 0. Embedding sheets pass (doc, sheet, mode, 0, 0, 0, "", 0).
    int Setup(CVisuDoc* doc, SheetInterface* sheet, int mode, int applyPending, unsigned namePrefixText,
              int stationSheetMode, const QString& fixedName, int arrayKind);
    void SetArrayKind(int kind) { m_arrayKind = kind; }
    // id 0 a new PC; driverId -1 keeps the record's driver. 0, or -1.
    int LoadPc(qint32 id, qint32 driverId);
    // id -1 the PC shown; hard 0 releases one use, 1 deletes the record. 0 done, -1 failed,
    // or for an array PC the uses beyond its station's references (nothing changed).
    int DeletePc(qint32 id, int hard);
    int IsUsed() const;
    // -1 not loaded, else 0 with the list text in out.
    int GetPcText(QString* out, bool addressOnly);
    int OnReload(qint32 id, qint32 driverId);
    // The counted PC gives one use to the shown one. 0, or -1 when a counter failed.
    int MoveUseCount();
    void SetBitArrayInfo(int index, const QString& name) override;
    void GetBitArrayInfo(int* index, QString* name) const override;
    void SetObjectId(int kind) override { m_arrayKind = kind; }
    // With the plug-in page open the driver's save tells index and station; otherwise the
    // index held and the station of the record's [StationID].
    BitPlace BitArrayPlace() override;
    qint32 GetArrayPcId(int kind);
    void SelectDriver();
    void CreatePlcPage();
    // Makes the plug-in page again for the host set since, and loads the record into it.
    void ReloadPluginPage();
    QString MakeDefaultName(const QString& base);
    void RefreshName();

    // The handlers the callbacks and the host page's own controls run.
    // Fills the context for record (the callbacks' g_PcSetVpcTempStructure). 1.
    int SetVpcTempStructure(svPC& pc, sVpcTemp& context);
    // driverId: the combo entry's id, -1 when nothing is selected. 1, or -1.
    int OnSelchangeDriver(qint32 driverId);
    void OnCommentChanged(const QString& text);
    int OnSetModified(int modified);
    int OnSetActive();
    void OnSelendok(qint32 id, const QString& comboText);
    void OnEditChange(const QString& typed);
    int OnNewObj();
    void OnCopyAsObj(const QString& comboText);
    // False (warning 51210) when the name is taken.
    bool OnRenameObj(const QString& newName);
    void OnNameFocus();
    int GetStationNo(const QString& stationName, qint32 driverId);
    int GetStationLinkNo();
    int GetPortType();
    void CreateBitarrayPc(svPC& pc, sVpcTemp& context);
    // arrayChoiceChecked: control 2022 of the plug-in page is checked.
    int MsgPageFlip(bool arrayChoiceChecked);

    // The handle the plug-in gets as its host page; the callbacks find the model by it.
    void SetHostPage(QWidget* host);
    QWidget* hostPage() const { return m_host; }
    static PcPageModel* fromHost(QWidget* host);

    // The driver choice: the none entry, then the drivers a plug-in serves.
    int FillDriverList();
    const QList<DriverEntry>& drivers() const { return m_drivers; }
    int driverIndex() const { return m_driverIndex; }

    CVisuDoc* document() const { return m_doc; }
    SheetInterface* sheet() const { return m_sheet; }
    int mode() const { return m_mode; }
    // The names the name combo offers: the PCs of the page's kind; in the PC's own sheet,
    // which has no list of its own, every PC of the project.
    CNameList* pcNames();
    int arrayKind() const { return m_arrayKind; }
    int state() const { return m_state; }
    int command() const { return m_command; }
    int stationSheetMode() const { return m_stationSheetMode; }
    void SetStationSheetMode(int mode) { m_stationSheetMode = mode; }
    qint32 editedId() const { return m_editedId; }
    qint32 storedId() const { return m_storedId; }
    qint32 touched() const { return m_touched; }
    bool applyPending() const { return m_applyPending; }
    // The page's Apply stores the sheet (the PC sheet); in other sheets their own page does.
    bool appliesSheet() const { return m_appliesSheet; }
    int loadedProtocol() const { return m_loadedProtocol; }
    int pageProtocol() const { return m_pageProtocol; }
    CPlcDriverDll* binding() const { return m_binding; }
    QWidget* pluginPage() const { return m_pluginPage; }
    QWidget* pageInSheet() const { return m_pageInSheet; }
    const QString& nameText() const { return m_nameText; }
    void SetNameText(const QString& name) { m_nameText = name; }
    const QString& defaultName() const { return m_defaultName; }
    bool nameMustBeUnique() const { return m_makeUnique; }
    // Hint shown: 1477 no PC, 1479 a PC without driver, 0 none.
    int hint() const { return m_hint; }
    sVpcTemp& context() { return m_context; }
    const quint8* fieldAttributes() const { return m_attributes; }

    svPC record;
    svDRIVER driver;

    // The window's hooks: a page takes another's place in the sheet (the old one is the
    // host's own page or a plug-in page, which the hook deletes); the controls are to be
    // filled from the model again; the page is the sheet's active page.
    std::function<void(QWidget* oldPage, QWidget* newPage)> swapPage;
    std::function<void()> onRefresh;
    std::function<bool()> isActivePage;
    // What needs the page's windows: the plug-in page's controls join the host (1, or -1);
    // the host part's exchange (save 1: 0 refused); the combo's driver id (-1 none);
    // the sheet's Apply; the page in the sheet becomes active (0 it already was).
    std::function<int(QWidget* name, QWidget* driverCombo, QWidget* comment, QWidget* caption)> onInitDialog;
    std::function<int(bool save, int nameControlId)> onDataExchange;
    std::function<qint32()> selectedDriver;
    std::function<int()> onApply;
    std::function<int()> activatePage;
    // The plug-in page's choice between an own PC (2022) and a bit of the station's array
    // (2023): -1 when the page offers none, else 1 while the own PC is chosen; and the move
    // of the choice to the array bit, as a click on 2023 makes it.
    std::function<int()> ownPcChoice;
    std::function<void()> chooseArrayBit;
    // Mouse and keys the plug-in page hands on to the host's name combo; 1 when it took them.
    enum class NameComboEvent { DoubleClick, RightPress, KeyDown };
    std::function<int(NameComboEvent event, int key)> nameComboEvent;

    // The store checks of the host part that need the plug-in page: keyboard and LED PCs
    // must be array bits (21011), and a station's array PC as the plug-in page fills it must
    // be accepted (7181, then the array's length rules). The control to fail on, 0 passes.
    int CheckHostExchange();
    // Fault arrays on panels of families 1 and 2 take their messages by bit: an own PC
    // chosen on the shown plug-in page is refused (7172) and the choice moved. True refused.
    bool FaultsMustBeArrayBits();

private:
    bool readDriver(qint32 id);
    CDAOStructSet* useCounters();
    void keepSymbols();
    void restoreSymbols();
    void clearSymbols();
    void loadPluginPage();

    CVisuDoc* m_doc = nullptr;
    SheetInterface* m_sheet = nullptr;
    QWidget* m_host = nullptr;
    QWidget* m_pluginPage = nullptr;
    QWidget* m_pageInSheet = nullptr;
    CPlcDriverDll* m_binding = nullptr;
    QList<DriverEntry> m_drivers;
    CListPc m_pcList;
    sVpcTemp m_context;
    QString m_symbolBackup[8];
    QString m_nameText;
    QString m_defaultName;
    QString m_givenName;
    QString m_fixedName;
    QString m_bitName = QStringLiteral(" ");
    QString m_driverName;
    quint8 m_attributes[16];
    unsigned m_prefixText = 0;
    int m_mode = 0;
    int m_arrayKind = 0;
    int m_stationSheetMode = 0;
    int m_state = Constructed;
    int m_command = 0;
    int m_loadedProtocol = 0;
    int m_pageProtocol = 0;
    int m_driverIndex = -1;
    int m_hint = 0;
    int m_bitIndex = -1;
    qint32 m_editedId = 0;
    qint32 m_storedId = 0;
    qint32 m_countedId = 0;
    qint32 m_lastLoadedId = 0;
    qint32 m_nameComboId = -1;
    qint32 m_savedDriverId = 0;
    qint32 m_savedStationId = 0;
    qint32 m_touched = 0;
    mutable qint32 m_noPcChosen = -1;
    intptr_t m_driverChangeValue = 0;
    qint16 m_analogType = -1;
    bool m_noList = false;
    bool m_applyPending = false;
    bool m_appliesSheet = false;
    bool m_makeUnique = false;
    bool m_nameGiven = false;
    bool m_driverChanging = false;
    bool m_flipped = false;
    bool m_countersOpen = false;
};

// The context record's station part and the PC checks of the array kinds 1, 3 and 19 that
// the callbacks and the station sheet run: 0 refused (the message was shown), 1 accepted.
int PcDataExchangeHelper(const svPC& pc, int arrayKind, CVisuDoc* doc);
// The message that refuses an array length between the limits: 0 none, 8956 when both
// limits are equal, else 9000. A length of 0 is always accepted.
unsigned PcLengthRefusal(int length, int smallest, int largest);
