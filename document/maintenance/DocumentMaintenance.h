#pragma once
// The project document seen through MaintenanceDocument: its database, record sets by
// table code and project-info record. Cheap to make; it holds only the document pointer.
#include "MaintenanceDocument.h"

class CVisuDoc;

class DocumentMaintenance final : public MaintenanceDocument {
public:
    explicit DocumentMaintenance(CVisuDoc* doc = nullptr) : m_doc(doc) {}

    CVisuDoc* document() const { return m_doc; }

    dao::Database* GetProjectDatabase() override;
    CDaoUserRecordset* GetRecordsetForType(int code) override;
    CDAOStructSet* GetStructSetForType(int code) override;
    svCommon* GetProjectInfo() override;

private:
    CVisuDoc* m_doc;
};

// The document's tidy-up and rebuild services (maintenanceServices()) on this database
// maintenance: colour and condition tables, orphaned and detached rows, links stored the
// old way.
void installTableMaintenance();
