/*
 * Runs the modal sheet that edits one collection by itself and hands the resulting id back to the
 * caller. The entry function filters the document's command, then builds, initialises, reads and
 * shows the sheet in that order. An apply goes from the page to the sheet and back into the page's
 * Store, and a successful store sets both the object id and the result id.
 */
#include "CSheetCollection.h"

#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"

#include <QApplication>

namespace {

// The page's apply asks its sheet first, as the embedded page asks its owner's.
class CollectionPageInSheet final : public CPageCollection {
public:
    explicit CollectionPageInSheet(CSheetCollection* sheet) : CPageCollection(sheet), m_owner(sheet) {}
    bool OnApply() override { return m_owner->OnSheetApply(0) == 1; }

private:
    CSheetCollection* m_owner;
};

}  // namespace

CSheetCollection::CSheetCollection(CVisuDoc* doc, QWidget* parent)
    : ObjectSheet(loadText(CollectionPageModel::TextCaption), doc, parent)
{
    m_page = new CollectionPageInSheet(this);
    connect(m_page, &CPageCollection::collectionChosen, this, [this](qint32 id) { OnSheetLoad(id, -1); });
    connect(m_page, &CPageCollection::becameNew, this, [this] { m_objectId = 0; });
}

int CSheetCollection::Init(CVisuDoc* doc)
{
    if (!doc)
        return -1;
    m_objectId = doc->currentObjectId();
    AddPage(m_page, loadText(CollectionPageModel::TextCaption));
    if (m_page->Init(doc, true, 'A') != 0)
        return -1;
    m_page->model().setInOwnSheet(true);
    return 0;
}

int CSheetCollection::Read(qint32 id)
{
    const int rc = m_page->Read(id);
    return rc;
}

int CSheetCollection::StoreAll()
{
    qint32 id = m_objectId;
    // A new collection gets its id at the first store, so cancelling before that uses none up.
    // m_objectId changes after the page has stored, so a failed attempt is repeated as new.
    if (id <= 0) {
        id = document()->GetNewMasterID();
        if (id <= 0)
            return -1;
    }
    if (m_page->Store(id) != 0)
        return -1;
    m_objectId = m_resultId = id;
    document()->RefreshListView();
    return 0;
}

int CSheetCollection::OnSheetApply(int)
{
    // The page's exchange ran when it was left.
    if (m_page->model().elements().GetCount() == 0)
        return 0;
    return StoreAll() == 0 ? 1 : 0;
}

int CSheetCollection::OnSheetLoad(qint32 id, int)
{
    m_objectId = id;
    return m_page->Read(id);
}

QString CSheetCollection::OnGetName()
{
    return m_page->model().name;
}

int OnPropertyCollection(CVisuDoc* doc)
{
    if (!doc)
        return -1;
    switch (doc->currentCommand()) {
    case SheetCommand::Properties:
    case SheetCommand::New:
    case SheetCommand::Edit:
        break;
    default:
        return 0;
    }
    CSheetCollection sheet(doc, QApplication::activeWindow());
    if (sheet.Init(doc) != 0)
        return -1;
    // The sheet counts itself in the open-sheet depth while it is shown.
    if (sheet.Read(doc->currentCommand() == SheetCommand::New ? 0 : doc->currentObjectId()) != 0)
        return -1;
    const int answer = RunModal(sheet);
    // Closing without a store returns 0, because m_resultId is set in StoreAll alone. Answers
    // other than OK and Cancel become -1.
    return answer == QDialog::Accepted || answer == QDialog::Rejected ? sheet.ResultId() : -1;
}
