#pragma once
// The scaling page of analog variables (dialog 445): a thin window over ScaleAmibModel.
// Each of the four scaling values is an analog-variable picker that also takes a number.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"

#include <QMap>

class CCBObjektNameEdit;
class CVisuDoc;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ScaleAmibModel;

class CPageScaleAmib : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    enum : int {
        TemplateId = 445,
        IdVariant1 = 1775, IdVariant2 = 1776, IdLast0 = 1783, IdLast1 = 1784, IdLastLabel = 1785, IdLabel = 1782,
    };
    static constexpr int PickerIds[4] = {1822, 1350, 1828, 1352};
    static constexpr int ButtonIds[4] = {1833, 1834, 1835, 1836};
    static constexpr int LabelIds[4] = {1778, 1779, 1780, 1781};
    static constexpr int EventIds[4] = {1714, 1715, 1716, 1717};

    CPageScaleAmib(ScaleAmibModel& model, CVisuDoc* doc, QWidget* parent = nullptr);
    ~CPageScaleAmib() override;

    ScaleAmibModel& model() { return m_model; }
    CCBObjektNameEdit* picker(int field) const { return m_pickers[field]; }
    QPushButton* editButton(int field) const { return m_buttons[field]; }
    QRadioButton* variantButton(int variant) const { return variant == 2 ? m_variant2 : m_variant1; }
    QCheckBox* eventBox(int k) const { return m_events[k]; }

    // The window's first showing.
    void OnInitDialog();
    void FillControls();
    // The pickers' texts into the model; an unknown name opens the variable's editor.
    bool TakeFields();

    bool OnKillActive() override;

    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fieldChanged(int field);
    void showVariant();
    void editField(int field);

    ScaleAmibModel& m_model;
    CVisuDoc* m_doc;
    CCBObjektNameEdit* m_pickers[4] = {};
    QPushButton* m_buttons[4] = {};
    QLabel* m_labels[4] = {};
    QCheckBox* m_events[4] = {};
    QRadioButton* m_variant1 = nullptr;
    QRadioButton* m_variant2 = nullptr;
    QRadioButton* m_last0 = nullptr;
    QRadioButton* m_last1 = nullptr;
    QLabel* m_lastLabel = nullptr;
    QLabel* m_eventLabel = nullptr;
    bool m_initialised = false;
    bool m_filling = false;
};

// Puts the scaling page into the analog sheet's factories.
void installScalingPage();
