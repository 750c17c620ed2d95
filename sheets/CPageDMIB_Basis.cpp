/*
 * Shows the basic settings of a variable with two states, each with its own text, and carries them
 * back into the sheet's DmibBasisModel. FillControls() writes the model to the controls, and
 * exchange() reads them back when the page is left. The default state and the edits to the state
 * texts are noted in the model as they happen, because each text keeps a row id and a changed flag
 * besides its wording. OnApply() lets the sheet store the model and then sets up the name and text
 * boxes again from the result.
 */
#include "CPageDMIB_Basis.h"

#include "CCBObjektName.h"
#include "CCBObjektText.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "DmibSheetModel.h"
#include "LanguagePack.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"
#include "TypedCombos.h"
#include "ValueChecks.h"
#include "VariableBasisPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr int LabelDefault = 1570, LabelMode = 1572, LabelText0 = 1809, LabelText1 = 1810;
constexpr unsigned short NewTextFlags = 0x34;

}  // namespace

CPageDMIB_Basis::CPageDMIB_Basis(DmibSheetModel& sheet, QWidget* parent) : ObjectPage(TemplateId, parent), m_sheet(sheet)
{
    using M = DmibBasisModel;
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Fields span two columns by default, since the two radio buttons of the default state share
    // that width side by side.
    auto add = [&](QWidget* l, QWidget* field, int span = 2) {
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1, 1, span);
        ++row;
    };
    m_name = withId(new CCBObjektName(this), M::IdName);
    m_group = withId(new CCBObjektName(this), M::IdGroup);
    m_comment = withId(new QLineEdit(this), M::IdComment);
    m_plcText = withId(new QLineEdit(this), M::IdPlcText);
    m_plcText->setReadOnly(true);
    m_mode = withId(new QComboBox(this), M::IdMode);
    m_default0 = withId(new QRadioButton(loadText(SheetText::State0), this), M::IdDefault0);
    m_default1 = withId(new QRadioButton(loadText(SheetText::State1), this), M::IdDefault1);
    auto* defaults = new QButtonGroup(this);
    // The button ids are the state values themselves, so idClicked delivers 0 or 1 ready for the
    // model.
    defaults->addButton(m_default0, 0);
    defaults->addButton(m_default1, 1);
    m_text0 = withId(new CCBObjektText(this), M::IdText0);
    m_text1 = withId(new CCBObjektText(this), M::IdText1);
    m_option = withId(new QCheckBox(loadText(SheetText::Option), this), M::IdOption);
    m_start = withId(new QLineEdit(this), M::IdStartNumber);

    add(sheetLabel(this, SheetText::Name), m_name);
    add(sheetLabel(this, SheetText::Group), m_group);
    add(sheetLabel(this, SheetText::Comment), m_comment);
    add(sheetLabel(this, SheetText::PlcAddress), m_plcText);
    add(sheetLabel(this, SheetText::TextState0, LabelText0), m_text0);
    add(sheetLabel(this, SheetText::TextState1, LabelText1), m_text1);
    grid->addWidget(sheetLabel(this, SheetText::DefaultState, LabelDefault), row, 0);
    grid->addWidget(m_default0, row, 1);
    grid->addWidget(m_default1, row, 2);
    ++row;
    add(sheetLabel(this, SheetText::Access, LabelMode), m_mode);
    add(sheetLabel(this, SheetText::StartNumber), m_start);
    grid->addWidget(m_option, row, 1);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    connect(m_comment, &QLineEdit::textEdited, this, &CPageDMIB_Basis::modified);
    connect(m_start, &QLineEdit::textEdited, this, &CPageDMIB_Basis::modified);
    connectModeAndOption(this, m_mode, m_option, m_sheet.basic().mode, m_sheet.basic().changeMask,
                         [this] { modified(); });
    connect(defaults, &QButtonGroup::idClicked, this, [this](int state) {
        // idClicked also comes when the selected button is clicked again; the comparison keeps
        // that from marking the page.
        if (state != m_sheet.basic().defaultState) {
            m_sheet.basic().defaultState = state;
            modified();
        }
    });
    FillControls();
}

QString CPageDMIB_Basis::nameText() const
{
    return m_name->currentText();
}

