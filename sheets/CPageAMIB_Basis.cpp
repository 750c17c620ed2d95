/*
 * Shows the basic settings of an analog variable and carries them back into the sheet's
 * AmibBasisModel. FillControls() copies the model into the controls while m_filling holds back
 * change marks. Data type and scaling go into the model as soon as the user changes them; typed
 * texts wait for exchange(), which runs when the page is left. The callbacks of the name list load
 * another object or turn the current one into a new one or a copy, and then refresh what is shown.
 * OnApply() reads no control itself but has the sheet do the storing.
 */
#include "CPageAMIB_Basis.h"

#include "AmibSheetModel.h"
#include "AmibValues.h"
#include "CCBObjektName.h"
#include "CCBObjektNameEdit.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"
#include "TypedCombos.h"
#include "VariableBasisPage.h"
#include "UserMessages.h"
#include "ValueChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The labels carry ids of their own so that enableItem() and showItem() can switch them together
// with their fields.
constexpr int LabelDefault = 1570, LabelMode = 1572, LabelUpper = 1577, LabelLower = 1579;
constexpr int ButtonUpper = 1434, ButtonLower = 1436;
constexpr unsigned TextRange = 51473;

}  // namespace

CPageAMIB_Basis::CPageAMIB_Basis(AmibSheetModel& sheet, QWidget* parent) : ObjectPage(TemplateId, parent), m_sheet(sheet)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Works on the shared row counter, so the calls below fix the order on screen; the two check
    // boxes after them go on from the same counter.
    auto add = [&](QWidget* l, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    m_name = withId(new CCBObjektName(this), AmibBasisModel::IdName);
    m_group = withId(new CCBObjektName(this), AmibBasisModel::IdGroup);
    m_comment = withId(new QLineEdit(this), AmibBasisModel::IdComment);
    m_plcText = withId(new QLineEdit(this), AmibBasisModel::IdPlcText);
    m_plcText->setReadOnly(true);
    m_type = withId(new QComboBox(this), AmibBasisModel::IdType);
    m_decimals = withId(new QLineEdit(this), AmibBasisModel::IdDecimals);
    m_upper = withId(new CCBObjektNameEdit(this), AmibBasisModel::IdUpper);
    m_lower = withId(new CCBObjektNameEdit(this), AmibBasisModel::IdLower);
    m_upperButton = withId(new QPushButton(QStringLiteral("…"), this), ButtonUpper);
    m_lowerButton = withId(new QPushButton(QStringLiteral("…"), this), ButtonLower);
    for (QPushButton* button : {m_upperButton, m_lowerButton})
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 24);
    m_upperButton->setToolTip(loadText(SheetText::Properties));
    m_lowerButton->setToolTip(loadText(SheetText::Properties));
    m_default = withId(new QLineEdit(this), AmibBasisModel::IdDefault);
    m_mode = withId(new QComboBox(this), AmibBasisModel::IdMode);
    m_option = withId(new QCheckBox(loadText(SheetText::Option), this), AmibBasisModel::IdOption);
    m_scaling = withId(new QCheckBox(loadText(SheetText::Scaling), this), AmibBasisModel::IdScaling);

    add(sheetLabel(this, SheetText::Name), m_name);
    add(sheetLabel(this, SheetText::Group), m_group);
    add(sheetLabel(this, SheetText::Comment), m_comment);
    add(sheetLabel(this, SheetText::PlcAddress), m_plcText);
    add(sheetLabel(this, SheetText::DataType), m_type);
    add(sheetLabel(this, SheetText::Decimals), m_decimals);
    add(sheetLabel(this, SheetText::UpperLimit, LabelUpper), m_upper, m_upperButton);
    add(sheetLabel(this, SheetText::LowerLimit, LabelLower), m_lower, m_lowerButton);
    add(sheetLabel(this, SheetText::DefaultValue, LabelDefault), m_default);
    add(sheetLabel(this, SheetText::Access, LabelMode), m_mode);
    grid->addWidget(m_option, row, 1);
    ++row;
    grid->addWidget(m_scaling, row, 1);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);

    // textEdited reports typing but not setText(), so filling these fields raises no change. The
    // name, group and limit boxes are not connected here; the owner callbacks further down handle
    // them.
    for (QLineEdit* edit : {m_comment, m_default, m_decimals})
        connect(edit, &QLineEdit::textEdited, this, &CPageAMIB_Basis::modified);
    connect(m_type, &QComboBox::activated, this, &CPageAMIB_Basis::onTypeChanged);
    connectModeAndOption(this, m_mode, m_option, m_sheet.basic().mode, m_sheet.basic().changeMask,
                         [this] { modified(); });
    // clicked is not emitted by setChecked(). Code that clears the box itself therefore has to
    // call onScalingToggled() afterwards.
    connect(m_scaling, &QCheckBox::clicked, this, &CPageAMIB_Basis::onScalingToggled);
    connect(m_upperButton, &QPushButton::clicked, this, [this] { m_upper->EditSelected(-1); });
    connect(m_lowerButton, &QPushButton::clicked, this, [this] { m_lower->EditSelected(-1); });
    // Comes last because it writes to every control created above.
    FillControls();
}

