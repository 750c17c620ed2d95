#pragma once
// The pages the variable sheets embed from other parts of the program: the PLC
// connection page, the function page and the scaling page. A sheet reaches each through
// one interface and gets it from the factories here; the parts that build the real pages
// install their factories at start-up, until then a stand-in serves (StandInPages).
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class CFunctionBuffer;
class CVisuDoc;
class PropertyPage;
class PropertySheet;
class QWidget;
class SheetInterface;
struct svFUNCT;

class PlcConnectionPage {
public:
    virtual ~PlcConnectionPage() = default;
    // kind 1 digital, 2 analog, 4 string.
    virtual void Setup(CVisuDoc* doc, SheetInterface* sheet, int kind) = 0;
    virtual int LoadPc(qint32 id) = 0;
    // Non-zero when valid; a failure has shown its message.
    virtual int ValidatePc() = 0;
    virtual int SavePc() = 0;
    // The id to store in [PVID].
    virtual qint32 GetPcId() const = 0;
    // Deletes the connection record and releases what it refers to; 0 done.
    virtual int DeletePc() = 0;
    // Reloads the record, sets the page unmodified and renames its entry.
    virtual int OnReload(qint32 id) = 0;
    // The next save writes the connection as a new record under a new id.
    virtual void SaveAsNew() = 0;
    // Switches to a new connection entry named name.
    virtual void CountNewBit(const QString& name) = 0;
    virtual QString GetPcText() const = 0;
    // The analog data type (from the basic page).
    virtual void SetDataType(int type) = 0;
    // Message sheets: the station array the message bit lies in (1 error, 3 status).
    virtual void SetObjectId(int /*arrayKind*/) {}
    virtual void SetBitArrayInfo(int /*index*/, const QString& /*name*/) {}
    virtual void GetBitArrayInfo(int* index, QString* name) const
    {
        if (index)
            *index = -1;
        if (name)
            name->clear();
    }
    // Where the message bit lies for the bit-array check: its index, the station's name
    // and the driver's maximum number of stations (1 without a driver).
    struct BitPlace {
        int index = -1;
        QString stationName;
        int maxStations = 1;
    };
    virtual BitPlace BitArrayPlace()
    {
        BitPlace place;
        GetBitArrayInfo(&place.index, nullptr);
        return place;
    }
};

class FunctionPage {
public:
    virtual ~FunctionPage() = default;
    virtual void SetDocument(CVisuDoc* doc) = 0;
    // The events offered (bit n = event n, two words).
    virtual void SetEventMask(quint32 low, quint32 high) = 0;
    // The low word as it stands, so that an owner can add its events to it.
    virtual quint32 EventMaskLow() const { return 0; }
    virtual int LoadObject(qint32 fktId) = 0;
    // Non-zero on failure.
    virtual int Reload(qint32 fktId) = 0;
    // 0 on success.
    virtual int StoreFunctions(qint32 id) = 0;
    virtual qint32 GetFirstFunctionId() const = 0;
    // 1 when every row was deleted (also when there was none), 0 otherwise.
    virtual int DeleteFunctions(qint32 id) = 0;
    // Reads the definition file named by row.FktFile into the row ([Comment], [FktID]) in
    // the language key "D" or "GB"; 0, or -1 when it cannot be read.
    virtual int LoadDefinition(const QString& /*languageKey*/, svFUNCT& /*row*/) { return -1; }
    // The parameter text of the listed function with that number; non-zero when listed.
    virtual int OnGetFktParam(qint32 /*number*/, QString* /*text*/) const { return 0; }
    // The rows were changed since they were loaded or stored.
    virtual bool IsModified() const { return false; }
    // The names of the listed functions, joined by "; ".
    virtual QString GetFunctionNames() const { return {}; }
};

class ScalingPage {
public:
    virtual ~ScalingPage() = default;
    virtual void Init(CVisuDoc* doc) = 0;
    virtual int ReadScaling(qint32 fktId) = 0;
    virtual int Load(qint32 fktId) = 0;
    // Whether the last read or load found a scaling.
    virtual bool ScalingPresent() const = 0;
    // Non-zero when valid.
    virtual int Check() = 0;
    // 0 on success.
    virtual int StoreScaling(qint32 id) = 0;
    virtual int DeleteScaling(qint32 scalingId) = 0;
    // The [ID] of the row read, which DeleteScaling takes; 0 for a new one.
    virtual qint32 LoadedRowId() const = 0;
    // The variable's data type (the basic page's choice), which the check reads.
    virtual void SetDataType(int /*type*/) {}
    // The store was rolled back: the page takes back what its last store or delete noted.
    virtual void RollBack() {}
};

struct SheetPageFactories {
    std::function<std::unique_ptr<PlcConnectionPage>()> makePlcConnectionPage;
    std::function<std::unique_ptr<FunctionPage>()> makeFunctionPage;
    // A function page over its owner's buffer, which the owner writes (the field sheets).
    std::function<std::unique_ptr<FunctionPage>(CVisuDoc*, CFunctionBuffer*)> makeFunctionPageOn;
    std::function<std::unique_ptr<ScalingPage>()> makeScalingPage;
    // The window over an installed function page; null for a stand-in.
    std::function<PropertyPage*(FunctionPage&, CVisuDoc*, QWidget*)> makeFunctionPageView;
    // The window over an installed PLC connection page (the sheet deletes it before the
    // page's model) and the page that stands in the sheet for it (the window itself or its
    // plug-in's page); both null for a stand-in.
    struct PlcPageView {
        PropertyPage* host = nullptr;
        PropertyPage* shown = nullptr;
    };
    std::function<PlcPageView(PlcConnectionPage&, PropertySheet*, QWidget*)> makePlcConnectionPageView;
    // The window over an installed scaling page; null for a stand-in.
    std::function<PropertyPage*(ScalingPage&, CVisuDoc*, QWidget*)> makeScalingPageView;
};

SheetPageFactories& sheetPageFactories();

// The installed page, or the stand-in.
std::unique_ptr<PlcConnectionPage> makePlcConnectionPage();
std::unique_ptr<FunctionPage> makeFunctionPage();
std::unique_ptr<ScalingPage> makeScalingPage();
