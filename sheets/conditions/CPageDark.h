#pragma once
// The hide-condition page of dynamic fields, touch fields and pages: the element
// variable, the two comparisons and the action of every condition of the owner's set.
#include "CConditionPage.h"

#include <memory>
#include "DarkPageModel.h"

class QRadioButton;

class CPageDark : public CConditionPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 273;
    static constexpr Ids PageIds{1348, 1827, 1361, 1633, 1006, 1401, 1368, 1370, 1634, 1017, 1402, 1366, 1374};

    CPageDark(CVisuDoc* doc, CDark& set, bool secondAction, QWidget* parent = nullptr);

    DarkPageModel& model() { return *m_model; }
    void StoreConditions() { m_model->StoreConditions(); }
    bool OnApply() override;

protected:
    void collectExtra() override;
    void showExtra() override;
    bool createUnknownExtra() override;

private:
    CPageDark(DarkPageModel* model, CVisuDoc* doc, QWidget* parent);
    std::unique_ptr<DarkPageModel> m_model;
    CTypeLetterCombo* m_elementType = nullptr;
    CCBObjektNameEdit* m_element = nullptr;
    QRadioButton* m_hide = nullptr;
    QRadioButton* m_second = nullptr;
};