QString CPageAMIB_Basis::nameText() const
{
    return m_name->currentText();
}

// Can run again at any time, as after a load, a new object or a copy. The change mark is set at
// the very end from the model, so a caller that wants the page marked must do so after this call.
void CPageAMIB_Basis::FillControls()
{
    m_filling = true;
    AmibBasisModel& m = m_sheet.basic();
    CVisuDoc* doc = m.document();
    initNameAndGroup(m, TabAmib, m_name, m_group);
    m_comment->setText(m.comment);
    m_plcText->setText(m.plcText);
    FillDeviceOptionCombo(m_type, m.dataType);
    m_decimals->setText(QString::number(m.decimals));
    const bool constantsOnly = m.deviceClass() == 2;
    // Class-2 panels take constant limits only.
    const char letter = constantsOnly ? 'K' : 'A';
    // A limit that refers to a variable is set up by its id, anything else by its text. With type
    // 'A' and id 17 the box gets id 17; with type 'A' and id 0, or on a class-2 panel, it gets
    // limit.text.
    auto fillLimit = [&](CCBObjektNameEdit* combo, const AmibLimit& limit, int id) {
        if (!constantsOnly && limit.type == 'A' && limit.id > 0)
            combo->Init(doc, letter, limit.id, id, OBJNAME_ALLOW_EMPTY | OBJNAME_ALLOW_VALUE);
        else
            combo->InitByName(doc, letter, limit.text, id, OBJNAME_ALLOW_EMPTY | OBJNAME_ALLOW_VALUE);
    };
    fillLimit(m_upper, m.upper, AmibBasisModel::IdUpper);
    fillLimit(m_lower, m.lower, AmibBasisModel::IdLower);
    // The button edits the variable behind the limit, so a constant limit leaves it disabled.
    m_upperButton->setEnabled(m.upper.type == 'A');
    m_lowerButton->setEnabled(m.lower.type == 'A');
    m_default->setText(m.defaultText);
    FillStringTableCombo(m_mode, m.mode);
    m_option->setChecked(m.option);
    m_scaling->setChecked(m.scaling);
    // This is an overload for line edits, not the function from AmibValues.h. 31 is also the
    // length exchange() checks.
    LimitText(m_default, 31);
    // Needs the scaling box already set, since it may clear it again, and runs under m_filling so
    // that clearing it does not mark the page by way of modified().
    applyDeviceRules();
    m_filling = false;
    SetModified(m.modified);
}

// Fits the controls to the current device and device class: attributes the device lacks are
// disabled, options its class does not offer are hidden. It also passes the data type on to the
// sheet.
void CPageAMIB_Basis::applyDeviceRules()
{
    AmibBasisModel& m = m_sheet.basic();
    CDeviceDll* device = m.document() ? m.document()->currentDevice() : nullptr;
    const int deviceClass = m.deviceClass();
    // Without a device the enabled states stay as they are; the rules by device class below still
    // apply.
    if (device) {
        const bool modes = device->HasVariableMode();
        const bool defaults = device->HasVariableDefault();
        const bool limits = device->HasVariableLimits();
        enableItem(this, AmibBasisModel::IdMode, modes);
        enableItem(this, LabelMode, modes);
        enableItem(this, AmibBasisModel::IdDefault, defaults);
        enableItem(this, LabelDefault, defaults);
        for (int id : {AmibBasisModel::IdUpper, AmibBasisModel::IdLower, LabelUpper, LabelLower})
            enableItem(this, id, limits);
    }
    m_option->setVisible(deviceClass != 1 && deviceClass != 2);
    // Class 1 gets no scaling at all and class 2 gets it up to data type 2. Class 2 with type 3
    // hides the box, while class 3 with type 3 keeps it.
    const bool scalingOffered = deviceClass != 1 && !(deviceClass == 2 && m.dataType > 2);
    m_scaling->setVisible(scalingOffered);
    // A hidden box must not stay checked, or exchange() would put scaling back into the model from
    // a control the user cannot see.
    if (!scalingOffered && m_scaling->isChecked()) {
        m_scaling->setChecked(false);
        onScalingToggled();
    }
    m_sheet.OnSetVarInfo(m.dataType, VarInfoDataType);
    // Has to follow the enableItem() calls above, which could otherwise enable single controls of
    // a password variable again.
    if (m.IsPasswordVariable(true)) {
        for (QWidget* child : findChildren<QWidget*>())
            child->setEnabled(false);
    }
}

