#pragma once
// The page sheet without windows: the general page, and for ordinary pages (object type
// 5) the page's conditions and its functions. Its store writes all of them in one
// savepoint; copy as new first copies the page with everything it owns.
//
//     PageFtastSheetModel sheet;
//     if (sheet.Init(doc, doc->currentLanguage() - 1) != 0) return -1;
//     ... the pages edit ...
//     if (sheet.StoreAll() == 0) ...
#include "PageFtastModel.h"

#include <functional>
#include <memory>

class CDark;
class ClipboardDocument;
class FunctionPage;

class PageFtastSheetModel {
public:
    PageFtastSheetModel();
    ~PageFtastSheetModel();

    // 0, or -1 when the row or its functions cannot be read.
    int Init(CVisuDoc* doc, int languageIndex);
    // Takes the page's data (its checks and messages; the failing control in *control),
    // then stores. 0, or -1 with nothing written.
    int StoreAll(int* control = nullptr);

    PageFtastModel& page() { return m_page; }
    CDark* conditions() const { return m_dark.get(); }
    FunctionPage* functions() const { return m_functions.get(); }
    // Whether the device shows the condition page and the function page.
    bool hasConditionPage() const { return m_conditionPage; }
    bool hasFunctionPage() const { return m_functionPage; }
    qint32 storedId() const { return m_storedId; }
    int entryCommand() const { return m_entryCommand; }

    // Set by the windows: the condition page's edits into the condition object, whether
    // the function page was changed, and the condition page taking the ids of a copy.
    std::function<void()> takeConditions;
    std::function<bool()> functionsModified;
    std::function<void()> markFunctionsChanged;

private:
    PageFtastModel m_page;
    CVisuDoc* m_doc = nullptr;
    std::unique_ptr<ClipboardDocument> m_clipboard;
    std::unique_ptr<CDark> m_dark;
    std::unique_ptr<FunctionPage> m_functions;
    bool m_conditionPage = false;
    bool m_functionPage = false;
    int m_entryCommand = 0;
    qint32 m_entryId = 0;
    qint32 m_storedId = -1;
    bool m_copied = false;
};
