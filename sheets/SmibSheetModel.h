#pragma once
// The string variable sheet without windows: basic, index, function and PLC connection
// pages, stored as one savepoint. Its PLC connection page asks it for the string length,
// its basic page for the parameter of the length function.
#include "IndexPageModel.h"
#include "SheetPages.h"
#include "SheetProtocol.h"
#include "SmibBasisModel.h"
#include "VariableOwnedPages.h"

#include <functional>
#include <memory>

class SmibSheetModel : public SheetInterface {
public:
    enum class Page { Basic, Index, Function, Plc };

    SmibSheetModel(CVisuDoc* doc, const QString* name, int presetLength);
    ~SmibSheetModel() override;

    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32 id, int pageMask) override;
    QString OnGetName() override;
    int OnGetStrLen(int* length) override;
    // "NO" unless the function page lists the function, else the object's stored one.
    int OnGetFktParam(int function, QString* parameter) override;

    int StoreAll();
    int DeleteObject();

    bool HasPage(Page page) const;
    qint32 ResultId() const { return m_resultId; }
    qint32 EditId() const { return m_editId; }
    CVisuDoc* document() const { return m_doc; }

    SmibBasisModel& basic() { return m_basic; }
    IndexPageModel& index() { return m_index; }
    PlcConnectionPage& plc() { return *m_plc; }
    FunctionPage& functions() { return *m_functions; }

    std::function<void()> onReloaded;
    std::function<QString()> nameControlText;

private:
    VariableOwnedPages ownedPages() { return {m_index, *m_functions, *m_plc}; }
    CVisuDoc* m_doc;
    SmibBasisModel m_basic;
    IndexPageModel m_index;
    std::unique_ptr<PlcConnectionPage> m_plc;
    std::unique_ptr<FunctionPage> m_functions;
    unsigned m_pages = 0;
    qint32 m_editId = 0;
    qint32 m_resultId = 0;
};
