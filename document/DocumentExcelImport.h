#pragma once
// The project document as the Excel import sees it. The deleter that removes replaced
// messages lives as long as this adapter: make one per import run.
#include "ExcelImportDocument.h"

#include <memory>

class CDelete;
class CVisuDoc;
class DocumentObjectDelete;

class DocumentExcelImport final : public ExcelImportDocument {
public:
    explicit DocumentExcelImport(CVisuDoc* doc);
    ~DocumentExcelImport() override;

    dao::Database* GetProjectDatabase() override;
    qint32 GetNewMasterID() override;
    void BeginNewIds() override;
    bool EndNewIds() override;
    QString GetProjectFolder() override;
    int CurrentLanguage() override;
    int KindSupport(ImportKind kind) override;
    unsigned MessageFlagMask(ImportKind kind) override;
    int ExchangeKindMask() override;
    QString AddressText(int protocolType, const svPC& pc, const ImportAddressContext& context) override;
    int DeleteMessage(int code, qint32 id) override;
    void RefreshListView() override;

private:
    CVisuDoc* m_doc;
    std::unique_ptr<DocumentObjectDelete> m_objects;
    std::unique_ptr<CDelete> m_deleter;
};
