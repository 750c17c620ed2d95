/*
 * Runs the pages of one analog variable as a single sheet: the constructor loads them,
 * OnSheetApply checks and stores them, and DeleteObject removes the variable with the rows its
 * pages own. The basic page is read first, because the index, function, connection and scaling
 * pages take their ids from its record. Storing and deleting run inside a SheetStoreScope, and a
 * failed store also puts the models' remembered state back, so that it matches the database again.
 * Which pages are present depends on the device, the password variable and the scaling row, and is
 * kept as bits in m_pages.
 */
#include "AmibSheetModel.h"

#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "SheetStoreScope.h"

namespace {

constexpr int FeatureAnalogFunctions = 23;

unsigned bit(AmibSheetModel::Page page)
{
    return 1u << unsigned(page);
}

// What the basic page remembers of the last store, put back when a store is undone.
struct BasicTrail {
    explicit BasicTrail(const AmibBasisModel& m)
        : record(m.record), currentId(m.currentId), storedId(m.storedId), storedPvId(m.storedPvId),
          storedGroup(m.storedGroup), upperTracked(m.upper.trackedId), lowerTracked(m.lower.trackedId),
          command(m.command), changeMask(m.changeMask), modified(m.modified)
    {
    }
    // The typed values are left alone, so they can be corrected and stored again. The document's
    // command is put back as well, because the basic page's Store turns New into Properties in
    // both places.
    void restore(AmibBasisModel& m, CVisuDoc* doc) const
    {
        m.record = record;
        m.currentId = currentId;
        m.storedId = storedId;
        m.storedPvId = storedPvId;
        m.storedGroup = storedGroup;
        m.upper.trackedId = upperTracked;
        m.lower.trackedId = lowerTracked;
        m.command = command;
        m.changeMask = changeMask;
        m.modified = modified;
        if (doc)
            doc->setCurrentCommand(command);
    }
    svAMIB record;
    qint32 currentId, storedId, storedPvId;
    QString storedGroup;
    qint32 upperTracked, lowerTracked;
    int command, changeMask;
    bool modified;
};

}  // namespace

AmibSheetModel::AmibSheetModel(CVisuDoc* doc, const QString* name) : m_doc(doc)
{
    m_editId = doc ? doc->currentObjectId() : 0;
    m_basic.Init(doc, name);
    // A row that cannot be read opens the sheet for a new object.
    if (m_basic.Read(m_editId) != 0) {
        m_editId = 0;
        m_basic.Read(0);
    }
    setPage(Page::Basic, true);
    m_password = m_basic.IsPasswordVariable(false);
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;

    m_index.Init(doc);
    if (m_index.Read(m_basic.record.MultiplexID) != 0)
        m_index.Read(0);
    if (device && device->SupportsIndexAddressing() && !m_password)
        setPage(Page::Index, true);

    // Created and loaded even when the device does not offer the page; only its presence depends
    // on the feature.
    m_functions = makeFunctionPage();
    m_functions->SetDocument(doc);
    m_functions->SetEventMask(0x2F, 0x20);
    m_functions->LoadObject(m_basic.record.FktID);
    if (device && device->HasFeature(FeatureAnalogFunctions))
        setPage(Page::Function, true);

    m_plc = makePlcConnectionPage();
    if (!m_password) {
        setPage(Page::Plc, true);
        m_plc->Setup(doc, this, 2);
        m_plc->LoadPc(m_basic.record.PVID);
        m_basic.plcText = m_plc->GetPcText();
    }

    m_scaling = makeScalingPage();
    m_scaling->Init(doc);
    m_scaling->ReadScaling(m_basic.record.FktID);
    m_scalingPresent = m_scaling->ScalingPresent();
    m_basic.scaling = m_scalingPresent;
    if (m_scalingPresent)
        setPage(Page::Scaling, true);
    // Copy-as opens on the object and turns it into a new one under a unique name.
    if (doc && doc->currentCommand() == SheetCommand::CopyAs && m_basic.currentId > 0) {
        m_basic.TurnIntoCopy();
        // With a mask of 0 the basic row is not read again: the copied values stay, while
        // currentId and storedPvId become 0, so the copy is no longer tied to the original row.
        OnSheetLoad(0, 0);
    }
}

AmibSheetModel::~AmibSheetModel() = default;

bool AmibSheetModel::HasPage(Page page) const
{
    return (m_pages & bit(page)) != 0;
}

void AmibSheetModel::setPage(Page page, bool present)
{
    if (HasPage(page) == present)
        return;
    m_pages = present ? (m_pages | bit(page)) : (m_pages & ~bit(page));
    if (onPagePresence)
        onPagePresence(page, present);
}

