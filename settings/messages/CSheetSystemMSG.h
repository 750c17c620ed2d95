#pragma once
// The system message sheet: the system message page and, when the device allows it, the
// function page; and its entry.
#include "ObjectSheet.h"
#include "SystemMsgSheetModel.h"

#include <memory>

class CPageSystemMessage;

class CSheetSystemMSG : public ObjectSheet {
    Q_OBJECT
public:
    explicit CSheetSystemMSG(CVisuDoc* doc, QWidget* parent = nullptr);
    ~CSheetSystemMSG() override;

    SystemMsgSheetModel& model() { return *m_model; }
    CPageSystemMessage* messagePage() const { return m_page; }
    int Load();

private:
    std::unique_ptr<SystemMsgSheetModel> m_model;
    CPageSystemMessage* m_page = nullptr;
    PropertyPage* m_functionPage = nullptr;
};

int OnPropertySystemMSG(CVisuDoc* doc);
// The message sheets' entries in the document's registry.
void installMessageSheets();
