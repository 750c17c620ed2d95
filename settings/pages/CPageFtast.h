#pragma once
// The general page of the page sheet: a thin window over PageFtastModel.
#include "ObjectSheet.h"
#include "PageFtastModel.h"

class CColorPickButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CPageFtast : public ObjectPage {
    Q_OBJECT
public:
    CPageFtast(PageFtastModel& model, QWidget* parent = nullptr);

    // The model's values and layout into the controls.
    void FillControls();
    // The controls into the model (no checks: the sheet's store checks).
    void Collect();
    // Shows the control of a failed check.
    void FocusControl(int controlId);

    bool OnSetActive() override;
    bool OnApply() override;

    // Set by the sheet: its store, answering 1 stored or 0 refused.
    std::function<int()> applyToSheet;

private:
    void changed();

    PageFtastModel& m_model;
    QLineEdit* m_name;
    QLineEdit* m_comment;
    QComboBox* m_group;
    QLineEdit* m_key;
    QLineEdit* m_headline;
    CColorPickButton* m_colour;
    QComboBox* m_base;
    QCheckBox* m_flag;
    QComboBox* m_level;
    QCheckBox* m_force;
    QRadioButton* m_types[7];
    bool m_filling = false;
};
