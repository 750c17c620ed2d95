#pragma once
// The command switch every OnProperty… entry runs on the document's current object and
// command: refuse what needs an object it does not have, build the sheet, show it, delete
// through it without showing it, or open the where-used dialog.
//
//     return RunPropertyEntry(doc, {CrossRefCode::Analog, true}, [&] { return makeRun(); });
#include <QtGlobal>

#include <functional>
#include <memory>

class CVisuDoc;

// One built sheet as the entry function drives it.
class SheetRun {
public:
    virtual ~SheetRun() = default;
    // 1 OK, 2 Cancel, anything else: closed otherwise.
    virtual int DoModal() = 0;
    virtual qint32 ResultId() const = 0;
    // 1 deleted, 0 refused.
    virtual int DeleteObject() = 0;
};

struct PropertyEntryKind {
    int crossRefCode = 0;
    // The analog entry stops the list views' refresh while its sheet is shown.
    bool pausesListRefresh = false;
};

// The object id (or 1 for a delete), 0 otherwise.
qint32 RunPropertyEntry(CVisuDoc* doc, const PropertyEntryKind& kind,
                        const std::function<std::unique_ptr<SheetRun>()>& build);
