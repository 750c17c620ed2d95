#pragma once
// The recipe page: name, group, comment, number, head, lock, the name and acknowledge
// variables and the recipe's variables, over RecipePageModel in RecipeSheetModel.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"

class CCBObjektName;
class CCBObjektNameEdit;
class CMibListCtrl;
class QCheckBox;
class QComboBox;
class QLineEdit;
class RecipeSheetModel;

class CPageRecipe : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    CPageRecipe(RecipeSheetModel& sheet, QWidget* parent = nullptr);

    int Init();
    void Show();
    // The save exchange; false keeps the page with the failing control focused.
    bool Exchange();

    CMibListCtrl* list() const { return m_list; }
    CCBObjektName* nameCombo() const { return m_name; }
    QLineEdit* numberEdit() const { return m_number; }
    QLineEdit* headEdit() const { return m_head; }
    QCheckBox* lockBox() const { return m_lock; }

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    void OnCancel() override;

    // CCBObjektNameOwner
    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;

private:
    void changed();
    // The name as typed, made unique, on a recipe not stored yet.
    void nameNewRecipe(const QString& typed);

    RecipeSheetModel& m_sheet;
    CCBObjektName* m_name = nullptr;
    CCBObjektName* m_group = nullptr;
    QLineEdit* m_comment = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_head = nullptr;
    QCheckBox* m_lock = nullptr;
    CCBObjektNameEdit* m_namePicker = nullptr;
    CCBObjektNameEdit* m_ackPicker = nullptr;
    CMibListCtrl* m_list = nullptr;
    bool m_filling = false;
    bool m_namesBound = false;
};
