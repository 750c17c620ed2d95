#pragma once
// The softkey sheet: the softkey page and the function page over SoftkeySheetModel, for a
// record the caller holds; and its entry.
#include "ObjectSheet.h"
#include "SoftkeySheetModel.h"

class CPageSoftkey;

class CSheetSoftkey : public PropertySheet {
    Q_OBJECT
public:
    CSheetSoftkey(const QString& caption, QWidget* parent = nullptr);
    ~CSheetSoftkey() override;

    // Binds the model and builds the pages; 0, or -1.
    int Bind(CVisuDoc* doc, svSOFTKEY* record);
    SoftkeySheetModel& model() { return m_model; }
    CPageSoftkey* softkeyPage() const { return m_page; }
    PropertyPage* functionPage() const { return m_functionPage; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SoftkeySheetModel m_model;
    CPageSoftkey* m_page = nullptr;
    PropertyPage* m_functionPage = nullptr;
};

// The softkey sheet on the document's current command (32785, 32937 edit, 57632 delete)
// for the caller's record: the softkey id once stored, 0 otherwise, -1 on failure.
qint32 OnPropertySoftkey(CVisuDoc* doc, svSOFTKEY* record);