// Sets every control from the model and then applies the limits of device and device class. As the
// last line takes the mark from the model, callers set their own mark afterwards.
void CPageDMIB_Basis::FillControls()
{
    m_filling = true;
    DmibBasisModel& m = m_sheet.basic();
    CVisuDoc* doc = m.document();
    initNameAndGroup(m, TabDmib, m_name, m_group);
    m_comment->setText(m.comment);
    m_plcText->setText(m.plcText);
    FillStringTableCombo(m_mode, m.mode);
    (m.defaultState ? m_default1 : m_default0)->setChecked(true);
    m_text0->Init(doc, long(m.texts[0].id), m.texts[0].text);
    m_text1->Init(doc, long(m.texts[1].id), m.texts[1].text);
    m_option->setChecked(m.option);
    m_start->setText(QString::number(m.startNumber));

    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    // With no device the enabled states are left as they were.
    if (device) {
        const bool modes = device->HasVariableMode();
        const bool defaults = device->HasVariableDefault();
        for (int id : {DmibBasisModel::IdMode, LabelMode})
            enableItem(this, id, modes);
        for (int id : {DmibBasisModel::IdDefault0, DmibBasisModel::IdDefault1, LabelDefault})
            enableItem(this, id, defaults);
    }
    const int cls = m.deviceClass();
    m_option->setVisible(cls != 1 && cls != 2);
    // exchange() looks at this enabled state to decide whether the number is read at all.
    m_start->setEnabled(m.StartNumberUsed());
    m_filling = false;
    SetModified(m.modified);
}

bool CPageDMIB_Basis::OnSetActive()
{
    RememberPage();
    DmibBasisModel& m = m_sheet.basic();
    // The model holds the current texts and row ids, so the boxes are brought in line with it each
    // time the page comes up.
    m_text0->NewText(m.texts[0].text, long(m.texts[0].id));
    m_text1->NewText(m.texts[1].text, long(m.texts[1].id));
    const bool defaults = m.AttributeOffered(0), modes = m.AttributeOffered(1);
    for (int id : {DmibBasisModel::IdDefault0, DmibBasisModel::IdDefault1, LabelDefault})
        showItem(this, id, defaults);
    for (int id : {DmibBasisModel::IdMode, LabelMode})
        showItem(this, id, modes);
    // The address is edited on the PLC page, so its text is fetched again here.
    m_plcText->setText(m_sheet.plc().GetPcText());
    return true;
}

void CPageDMIB_Basis::modified()
{
    if (!m_filling)
        SetModified(true);
}

// Maps a text control to its index in texts; -1 means the control is not a state text, and callers
// test for it before indexing.
int CPageDMIB_Basis::stateOf(int controlId) const
{
    if (controlId == DmibBasisModel::IdText0)
        return 0;
    if (controlId == DmibBasisModel::IdText1)
        return 1;
    return -1;
}

// Reads the controls into the model and ends at the first failure. What was taken before that
// point stays in the model, so a failure at the second text leaves name, group and first text
// already updated.
void CPageDMIB_Basis::exchange(CDataExchange* dx)
{
    DmibBasisModel& m = m_sheet.basic();
    DDX_Text(dx, DmibBasisModel::IdComment, m.comment);
    m.option = m_option->isChecked();
    // While the field is disabled the model keeps its number unchecked.
    if (m_start->isEnabled()) {
        // The clamp comes before the conversion because a negative number would wrap: -1 as
        // quint32 is 4294967295.
        quint32 start = quint32(qMax(0, m.startNumber));
        DDX_TextUInt(dx, DmibBasisModel::IdStartNumber, start);
        g_DDV_MinMaxInt(dx, long(start), 0, DmibBasisModel::StartNumberMax);
        if (dx->failed())
            return;
        m.startNumber = int(start);
    }
    // The steps below write names and texts, so they run only when saving.
    if (!dx->m_bSaveAndValidate)
        return;
    dx->PrepareCtrl(m_name);
    if (!m_name->Validate(m.currentId, dx))
        return;
    m.typedName = m_name->GetName();
    dx->PrepareCtrl(m_group);
    if (!m_group->Validate(0, dx))
        return;
    m.group = m_group->GetName();
    // Order matters inside the loop: the row id is settled first, then the typed text is compared
    // with the old one, and only then is the old one replaced. With "Off" stored in row 12 and the
    // unlisted text "Closed" typed, id stays 12, changed becomes true and text becomes "Closed".
    for (int s = 0; s < 2; ++s) {
        CCBObjektText* combo = textCombo(s);
        DmibStateText& state = m.texts[std::size_t(s)];
        if (!combo->Validate(0, dx))
            return;
        // A listed text names its row; a typed one keeps the row it edits (0: a new one).
        if (combo->matchingIndex() >= 0)
            state.id = combo->GetID() > 0 ? qint32(combo->GetID()) : 0;
        // Typed over, whether or not the combo told the page on every key.
        if (combo->currentText() != state.text)
            state.changed = true;
        // Has to follow the comparison above, which would otherwise find both texts equal.
        state.text = combo->currentText();
        state.localEdit = combo->renameMode() == CCBObjektText::RenameLocal;
    }
    // Runs last so that it sees the group, the texts and their changed flags as just read.
    m.UpdateChangeMask();
}

