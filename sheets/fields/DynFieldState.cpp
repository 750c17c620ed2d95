/*
 * Holds what a field's sheets edit beyond its own records and writes it when the field is stored.
 * The field owns the state through m_pSheetState, so edits last from one sheet to the next.
 * StoreOwned writes the conditions and functions and puts their ids into the field; StoreCommitted
 * then settles the changed mark, and StoreCollection saves the multiplex page under the field's
 * id.
 */
#include "DynFieldState.h"

#include "CDrawDynField.h"
#include "CPageCollection.h"
#include "CVisuDoc.h"
#include "Database.h"

DynFieldState::DynFieldState(CVisuDoc* doc, CDrawDynField& field)
    : m_doc(doc), m_clipboard(*doc), m_dark(m_clipboard), m_functions(doc)
{
    m_dark.Load(field.m_recDdib.DarkID);
    m_functions.Load(field.m_recDdib.FktID);
}

DynFieldState::~DynFieldState() = default;

// An existing state is returned even without a document; a state of another type is replaced.
DynFieldState* DynFieldState::of(CVisuDoc* doc, CDrawDynField& field)
{
    if (auto* state = dynamic_cast<DynFieldState*>(field.m_pSheetState.get()))
        return state;
    if (!doc)
        return nullptr;
    auto made = std::make_unique<DynFieldState>(doc, field);
    DynFieldState* state = made.get();
    field.m_pSheetState = std::move(made);
    return state;
}

void DynFieldState::setCollectionPage(std::unique_ptr<CPageCollection> page) { m_collection = std::move(page); }

void DynFieldState::releaseCollectionPage()
{
    if (m_collection) {
        // The page must leave its Qt parent before the sheet is destroyed, or the sheet would
        // delete a page that m_collection still owns.
        m_collection->hide();
        m_collection->setParent(nullptr);
    }
}

int DynFieldState::StoreOwned(CDrawDynField& field)
{
    if (m_dark.changed()) {
        if (const int rc = m_dark.Save(field.m_recDdib.DarkID); rc != 0)
            return rc;
        field.m_recDdib.DarkID = m_dark.groupId();
    }
    const svFUNCT* function = m_functions.Function();
    const bool hasFunction = function && !m_functions.DeleteMark();
    const bool hasEntries = !m_functions.Entries().empty();
    qint32 key = field.m_recDdib.FktID;
    // A new id is drawn only when there is something to store, so a field without functions uses
    // none up.
    if (key <= 0 && (hasFunction || hasEntries))
        key = m_doc->GetNewMasterID();
    // Also saves when all that is left is a deletion, so the old rows go too; FktID then becomes 0
    // below.
    if (key > 0 && (hasFunction || hasEntries || function || !m_functions.RemovedEntries().empty())) {
        if (m_functions.Save(key) < 0)
            return -1;
    }
    field.m_recDdib.FktID = hasFunction || hasEntries ? key : 0;
    if (const svFUNCT* stored = m_functions.Function(); stored && hasFunction)
        field.m_recFunct = *stored;
    else
        field.m_recFunct = svFUNCT();
    return 0;
}

void DynFieldState::StoreCommitted()
{
    // Written for good only once no outer transaction (the page's) can still roll the
    // rows back; until then the next store writes them again (an equal group is shared).
    dao::Database* db = m_doc->GetDatabase();
    if (!db || db->transactionDepth() == 0)
        m_dark.setChanged(false);
}

qint32 DynFieldState::StoreCollection(qint32 ddibId)
{
    if (!m_collection)
        return -1;
    return m_collection->Store(ddibId) == 0 ? ddibId : -1;
}

std::vector<svCondition>& FieldColorLists::colorConditions() { return m_field.m_aCondition; }
std::vector<svColor>& FieldColorLists::conditionColors() { return m_field.m_aConditionColor; }
std::vector<svCondition>& FieldColorLists::removedColorConditions() { return m_field.m_aDropCondition; }
