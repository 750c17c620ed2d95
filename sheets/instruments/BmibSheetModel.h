#pragma once
// The bar graph and pointer instrument sheet without windows: its two page models, the
// store of both in one savepoint, the load of another object and the new and copy turns
// of the name combo. The document's pointer flag chooses the variant.
#include "BmibPageModels.h"
#include "SheetProtocol.h"

#include <functional>

class BmibSheetModel : public SheetInterface {
public:
    // Binds both pages and reads the document's current object (a failed read is not
    // reported: the pages keep what they have).
    BmibSheetModel(CVisuDoc* doc, const QString* name);

    int Init(CVisuDoc* doc);
    int Read(qint32 id, const QString* name);
    // 0 stored (or nothing to store), -1 failed (everything rolled back).
    int StoreAll();

    // SheetInterface: the apply of the pages; 1 stored, 0 not.
    int OnSheetApply(int fromBasic) override;
    // Loads id into the pages; newEditId becomes the id being edited. 0, or -1.
    int OnSheetLoad(qint32 id, int newEditId) override;
    QString OnGetName() override { return m_base.typedName; }

    // The name combo's New and Copy.
    void TurnIntoNew(const QString& typedName);
    void TurnIntoCopy();

    bool anyModified() const { return m_base.modified || m_scale.modified; }
    bool isPointer() const { return m_pointer; }
    qint32 ResultId() const { return m_resultId; }
    qint32 EditId() const { return m_editId; }
    CVisuDoc* document() const { return m_doc; }
    BmibBaseModel& base() { return m_base; }
    BmibScaleModel& scale() { return m_scale; }

    // The views refill their controls after a load.
    std::function<void()> onReloaded;

private:
    CVisuDoc* m_doc = nullptr;
    bool m_pointer = false;
    BmibBaseModel m_base;
    BmibScaleModel m_scale;
    qint32 m_editId = 0;
    qint32 m_resultId = 0;
};
