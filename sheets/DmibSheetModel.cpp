/*
 * Runs the digital variable sheet as one unit over its page models, or over the dynamic menu page
 * alone. The constructor loads the pages from the document's current object, OnSheetApply
 * validates and passes on to StoreAll, and OnSheetLoad reloads them. StoreAll and DeleteObject
 * work inside a SheetStoreScope and refresh the list view only after its commit.
 */
#include "DmibSheetModel.h"

#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "SheetStoreScope.h"

namespace {

constexpr int FeatureDigitalFunctions = 22;

// Each page has one bit in m_pages: Plc is the fourth value, 3, and gives 1 << 3 = 8.
unsigned bit(DmibSheetModel::Page page)
{
    return 1u << unsigned(page);
}

}  // namespace

DmibSheetModel::DmibSheetModel(CVisuDoc* doc, const QString* name, bool dynamicMenu)
    : m_doc(doc), m_dynamicMenu(dynamicMenu)
{
    m_editId = doc ? doc->currentObjectId() : 0;
    // Both pages are created before the early return below, since plc() and functions()
    // dereference them in either mode.
    m_plc = makePlcConnectionPage();
    m_functions = makeFunctionPage();
    if (m_dynamicMenu) {
        m_menu.Init(doc, name);
        if (m_menu.Read(m_editId) != 0)
            m_editId = 0;
        m_menu.ReadTargetPage();
        m_menu.modified = m_menu.command == SheetCommand::New;
        m_pages = bit(Page::DynamicMenu);
        return;
    }
    m_basic.Init(doc, name);
    m_basic.Read(m_editId);
    m_pages |= bit(Page::Basic);
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;

    // The index model is loaded even when the device does not offer its page, because storing and
    // deleting go through it regardless. If the record cannot be read, row 0 supplies the values.
    m_index.Init(doc);
    if (m_index.Read(m_basic.record.MultiplexID) != 0)
        m_index.Read(0);
    if (device && device->SupportsIndexAddressing())
        m_pages |= bit(Page::Index);

    m_functions->SetDocument(doc);
    m_functions->SetEventMask(0x0F, 0x40);
    m_functions->LoadObject(m_basic.record.FktID);
    if (device && device->HasFeature(FeatureDigitalFunctions))
        m_pages |= bit(Page::Function);

    m_pages |= bit(Page::Plc);
    m_plc->Setup(doc, this, 1);
    m_plc->LoadPc(m_basic.record.PVID);
    m_basic.plcText = m_plc->GetPcText();
    m_basic.SaveNextNumber(0);
    // A copy is first loaded like the original and then loses its identity. The page mask 0 makes
    // OnSheetLoad keep the basic values but clear currentId and the counted ids, so the next store
    // creates a new object. onReloaded is still unset here and is not called.
    if (doc && doc->currentCommand() == SheetCommand::CopyAs && m_basic.currentId > 0) {
        m_basic.TurnIntoCopy();
        OnSheetLoad(0, 0);
    }
}

DmibSheetModel::~DmibSheetModel() = default;

bool DmibSheetModel::HasPage(Page page) const
{
    return (m_pages & bit(page)) != 0;
}

int DmibSheetModel::OnSheetApply(int /*fromBasic*/)
{
    if (!m_dynamicMenu) {
        // Validation comes before any write, so a refusal leaves the database untouched.
        if (!m_plc->ValidatePc() || !m_index.Check())
            return 0;
        m_basic.Check();
    }
    return StoreAll() == 0 ? 1 : 0;
}

int DmibSheetModel::storeMenu()
{
    const qint32 id = m_menu.shownId;
    if (m_menu.Store(id) != 0)
        return -1;
    m_menu.entry.PVID = 0;
    m_menu.entry.FktID = m_menu.shownId;
    return 0;
}

int DmibSheetModel::storeVariable()
{
    svDMIB& record = m_basic.record;
    // The owned pages are stored first because they yield the id under which the basic page then
    // writes its row.
    const qint32 id = ownedPages().Store(m_doc, record, m_basic.currentId);
    if (id <= 0)
        return -1;
    return m_basic.Store(id);
}

int DmibSheetModel::StoreAll()
{
    if (!m_doc)
        return -1;
    // Rolling back the database does not reset the models. For a new variable whose commit fails,
    // these copies bring currentId back to 0 and the command back to New, so the next attempt
    // creates it again.
    const DmibBasisModel basicTrail = m_basic;
    const DMenuModel menuTrail = m_menu;
    const IndexPageModel indexTrail = m_index;
    const int commandTrail = m_doc->currentCommand();
    SheetStoreScope scope(m_doc, {});
    auto undo = [&] {
        m_basic = basicTrail;
        m_menu = menuTrail;
        m_index = indexTrail;
        m_doc->setCurrentCommand(commandTrail);
        return -1;
    };
    if (!scope.isActive())
        return undo();
    const int rc = m_dynamicMenu ? storeMenu() : storeVariable();
    if (rc != 0) {
        scope.rollback();
        return undo();
    }
    if (!scope.commit())
        return undo();
    m_editId = m_resultId = m_dynamicMenu ? m_menu.shownId : m_basic.currentId;
    m_doc->RefreshListView();
    return 0;
}

int DmibSheetModel::OnSheetLoad(qint32 id, int pageMask)
{
    const unsigned mask = unsigned(pageMask);
    m_editId = id;
    if (m_dynamicMenu) {
        if (mask & SheetPageBit::Basic) {
            m_menu.Load(id);
        } else {
            m_menu.shownId = 0;
            m_menu.storedId = 0;
        }
        if (onReloaded)
            onReloaded();
        return 0;
    }
    if (mask & SheetPageBit::Basic) {
        if (m_basic.Load(id) != 0)
            return -1;
        m_basic.SaveNextNumber(0);
    } else {
        // Without the basic bit the shown values stay, but they now belong to a new object that
        // has counted nothing yet.
        m_basic.currentId = 0;
        m_basic.storedPvId = 0;
        for (DmibStateText& state : m_basic.texts)
            state.storedId = 0;
    }
    if (ownedPages().Reload(m_basic, mask) != 0)
        return -1;
    if (onReloaded)
        onReloaded();
    return 0;
}

QString DmibSheetModel::OnGetName()
{
    // The control's text, when a callback supplies it, takes precedence over the name in the
    // model.
    if (nameControlText)
        return nameControlText();
    return m_dynamicMenu ? m_menu.name : m_basic.typedName;
}

int DmibSheetModel::DeleteObject()
{
    SheetStoreScope scope(m_doc, {});
    if (!scope.isActive())
        return 0;
    if (m_dynamicMenu) {
        if (m_menu.Delete() != 0 || !scope.commit())
            return 0;
        m_doc->RefreshListView();
        // The dynamic-menu sheet answers 0 for a delete.
        return 0;
    }
    const qint32 id = m_basic.currentId;
    // The basic page goes first because it refuses while the variable is in use, before the owned
    // pages are touched.
    if (m_basic.Delete() != 0 || ownedPages().Delete(id) != 0)
        return 0;
    if (!scope.commit())
        return 0;
    if (CNameList* names = m_doc->nameList(TabDmib))
        names->OnUpdate();
    m_doc->RefreshListView();
    return 1;
}
