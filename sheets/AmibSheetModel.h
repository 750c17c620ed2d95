#pragma once
// The analog variable sheet without windows: builds its pages from the object, checks
// and stores them as one (a savepoint: all rows and counts, or none), loads another object
// into them and deletes the object with its dependent records. CSheetAMIB shows it.
#include "AmibBasisModel.h"
#include "IndexPageModel.h"
#include "SheetPages.h"
#include "SheetProtocol.h"
#include "VariableOwnedPages.h"

#include <functional>
#include <memory>

class AmibSheetModel : public SheetInterface {
public:
    enum class Page { Basic, Index, Function, Plc, Scaling };

    // Builds and reads every page from the document's current object.
    AmibSheetModel(CVisuDoc* doc, const QString* name);
    ~AmibSheetModel() override;

    // SheetInterface
    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32 id, int pageMask) override;
    QString OnGetName() override;
    int OnSetVarInfo(int value, int what) override;

    // 0 stored, -1 failed (everything rolled back).
    int StoreAll();
    // 1 deleted, 0 refused.
    int DeleteObject();

    bool HasPage(Page page) const;
    bool IsPasswordVariable() const { return m_password; }
    bool ScalingPresent() const { return m_scalingPresent; }
    bool IsLoading() const { return m_loading; }
    qint32 ResultId() const { return m_resultId; }
    qint32 EditId() const { return m_editId; }
    CVisuDoc* document() const { return m_doc; }

    AmibBasisModel& basic() { return m_basic; }
    IndexPageModel& index() { return m_index; }
    PlcConnectionPage& plc() { return *m_plc; }
    FunctionPage& functions() { return *m_functions; }
    ScalingPage& scaling() { return *m_scaling; }

    // The view's hooks: the page joins or leaves the sheet, a page is to become active
    // (a failing check of a page never shown), the pages' controls are to be filled again.
    std::function<void(Page, bool present)> onPagePresence;
    std::function<void(Page)> onActivatePage;
    std::function<void()> onReloaded;
    // The text of the name control while the window exists.
    std::function<QString()> nameControlText;

private:
    VariableOwnedPages ownedPages() { return {m_index, *m_functions, *m_plc}; }
    void setPage(Page page, bool present);

    CVisuDoc* m_doc;
    AmibBasisModel m_basic;
    IndexPageModel m_index;
    std::unique_ptr<PlcConnectionPage> m_plc;
    std::unique_ptr<FunctionPage> m_functions;
    std::unique_ptr<ScalingPage> m_scaling;
    unsigned m_pages = 0;
    qint32 m_editId = 0;
    qint32 m_resultId = 0;
    bool m_loading = false;
    bool m_password = false;
    bool m_scalingPresent = false;
};
