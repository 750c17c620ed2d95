#pragma once
// The stand-alone sheet of a named collection and the entry every caller opens it by.
#include "CPageCollection.h"
#include "ObjectSheet.h"
#include "SheetProtocol.h"

class CSheetCollection : public ObjectSheet, public SheetInterface {
    Q_OBJECT
public:
    CSheetCollection(CVisuDoc* doc, QWidget* parent = nullptr);

    // 0 or -1.
    int Init(CVisuDoc* doc);
    int Read(qint32 id);
    int StoreAll();
    qint32 ResultId() const { return m_resultId; }
    CPageCollection* page() const { return m_page; }

    // SheetInterface: 1 stored, 0 the list is empty or the store failed.
    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32 id, int pageMask) override;
    QString OnGetName() override;

private:
    CPageCollection* m_page = nullptr;
    qint32 m_objectId = 0;
    qint32 m_resultId = 0;
};

// -1 when the sheet could not be built or read; the collection id after OK (or Cancel
// after Apply); 0 for commands it does not serve.
int OnPropertyCollection(CVisuDoc* doc);
