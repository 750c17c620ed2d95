#pragma once
// The touch-field sheet the page editor opens on a touch field: the touch page (the
// two-picture list by name, comment, level and the predefined function), the list's
// pictures, the hide conditions and, where the panel offers it, the function page. The
// list is written on Apply or OK; the rest goes into the field, which the page editor
// stores with its page.
#include "CCBObjektName.h"
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"
#include "TouchFieldModel.h"

#include <memory>

class CCBObjektName;
class CCBObjektNameEdit;
class CDrawDynField;
class CFieldTypeCombo;
class CFileListCtrl;
class CPageDark;
class CPageGMIB_Attribut;
class DynFieldState;
class FunctionPage;
class QComboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CPageTouchField : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 414;
    // The group combo's options: the groups of the document, any name may be typed.
    static constexpr unsigned short GroupComboMode = 0x215;
    // The name combo: names unique among the lists; a rename would leave the shown list
    // unnamed in the combo, so the menu offers New and Copy only.
    static constexpr unsigned short NameComboMode = OBJNAME_UNIQUE | OBJNAME_NO_RENAME;

    CPageTouchField(TouchFieldModel& model, QWidget* parent = nullptr);

    void FillControls();
    // The controls into the model; false (after its message) when the page stays.
    bool Collect();
    // Chosen in the name combo: another existing list; New and Copy of its menu.
    std::function<void(qint32 id)> loadList;
    std::function<void(const QString& typed)> newList;
    std::function<void()> copyList;

    CCBObjektName* nameCombo() const { return m_name; }
    QRadioButton* kindButton(int kind) const { return m_kinds[kind]; }
    CCBObjektNameEdit* variablePicker() const { return m_variable; }
    QComboBox* pageCombo() const { return m_page; }
    QLineEdit* commentEdit() const { return m_comment; }
    CCBObjektName* groupCombo() const { return m_group; }

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    std::function<int()> askSheet;

    // The name combo's messages.
    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;

private:
    void kindChosen(int kind);
    void showKind();
    void fillNames();

    TouchFieldModel& m_model;
    CCBObjektName* m_name;
    CCBObjektName* m_group;
    QLineEdit* m_comment;
    CFieldTypeCombo* m_dataType;
    QComboBox* m_level;
    QRadioButton* m_kinds[5];
    CCBObjektNameEdit* m_variable;
    QPushButton* m_open;
    QComboBox* m_page;
    QCheckBox* m_sizable;
    bool m_filling = false;
};

class CSheetTouchField : public ObjectSheet {
    Q_OBJECT
public:
    static constexpr int TouchFeature = 16;

    CSheetTouchField(CVisuDoc* doc, CDrawDynField& field, QWidget* parent = nullptr);
    ~CSheetTouchField() override;

    // UM_SHEET_APPLY: the list, the field's settings and functions; 1 done, 0 stays open.
    int OnSheetApply();
    // UM_SHEET_LOAD: another list by id, nothing stored; 0 or -1.
    int OnSheetLoad(qint32 id);

    TouchFieldModel& model() { return m_model; }
    CPageTouchField* touchPage() const { return m_touch; }
    CPageGMIB_Attribut* picturePage() const { return m_pictures; }
    CPageDark* conditionPage() const { return m_conditions; }
    PropertyPage* functionView() const { return m_functionView; }
    FunctionPage* functionPage() const { return m_functionModel.get(); }

private:
    CDrawDynField& m_field;
    DynFieldState* m_state;
    TouchFieldModel m_model;
    CFileListCtrl* m_rows = nullptr;
    CPageTouchField* m_touch = nullptr;
    CPageGMIB_Attribut* m_pictures = nullptr;
    CPageDark* m_conditions = nullptr;
    std::unique_ptr<FunctionPage> m_functionModel;
    PropertyPage* m_functionView = nullptr;
};

// Runs the sheet on the field (through RunModal); 1 for OK, 0 cancelled.
int RunTouchFieldSheet(CVisuDoc* doc, CDrawDynField& field);
