/*
 * Lets the user edit the scale settings of a bar graph or pointer instrument, with the sheet's
 * BmibScaleModel as the shared state. Clicks on radios, checks, colours and sources go straight
 * into the model, while typed numbers and picked variables stay in their controls until exchange
 * checks them and copies them over. FillControls is the way back from model to controls, and
 * m_filling keeps that loading from counting as an edit. The layout is one number from 0 to 3: the
 * 2 bit means vertical and the 1 bit is the entry of the position box. Handlers that change the
 * picture ask the preview to repaint.
 */
#include "CPageBMIBScale.h"

#include "BmibSheetModel.h"
#include "CCBObjektNameEdit.h"
#include "CColorPickButton.h"
#include "CPageBMIBBase.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "InstrumentViewHelpers.h"
#include "LanguagePack.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <climits>

using M = BmibScaleModel;

// Creates the controls, lays them out, connects them and calls FillControls last, because that
// call needs the controls and the labels, some of which are found by their ids.
CPageBMIBScale::CPageBMIBScale(BmibSheetModel& sheet, QWidget* parent) : ObjectPage(TemplateId, parent), m_sheet(sheet)
{
    auto* grid = new QGridLayout(this);
    m_horizontal = withId(new QRadioButton(loadText(InstrumentText::Horizontal), this), M::IdHorizontal);
    m_vertical = withId(new QRadioButton(loadText(InstrumentText::Vertical), this), M::IdVertical);
    m_position = withId(new QComboBox(this), M::IdPosition);
    m_scaleOn = withId(new QCheckBox(loadText(InstrumentText::ShowScale), this), M::IdScaleOn);
    m_middle = withId(new QCheckBox(loadText(InstrumentText::MiddleStart), this), M::IdMiddle);
    m_reverse = withId(new QCheckBox(loadText(InstrumentText::Reverse), this), M::IdReverse);
    m_decimals = withId(new QLineEdit(this), M::IdDecimals);
    m_scaleColour = withId(new CColorPickButton(this), M::IdScaleColour);
    m_frameColour = withId(new CColorPickButton(this), M::IdFrameColour);
    m_upperSource = withId(new QComboBox(this), M::IdUpperSource);
    m_lowerSource = withId(new QComboBox(this), M::IdLowerSource);
    // The order of the entries matters: the index is stored as the limit's source, so 0 must be
    // the constant and 1 the variable.
    for (QComboBox* box : {m_upperSource, m_lowerSource})
        box->addItems({loadText(InstrumentText::Constant), loadText(InstrumentText::Variable)});
    m_upperConst = withId(new QLineEdit(this), M::IdUpperConstant);
    m_lowerConst = withId(new QLineEdit(this), M::IdLowerConstant);
    m_upperVar = withId(new CCBObjektNameEdit(this), M::IdUpperVariable);
    m_lowerVar = withId(new CCBObjektNameEdit(this), M::IdLowerVariable);
    m_upperButton = withId(new QPushButton(QStringLiteral("…"), this), M::IdUpperButton);
    m_lowerButton = withId(new QPushButton(QStringLiteral("…"), this), M::IdLowerButton);
    for (QPushButton* b : {m_upperButton, m_lowerButton}) {
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 24);
        b->setToolTip(loadText(SheetText::Properties));
    }
    m_preview = withId(new InstrumentPreview(this), M::IdPreview);
    // The callback reads the model at paint time, so a handler that has changed the model needs no
    // more than an update() to show it.
    m_preview->paint = [this](QPainter& p, const QRect& r) { paintBmibPreview(m_sheet, p, r); };

    int row = 0;
    grid->addWidget(m_horizontal, row, 0);
    grid->addWidget(m_vertical, row++, 1);
    grid->addWidget(sheetLabel(this, InstrumentText::Position, M::LabelPosition), row, 0);
    grid->addWidget(m_position, row++, 1, 1, 3);
    grid->addWidget(m_scaleOn, row, 0, 1, 2);
    grid->addWidget(m_middle, row++, 2, 1, 2);
    // The scale switch carries its own text; its label only follows its enabled state.
    sheetLabel(this, InstrumentText::ScaleTab, M::LabelScaleOn)->hide();
    grid->addWidget(m_reverse, row++, 2, 1, 2);
    grid->addWidget(sheetLabel(this, SheetText::UpperLimit), row, 0);
    grid->addWidget(m_upperSource, row++, 1, 1, 3);
    grid->addWidget(sheetLabel(this, InstrumentText::Constant, M::LabelUpper), row, 0);
    // The constant edit and the variable picker share one cell; showSources keeps one of them
    // visible.
    grid->addWidget(m_upperConst, row, 1, 1, 2);
    grid->addWidget(m_upperVar, row, 1, 1, 2);
    grid->addWidget(m_upperButton, row++, 3);
    grid->addWidget(sheetLabel(this, SheetText::LowerLimit), row, 0);
    grid->addWidget(m_lowerSource, row++, 1, 1, 3);
    grid->addWidget(sheetLabel(this, InstrumentText::Constant, M::LabelLower), row, 0);
    grid->addWidget(m_lowerConst, row, 1, 1, 2);
    grid->addWidget(m_lowerVar, row, 1, 1, 2);
    grid->addWidget(m_lowerButton, row++, 3);
    grid->addWidget(sheetLabel(this, SheetText::Decimals, M::LabelDecimals), row, 0);
    grid->addWidget(m_decimals, row++, 1);
    grid->addWidget(sheetLabel(this, InstrumentText::ScaleColour, M::LabelScaleColour), row, 0);
    grid->addWidget(m_scaleColour, row++, 1);
    grid->addWidget(sheetLabel(this, InstrumentText::FrameColour, M::LabelFrame), row, 0);
    grid->addWidget(m_frameColour, row++, 1);
    // Added after the other rows because its row span is the final value of row; the preview then
    // stands beside the whole column of controls.
    grid->addWidget(m_preview, 0, 4, row, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);

    // A click on the radio that already applies must not reset the position, so layout 0 is set
    // only when the current layout is negative or vertical. Coming from layout 3, the page goes to
    // 0, the scale at the bottom.
    connect(m_horizontal, &QRadioButton::clicked, this, [this] {
        if (!(m_sheet.scale().layout() >= 0 && !m_sheet.scale().vertical()))
            applyLayout(0);
        modified();
    });
    // Switching to vertical starts with layout 3, which is entry 1 of the vertical list, the scale
    // on the left.
    connect(m_vertical, &QRadioButton::clicked, this, [this] {
        if (!m_sheet.scale().vertical())
            applyLayout(3);
        modified();
    });
    // The box holds two entries for the current direction, so vertical adds 2: entry 1 gives
    // layout 1 when horizontal and 3 when vertical. The activated signal comes from the user's
    // choice and not from setCurrentIndex, so applyLayout can set the box without coming back
    // here.
    connect(m_position, &QComboBox::activated, this, [this](int entry) {
        applyLayout(entry + (m_sheet.scale().vertical() ? 2 : 0));
        modified();
    });
    connect(m_scaleOn, &QCheckBox::clicked, this, [this](bool on) {
        m_sheet.scale().SetScaleOn(on);
        showScaleSwitch();
        m_preview->update();
        modified();
    });
    // The choice is kept twice, as the model's flag and as bit 2 of the record's Direction, and
    // both must change together. The other bits stay: with Direction 8, switching on gives 10 and
    // switching off gives 8 again.
    connect(m_middle, &QCheckBox::clicked, this, [this](bool on) {
        svPMIB* r = m_sheet.scale().record();
        m_sheet.scale().middle = on;
        r->Direction = quint8(on ? (r->Direction | 2) : (r->Direction & ~2));
        m_preview->update();
        modified();
    });
    // Works like the middle switch, but with bit 8 of Direction: 2 becomes 10 when on and returns
    // to 2 when off.
    connect(m_reverse, &QCheckBox::clicked, this, [this](bool on) {
        svPMIB* r = m_sheet.scale().record();
        m_sheet.scale().reverse = on;
        r->Direction = quint8(on ? (r->Direction | 8) : (r->Direction & ~8));
        m_preview->update();
        modified();
    });
    // The colour index is stored only when PickColor answers 1; any other answer leaves the model,
    // the preview and the modified state as they were.
    connect(m_scaleColour, &QPushButton::clicked, this, [this] {
        if (m_sheet.scale().colourAllowed() && m_scaleColour->PickColor() == 1) {
            m_sheet.scale().row.ScalColor = quint8(m_scaleColour->colorIndex());
            m_preview->update();
            modified();
        }
    });
    connect(m_frameColour, &QPushButton::clicked, this, [this] {
        if (m_sheet.scale().colourAllowed() && m_frameColour->PickColor() == 1) {
            m_sheet.scale().record()->FrameColor = quint8(m_frameColour->colorIndex());
            m_preview->update();
            modified();
        }
    });
    connect(m_upperSource, &QComboBox::activated, this, &CPageBMIBScale::onUpperSource);
    connect(m_lowerSource, &QComboBox::activated, this, &CPageBMIBScale::onLowerSource);
    // The textEdited signal reports typing but not setText, so filling the edits or forcing the
    // lower constant to 0 does not mark the page as modified.
    for (QLineEdit* edit : {m_decimals, m_upperConst, m_lowerConst})
        connect(edit, &QLineEdit::textEdited, this, &CPageBMIBScale::modified);
    connect(m_upperButton, &QPushButton::clicked, this, [this] { m_upperVar->EditSelected(20); });
    connect(m_lowerButton, &QPushButton::clicked, this, [this] { m_lowerVar->EditSelected(20); });
    FillControls();
}

