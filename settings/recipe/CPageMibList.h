#pragma once
// The variable page of a recipe: the type letter, the variables of that letter not yet in
// the recipe, the recipe's rows, and the add, remove and edit buttons, over
// MibListPageModel in RecipeSheetModel.
#include "ObjectSheet.h"

class CMibListCtrl;
class CMibRefListCtrl;
class CTypeLetterCombo;
class QPushButton;
class RecipeSheetModel;

class CPageMibList : public ObjectPage {
    Q_OBJECT
public:
    CPageMibList(RecipeSheetModel& sheet, QWidget* parent = nullptr);

    int Init();
    void Show();
    // UM_RECIPE_LOCK: add and remove only while not locked.
    void ApplyLock(bool locked);
    void AddSelected();
    void RemoveSelected();
    void TypeChosen();
    // The list changed its rows itself (Delete, menu, drop): UM_LIST_CHANGED and
    // UM_LIST_ROWS_REMOVED in one.
    void RowsChanged();

    CMibListCtrl* list() const { return m_list; }
    CMibRefListCtrl* source() const { return m_source; }
    CTypeLetterCombo* typeCombo() const { return m_type; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }

    bool OnSetActive() override;
    void OnCancel() override;

private:
    void refreshSource();

    RecipeSheetModel& m_sheet;
    CTypeLetterCombo* m_type = nullptr;
    CMibRefListCtrl* m_source = nullptr;
    CMibListCtrl* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_edit = nullptr;
};
