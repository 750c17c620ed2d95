/*
 * Shows the name, group, comment, level and mode of a key assignment and copies them between the
 * controls and the sheet model, which it holds by reference. FillControls goes from model to
 * controls; a user's edit runs through changed, which collects the controls back into the model
 * and marks both model and page modified. Leaving the page collects too, and applying validates
 * the group before it hands over to applySheet.
 */
#include "CPageKeyAssign_General.h"

#include "CCBObjektName.h"
#include "CLevelCombo.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "KeyAssignSheetModel.h"
#include "LanguagePack.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr unsigned TextFunctionKey = 81200, TextPlcKey = 81201, TextKey = 81202, TextMode = 81203, TextLevel = 2350;
constexpr unsigned short GroupOptions = 0x215;

}  // namespace

CPageKeyAssign_General::CPageKeyAssign_General(KeyAssignSheetModel& model, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_model(model)
{
    using M = KeyAssignSheetModel;
    auto* grid = new QGridLayout(this);
    m_name = withId(new QLineEdit(this), M::IdName);
    m_name->setMaxLength(31);
    m_comment = withId(new QLineEdit(this), M::IdComment);
    m_group = withId(new CCBObjektName(this), M::IdGroup);
    m_level = withId(new CLevelCombo(this), M::IdLevel);
    m_levelLabel = sheetLabel(this, TextLevel, M::IdLevelLabel);
    auto* modes = new QGroupBox(loadText(TextMode), this);
    auto* modeRow = new QHBoxLayout(modes);
    m_first = withId(new QRadioButton(loadText(TextFunctionKey), modes), M::IdFirstMode);
    m_second = withId(new QRadioButton(loadText(TextPlcKey), modes), M::IdSecondMode);
    modeRow->addWidget(m_first);
    modeRow->addWidget(m_second);
    m_key = withId(new QLabel(this), M::IdKey);

    int row = 0;
    grid->addWidget(sheetLabel(this, SheetText::Name), row, 0);
    grid->addWidget(m_name, row++, 1);
    grid->addWidget(sheetLabel(this, SheetText::Group), row, 0);
    grid->addWidget(m_group, row++, 1);
    grid->addWidget(sheetLabel(this, SheetText::Comment), row, 0);
    grid->addWidget(m_comment, row++, 1);
    grid->addWidget(m_levelLabel, row, 0);
    grid->addWidget(m_level, row++, 1);
    grid->addWidget(sheetLabel(this, TextKey), row, 0);
    grid->addWidget(m_key, row++, 1);
    grid->addWidget(modes, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    // textEdited and activated report only what the user does, not values set from code.
    for (QLineEdit* edit : {m_name, m_comment})
        connect(edit, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(m_level, &QComboBox::activated, this, [this] { changed(); });
    // clicked also fires when the button is already checked, so the model's mode is compared first
    // and only a real switch marks the page modified.
    connect(m_first, &QRadioButton::clicked, this, [this] {
        if (!m_model.firstMode)
            changed();
    });
    connect(m_second, &QRadioButton::clicked, this, [this] {
        if (m_model.firstMode)
            changed();
    });
}

void CPageKeyAssign_General::FillControls()
{
    // While this is set, changed returns at once; otherwise a signal from a half-filled page would
    // let collect overwrite the model with unfinished contents.
    m_filling = true;
    CVisuDoc* doc = m_model.document();
    m_name->setText(m_model.name);
    m_comment->setText(m_model.comment);
    m_group->Init(doc ? doc->nameList(TabGroup) : nullptr, m_model.group, KeyAssignSheetModel::IdGroup, GroupOptions);
    m_level->clear();
    const QStringList& levels = levelTable();
    for (int i = 0; i < levels.size(); ++i)
        m_level->addItem(levels[i], i);
    // findData gives -1 for a level that is not in the table, and the first entry is selected
    // instead.
    m_level->setCurrentIndex(qMax(0, m_level->findData(m_model.level)));
    m_level->setEnabled(m_model.levelsEnabled());
    m_levelLabel->setEnabled(m_model.levelsEnabled());
    m_first->setChecked(m_model.firstMode);
    m_second->setChecked(!m_model.firstMode);
    // The key code is shown as its character: 65 reads as "A".
    m_key->setText(QString(QChar(m_model.entry().row.Key)));
    m_filling = false;
    SetModified(false);
}

void CPageKeyAssign_General::changed()
{
    if (m_filling)
        return;
    collect();
    m_model.changed = true;
    SetModified(true);
}

// Copies without marking anything modified, so OnKillActive can call it without flagging a change.
void CPageKeyAssign_General::collect()
{
    m_model.name = m_name->text();
    m_model.comment = m_comment->text();
    m_model.group = m_group->currentText().trimmed();
    m_model.level = qMax(0, m_level->currentData().toInt());
    m_model.firstMode = m_first->isChecked();
}

void CPageKeyAssign_General::OnObjSelEndOk(long, int) { changed(); }

void CPageKeyAssign_General::OnObjEditChange(long, int) { changed(); }

bool CPageKeyAssign_General::OnSetActive()
{
    RememberPage();
    return true;
}

bool CPageKeyAssign_General::OnKillActive()
{
    collect();
    ForgetPage();
    return true;
}

bool CPageKeyAssign_General::OnApply()
{
    // The group is validated first; if it is rejected, neither collect nor applySheet runs.
    const bool grouped = UpdateData(this, true, [this](CDataExchange* dx) {
        dx->PrepareCtrl(m_group);
        m_group->Validate(0, dx);
    });
    if (!grouped)
        return false;
    collect();
    // Without a handler the apply counts as failed. On failure the modified mark is not cleared,
    // so the changes can be applied again.
    if (!applySheet || !applySheet())
        return false;
    SetModified(false);
    return true;
}