bool CPageAMIB_Basis::OnSetActive()
{
    RememberPage();
    AmibBasisModel& m = m_sheet.basic();
    // Attributes 0 to 3 stand for default value, access mode, upper limit and lower limit. They
    // are asked for on every activation, so a change made on another page in the meantime takes
    // effect here.
    const bool defaults = m.AttributeOffered(0), modes = m.AttributeOffered(1), upper = m.AttributeOffered(2),
               lower = m.AttributeOffered(3);
    showItem(this, AmibBasisModel::IdDefault, defaults);
    showItem(this, LabelDefault, defaults);
    showItem(this, AmibBasisModel::IdMode, modes);
    showItem(this, LabelMode, modes);
    for (int id : {AmibBasisModel::IdUpper, LabelUpper, ButtonUpper})
        showItem(this, id, upper);
    for (int id : {AmibBasisModel::IdLower, LabelLower, ButtonLower})
        showItem(this, id, lower);
    // The address text belongs to the PLC page and may have changed there. For a password variable
    // the text from FillControls() stays.
    if (!m_sheet.IsPasswordVariable())
        m_plcText->setText(m_sheet.plc().GetPcText());
    return true;
}

// Marks the page for changes by the user; calls that arrive while FillControls() is running are
// ignored.
void CPageAMIB_Basis::modified()
{
    if (!m_filling)
        SetModified(true);
}

void CPageAMIB_Basis::onTypeChanged()
{
    AmibBasisModel& m = m_sheet.basic();
    // A negative result, as for no selection, becomes type 0.
    const int type = qMax(0, GetSelectedItemData(m_type));
    // The model gets the new type before the sheet is told, so whatever reads the model during
    // that call sees the new value.
    m.dataType = type;
    if (m.deviceClass() == 2) {
        m_scaling->setVisible(type == 1 || type == 2);
        if (type > 2 && m_scaling->isChecked()) {
            m_scaling->setChecked(false);
            onScalingToggled();
        }
    }
    m_sheet.OnSetVarInfo(type, VarInfoDataType);
    m.dataTypeChanged = true;
    modified();
}

// Serves both the user's click and the code that clears the box when scaling is no longer offered.
// The model is updated before the sheet hears of it.
void CPageAMIB_Basis::onScalingToggled()
{
    m_sheet.basic().changeMask = 0x1001;
    m_sheet.basic().scaling = m_scaling->isChecked();
    modified();
    m_sheet.OnSetVarInfo(m_scaling->isChecked() ? 1 : 0, VarInfoScaling);
}

// Moves the controls into the model and stops at the first failing check. Comment, option and
// scaling are written at once, so they stay in the model even if a later check fails; decimals,
// name and group follow only after their own checks.
void CPageAMIB_Basis::exchange(CDataExchange* dx)
{
    AmibBasisModel& m = m_sheet.basic();
    DDX_Text(dx, AmibBasisModel::IdComment, m.comment);
    // Kept in a local because the default value, like the limits, reaches the model through
    // ExchangeValues(), which can refuse it.
    QString defaultText = m_default->text();
    DDX_Text(dx, AmibBasisModel::IdDefault, defaultText);
    DDV_MaxCharsMsg(dx, defaultText, 31);
    m.option = m_option->isChecked();
    m.scaling = m_scaling->isChecked();
    quint32 decimals = quint32(m.decimals);
    DDX_TextUInt(dx, AmibBasisModel::IdDecimals, decimals);
    g_DDV_MinMaxInt(dx, long(decimals), 0, 8);
    if (dx->failed() || !dx->m_bSaveAndValidate)
        return;
    m.decimals = int(decimals);

    // PrepareCtrl() goes before each check so that a failure is tied to the right control.
    dx->PrepareCtrl(m_name);
    if (!m_name->Validate(m.currentId, dx))
        return;
    m.typedName = m_name->GetName();
    dx->PrepareCtrl(m_group);
    if (!m_group->Validate(0, dx))
        return;
    m.group = m_group->GetName();

    AmibInput input;
    input.defaultText = defaultText;
    // isVisible() is also false while the whole page is hidden, so it cannot tell alone whether
    // the field was taken away. The default counts as hidden only if the attribute is not offered
    // either.
    input.defaultHidden = !m_default->isVisible() && !m.AttributeOffered(0);
    const bool constantsOnly = m.deviceClass() == 2;
    // Returns false only if the exchange failed. An empty text or a number such as "12.5" returns
    // early with the id untouched; a text such as "Level" must resolve to a variable, whose id is
    // then taken. On class-2 panels the text goes on unresolved.
    auto takeCombo = [&](CCBObjektNameEdit* combo, QString& text, qint32& id) {
        text = combo->currentText().trimmed();
        if (constantsOnly || text.isEmpty())
            return true;
        double value = 0;
        if (ParseConstant(text, &value))
            return true;
        // A name: a listed variable, or one created on the spot.
        combo->ValidateExchange(dx, true, true);
        if (dx->failed())
            return false;
        id = qint32(combo->GetID());
        return true;
    };
    // The lower limit is not looked at once the upper one has failed, so the user gets one message
    // at a time.
    if (!takeCombo(m_upper, input.upperText, input.upperId) || !takeCombo(m_lower, input.lowerText, input.lowerId))
        return;
    AmibFailure failure;
    // Needs the decimals stored above. A failure names the control and brings either a range or a
    // message number.
    if (!m.ExchangeValues(input, &failure)) {
        dx->PrepareCtrl(failure.control);
        if (failure.range) {
            // The bounds are shown with the variable's own decimal places: with 2 places a minimum
            // of 5 reads "5.00".
            const int places = qBound(0, m.decimals, 8);
            DisplayUserMessage(TextRange, CaptionError, 0, QString::number(failure.minimum, 'f', places),
                               QString::number(failure.maximum, 'f', places));
        } else {
            DisplayUserMessage(failure.message, CaptionError);
        }
        dx->Fail();
        return;
    }
    // Shows the default text as the model now holds it, which may differ from what was typed.
    m_default->setText(m.defaultText);
}