// Loads the controls from the model. It runs at construction and again when the sheet reports a
// reload, so it must set each state anew and not rely on what the controls showed before.
void CPageBMIBScale::FillControls()
{
    // The pickers report to this page through OnObjSelEndOk and OnObjEditChange, which end in
    // modified(); the flag makes such calls harmless during loading.
    m_filling = true;
    M& m = m_sheet.scale();
    CVisuDoc* doc = m_sheet.document();
    // Runs before the values are read, so the controls show the model as the display rules leave
    // it.
    m.ApplyDisplayRules();
    m_frameColour->setColorIndex(m.record()->FrameColor);
    m_scaleColour->setColorIndex(m.row.ScalColor);
    const unsigned short extra = OBJNAME_ALLOW_EMPTY;
    // A limit that is a constant passes 0, so a variable id still kept in the model does not
    // appear in the picker.
    m_upperVar->Init(doc, 'A', m.upper.source == 1 ? m.upper.variable : 0, M::IdUpperVariable, extra);
    m_lowerVar->Init(doc, 'A', m.lower.source == 1 ? m.lower.variable : 0, M::IdLowerVariable, extra);
    m_upperConst->setText(QString::number(m.upper.constant));
    m_lowerConst->setText(QString::number(m.lower.constant));
    m_decimals->setText(QString::number(m.decimals));
    m_scaleOn->setChecked(m.scaleOn);
    m_middle->setChecked(m.middle);
    m_reverse->setChecked(m.reverse);
    showSources();
    enableItem(this, M::LabelScaleOn, m.scaleAllowed());
    enableItem(this, M::IdScaleOn, m.scaleAllowed());
    enableItem(this, M::IdFrameColour, m.colourAllowed());
    enableItem(this, M::LabelFrame, m.colourAllowed());
    m_middle->setEnabled(!m.middleLocked());
    // Must follow the general enabling above, which would otherwise switch the scale check on
    // again for a pointer.
    if (m.isPointer()) {
        m_scaleOn->setEnabled(false);
        m_reverse->setEnabled(false);
    }
    m_upperSource->setEnabled(!m.upperSourceLocked());
    m_lowerSource->setEnabled(!m.lowerSourceLocked());
    // The first layout fills the position box.
    const int v = m.layout();
    m_position->clear();
    m_position->addItems(v & 2 ? QStringList{loadText(InstrumentText::ScaleRight), loadText(InstrumentText::ScaleLeft)}
                               : QStringList{loadText(InstrumentText::ScaleBottom), loadText(InstrumentText::ScaleTop)});
    m_position->setCurrentIndex(v & 1);
    (v & 2 ? m_vertical : m_horizontal)->setChecked(true);
    showScaleSwitch();
    m_filling = false;
    // Takes the flag from the model and not plain false, so refilling the page keeps edits that
    // were already pending.
    SetModified(m.modified);
    m_preview->update();
}

