#pragma once
// The dynamic-field sheet the page editor opens on a field: the general page, the colour
// page, the hide-condition page, the function page and, while the field takes its
// variable from a collection, the collection page the field keeps between sheets. It
// edits the field in memory; the page editor stores it with the page.
#include "DynFieldSheetModel.h"
#include "ObjectSheet.h"

#include <memory>

class CDrawDynField;
class CPageDDIBColor;
class CPageDDIBGeneral;
class CPageDark;
class CPageCollection;
class DynFieldState;
class FieldColorLists;
class FunctionPage;

class CSheetDDIB : public ObjectSheet {
    Q_OBJECT
public:
    static constexpr unsigned TextCaption = 32787, TextGeneralTab = 83001, TextFunctionTab = 51554;

    // hostKind: the page kind of the view holding the field (10, 11 print records).
    CSheetDDIB(CVisuDoc* doc, CDrawDynField& field, int hostKind, const FieldDeviceCaps& caps,
               QWidget* parent = nullptr);
    ~CSheetDDIB() override;

    // Adds (true) or removes the collection page the field keeps.
    void EnsureCollectionPage(bool shown);
    // UM_SHEET_APPLY: 1 when no collection is in use or it has elements; else the
    // collection page shows its warning and 0 keeps the sheet open.
    int OnSheetApply();

    const FieldPageSet& pageSet() const { return m_set; }
    DdibGeneralModel& general() { return m_model; }
    CPageDDIBGeneral* generalPage() const { return m_general; }
    CPageDDIBColor* colourPage() const { return m_colour; }
    bool colourPageShown() const { return m_colourShown; }
    CPageDark* conditionPage() const { return m_conditions; }
    bool conditionPageShown() const { return m_conditionShown; }
    FunctionPage* functionPage() const { return m_functionModel.get(); }
    PropertyPage* functionView() const { return m_functionView; }
    CPageCollection* collectionPage() const;
    bool collectionAdded() const { return m_collectionAdded; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void storeOtherPages();

    CDrawDynField& m_field;
    DynFieldState* m_state;
    DdibGeneralModel m_model;
    FieldPageSet m_set;
    CPageDDIBGeneral* m_general = nullptr;
    std::unique_ptr<FieldColorLists> m_colourLists;
    CPageDDIBColor* m_colour = nullptr;
    bool m_colourShown = false;
    CPageDark* m_conditions = nullptr;
    bool m_conditionShown = false;
    std::unique_ptr<FunctionPage> m_functionModel;
    PropertyPage* m_functionView = nullptr;
    bool m_collectionAdded = false;
};

// Runs the sheet on the field (through RunModal); 1 for OK, 0 cancelled.
int RunDynFieldSheet(CVisuDoc* doc, CDrawDynField& field, int hostKind);
