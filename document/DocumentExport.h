#pragma once
// The project document as the object export sees it: its database, record sets and the
// members of a group (found as the group deletion finds them). Holds only the pointer.
#include "ExportDocument.h"

class CVisuDoc;

class DocumentExport final : public ExportDocument {
public:
    explicit DocumentExport(CVisuDoc* doc) : m_doc(doc) {}

    dao::Database* GetProjectDatabase() override;
    CDaoUserRecordset* GetRecordsetForType(int code) override;
    int CollectGroupMembers(long groupId, CMibListArray* members) override;

private:
    CVisuDoc* m_doc;
};
