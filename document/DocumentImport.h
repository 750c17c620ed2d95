#pragma once
// The project document as the object import sees it (the target of a transfer). The
// deleter that removes replaced objects and the use-count buffer live as long as this
// adapter: make one per import run.
#include "DocumentExport.h"
#include "ImportDocument.h"

#include <memory>

class CDelete;
class CVisuDoc;
class DocumentObjectDelete;

class DocumentImport final : public ImportDocument {
public:
    explicit DocumentImport(CVisuDoc* doc);
    ~DocumentImport() override;

    dao::Database* GetProjectDatabase() override;
    CDaoUserRecordset* GetRecordsetForType(int code) override;
    int CollectGroupMembers(long groupId, CMibListArray* members) override;
    qint32 GetNewMasterID() override;
    QString GetProjectFolder() override;
    QString GetProgramFolder() override;
    QString GetTypeName(int code) override;
    void ResetUse(int code, long id) override;
    int DeleteByTable(int code, long id, bool ask) override;
    void ReloadAfterRollback() override;
    int RunConsistencyUpdate() override;

private:
    CVisuDoc* m_doc;
    DocumentExport m_export;
    std::unique_ptr<DocumentObjectDelete> m_objects;
    std::unique_ptr<CDelete> m_deleter;
};
