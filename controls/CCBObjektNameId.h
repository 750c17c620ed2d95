#pragma once
// The name combo of the stations of one parent record: it lists those stations, checks
// new names, and renaming a station renames its symbol files in the project folder.
#include "CCBObjektName.h"

class CVisuDoc;

class CCBObjektNameId : public CCBObjektName {
    Q_OBJECT
public:
    using CCBObjektName::CCBObjektName;

    void InitForParent(CVisuDoc* document, CNameList* list, const QString& name, long parentId, int controlId,
                       unsigned short options);
    // The stations of the parent, their [ID] as item data.
    void GetList() override;
    int Validate(long id, CDataExchange* dx) override;
    void OnEditRename() override;

    // Set by the owning page to forbid renaming.
    int m_bLocked = 0;

private:
    CVisuDoc* m_pDoc = nullptr;
    long m_lParentID = 0;
};
