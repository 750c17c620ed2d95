/*
 * Adapts a CVisuDoc to the MaintenanceDocument interface and plugs the maintenance functions into
 * the service table. The getters forward to the document and give null when there is none.
 */
#include "DocumentMaintenance.h"

#include "CVisuDoc.h"
#include "DeleteOrphanedRows.h"
#include "MaintenanceServices.h"
#include "MendStoredLinks.h"
#include "RebuildGroupTables.h"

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
    // The address of projectInfo() would be non-null even with no project loaded, so the open
    // database decides whether the record is handed out.
    return m_doc && m_doc->GetDatabase() ? &m_doc->projectInfo() : nullptr;
}

void installTableMaintenance()
{
    // Each service wraps its document in an adapter that lives on the stack for that one call, so
    // the functions called must not keep a reference to it. Their results are dropped here.
    MaintenanceServices& services = maintenanceServices();
    services.RebuildColorTable = [](CVisuDoc* document) {
        DocumentMaintenance maintenance(document);
        RebuildColorTable(maintenance);
    };
    services.MendStoredLinks = [](CVisuDoc* document) {
        DocumentMaintenance maintenance(document);
        MendStoredLinks(maintenance);
    };
    services.DeleteOrphanedRows = [](CVisuDoc* document) {
        DocumentMaintenance maintenance(document);
        DeleteOrphanedRows(maintenance);
    };
    services.DeleteNegativeIdRecords = [](CVisuDoc* document) {
        DocumentMaintenance maintenance(document);
        DeleteNegativeIdRecords(maintenance);
    };
    services.RebuildConditionTable = [](CVisuDoc* document) {
        DocumentMaintenance maintenance(document);
        RebuildConditionTable(maintenance);
    };
}
