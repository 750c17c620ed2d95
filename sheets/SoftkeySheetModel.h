#pragma once
// The softkey sheet without windows: edits or deletes one softkey record (VSOFTKEY) that
// its caller holds, with the softkey's function list. The result is -2 after building,
// -1 once bound, 0 once read and the softkey id once stored.
#include "ProjectSchema.h"
#include "SheetPages.h"
#include "SheetProtocol.h"

#include <memory>

class SoftkeySheetModel : public SheetInterface {
public:
    static constexpr int FeatureSoftkeyFunctions = 55;

    SoftkeySheetModel();
    ~SoftkeySheetModel() override;

    // 0, or -1 without a document or record.
    int Bind(CVisuDoc* doc, svSOFTKEY* record);
    // 0, or -1 when the functions cannot be read.
    int Read();
    // Functions first, then the record; 0, or -1.
    int Delete(qint32 softkeyId);
    // 1 stored, 0 not.
    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32, int) override { return 0; }
    QString OnGetName() override { return {}; }

    bool HasFunctionPage() const { return m_functionPage; }
    int result() const { return m_result; }
    qint32 softkeyId() const { return m_id; }
    svSOFTKEY* record() const { return m_record; }
    CVisuDoc* document() const { return m_doc; }
    FunctionPage& functions() { return *m_functions; }

    // What the softkey page holds: the comment and the access level (0..9).
    QString comment;
    int level = 0;

private:
    CVisuDoc* m_doc = nullptr;
    svSOFTKEY* m_record = nullptr;
    std::unique_ptr<FunctionPage> m_functions;
    qint32 m_id = 0;
    int m_result = -2;
    bool m_functionPage = true;
};