// Returns 1 for success and 0 for a refusal or a failed store. The checks all run before StoreAll
// opens its scope. For the password variable it returns 1 without storing anything.
int AmibSheetModel::OnSheetApply(int /*fromBasic*/)
{
    if (m_password)
        return 1;
    if (!m_plc->ValidatePc()) {
        if (onActivatePage)
            onActivatePage(Page::Plc);
        return 0;
    }
    if (!m_index.Check())
        return 0;
    m_scaling->SetDataType(m_basic.dataType);
    if (m_scalingPresent && !m_scaling->Check())
        return 0;
    if (!m_basic.Check())
        return 0;
    return StoreAll() == 0 ? 1 : 0;
}

int AmibSheetModel::StoreAll()
{
    // Taken before any store step, since the steps change the models too and fail needs the
    // earlier values.
    const BasicTrail basicTrail(m_basic);
    const IndexPageModel indexTrail = m_index;
    SheetStoreScope scope(m_doc, {&m_basic.uses()});
    auto fail = [&] {
        scope.rollback();
        basicTrail.restore(m_basic, m_doc);
        m_index = indexTrail;
        m_scaling->RollBack();
        return -1;
    };
    if (!scope.isActive())
        return fail();

    svAMIB& record = m_basic.record;
    // The owned pages go first because they supply the id. The scaling row is stored under that
    // id, and the basic row comes last, since record.FktID may still be set from it.
    const qint32 id = ownedPages().Store(m_doc, record, m_basic.currentId);
    if (id <= 0)
        return fail();
    if (m_scalingPresent) {
        if (m_scaling->StoreScaling(id) != 0)
            return fail();
        if (record.FktID == 0)
            record.FktID = id;
    } else if (m_scaling->DeleteScaling(m_scaling->LoadedRowId()) != 0) {
        return fail();
    }
    if (m_basic.Store(id) != 0)
        return fail();
    if (!scope.commit()) {
        basicTrail.restore(m_basic, m_doc);
        m_index = indexTrail;
        m_scaling->RollBack();
        return -1;
    }
    m_editId = m_resultId = id;
    m_doc->RefreshListView();
    return 0;
}

int AmibSheetModel::OnSheetLoad(qint32 id, int pageMask)
{
    const unsigned mask = unsigned(pageMask);
    // While this is set, OnSetVarInfo does not bring the scaling page to the front; each way out
    // has to clear it.
    m_loading = true;
    m_editId = id;
    auto fail = [this] {
        m_loading = false;
        return -1;
    };
    if (mask & SheetPageBit::Basic) {
        if (m_basic.Load(id) != 0)
            return fail();
    } else {
        m_basic.currentId = 0;
        m_basic.storedPvId = 0;
    }
    // The password variable has no PLC connection.
    if (ownedPages().Reload(m_basic, mask, !m_password) != 0)
        return fail();
    const svAMIB& record = m_basic.record;
    // The scaling row is found through the function id, so it is reloaded together with the
    // function page.
    if ((mask & SheetPageBit::Function) && m_scaling->Load(record.FktID) != 0)
        return fail();
    if (mask & SheetPageBit::Function) {
        const bool present = m_scaling->ScalingPresent();
        if (present != m_scalingPresent) {
            m_scalingPresent = present;
            m_basic.scaling = present;
            setPage(Page::Scaling, present);
        }
    }
    m_loading = false;
    if (onReloaded)
        onReloaded();
    return 0;
}

QString AmibSheetModel::OnGetName()
{
    return nameControlText ? nameControlText() : m_basic.typedName;
}

// Any what other than VarInfoScaling is treated as a change of data type and handed to the
// connection page.
int AmibSheetModel::OnSetVarInfo(int value, int what)
{
    if (what == VarInfoScaling) {
        const bool on = value != 0;
        m_scalingPresent = on;
        setPage(Page::Scaling, on);
        if (on && !m_loading && onActivatePage)
            onActivatePage(Page::Scaling);
        return 1;
    }
    m_plc->SetDataType(value);
    return 1;
}

// Returns 1 when deleted, otherwise 0. The basic page goes first, because it refuses while the
// variable is in use, and the chain then stops before the other pages' rows are touched. The name
// list and view are refreshed only after the commit.
int AmibSheetModel::DeleteObject()
{
    SheetStoreScope scope(m_doc, {&m_basic.uses()});
    if (!scope.isActive())
        return 0;
    const qint32 id = m_basic.currentId;
    // The scaling row is the scaling page's own: the function page leaves it alone.
    if (m_basic.Delete() != 0 || ownedPages().Delete(id) != 0 || m_scaling->DeleteScaling(m_scaling->LoadedRowId()) != 0)
        return 0;
    if (!scope.commit())
        return 0;
    if (CNameList* names = m_doc->nameList(TabAmib))
        names->OnUpdate();
    m_doc->RefreshListView();
    return 1;
}
