#pragma once
// The two pages of the print record sheet: the record with its page format, and the
// triggers and outputs of a record of object type 10. Thin windows over the models.
#include "ObjectSheet.h"
#include "PrintRecordModel.h"

#include <functional>

class CCBObjektNameEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class CPagePrintBase : public ObjectPage {
    Q_OBJECT
public:
    CPagePrintBase(PrintBaseModel& model, CVisuDoc* doc, QWidget* parent = nullptr);
    void FillControls();
    void Collect();
    void FocusControl(int controlId);
    // The format of the base record chosen (or the record's own) into the controls.
    void ShowFormat();

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    std::function<int()> applyToSheet;

private:
    void changed();

    PrintBaseModel& m_model;
    CVisuDoc* m_doc;
    QLineEdit* m_name;
    QComboBox* m_group;
    QComboBox* m_base;
    CCBObjektNameEdit* m_pageNumber;
    QComboBox* m_columns;
    QSpinBox* m_border;
    QSpinBox* m_lines;
    QSpinBox* m_head;
    QSpinBox* m_foot;
    QLineEdit* m_comment;
    bool m_filling = false;
};

class CPagePrintTrigger : public ObjectPage {
    Q_OBJECT
public:
    CPagePrintTrigger(PrintTriggerModel& model, CVisuDoc* doc, QWidget* parent = nullptr);
    void FillControls();
    void Collect();
    // A typed name no object has yet is created through its property editor; false
    // (the picker focused) when the editor stored none.
    bool CreateUnknownObjects();
    void FocusControl(int controlId);
    CCBObjektNameEdit* picker(PrintTriggerModel::Picker p) const { return m_pickers[p]; }

    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    void updateEnabled();
    void changed();

    PrintTriggerModel& m_model;
    CVisuDoc* m_doc;
    CCBObjektNameEdit* m_pickers[PrintTriggerModel::PickerCount];
    QCheckBox* m_immediate;
    QCheckBox* m_printerAlways;
    QCheckBox* m_diskAlways;
    QCheckBox* m_append;
    bool m_filling = false;
};
