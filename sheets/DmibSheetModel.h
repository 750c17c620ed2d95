#pragma once
// The digital variable sheet without windows. Ordinarily its pages are the basic page,
// the index page, the function page and the PLC connection page; in dynamic-menu mode
// (opened from the dynamic menu list or for a dynamic menu field) the dynamic menu page
// is its only page. A store is one savepoint: every row and count, or none.
#include "DMenuModel.h"
#include "DmibBasisModel.h"
#include "IndexPageModel.h"
#include "SheetPages.h"
#include "SheetProtocol.h"
#include "VariableOwnedPages.h"

#include <functional>
#include <memory>

class DmibSheetModel : public SheetInterface {
public:
    enum class Page { Basic, Index, Function, Plc, DynamicMenu };

    DmibSheetModel(CVisuDoc* doc, const QString* name, bool dynamicMenu);
    ~DmibSheetModel() override;

    // SheetInterface
    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32 id, int pageMask) override;
    QString OnGetName() override;

    // 0 stored, -1 failed (everything rolled back).
    int StoreAll();
    // 1 deleted, 0 refused.
    int DeleteObject();

    bool dynamicMenu() const { return m_dynamicMenu; }
    bool HasPage(Page page) const;
    qint32 ResultId() const { return m_resultId; }
    qint32 EditId() const { return m_editId; }
    CVisuDoc* document() const { return m_doc; }

    DmibBasisModel& basic() { return m_basic; }
    DMenuModel& menu() { return m_menu; }
    IndexPageModel& index() { return m_index; }
    PlcConnectionPage& plc() { return *m_plc; }
    FunctionPage& functions() { return *m_functions; }

    std::function<void()> onReloaded;
    std::function<QString()> nameControlText;

private:
    VariableOwnedPages ownedPages() { return {m_index, *m_functions, *m_plc}; }
    int storeMenu();
    int storeVariable();

    CVisuDoc* m_doc;
    bool m_dynamicMenu;
    DmibBasisModel m_basic;
    DMenuModel m_menu;
    IndexPageModel m_index;
    std::unique_ptr<PlcConnectionPage> m_plc;
    std::unique_ptr<FunctionPage> m_functions;
    unsigned m_pages = 0;
    qint32 m_editId = 0;
    qint32 m_resultId = 0;
};