// Leaving the page is what triggers the checks; if one fails, the result is false and the page
// stays remembered.
bool CPageDMIB_Basis::OnKillActive()
{
    const bool ok = UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); });
    if (ok)
        ForgetPage();
    return ok;
}

bool CPageDMIB_Basis::OnApply()
{
    if (!m_sheet.OnSheetApply(1))
        return false;
    DmibBasisModel& m = m_sheet.basic();
    m_name->ReInit(m.typedName, m.currentId);
    // Set up again after the store, so that the boxes carry the row ids and texts the model holds
    // now.
    m_text0->Init(m.document(), long(m.texts[0].id), m.texts[0].text);
    m_text1->Init(m.document(), long(m.texts[1].id), m.texts[1].text);
    SetModified(false);
    return true;
}

// An entry was picked from a list: a name loads that object into the sheet, a state text only
// switches that state to another row.
void CPageDMIB_Basis::OnObjSelEndOk(long id, int controlId)
{
    if (controlId == DmibBasisModel::IdName) {
        loadChosenObject(m_sheet, id);
        m_plcText->setText(m_sheet.plc().GetPcText());
    } else if (const int s = stateOf(controlId); s >= 0) {
        DmibStateText& state = m_sheet.basic().texts[std::size_t(s)];
        // A picked row is used as it stands, so changed is cleared. Since text is set to the same
        // wording, exchange() finds no difference later and leaves the flag off. An id of 0 or
        // less means no row and is stored as 0.
        state.id = id > 0 ? qint32(id) : 0;
        state.text = textCombo(s)->currentText();
        state.changed = false;
        textCombo(s)->m_wOptions = id > 0 ? 0 : 20;
    }
    SetModified(true);
}

// Typing sets the flag but leaves the row id alone, so exchange() can still tell which row is
// being edited.
void CPageDMIB_Basis::OnObjEditChange(long, int controlId)
{
    if (const int s = stateOf(controlId); s >= 0)
        m_sheet.basic().texts[std::size_t(s)].changed = true;
    modified();
}

void CPageDMIB_Basis::OnObjNewObj(long, int controlId)
{
    if (controlId != DmibBasisModel::IdName)
        return;
    // The name is taken from the list before FillControls() sets that list up again.
    turnIntoNew(m_sheet, m_name->currentText().trimmed());
    FillControls();
}

void CPageDMIB_Basis::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != DmibBasisModel::IdName)
        return;
    turnIntoCopy(m_sheet);
    FillControls();
    // Placed after FillControls(), whose own SetModified() would override it.
    SetModified(true);
}

void CPageDMIB_Basis::OnObjRenameObj(long, int controlId)
{
    // Compared with the name in the stored record, so a rename back to it sets no mark.
    if (controlId == DmibBasisModel::IdName && m_name->GetName() != m_sheet.basic().record.Name)
        SetModified(true);
}

// Inserts characters from the character table into the text box that asked for them; other
// controls are ignored.
void CPageDMIB_Basis::OnObjCharMap(long, int controlId)
{
    const int s = stateOf(controlId);
    if (s < 0)
        return;
    CCBObjektText* combo = textCombo(s);
    // Set before the paste, so the box already has these options when the new characters arrive.
    combo->m_wOptions = NewTextFlags;
    // Text and page are marked only if the paste reports success, so closing the table without a
    // choice changes neither mark.
    if (pasteFromCharTable(m_sheet.document(), this, combo->lineEdit())) {
        m_sheet.basic().texts[std::size_t(s)].changed = true;
        SetModified(true);
    }
}