// Applies a layout from 0 to 3 to the model and brings the radios and the position box in line.
// The entries are rebuilt when the model's ApplyLayout answers true. For v = 3, bit 2 checks the
// vertical radio and bit 1 selects entry 1, the scale on the left. The setters used here do not
// emit clicked or activated, so the handlers are not entered again.
void CPageBMIBScale::applyLayout(int v)
{
    M& m = m_sheet.scale();
    if (m.ApplyLayout(v)) {
        m_position->clear();
        m_position->addItems(v & 2
                                 ? QStringList{loadText(InstrumentText::ScaleRight), loadText(InstrumentText::ScaleLeft)}
                                 : QStringList{loadText(InstrumentText::ScaleBottom), loadText(InstrumentText::ScaleTop)});
    }
    (v & 2 ? m_vertical : m_horizontal)->setChecked(true);
    m_position->setCurrentIndex(v & 1);
    showScaleSwitch();
    m_preview->update();
}

// Position and decimals follow the scale switch alone; the scale colour also needs the model to
// allow colours.
void CPageBMIBScale::showScaleSwitch()
{
    M& m = m_sheet.scale();
    const bool on = m.scaleOn;
    for (int id : {M::IdPosition, M::LabelPosition, M::LabelDecimals, M::IdDecimals})
        enableItem(this, id, on);
    enableItem(this, M::IdScaleColour, on && m.colourAllowed());
    enableItem(this, M::LabelScaleColour, on && m.colourAllowed());
}

