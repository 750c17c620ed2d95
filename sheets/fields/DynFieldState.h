#pragma once
// What a dynamic or touch field keeps between its sheets: the hide conditions, the
// function buffer, the removed colour records and, once a sheet made it, the collection
// page. Written with the field when the page editor stores it.
#include "CDark.h"
#include "CFunctionBuffer.h"
#include "DocumentClipboard.h"
#include "DynFieldColorLists.h"
#include "FieldSheets.h"

#include <memory>
#include <vector>

class CDrawDynField;
class CPageCollection;
class CVisuDoc;

class DynFieldState final : public FieldSheetState {
public:
    DynFieldState(CVisuDoc* doc, CDrawDynField& field);
    ~DynFieldState() override;

    // The field's state, made and loaded on first use; null without a document.
    static DynFieldState* of(CVisuDoc* doc, CDrawDynField& field);

    int StoreOwned(CDrawDynField& field) override;
    void StoreCommitted() override;
    // The multiplex record under the field's id; the new [MultiplexID], -1 on failure.
    qint32 StoreCollection(qint32 ddibId);

    CDark& conditions() { return m_dark; }
    CFunctionBuffer& functions() { return m_functions; }
    std::vector<svColor>& removedColours() { return m_removedColours; }
    CPageCollection* collectionPage() const { return m_collection.get(); }
    // Takes the page made by a sheet; the state keeps it from now on.
    void setCollectionPage(std::unique_ptr<CPageCollection> page);
    // Gives the page back to the state when a sheet closes.
    void releaseCollectionPage();

private:
    CVisuDoc* m_doc;
    DocumentClipboard m_clipboard;
    CDark m_dark;
    CFunctionBuffer m_functions;
    std::vector<svColor> m_removedColours;
    std::unique_ptr<CPageCollection> m_collection;
};

// The colour lists of a field for the colour page; the variable type comes from the
// general page of the same sheet.
class FieldColorLists final : public DynFieldColorLists {
public:
    FieldColorLists(CDrawDynField& field, DynFieldState& state, std::function<char()> type)
        : m_field(field), m_state(state), m_type(std::move(type))
    {
    }
    std::vector<svCondition>& colorConditions() override;
    std::vector<svColor>& conditionColors() override;
    std::vector<svCondition>& removedColorConditions() override;
    std::vector<svColor>& removedConditionColors() override { return m_state.removedColours(); }
    char variableType() const override { return m_type ? m_type() : 'A'; }

private:
    CDrawDynField& m_field;
    DynFieldState& m_state;
    std::function<char()> m_type;
};
