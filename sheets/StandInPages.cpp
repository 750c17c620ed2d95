/*
 * Remembers the row ids a variable refers to and answers later calls from them. The PLC page gives
 * up its row by lowering a use counter, while the function and scaling pages delete theirs.
 * Success is 1 for DeleteFunctions but 0 for DeletePc and DeleteScaling.
 */
#include "StandInPages.h"

#include "CDAOStructSet.h"
#include "CFunctionBuffer.h"
#include "CVisuDoc.h"
#include "ProjectSchema.h"

// The id is kept even when its row cannot be read, so GetPcId still returns it and a store keeps
// the reference; only the text stays empty.
int StandInPlcConnectionPage::LoadPc(qint32 id)
{
    m_id = id > 0 ? id : 0;
    m_text.clear();
    if (m_id == 0 || !m_doc)
        return 0;
    svPC pc;
    CDaoUserRecordset* set = m_doc->GetRecordsetForType('U');
    if (!set || set->Read(m_id, &pc) != 0)
        return 0;
    m_text = pc.PcInfo;
    return 0;
}

int StandInPlcConnectionPage::DeletePc()
{
    // The connection is shared by its users' counts; the variable gives back its use.
    if (m_id <= 0 || !m_doc)
        return 0;
    CDAOStructSet* set = m_doc->GetStructSetForType('U');
    return set && set->MoveCounter(m_id, -1) >= 0 ? 0 : -1;
}

StandInFunctionPage::StandInFunctionPage() = default;
StandInFunctionPage::~StandInFunctionPage() = default;

int StandInFunctionPage::LoadObject(qint32 fktId)
{
    m_loaded = fktId > 0 ? fktId : 0;
    m_first = m_loaded;
    return 0;
}

int StandInFunctionPage::Reload(qint32 fktId)
{
    LoadObject(fktId);
    return 0;
}

int StandInFunctionPage::StoreFunctions(qint32 id)
{
    // Functions belong to their object; a copy gets none until the function page exists.
    svFUNCT function;
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabFunct) : nullptr;
    // The list is kept only if its first row names id as its parent. With a row whose ParentID is
    // 12 and a store under id 40, GetFirstFunctionId gives 0 afterwards.
    if (m_first > 0 && (!set || set->Read_ID(m_first, &function) != 0 || function.ParentID != id))
        m_first = 0;
    return 0;
}

int StandInFunctionPage::DeleteFunctions(qint32 id)
{
    if (!m_doc || id <= 0)
        return 1;
    CFunctionBuffer buffer(m_doc);
    if (buffer.Load(id) != 0)
        return 0;
    return buffer.Delete(id) == 0 ? 1 : 0;
}

int StandInScalingPage::ReadScaling(qint32 fktId)
{
    // Cleared first, so a failed read does not leave the previous object's scaling showing as
    // present.
    m_present = false;
    m_id = 0;
    svSCAL scal;
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabScal) : nullptr;
    if (fktId > 0 && set && set->Read(fktId, &scal) == 0) {
        m_present = true;
        m_id = fktId;
    }
    return 0;
}

int StandInScalingPage::DeleteScaling(qint32 scalingId)
{
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabScal) : nullptr;
    if (scalingId <= 0 || !set)
        return 0;
    svSCAL scal;
    if (set->Read(scalingId, &scal) != 0)
        return 0;
    return set->Del(scalingId, 0, false) < 0 ? -1 : 0;
}