// Brings both limit rows in line with the model: source box, visible field, button and label text.
// Both source handlers end here, so the locks of the lower limit are read afresh after a change to
// either source.
void CPageBMIBScale::showSources()
{
    M& m = m_sheet.scale();
    auto show = [this](const ScaleLimit& limit, QComboBox* box, QWidget* var, QWidget* button, QWidget* constant,
                       int label) {
        const bool variable = limit.source == 1;
        box->setCurrentIndex(limit.source);
        var->setVisible(variable);
        button->setVisible(variable);
        constant->setVisible(!variable);
        if (auto* l = qobject_cast<QLabel*>(GetDlgItem(this, label)))
            l->setText(loadText(variable ? InstrumentText::Variable : InstrumentText::Constant));
    };
    show(m.upper, m_upperSource, m_upperVar, m_upperButton, m_upperConst, M::LabelUpper);
    show(m.lower, m_lowerSource, m_lowerVar, m_lowerButton, m_lowerConst, M::LabelLower);
    m_lowerSource->setEnabled(!m.lowerSourceLocked());
    m_lowerConst->setEnabled(!m.lowerConstantLocked());
    // The edit must show 0 while locked, because exchange reads the constant back from its text
    // when the lower source is a constant.
    if (m.lowerConstantLocked())
        m_lowerConst->setText(QStringLiteral("0"));
}

// The model takes the choice first, and showSources then sets the box from the model, so the box
// shows the source the model really holds.
void CPageBMIBScale::onUpperSource()
{
    m_sheet.scale().SetUpperSource(m_upperSource->currentIndex());
    showSources();
    modified();
}

void CPageBMIBScale::onLowerSource()
{
    m_sheet.scale().SetLowerSource(m_lowerSource->currentIndex());
    showSources();
    modified();
}

