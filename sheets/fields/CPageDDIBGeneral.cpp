/*
 * Edits the general settings of a dynamic field: its variable, data type, list or display kind,
 * level, colours and representation. ShowControls fills the controls from the model and Collect
 * copies them back; only OnApply passes the model on to the field. A handler that changes the
 * variable's type or the multiplex state collects first, changes the model and then shows
 * everything again, so typed values survive the refill. Colours take a shorter way and go straight
 * from the picker into the model.
 */
#include "CPageDDIBGeneral.h"

#include "CCBObjektNameEdit.h"
#include "CDaoUserRecordset.h"
#include "CDlgColor16Modal.h"
#include "CDrawDynField.h"
#include "CLevelCombo.h"
#include "CVisuDoc.h"
#include "ColorTable.h"
#include "ControlIds.h"
#include "FieldPreview.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "TypedCombos.h"
#include "UserMessages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr unsigned TextVariable = 83002, TextMultiplex = 83003, TextDataType = 83004, TextLength = 83005,
                   TextLevel = 83006, TextComment = 83007, TextSpecial = 83008, TextVisuAnalog = 83009,
                   TextGroup3 = 83022, TextRepresentation = 83010, TextNameRequired = 51480;

// Returns the control with its own type, so that creating, numbering and assigning it fit in one
// expression.
template <typename T>
T* withId(T* control, int id)
{
    SetDlgCtrlID(control, id);
    return control;
}

void paintSwatch(QPushButton* button, int index)
{
    button->setStyleSheet(QStringLiteral("background-color: %1").arg(colorOfIndex(index).name()));
}

}  // namespace

