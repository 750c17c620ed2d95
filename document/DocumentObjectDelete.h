#pragma once
// The project document as the object delete sees it, and the tidy-up's removal of unused
// variable lists registered with the document. Cheap to make; it holds only the pointer.
//
//     DocumentObjectDelete project(doc);
//     CDelete deleter(&project);            // must not outlive project
#include "ObjectDeleteDocument.h"

class CVisuDoc;

class DocumentObjectDelete final : public ObjectDeleteDocument {
public:
    // Without releases the deletions move no use count: the caller recounts them.
    explicit DocumentObjectDelete(CVisuDoc* doc, bool releases = true) : m_doc(doc), m_releases(releases) {}

    dao::Database* GetProjectDatabase() override;
    CDaoUserRecordset* GetRecordsetForType(int code) override;
    CDAOStructSet* GetStructSetForType(int code) override;
    CNameList* GetNameListForType(int code) override;
    CDaoUserRecordset* GetRecipeListSet() override;
    CDaoUserRecordset* GetRecipePagesSet() override;
    svCommon* GetProjectInfo() override;
    std::unique_ptr<ObjectUseCounts> NewUseCounts() override;
    bool ActivateViewForPage(qint32 id) override;
    // Through the import and export part; -1 and a line while it is not there.
    int DeleteLanguageTexts(int language, bool ask) override;
    // The PLC-variable sheet deletes the document's current object: the id is made
    // current for the call (the command stays cut when it is cut, else delete).
    int DeletePlcVariable(qint32 id, bool interactive) override;

private:
    CVisuDoc* m_doc;
    bool m_releases;
};

// Fills the object services of the document (the tidy-up's removal of unused lists).
void installObjectDeleteServices();
