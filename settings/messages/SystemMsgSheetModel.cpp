/*
 * Loads, stores, copies and deletes one system message held in two page models, one for the
 * message rows and one for its functions. The message row's FktID joins them: a load reads the
 * message first and hands its FktID to the function page, a store runs the other way round.
 * m_currentId names the message being edited, with 0 for a new one, and m_storedId becomes that id
 * once a store succeeds, which ResultId then reports.
 */
#include "SystemMsgSheetModel.h"

#include "CDelete.h"
#include "CDeviceDll.h"
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "DocumentObjectDelete.h"
#include "HelpPageChoice.h"
#include "MessageTexts.h"
#include "SheetStoreScope.h"
#include "UserMessages.h"
#include "UserPrompts.h"

namespace {

constexpr int SystemType = 4;

}  // namespace

SystemMsgSheetModel::SystemMsgSheetModel(CVisuDoc* doc) : m_doc(doc)
{
    m_currentId = doc ? doc->currentObjectId() : 0;
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    m_hasFunctions = device && device->HasFeature(SystemType);
    m_functions = makeFunctionPage();
    m_page.Setup(doc);
    m_functions->SetDocument(doc);
    m_storedId = -1;
}

SystemMsgSheetModel::~SystemMsgSheetModel() = default;

int SystemMsgSheetModel::Load()
{
    if (m_page.Load(m_currentId) != 0 || m_functions->LoadObject(m_page.record.FktID) != 0)
        return -1;
    m_storedId = 0;
    return 0;
}

int SystemMsgSheetModel::OnSheetApply(int)
{
    return StoreAll() == 0 ? 1 : 0;
}

// Page and ids are copied first, so that fail() can put the memory state back together with the
// rollback.
int SystemMsgSheetModel::StoreAll()
{
    if (!m_doc)
        return -1;
    const SystemMessagePageModel kept = m_page;
    const qint32 keptCurrent = m_currentId, keptStored = m_storedId;
    SheetStoreScope scope(m_doc, {});
    auto fail = [&] {
        scope.rollback();
        m_page = kept;
        m_currentId = keptCurrent;
        m_storedId = keptStored;
        return -1;
    };
    if (!scope.isActive())
        return fail();
    qint32 id = m_currentId;
    if (id == 0) {
        id = m_doc->GetNewMasterID();
        if (id <= 0)
            return fail();
    }
    m_currentId = m_storedId = id;
    // Functions go first because the message row must carry the id of the first one; commit is
    // reached only when the page store returned 0.
    if (m_functions->StoreFunctions(id) != 0)
        return fail();
    m_page.record.FktID = m_functions->GetFirstFunctionId();
    if (m_page.Store(id) != 0 || !scope.commit())
        return fail();
    m_page.setMessageId(id);
    m_doc->RefreshListView();
    return 0;
}

// id is the row to read, newCurrent the one to edit. A copy of 7 reads 7 with newCurrent 0, so the
// next StoreAll takes a fresh id.
int SystemMsgSheetModel::LoadRequest(qint32 id, qint32 newCurrent)
{
    m_currentId = newCurrent;
    m_page.setMessageId(newCurrent);
    if (m_page.Reload(id) != 0)
        return -1;
    if (m_functions->Reload(m_page.record.FktID) != 0)
        return -1;
    if (onReloaded)
        onReloaded();
    return 0;
}

int SystemMsgSheetModel::DeleteObject()
{
    if (!m_doc || m_currentId < 1)
        return 0;
    if (DisplayUserMessage(MessageText::ConfirmDelete, CaptionWarning, MessageBox::OkCancel) != Answer::Ok)
        return 0;
    CDaoUserRecordset* set = m_doc->recordset(TabSystemMsg);
    svSYSTEMMSG row;
    if (!set || set->Read(m_currentId, &row) != 0)
        return -1;
    DocumentObjectDelete project(m_doc);
    int rc = 0;
    {
        // The block ends the deleter's life before the list is refreshed.
        CDelete deleter;
        deleter.Begin(&project, true, false, false);
        rc = deleter.DeleteByType(SystemType, m_currentId, false);
    }
    m_doc->RefreshListView();
    return rc;
}

qint32 SystemMsgSheetModel::Lookup(const std::function<qint32(qint32)>& choose)
{
    if (!m_doc || m_currentId == 0)
        return 0;
    CDaoUserRecordset* set = m_doc->recordset(TabSystemMsg);
    svSYSTEMMSG row;
    if (!set || set->Read(m_currentId, &row) != 0)
        return -1;
    const qint32 previous = row.HelpID;
    row.HelpID = choose ? choose(row.HelpID) : row.HelpID;
    if (set->Write(m_currentId, &row) == 0)
        return m_currentId;
    // The row still holds the previous help page here, so the new choice is given back.
    giveBackHelpPageChoice(m_doc, previous, row.HelpID);
    return -1;
}

void SystemMsgSheetModel::StartNew(const QString& typedName)
{
    LoadRequest(0, 0);
    m_page.StartNew(typedName);
}

void SystemMsgSheetModel::StartCopy(const QString& typedName)
{
    LoadRequest(m_currentId, 0);
    m_page.StartNew(typedName);
}
