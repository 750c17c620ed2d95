/*
 * Ties the four pages of one string variable into a single load, store and delete. The basic
 * page's record is the hub: its FktID, PVID and MultiplexID tell the other pages which rows to
 * read, and a store puts the ids they hand back into that record before the record itself is
 * stored. The constructor therefore reads the basic page before the index, function and PLC pages.
 * StoreAll and DeleteObject each work inside one SheetStoreScope and report success only after its
 * commit.
 */
#include "SmibSheetModel.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "Filter.h"
#include "SheetStoreScope.h"

namespace {

constexpr int FeatureStringFunctions = 25;

// The page's place in the enum becomes its bit in m_pages: Basic is 1, Index 2, Function 4 and Plc
// 8.
unsigned bit(SmibSheetModel::Page page)
{
    return 1u << unsigned(page);
}

}  // namespace

SmibSheetModel::SmibSheetModel(CVisuDoc* doc, const QString* name, int presetLength) : m_doc(doc)
{
    m_editId = doc ? doc->currentObjectId() : 0;
    m_plc = makePlcConnectionPage();
    m_functions = makeFunctionPage();
    m_basic.Init(doc, name, presetLength);
    m_basic.Read(m_editId);
    m_basic.functionParameter = [this](int function) {
        QString parameter;
        OnGetFktParam(function, &parameter);
        return parameter;
    };
    m_pages |= bit(Page::Basic);
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;

    m_index.Init(doc);
    // An index row that cannot be read is replaced by id 0, so the sheet still opens.
    if (m_index.Read(m_basic.record.MultiplexID) != 0)
        m_index.Read(0);
    if (device && device->SupportsIndexAddressing())
        m_pages |= bit(Page::Index);

    m_functions->SetDocument(doc);
    const int cls = m_basic.deviceClass();
    // Device classes 1 and 2 get 0 as the first mask, every other class 0x0F.
    m_functions->SetEventMask(cls != 1 && cls != 2 ? 0x0F : 0, 0x80);
    m_functions->LoadObject(m_basic.record.FktID);
    if (device && device->HasFeature(FeatureStringFunctions))
        m_pages |= bit(Page::Function);

    m_pages |= bit(Page::Plc);
    m_plc->Setup(doc, this, 4);
    m_plc->LoadPc(m_basic.record.PVID);
    m_basic.plcText = m_plc->GetPcText();
    if (doc && doc->currentCommand() == SheetCommand::CopyAs && m_basic.currentId > 0) {
        m_basic.TurnIntoCopy();
        OnSheetLoad(0, 0);
    }
}

SmibSheetModel::~SmibSheetModel() = default;

bool SmibSheetModel::HasPage(Page page) const
{
    return (m_pages & bit(page)) != 0;
}

int SmibSheetModel::OnGetStrLen(int* length)
{
    if (length)
        *length = m_basic.length;
    return 1;
}

// Returns 1 in every case, so a caller learns of a miss from the text "NO". The table is searched
// only for a stored object (currentId above 0) that has a function list.
int SmibSheetModel::OnGetFktParam(int function, QString* parameter)
{
    QString answer = QStringLiteral("NO");
    QString listed;
    if (m_functions && m_functions->OnGetFktParam(function, &listed) != 0) {
        answer = listed;
    } else if (m_basic.currentId > 0 && m_basic.record.FktID > 0 && m_doc) {
        // The stored function of the object, looked up by bound values.
        CDaoUserRecordset* functions = m_doc->recordset(TabFunct);
        svFUNCT row;
        if (functions
            && functions->Find(dao::Filter::equals(u"[ParentID]", m_basic.record.FktID)
                                   && dao::Filter::equals(u"[FktID]", function),
                               &row) == 0)
            answer = row.FktParameter;
    }
    if (parameter)
        *parameter = answer;
    return 1;
}

int SmibSheetModel::OnSheetApply(int /*fromBasic*/)
{
    if (!m_plc->ValidatePc() || !m_index.Check())
        return 0;
    m_basic.Check();
    return StoreAll() == 0 ? 1 : 0;
}

int SmibSheetModel::StoreAll()
{
    if (!m_doc)
        return -1;
    // Storing writes new row ids into the record and the index page as it goes. Both are copied
    // first, so a failed attempt does not leave them naming rows that were rolled back.
    const SmibBasisModel basicTrail = m_basic;
    const IndexPageModel indexTrail = m_index;
    SheetStoreScope scope(m_doc, {});
    auto undo = [&] {
        m_basic = basicTrail;
        m_index = indexTrail;
        return -1;
    };
    if (!scope.isActive())
        return undo();
    svSMIB& record = m_basic.record;
    auto fail = [&] {
        scope.rollback();
        return undo();
    };
    // A new object has currentId 0 and draws a new master id here. The basic page is stored last,
    // when PVID, MultiplexID and FktID already name the rows just written.
    const qint32 id = ownedPages().Store(m_doc, record, m_basic.currentId);
    if (id <= 0 || m_basic.Store(id) != 0)
        return fail();
    if (!scope.commit())
        return undo();
    m_editId = m_resultId = id;
    m_doc->RefreshListView();
    return 0;
}

int SmibSheetModel::OnSheetLoad(qint32 id, int pageMask)
{
    const unsigned mask = unsigned(pageMask);
    m_editId = id;
    if (mask & SheetPageBit::Basic) {
        if (m_basic.Load(id) != 0)
            return -1;
    } else {
        // The record's contents stay, but with currentId 0 the next store takes a new id, which is
        // what a copy needs.
        m_basic.currentId = 0;
        m_basic.storedPvId = 0;
    }
    if (ownedPages().Reload(m_basic, mask) != 0)
        return -1;
    if (onReloaded)
        onReloaded();
    return 0;
}

QString SmibSheetModel::OnGetName()
{
    return nameControlText ? nameControlText() : m_basic.typedName;
}

int SmibSheetModel::DeleteObject()
{
    SheetStoreScope scope(m_doc, {});
    if (!scope.isActive())
        return 0;
    // Taken before the basic page is deleted, so the owned pages get the right id whatever that
    // call does to currentId.
    const qint32 id = m_basic.currentId;
    if (m_basic.Delete() != 0 || ownedPages().Delete(id) != 0)
        return 0;
    if (!scope.commit())
        return 0;
    if (CNameList* names = m_doc->nameList(TabSmib))
        names->OnUpdate();
    m_doc->RefreshListView();
    return 1;
}
