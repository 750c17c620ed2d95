/*
 * Lets the object export read the project, answering null when there is no document; group members
 * come from the shared group search, run through a temporary deletion adapter.
 */
#include "DocumentExport.h"

#include "CDelete.h"
#include "CVisuDoc.h"
#include "DocumentObjectDelete.h"

dao::Database* DocumentExport::GetProjectDatabase() { return m_doc ? m_doc->GetDatabase() : nullptr; }

CDaoUserRecordset* DocumentExport::GetRecordsetForType(int code)
{
    return m_doc ? m_doc->GetRecordsetForType(code) : nullptr;
}

int DocumentExport::CollectGroupMembers(long groupId, CMibListArray* members)
{
    DocumentObjectDelete project(m_doc);
    return ::CollectGroupMembers(m_doc ? &project : nullptr, groupId, 0, nullptr, members);
}