// Sets the flag on the model as well as on the page, since FillControls restores the page's state
// from the model.
void CPageBMIBScale::modified()
{
    if (m_filling)
        return;
    m_sheet.scale().modified = true;
    SetModified(true);
}

// Moves the controls into the model, with the model's own Exchange as the last step. The first
// failure is reported through dx and ends the run; values taken before it stay in the model.
void CPageBMIBScale::exchange(CDataExchange* dx)
{
    M& m = m_sheet.scale();
    // INT_MIN as the second argument lies outside 0 to 10, so it cannot pass as a valid count. An
    // entry of 11 is reported together with the bounds 0 and 10.
    m.decimals = int(typedNumber(m_decimals, INT_MIN));
    if (m.decimals < 0 || m.decimals > 10) {
        reportFailure(dx, {M::IdDecimals, 0, true, 0, 10});
        return;
    }
    m.row.ScalColor = quint8(m_scaleColour->colorIndex());
    m.record()->FrameColor = quint8(m_frameColour->colorIndex());
    // Reads one limit according to its source and leaves the other kind of value in the model
    // untouched. False means that the failure has already been reported.
    auto take = [&](ScaleLimit& limit, CCBObjektNameEdit* picker, QLineEdit* constant) {
        if (limit.source == 1) {
            dx->PrepareCtrl(picker);
            // The picker records its failure in dx, so dx has to be asked before the id is taken.
            picker->ValidateExchange(dx, true, true);
            if (dx->failed())
                return false;
            limit.variable = qint32(picker->GetID());
            return true;
        }
        const long value = typedNumber(constant, LONG_MIN);
        // The range is tested before the cast to qint32, and the report takes the id from the edit
        // itself, so the same code serves both limits.
        if (value < INT_MIN || value > INT_MAX) {
            reportFailure(dx, {GetDlgCtrlID(constant), 0, true, INT_MIN, INT_MAX});
            return false;
        }
        limit.constant = qint32(value);
        return true;
    };
    // The lower limit is not read once the upper one has failed, so the user gets one message at a
    // time.
    if (!take(m.upper, m_upperVar, m_upperConst) || !take(m.lower, m_lowerVar, m_lowerConst))
        return;
    m.scaleOn = m_scaleOn->isChecked() && m.scaleAllowed();
    m.middle = m_middle->isChecked();
    m.reverse = m_reverse->isChecked();
    // An empty box has index -1, which is stored as 0.
    m.position = qMax(0, m_position->currentIndex());
    InstrumentFailure failure;
    if (!m.Exchange(&failure))
        reportFailure(dx, failure);
}

// Serves both OnKillActive and the sheet's exchangeOtherPages callback, so the same checks run
// when the page is left and before the sheet stores.
bool CPageBMIBScale::Exchange()
{
    return UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); });
}

// The model is shared with the base page, so the preview is repainted in case it changed while
// this page was hidden.
bool CPageBMIBScale::OnSetActive()
{
    RememberPage();
    m_preview->update();
    return true;
}

// The remembered page is dropped only after a successful exchange; a failed check returns false
// and keeps it.
bool CPageBMIBScale::OnKillActive()
{
    const bool ok = Exchange();
    if (ok)
        ForgetPage();
    return ok;
}

// Rolls back the model's uses; the other values edited in the model are not reset here.
void CPageBMIBScale::OnCancel()
{
    m_sheet.scale().uses().Rollback();
}

// The button beside a picker works on the selected variable, so it is enabled only for an id above
// 0.
void CPageBMIBScale::OnObjSelEndOk(long id, int controlId)
{
    if (controlId == M::IdUpperVariable)
        m_upperButton->setEnabled(id > 0);
    else if (controlId == M::IdLowerVariable)
        m_lowerButton->setEnabled(id > 0);
    modified();
}

// Typing counts like a selection: an id of 0 disables the button, and the page becomes modified.
void CPageBMIBScale::OnObjEditChange(long id, int controlId)
{
    OnObjSelEndOk(id, controlId);
}
