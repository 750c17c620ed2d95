/*
 * Sets the callbacks of fieldSheets() that open a field's value or touch sheet and store its
 * collection page. Both sheets answer 0, as for a cancel, when the field has no document.
 */
#include "InstallFieldSheets.h"

#include "CDrawDynField.h"
#include "CSheetDDIB.h"
#include "CSheetTouchField.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "DynFieldState.h"
#include "FieldSheets.h"

namespace {

CVisuDoc* documentOf(CDrawDynField& field)
{
    auto* editor = dynamic_cast<DocumentEditor*>(field.GetDocument());
    return editor ? editor->document() : nullptr;
}

}  // namespace

void installFieldSheets()
{
    fieldSheets().runFieldSheet = [](CDrawDynField& field) {
        CVisuDoc* doc = documentOf(field);
        if (!doc)
            return 0;
        const auto* page = dynamic_cast<const DrawPage*>(field.view());
        return RunDynFieldSheet(doc, field, page ? page->kind() : 5);
    };
    fieldSheets().runTouchSheet = [](CDrawDynField& field) {
        CVisuDoc* doc = documentOf(field);
        return doc ? RunTouchFieldSheet(doc, field) : 0;
    };
    fieldSheets().storeCollection = [](CDrawDynField& field, qint32 ddibId) -> qint32 {
        // Looks the state up without creating one: a field whose sheets were never opened keeps
        // its MultiplexID.
        auto* state = dynamic_cast<DynFieldState*>(field.m_pSheetState.get());
        return state ? state->StoreCollection(ddibId) : field.m_recDdib.MultiplexID;
    };
}
