/*
 * Adds two colour swatches and the special attribute to the shared condition page. A picked colour
 * goes straight into the model's edit record, while the check box is read in collectExtra on
 * accept. The accepted conditions reach the field through StoreColorConditions, and OnApply then
 * takes over the stored ids.
 */
#include "CPageDDIBColor.h"

#include "CDlgColor16Modal.h"
#include "ColorTable.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

void paintSwatch(QPushButton* swatch, int index)
{
    swatch->setStyleSheet(QStringLiteral("background-color: %1").arg(colorOfIndex(index).name()));
}

}  // namespace

// The model is created first because the base constructor already needs its editor. The base keeps
// a reference into it, so m_model must not be replaced while the page lives.
CPageDDIBColor::CPageDDIBColor(CVisuDoc* doc, DynFieldColorLists& field, QWidget* parent)
    : CPageDDIBColor(new ColorPageModel(doc, field), doc, parent)
{
}

CPageDDIBColor::CPageDDIBColor(ColorPageModel* model, CVisuDoc* doc, QWidget* parent)
    : CConditionPage(TemplateId, model->editor(), doc, PageIds, parent), m_model(model)
{
    setWindowTitle(loadText(55718));
    m_special = new QCheckBox(loadText(55719), this);
    SetDlgCtrlID(m_special, 1618);
    m_special->setVisible(m_model->specialAttributeShown());
    m_foreground = new QPushButton(this);
    SetDlgCtrlID(m_foreground, 1616);
    m_background = new QPushButton(this);
    SetDlgCtrlID(m_background, 1617);
    for (QPushButton* swatch : {m_foreground, m_background})
        swatch->setFixedSize(32, 20);
    auto* colours = new QHBoxLayout;
    colours->addWidget(new QLabel(loadText(55720), this));
    colours->addWidget(m_foreground);
    colours->addWidget(new QLabel(loadText(55721), this));
    colours->addWidget(m_background);
    colours->addWidget(m_special);
    colours->addStretch();
    grid()->addLayout(colours, 5, 1, 1, 3);
    connect(m_special, &QCheckBox::clicked, this, [this] { edited(); });
    connect(m_foreground, &QPushButton::clicked, this, [this] { pickColour(true); });
    connect(m_background, &QPushButton::clicked, this, [this] { pickColour(false); });
    // Filled here and not in the base constructor: ShowCondition calls the virtual showExtra,
    // which needs the check box and swatches to exist.
    FillList();
    ShowCondition();
}

// Cancelling, or picking the colour already set, leaves the edit unmarked. Otherwise the index is
// written through the reference into the edit record before the swatches are repainted from it.
void CPageDDIBColor::pickColour(bool foreground)
{
    CDlgColor16Modal dialog(this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    ConditionEdit& e = m_model->editor().edit;
    int& index = foreground ? e.foreground : e.background;
    if (dialog.chosenIndex() < 0 || dialog.chosenIndex() == index)
        return;
    index = dialog.chosenIndex();
    edited();
    showExtra();
}

void CPageDDIBColor::collectExtra()
{
    // The colour indices are kept in the model as they are picked.
    m_model->editor().edit.special = m_special->isChecked();
}

// setChecked does not emit clicked, so showing a condition does not mark it as edited.
void CPageDDIBColor::showExtra()
{
    const ConditionEdit& e = m_model->editor().edit;
    m_special->setChecked(e.special);
    paintSwatch(m_foreground, e.foreground);
    paintSwatch(m_background, e.background);
}

// Ids are matched by position, so the conditions must not be accepted or deleted between the store
// and this call.
bool CPageDDIBColor::OnApply()
{
    m_model->TakeStoredIds();
    return true;
}
