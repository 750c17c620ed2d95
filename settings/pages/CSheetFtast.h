#pragma once
// The page sheet: the general page, and for ordinary pages the hide conditions and the
// functions the page runs on its events.
#include "ObjectSheet.h"
#include "PageFtastSheetModel.h"
#include "SheetProtocol.h"

class CPageDark;
class CPageFtast;

class CSheetFtast : public ObjectSheet, public SheetInterface {
    Q_OBJECT
public:
    CSheetFtast(CVisuDoc* doc, QWidget* parent = nullptr);
    ~CSheetFtast() override;

    // 0, or -1 when the row or its functions cannot be read.
    int Init(CVisuDoc* doc, int languageIndex);
    PageFtastSheetModel& model() { return m_model; }
    CPageFtast* page() const { return m_page; }
    CPageDark* conditionPage() const { return m_conditions; }
    PropertyPage* functionPage() const { return m_functions; }
    // The stored row id, 0 when nothing was stored.
    qint32 ResultId() const { return m_model.storedId() > 0 ? m_model.storedId() : 0; }

    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32, int) override { return 0; }
    QString OnGetName() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PageFtastSheetModel m_model;
    CPageFtast* m_page = nullptr;
    CPageDark* m_conditions = nullptr;
    PropertyPage* m_functions = nullptr;
};

// -1 when the sheet cannot be built; the stored row id (0 when nothing was stored); 0
// for commands it does not serve. The lookup command chooses the help page.
int OnPropertyFtast(CVisuDoc* doc, int languageIndex);
// Puts the page and print record sheets into the document's property entries.
void installSettingsSheets();
