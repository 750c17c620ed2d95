#pragma once
// The error and status message sheet: the message page, the function page (when the
// device allows functions on the kind) and the PLC connection page, and its entry.
#include "ObjectSheet.h"
#include "StoermeldSheetModel.h"

#include <memory>

class CPageMessage;

class CSheetStoermeld : public ObjectSheet {
    Q_OBJECT
public:
    explicit CSheetStoermeld(CVisuDoc* doc, QWidget* parent = nullptr);
    ~CSheetStoermeld() override;

    StoermeldSheetModel& model() { return *m_model; }
    CPageMessage* messagePage() const { return m_page; }
    // The sheet's load; -1 when a page could not read.
    int Load();

private:
    std::unique_ptr<StoermeldSheetModel> m_model;
    CPageMessage* m_page = nullptr;
    PropertyPage* m_functionPage = nullptr;
    PropertyPage* m_plcPage = nullptr;
};

// The entry of error and status messages (the document's current object type 2 or 3).
int OnPropertyStoermeld(CVisuDoc* doc);