CPageDDIBGeneral::CPageDDIBGeneral(DdibGeneralModel& model, CVisuDoc* doc, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_model(model), m_doc(doc)
{
    auto* grid = new QGridLayout(this);
    // Using ++row starts a new grid line and plain row stays on the current one, so the order of
    // these statements fixes the layout.
    int row = 0;
    m_type = withId(new CTypeLetterCombo(this), 1605);
    m_variable = withId(new CCBObjektNameEdit(this), 1608);
    grid->addWidget(new QLabel(loadText(TextVariable), this), row, 0);
    grid->addWidget(m_type, row, 1);
    grid->addWidget(m_variable, row, 2, 1, 2);
    m_openVariable = withId(new QPushButton(QStringLiteral("..."), this), 1397);
    m_openVariable->setFixedWidth(28);
    grid->addWidget(m_openVariable, row, 4);
    m_address = withId(new QLabel(this), 1606);
    grid->addWidget(m_address, ++row, 2, 1, 2);
    m_multiplex = withId(new QCheckBox(loadText(TextMultiplex), this), 1612);
    grid->addWidget(m_multiplex, row, 0, 1, 2);
    m_dataType = withId(new CFieldTypeCombo(this), 1604);
    grid->addWidget(new QLabel(loadText(TextDataType), this), ++row, 0);
    grid->addWidget(m_dataType, row, 1);
    m_listLabel = withId(new QLabel(this), 1611);
    m_display = withId(new CFieldDispTypeCombo(this), 1607);
    m_list = withId(new CCBObjektNameEdit(this), 1609);
    grid->addWidget(m_listLabel, ++row, 0);
    grid->addWidget(m_display, row, 1);
    grid->addWidget(m_list, row, 2, 1, 2);
    m_openList = withId(new QPushButton(QStringLiteral("..."), this), 1394);
    m_openList->setFixedWidth(28);
    grid->addWidget(m_openList, row, 4);
    m_length = withId(new QSpinBox(this), 1430);
    // The spin box clips what it is given: a stored length of 200 would show as 132, and the next
    // Collect would write 132 to the model.
    m_length->setRange(0, 132);
    m_lengthLabel = withId(new QLabel(loadText(TextLength), this), 1432);
    grid->addWidget(m_lengthLabel, ++row, 0);
    grid->addWidget(m_length, row, 1);
    m_level = withId(new CLevelCombo(this), 1351);
    grid->addWidget(withId(new QLabel(loadText(TextLevel), this), 1431), row, 2);
    grid->addWidget(m_level, row, 3);
    m_comment = withId(new QLineEdit(this), 1610);
    grid->addWidget(new QLabel(loadText(TextComment), this), ++row, 0);
    grid->addWidget(m_comment, row, 1, 1, 3);
    // One pair for each colour group, foreground first. The index f below follows that order, so f
    // == 0 means foreground.
    const int colourIds[3][2] = {{1424, 1425}, {1426, 1427}, {1428, 1429}};
    const int specialIds[3] = {1423, 1422, 1421};
    const int labelIds[3] = {1550, 1515, 1518};
    for (int g = 0; g < 3; ++g) {
        m_groupLabel[g] = withId(new QLabel(this), labelIds[g]);
        grid->addWidget(m_groupLabel[g], ++row, 0);
        for (int f = 0; f < 2; ++f) {
            m_colour[g][f] = withId(new QPushButton(this), colourIds[g][f]);
            m_colour[g][f]->setFixedSize(32, 20);
            grid->addWidget(m_colour[g][f], row, 1 + f);
            connect(m_colour[g][f], &QPushButton::clicked, this, [this, g, f] { pickColour(g, f == 0); });
        }
        m_special[g] = withId(new QCheckBox(loadText(TextSpecial), this), specialIds[g]);
        grid->addWidget(m_special[g], row, 3);
    }
    m_analogVisu = withId(new QCheckBox(loadText(TextVisuAnalog), this), 1714);
    m_stringVisu = withId(new QComboBox(this), 1867);
    m_representationLabel = new QLabel(loadText(TextRepresentation), this);
    grid->addWidget(m_representationLabel, ++row, 0);
    grid->addWidget(m_analogVisu, row, 1);
    grid->addWidget(m_stringVisu, row, 2);
    grid->setRowStretch(++row, 1);

    connect(m_type, &QComboBox::activated, this, [this] { variableTypeChosen(); });
    connect(m_multiplex, &QCheckBox::clicked, this, [this] { multiplexClicked(); });
    // This signal also fires when ShowControls fills the combo, not only when the user picks a
    // variable.
    connect(m_variable, &QComboBox::currentTextChanged, this, [this] {
        showAddress();
        enableOpenButtons();
    });
    connect(m_list, &QComboBox::currentTextChanged, this, [this] { enableOpenButtons(); });
    connect(m_openVariable, &QPushButton::clicked, this, [this] { openVariable(); });
    connect(m_openList, &QPushButton::clicked, this, [this] { openList(); });
    connect(m_dataType, &QComboBox::activated, this, [this] {
        // The letter comes from the combo because the model does not receive it until Collect. The
        // rule is the one ShowControls applies: no level for type 'I' or on a device without input
        // levels.
        const int type = GetSelectedItemData(m_dataType);
        const bool enable = type != 'I' && m_model.caps().inputLevel != 0;
        m_level->setEnabled(enable);
    });

    // Opening: the variable taken over (forced), then the controls.
    m_model.Open();
    // The bar-graph sheet opened from here edits the variant the field shows.
    if (m_doc && (m_model.display == 9 || m_model.display == 12))
        m_doc->setPointerVariant(m_model.display == 12 ? 1 : 0);
    // The callback is optional. It runs before the choice is applied and is told whether the field
    // is multiplexed.
    if (m_model.ensureCollectionPage)
        m_model.ensureCollectionPage(m_model.multiplex);
    m_multiplex->setChecked(m_model.multiplex);
    // This is the only call that passes true to force the takeover; the later ones pass false.
    // ShowControls has to follow, since it shows what the model holds afterwards.
    m_model.ApplyMultiplexChoice(m_model.varType, m_model.varId, true, m_model.multiplex);
    ShowControls();
}

void CPageDDIBGeneral::ShowControls()
{
    // While this is set, the handlers for variable type and multiplex return at once, so filling
    // the controls cannot start another collect and refill.
    m_filling = true;
    DdibGeneralModel& m = m_model;
    const FieldDeviceCaps& caps = m.caps();
    // List fields offer the letters the model allows, while the others offer A, D and S.
    m_type->SetSource(m_doc, m.isList() ? m.VariableTypesOffered() : QStringLiteral("ADS"), QLatin1Char(m.varType));
    m_type->Fill(QLatin1Char(m.varType));
    m_variable->Init(m_doc, m.varType, m.varId, 1608, OBJNAME_ALLOW_EMPTY);
    // A multiplexed field does not take its variable from this page, so type and name are locked.
    // Collect leaves varId alone in the same case.
    const bool own = !m.multiplex;
    m_type->setEnabled(own);
    m_variable->setEnabled(own);
    m_openVariable->setVisible(m.listLetter != 'H');
    m_multiplex->setEnabled(caps.fieldMultiplex != 0);
    m_multiplex->setChecked(m.multiplex);
    m_dataType->Fill(m.dataType, m.DataTypeMask());
    m_length->setValue(m.length);
    // The mask 1023 has its ten lowest bits set.
    FillMaskedItemCombo(m_level, m.level, 1023);
    m_level->setEnabled(caps.inputLevel != 0 && m.dataType != 'I');
    m_comment->setText(m.comment);
    if (m.isList()) {
        m_display->hide();
        m_listLabel->setText(loadText(DdibGeneralModel::TextListLabel));
        m_list->show();
        m_list->Init(m_doc, m.listLetter, m.listId, 1609, 0);
        m_openList->show();
        m_length->setVisible(false);
        m_lengthLabel->setVisible(false);
        // Among list fields, only display kinds 7 and 15 show the level combo.
        const bool level = m.display == 7 || m.display == 15;
        m_level->setVisible(level);
        // With list letter 'H' the page offers no variable at all, and Collect skips the variable
        // for the same letter.
        if (m.listLetter == 'H') {
            for (QWidget* w : std::initializer_list<QWidget*>{m_multiplex, m_type, m_variable, m_address})
                w->hide();
        }
    } else {
        m_display->show();
        m_display->Fill(m.display, DdibGeneralModel::DisplayMaskOf(m.varType));
        m_listLabel->setText(loadText(DdibGeneralModel::TextValueLabel));
        m_list->hide();
        m_openList->hide();
    }
    // 1 shows the check box, 2 the combo, and any other answer neither. The check box stands for
    // the stored value 2 when ticked and 0 when not.
    const int representation = m.ShowRepresentation();
    m_analogVisu->setVisible(representation == 1);
    m_analogVisu->setChecked(m.representation == 2);
    m_stringVisu->setVisible(representation == 2);
    // The label goes with its control: no "Representation" over an empty place.
    m_representationLabel->setVisible(representation == 1 || representation == 2);
    if (representation == 2) {
        m_stringVisu->clear();
        for (auto [text, value] : {std::pair{20007u, 0}, std::pair{20008u, 1}, std::pair{20010u, 3}})
            m_stringVisu->addItem(loadText(text), value);
        // The combo knows 0, 1 and 3. A stored 2, as the check box leaves it, is not found, so the
        // index is -1 and the first entry, 0, is selected.
        const int index = m_stringVisu->findData(m.representation);
        m_stringVisu->setCurrentIndex(index < 0 ? 0 : index);
    }
    showColours();
    showAddress();
    enableOpenButtons();
    m_filling = false;
}

void CPageDDIBGeneral::enableOpenButtons()
{
    // An id above 0 means an object is chosen. The variable of a multiplexed field cannot be
    // opened from here, even if an id is present.
    m_openVariable->setEnabled(!m_model.multiplex && m_variable->GetID() > 0);
    m_openList->setEnabled(m_list->GetID() > 0);
}

void CPageDDIBGeneral::openVariable()
{
    if (m_variable->GetID() <= 0)
        return;
    // The length passed on is the one now in the spin box, which may not be in the model yet. The
    // address is read again because the edit may have changed it.
    m_variable->EditSelected(m_length->value());
    showAddress();
}

void CPageDDIBGeneral::openList()
{
    const long id = m_list->GetID();
    if (id <= 0 || !m_doc)
        return;
    // The bar and trend previews draw in this field's colours (the picker sets the
    // document's field-preview flag while their sheet is open).
    m_model.RememberPreviewColours();
    const QString name = m_list->currentText();
    m_list->OpenPropertyEditor(m_model.listLetter, m_doc, id, &name, 0);
}

void CPageDDIBGeneral::showColours()
{
    const DdibGeneralModel::ColorGroups g = m_model.ShowColorGroups();
    // Group 1 is a set of bits: 1 the label, 2 the foreground, 4 the background and 8 the check
    // box. A value of 7 shows the label and both colours without the check box. Groups 2 and 3 are
    // shown or hidden as a whole, with their check boxes depending on checks too.
    const bool shown[3] = {g.group1 != 0, g.group2, g.group3};
    m_groupLabel[0]->setText(loadText(g.label1));
    m_groupLabel[1]->setText(loadText(g.label2));
    m_groupLabel[2]->setText(loadText(TextGroup3));
    for (int i = 0; i < 3; ++i) {
        const bool fg = i == 0 ? (g.group1 & 2) != 0 : shown[i];
        const bool bg = i == 0 ? (g.group1 & 4) != 0 : shown[i];
        m_groupLabel[i]->setVisible(i == 0 ? (g.group1 & 1) != 0 : shown[i]);
        m_colour[i][0]->setVisible(fg);
        m_colour[i][1]->setVisible(bg);
        m_special[i]->setVisible(i == 0 ? (g.group1 & 8) != 0 : shown[i] && g.checks);
        paintSwatch(m_colour[i][0], m_model.fg[i]);
        paintSwatch(m_colour[i][1], m_model.bg[i]);
        m_special[i]->setChecked(m_model.special[i]);
    }
}

// Follows two links: the variable's row gives PVID, and that PLC connection gives PcInfo. If
// either step finds nothing, the text stays empty and clears the previous address.
void CPageDDIBGeneral::showAddress()
{
    QString text;
    const qint32 id = qint32(m_variable->GetID());
    if (m_doc && id > 0) {
        qint32 pvId = 0;
        // The table is chosen by the model's type, not by the combo, so the model must be up to
        // date before this runs. Letters other than D and S are looked up in TabAmib.
        switch (m_model.varType) {
        case 'D': {
            svDMIB row;
            if (m_doc->recordset(TabDmib)->Read(id, &row) == 0)
                pvId = row.PVID;
            break;
        }
        case 'S': {
            svSMIB row;
            if (m_doc->recordset(TabSmib)->Read(id, &row) == 0)
                pvId = row.PVID;
            break;
        }
        default: {
            svAMIB row;
            if (m_doc->recordset(TabAmib)->Read(id, &row) == 0)
                pvId = row.PVID;
            break;
        }
        }
        svPC pc;
        if (pvId > 0 && m_doc->recordset(TabPc)->Read(pvId, &pc) == 0)
            text = pc.PcInfo;
    }
    m_address->setText(text);
}

void CPageDDIBGeneral::variableTypeChosen()
{
    if (m_filling)
        return;
    const char letter = char(m_type->currentLetter().unicode());
    // Choosing the same letter again changes nothing and must not mark the page as modified.
    if (letter == m_model.varType)
        return;
    // ShowControls refills every control from the model, so comment, length and the rest are saved
    // there first.
    Collect();
    m_model.ChangeVariableType(letter);
    ShowControls();
    SetModified();
}

void CPageDDIBGeneral::multiplexClicked()
{
    if (m_filling)
        return;
    // Collect still works with the old multiplex state here. When multiplexing is switched on, the
    // page's own variable is therefore saved before the choice is applied.
    Collect();
    m_model.ApplyMultiplexChoice(m_model.varType, m_model.varId, false, m_multiplex->isChecked());
    ShowControls();
    SetModified();
}

void CPageDDIBGeneral::pickColour(int group, bool foreground)
{
    if (!m_model.colourGroupsOn)
        return;
    CDlgColor16Modal dialog(this);
    // An accepted dialog can still report a negative index for no colour. It is dropped here, so
    // the model keeps its old colour.
    if (RunModal(dialog) != QDialog::Accepted || dialog.chosenIndex() < 0)
        return;
    (foreground ? m_model.fg : m_model.bg)[group] = dialog.chosenIndex();
    showColours();
    SetModified();
}

// Takes the simple values first and checks the required names last. After a false result the model
// already holds the new length, comment, level and colours' check boxes, while a rejected list or
// variable keeps its old id.
bool CPageDDIBGeneral::Collect()
{
    DdibGeneralModel& m = m_model;
    m.length = m_length->value();
    m.comment = m_comment->text();
    // A negative value means nothing is selected, and the model keeps its level. The data type
    // below is a letter code, so 0 is ignored there too.
    if (const int level = GetSelectedItemData(m_level); level >= 0)
        m.level = level;
    if (const int type = GetSelectedItemData(m_dataType); type > 0)
        m.dataType = char(type);
    // The display combo is hidden for list fields, so their display kind must not be overwritten
    // from it.
    if (!m.isList()) {
        const int display = GetSelectedItemData(m_display);
        m.display = display < 0 ? 0 : display;
    }
    for (int i = 0; i < 3; ++i)
        m.special[i] = m_special[i]->isChecked();
    // Only the control that fits the model's answer is read. With any other answer the stored
    // representation stays unchanged.
    if (m.ShowRepresentation() == 1)
        m.representation = m_analogVisu->isChecked() ? 2 : 0;
    else if (m.ShowRepresentation() == 2)
        m.representation = m_stringVisu->currentData().toInt();
    if (m.isList()) {
        const qint32 list = qint32(m_list->GetID());
        // A list field cannot do without its list, so even an empty name is refused here, unlike
        // the variable below.
        if (list <= 0) {
            DisplayUserMessage(TextNameRequired, CaptionError);
            m_list->setFocus();
            return false;
        }
        m.listId = list;
    }
    if (!m.multiplex && m.listLetter != 'H') {
        const qint32 variable = qint32(m_variable->GetID());
        // An empty variable is allowed and stored as 0. Text that leads to no object id is
        // refused, with the focus set back to the field.
        if (variable <= 0 && !m_variable->currentText().trimmed().isEmpty()) {
            DisplayUserMessage(TextNameRequired, CaptionError);
            m_variable->setFocus();
            return false;
        }
        m.varId = variable > 0 ? variable : 0;
    }
    return true;
}

bool CPageDDIBGeneral::OnSetActive()
{
    RememberPage();
    // The refresh picks up a multiplex state that changed while the page was inactive. It is left
    // out while done is set, and OnKillActive clears that flag.
    if (!m_model.done) {
        m_model.ApplyMultiplexChoice(m_model.varType, m_model.varId, false, m_model.multiplex);
        ShowControls();
    }
    return true;
}

bool CPageDDIBGeneral::OnKillActive()
{
    ForgetPage();
    m_model.done = false;
    // The result is false when a required list is missing or a typed variable has no id; the user
    // has then seen a message.
    return Collect();
}

bool CPageDDIBGeneral::OnApply()
{
    // The sheet's callback can veto the apply before anything is collected. Without a callback the
    // apply simply goes on.
    if (askSheet && askSheet() == 0)
        return false;
    if (!Collect())
        return false;
    // The field is written only after Collect has accepted all names, so a refused entry leaves it
    // unchanged. The other pages store after this one.
    m_model.StoreToField();
    m_model.PasswordRule();
    if (storeOtherPages)
        storeOtherPages();
    // Cleared last, so an apply that stopped at one of the checks above leaves the page marked as
    // modified.
    SetModified(false);
    return true;
}
