#pragma once
// The driver sheet: the host driver page (or the plug-in page standing at its tab) and, for
// port kinds that have one, the port page, over DriverSheetModel; and the entry every
// caller opens it through.
#include "DriverSheetModel.h"
#include "ObjectSheet.h"
#include "SheetProtocol.h"

#include <memory>

class CPageDriverBase;
class CPagePort;

class CSheetDriver final : public ObjectSheet, public SheetInterface {
    Q_OBJECT
public:
    CSheetDriver(CVisuDoc* doc, int defaultNameArgument, QWidget* parent = nullptr);
    ~CSheetDriver() override;

    bool IsValid() const { return m_model->IsValid(); }
    DriverSheetModel& model() { return *m_model; }
    CPageDriverBase* hostPage() const { return m_host; }
    CPagePort* portPage() const { return m_port; }

    // SheetInterface: UM_SHEET_APPLY, UM_SHEET_LOAD, UM_SHEET_GETNAME.
    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32 id, int pageMask) override;
    QString OnGetName() override;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<DriverSheetModel> m_model;
    CPageDriverBase* m_host = nullptr;
    CPagePort* m_port = nullptr;
};

// The entry of drivers and ports on the document's current object, type and command.
extern "C" qint32 OnPropertyDriver(CVisuDoc* doc, int defaultNameArgument);
