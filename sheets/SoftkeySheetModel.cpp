/*
 * Edits one softkey row through a pointer to the caller's record. Bind copies the comment and
 * level out of it and creates the function page, so it has to succeed before Read, Delete or
 * OnSheetApply. The caller's record must stay alive while it is bound; deleting a stored softkey
 * drops the pointer.
 */
#include "SoftkeySheetModel.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "SheetStoreScope.h"

SoftkeySheetModel::SoftkeySheetModel() = default;
SoftkeySheetModel::~SoftkeySheetModel() = default;

int SoftkeySheetModel::Bind(CVisuDoc* doc, svSOFTKEY* record)
{
    m_doc = doc;
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    m_functionPage = device && device->HasFeature(FeatureSoftkeyFunctions);
    m_record = record;
    if (!doc || !record)
        return -1;
    m_id = record->ID;
    comment = record->Comment;
    // A level above 9 is read as 0, so 12 becomes 0, while OnSheetApply clamps to the nearest end
    // of the range.
    level = record->KeyPos <= 9 ? record->KeyPos : 0;
    m_functions = makeFunctionPage();
    m_functions->SetDocument(doc);
    m_functions->SetEventMask(0xC0, 0);
    m_result = -1;
    return 0;
}

int SoftkeySheetModel::Read()
{
    if (!m_record || !m_functions)
        return -1;
    if (m_functions->LoadObject(m_record->FktID) != 0)
        return -1;
    m_result = 0;
    return 0;
}

int SoftkeySheetModel::Delete(qint32 softkeyId)
{
    if (!m_record || !m_doc)
        return -1;
    // An id of 0 or below touches no row and still succeeds.
    if (softkeyId > 0) {
        SheetStoreScope scope(m_doc, {});
        if (!scope.isActive())
            return -1;
        if (m_record->FktID > 0 && m_functions->DeleteFunctions(m_record->FktID) != 1)
            return -1;
        CDaoUserRecordset* set = m_doc->recordset(TabSoftkey);
        if (!set || set->Del(m_record->ParentID, m_record->ID, false) < 0)
            return -1;
        if (!scope.commit())
            return -1;
        m_record = nullptr;
    }
    m_result = 0;
    return 0;
}

int SoftkeySheetModel::OnSheetApply(int /*fromBasic*/)
{
    if (!m_record || !m_doc)
        return 0;
    CDaoUserRecordset* set = m_doc->recordset(TabSoftkey);
    SheetStoreScope scope(m_doc, {});
    if (!set || !scope.isActive())
        return 0;
    // The changes go into a copy, so the caller's record stays as it was unless the commit
    // succeeds.
    svSOFTKEY row = *m_record;
    // Even without the function page the unchanged list is written back.
    if (m_functions->StoreFunctions(row.FktID) != 0)
        return 0;
    // Asked only after StoreFunctions, which may change which function comes first.
    row.FktID = m_functions->GetFirstFunctionId();
    row.Comment = comment;
    row.KeyPos = quint8(qBound(0, level, 9));
    if (set->Write(row.ID, &row) != 0 || !scope.commit())
        return 0;
    *m_record = row;
    m_id = row.ID;
    m_result = m_id;
    return 1;
}
