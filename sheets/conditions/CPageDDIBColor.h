#pragma once
// The colour page of a dynamic field: comparisons of the field's value, each with a
// foreground and background colour and the special attribute.
#include "CConditionPage.h"

#include <memory>
#include "ColorPageModel.h"

class QCheckBox;
class CStaticColor;

class CPageDDIBColor : public CConditionPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 269;
    static constexpr Ids PageIds{1628, 1619, 1623, 1621, 1006, 1401, 1620, 1624, 1622, 1017, 1402, 1625, 1629};

    CPageDDIBColor(CVisuDoc* doc, DynFieldColorLists& field, QWidget* parent = nullptr);

    ColorPageModel& model() { return *m_model; }
    void StoreColorConditions() { m_model->StoreColorConditions(); }
    bool OnApply() override;

protected:
    void collectExtra() override;
    void showExtra() override;

private:
    CPageDDIBColor(ColorPageModel* model, CVisuDoc* doc, QWidget* parent);
    void pickColour(bool foreground);

    std::unique_ptr<ColorPageModel> m_model;
    QCheckBox* m_special = nullptr;
    QPushButton* m_foreground = nullptr;
    QPushButton* m_background = nullptr;
};
