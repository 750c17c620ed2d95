#pragma once
// The general page of the dynamic-field sheet: a thin window over DdibGeneralModel.
// Its apply asks the sheet first (an empty collection keeps the sheet open) and then
// stores the whole sheet into the field.
#include "DynFieldSheetModel.h"
#include "ObjectSheet.h"

#include <functional>

class CCBObjektNameEdit;
class CFieldDispTypeCombo;
class CFieldTypeCombo;
class CTypeLetterCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CPageDDIBGeneral : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 266;

    CPageDDIBGeneral(DdibGeneralModel& model, CVisuDoc* doc, QWidget* parent = nullptr);

    DdibGeneralModel& model() { return m_model; }
    // The controls into the model; false (after the message) when a name is not valid.
    bool Collect();
    void ShowControls();
    // The sheet's check before the store (UM_SHEET_APPLY) and the store of the other pages.
    std::function<int()> askSheet;
    std::function<void()> storeOtherPages;

    CTypeLetterCombo* variableType() const { return m_type; }
    CCBObjektNameEdit* variablePicker() const { return m_variable; }
    CCBObjektNameEdit* listPicker() const { return m_list; }
    QCheckBox* multiplexBox() const { return m_multiplex; }
    QSpinBox* lengthEdit() const { return m_length; }
    QLineEdit* commentEdit() const { return m_comment; }
    QPushButton* colourButton(int group, bool foreground) const { return m_colour[group][foreground ? 0 : 1]; }
    QCheckBox* specialBox(int group) const { return m_special[group]; }
    QCheckBox* representationBox() const { return m_analogVisu; }
    QComboBox* stringRepresentation() const { return m_stringVisu; }
    QLabel* representationLabel() const { return m_representationLabel; }
    CFieldDispTypeCombo* displayCombo() const { return m_display; }
    QPushButton* openVariableButton() const { return m_openVariable; }
    QPushButton* openListButton() const { return m_openList; }

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

private:
    void variableTypeChosen();
    void multiplexClicked();
    void pickColour(int group, bool foreground);
    void showColours();
    void showAddress();
    void openVariable();
    void openList();
    void enableOpenButtons();

    DdibGeneralModel& m_model;
    CVisuDoc* m_doc;
    CTypeLetterCombo* m_type;
    CCBObjektNameEdit* m_variable;
    QPushButton* m_openVariable;
    QPushButton* m_openList;
    QLabel* m_address;
    QCheckBox* m_multiplex;
    CFieldTypeCombo* m_dataType;
    CFieldDispTypeCombo* m_display;
    QLabel* m_listLabel;
    CCBObjektNameEdit* m_list;
    QSpinBox* m_length;
    QLabel* m_lengthLabel;
    QComboBox* m_level;
    QLineEdit* m_comment;
    QLabel* m_groupLabel[3];
    QPushButton* m_colour[3][2];
    QCheckBox* m_special[3];
    QCheckBox* m_analogVisu;
    QComboBox* m_stringVisu;
    QLabel* m_representationLabel;
    bool m_filling = false;
};
