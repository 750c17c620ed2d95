#pragma once
// The print record sheet: the record's page and, for object type 10, its triggers.
#include "ObjectSheet.h"
#include "PrintRecordModel.h"
#include "SheetProtocol.h"

class CPagePrintBase;
class CPagePrintTrigger;

class CSheetPrint : public ObjectSheet, public SheetInterface {
    Q_OBJECT
public:
    CSheetPrint(CVisuDoc* doc, QWidget* parent = nullptr);
    ~CSheetPrint() override;

    // 0, or -1 when the object type is not 10 or 11 or the record cannot be read.
    int Init(CVisuDoc* doc);
    PrintSheetModel& model() { return m_model; }
    CPagePrintBase* basePage() const { return m_base; }
    CPagePrintTrigger* triggerPage() const { return m_trigger; }
    qint32 ResultId() const { return m_model.storedId(); }

    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32, int) override { return 0; }
    QString OnGetName() override;

private:
    PrintSheetModel m_model;
    CPagePrintBase* m_base = nullptr;
    CPagePrintTrigger* m_trigger = nullptr;
};

// 0 for commands it does not serve, -1 for another object type; otherwise the stored id
// (0 when nothing was stored).
int OnPropertyPrint(CVisuDoc* doc);
