#pragma once
// The digital variable sheet: the window over DmibSheetModel with the basic, index and
// function pages, or in dynamic-menu mode the dynamic menu page alone; and its entry.
#include "DmibSheetModel.h"
#include "ObjectSheet.h"

#include <memory>

class CPageDMIB_Basis;
class CPageDMenu;
class CPageIndex;

class CSheetDMIB : public ObjectSheet {
    Q_OBJECT
public:
    CSheetDMIB(CVisuDoc* doc, const QString* name, bool dynamicMenu, QWidget* parent = nullptr);
    ~CSheetDMIB() override;

    DmibSheetModel& model() { return *m_model; }
    CPageDMIB_Basis* basicPage() const { return m_basic; }
    CPageDMenu* menuPage() const { return m_menu; }
    CPageIndex* indexPage() const { return m_index; }

private:
    std::unique_ptr<DmibSheetModel> m_model;
    CPageDMIB_Basis* m_basic = nullptr;
    CPageDMenu* m_menu = nullptr;
    CPageIndex* m_index = nullptr;
    PropertyPage* m_functionPage = nullptr;
};

// The entry of digital variables and dynamic menu entries on the document's current
// object and command.
qint32 OnPropertyDMIB(CVisuDoc* doc, const QString* name);