// A failed check returns false and keeps the page remembered; ForgetPage() undoes the
// RememberPage() of OnSetActive() only on success.
bool CPageAMIB_Basis::OnKillActive()
{
    const bool ok = UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); });
    if (ok)
        ForgetPage();
    return ok;
}

bool CPageAMIB_Basis::OnApply()
{
    // The basic page hands the store to its sheet; a failed store keeps the sheet open.
    if (!m_sheet.OnSheetApply(1))
        return false;
    // Done only after a successful store, so the name list then starts from the name and id the
    // model holds.
    m_name->ReInit(m_sheet.basic().typedName, m_sheet.basic().currentId);
    SetModified(false);
    return true;
}

void CPageAMIB_Basis::OnCancel()
{
    m_sheet.basic().uses().Rollback();
}

// An entry was picked from a list. A picked name replaces the whole object, a picked limit only
// switches its button, and in each case the page counts as changed.
void CPageAMIB_Basis::OnObjSelEndOk(long id, int controlId)
{
    if (controlId == AmibBasisModel::IdName) {
        loadChosenObject(m_sheet, id);
        m_plcText->setText(m_sheet.plc().GetPcText());
    } else if (controlId == AmibBasisModel::IdUpper) {
        m_upperButton->setEnabled(id > 0);
    } else if (controlId == AmibBasisModel::IdLower) {
        m_lowerButton->setEnabled(id > 0);
    }
    SetModified(true);
}

// The typing counterpart of OnObjSelEndOk(): the button follows the id found for the text, and
// modified() is used so that changes during filling do not count.
void CPageAMIB_Basis::OnObjEditChange(long id, int controlId)
{
    if (controlId == AmibBasisModel::IdUpper)
        m_upperButton->setEnabled(id > 0);
    else if (controlId == AmibBasisModel::IdLower)
        m_lowerButton->setEnabled(id > 0);
    modified();
}

void CPageAMIB_Basis::OnObjNameFocus(long, int controlId)
{
    if (controlId != AmibBasisModel::IdName)
        return;
    // A sheet opened with the copy command makes its copy when the name gets the focus; one opened
    // for a new object is just marked as changed.
    if (m_sheet.basic().command == SheetCommand::CopyAs)
        OnObjCopyAsObj(m_sheet.basic().currentId, controlId);
    else if (m_sheet.basic().command == SheetCommand::New)
        SetModified(true);
}

void CPageAMIB_Basis::OnObjNewObj(long, int controlId)
{
    if (controlId != AmibBasisModel::IdName)
        return;
    // The typed name is read here because FillControls() sets the name list up again.
    turnIntoNew(m_sheet, m_name->currentText().trimmed());
    FillControls();
}

void CPageAMIB_Basis::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != AmibBasisModel::IdName)
        return;
    turnIntoCopy(m_sheet);
    FillControls();
    // Must follow FillControls(), which ends by setting the mark from the model.
    SetModified(true);
}

void CPageAMIB_Basis::OnObjRenameObj(long, int controlId)
{
    // Typing the stored name again is no rename and leaves the mark alone.
    if (controlId == AmibBasisModel::IdName && m_name->GetName() != m_sheet.basic().record.Name)
        SetModified(true);
}
