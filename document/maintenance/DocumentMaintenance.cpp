#include "DocumentMaintenance.h"

#include "CVisuDoc.h"

dao::Database* DocumentMaintenance::GetProjectDatabase() { return m_doc ? m_doc->GetDatabase() : nullptr; }

CDaoUserRecordset* DocumentMaintenance::GetRecordsetForType(int code)
{
    return m_doc ? m_doc->GetRecordsetForType(code) : nullptr;
}

CDAOStructSet* DocumentMaintenance::GetStructSetForType(int code)
{
    return m_doc ? m_doc->GetStructSetForType(code) : nullptr;
}

svCommon* DocumentMaintenance::GetProjectInfo()
{
    return m_doc && m_doc->GetDatabase() ? &m_doc->projectInfo() : nullptr;
}
