#pragma once
// The system message sheet without windows: the system message page and, when the device
// allows functions on system messages, the function page; the store in one savepoint,
// the load requests, the delete and the help-page lookup.
#include "SheetPages.h"
#include "SheetProtocol.h"
#include "SystemMessagePageModel.h"

#include <functional>
#include <memory>

class SystemMsgSheetModel final : public SheetInterface {
public:
    explicit SystemMsgSheetModel(CVisuDoc* doc);
    ~SystemMsgSheetModel() override;

    // The sheet's load before it shows: 0 or -1.
    int Load();
    // 0 stored, -1 nothing kept.
    int StoreAll();
    // UM_SHEET_LOAD (id to read, new current id).
    int LoadRequest(qint32 id, qint32 newCurrent);
    // New and copy-as from the name combo.
    void StartNew(const QString& typedName);
    void StartCopy(const QString& typedName);
    // 1 deleted, 0 not confirmed or refused, -1 failed.
    int DeleteObject();
    // As the error and status messages' Lookup.
    qint32 Lookup(const std::function<qint32(qint32)>& choose);

    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32 id, int) override { return LoadRequest(id, id); }
    QString OnGetName() override { return m_page.name; }

    CVisuDoc* document() const { return m_doc; }
    SystemMessagePageModel& page() { return m_page; }
    FunctionPage& functions() { return *m_functions; }
    bool hasFunctionPage() const { return m_hasFunctions; }
    qint32 currentId() const { return m_currentId; }
    qint32 ResultId() const { return m_storedId > 0 ? m_storedId : 0; }
    std::function<void()> onReloaded;

private:
    CVisuDoc* m_doc;
    SystemMessagePageModel m_page;
    std::unique_ptr<FunctionPage> m_functions;
    bool m_hasFunctions = false;
    qint32 m_currentId = 0;
    qint32 m_storedId = -2;
};
