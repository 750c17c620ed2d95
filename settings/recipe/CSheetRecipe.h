#pragma once
// The recipe sheet: the recipe page, the variable page and the PLC connection page of
// the demand bit over RecipeSheetModel.
#include "ObjectSheet.h"
#include "RecipeSheetModel.h"

class CPageMibList;
class CPageRecipe;
class CPagePc;

class CSheetRecipe : public ObjectSheet {
    Q_OBJECT
public:
    CSheetRecipe(CVisuDoc* doc, QWidget* parent = nullptr);
    ~CSheetRecipe() override;

    int Init();
    int Read(qint32 id);
    // UM_SHEET_LOAD.
    int Load(qint32 id, qint32 objectId);
    // UM_LIST_CHANGED from either page.
    void ListChanged();

    RecipeSheetModel& model() { return m_model; }
    CPageRecipe* recipePage() const { return m_recipe; }
    CPageMibList* listPage() const { return m_list; }
    CPagePc* pcPage() const { return m_pc; }

private:
    RecipeSheetModel m_model;
    CPageRecipe* m_recipe = nullptr;
    CPageMibList* m_list = nullptr;
    CPagePc* m_pc = nullptr;
};

// The recipe sheet as OnPropertyRecipe shows it, and the document's recipe services.
void installRecipeSheet();
