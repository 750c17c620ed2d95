/*
 * Edits a curve that records one or two variables, on a sheet with a single page. The sheet reads
 * the object into its CurveSheetModel before it builds the page, and FillControls copies the model
 * into the controls. On leaving or applying, exchange checks the controls and passes a CurveInput
 * to the model; OnApply then has the model store it. Choosing another name, a new curve or a copy
 * changes the model first and then fills the page again. OnPropertyCurve picks the action from the
 * document's current command and returns the result id.
 */
#include "CSheetCurve.h"

#include "CCBObjektName.h"
#include "CCBObjektNameEdit.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "InstrumentViewHelpers.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <climits>
#include <utility>

using C = CurveSheetModel;

CPageCurve::CPageCurve(CurveSheetModel& sheet, QWidget* parent) : ObjectPage(TemplateId, parent), m_sheet(sheet)
{
    auto* grid = new QGridLayout(this);
    m_name = withId(new CCBObjektName(this), C::IdName);
    m_group = withId(new CCBObjektName(this), C::IdGroup);
    m_comment = withId(new QLineEdit(this), C::IdComment);
    m_first = withId(new CCBObjektNameEdit(this), C::IdFirst);
    m_second = withId(new CCBObjektNameEdit(this), C::IdSecond);
    m_firstButton = withId(new QPushButton(QStringLiteral("…"), this), C::IdFirstButton);
    m_secondButton = withId(new QPushButton(QStringLiteral("…"), this), C::IdSecondButton);
    for (QPushButton* b : {m_firstButton, m_secondButton}) {
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 24);
        b->setToolTip(loadText(SheetText::Properties));
    }
    m_firstOnly = withId(new QRadioButton(loadText(InstrumentText::FirstOnly), this), C::IdFirstOnly);
    m_two = withId(new QRadioButton(loadText(InstrumentText::TwoVariables), this), C::IdTwoVariables);
    m_buffer = withId(new QLineEdit(this), C::IdBuffer);
    m_option = withId(new QCheckBox(loadText(InstrumentText::TriggerRecording), this), C::IdTriggerOption);

    int row = 0;
    // Adds one row and moves row on, so the order of the calls is the order on the page.
    auto add = [&](QWidget* label, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    // Name, group and comment take the whole width, as on the other sheets.
    for (auto [text, field] : {std::pair<unsigned, QWidget*>{SheetText::Name, m_name}, {SheetText::Group, m_group},
                               {SheetText::Comment, m_comment}}) {
        grid->addWidget(sheetLabel(this, text), row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
    }
    grid->addWidget(m_firstOnly, row, 1);
    grid->addWidget(m_two, row++, 2);
    add(sheetLabel(this, InstrumentText::FirstVariable), m_first, m_firstButton);
    add(sheetLabel(this, InstrumentText::SecondVariable), m_second, m_secondButton);
    add(sheetLabel(this, InstrumentText::BufferSize), m_buffer);
    add(sheetLabel(this, InstrumentText::TriggerOption, C::LabelTriggerOption), m_option);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    const bool triggered = sheet.triggeredRecording();
    // Without triggered recording the choice of two variables is hidden along with the option and
    // its label; the controls still exist, so FillControls and exchange can use them unchecked.
    for (int id : {C::IdTriggerOption, C::LabelTriggerOption, C::IdTwoVariables})
        showItem(this, id, triggered);
    connect(m_comment, &QLineEdit::textEdited, this, &CPageCurve::modified);
    connect(m_buffer, &QLineEdit::textEdited, this, &CPageCurve::modified);
    connect(m_option, &QCheckBox::clicked, this, &CPageCurve::modified);
    connect(m_two, &QRadioButton::clicked, this, [this] { onSecondSwitch(true); });
    connect(m_firstOnly, &QRadioButton::clicked, this, [this] { onSecondSwitch(false); });
    connect(m_firstButton, &QPushButton::clicked, this, [this] {
        m_first->EditSelected(20);
        m_second->clear();
        m_second->Init(m_sheet.document(), 'A', m_sheet.record.MibID2, C::IdSecond, OBJNAME_ALLOW_EMPTY);
    });
    connect(m_secondButton, &QPushButton::clicked, this, [this] {
        m_second->EditSelected(20);
        m_first->clear();
        m_first->Init(m_sheet.document(), 'A', m_sheet.record.MibID1, C::IdFirst, 0);
    });
    FillControls();
}

// Loads the page from the model, at construction and after each load, new or copy. A missing
// document gives empty name lists instead of a failure.
void CPageCurve::FillControls()
{
    m_filling = true;
    C& m = m_sheet;
    CVisuDoc* doc = m.document();
    unsigned short flags = 0x100;
    // New goes first, so a new curve gets its own flags even when the document was opened from the
    // picker.
    if (m.command == SheetCommand::New)
        flags = 0x130;
    else if (doc && doc->openedFromPicker())
        flags = 0x2500;
    m_name->Init(doc ? doc->nameList(TabCurve) : nullptr, m.typedName, C::IdName, flags);
    m_group->Init(doc ? doc->nameList(TabGroup) : nullptr, m.group, C::IdGroup, 0x215);
    m_comment->setText(m.comment);
    m_first->Init(doc, 'A', m.record.MibID1, C::IdFirst, 0);
    m_second->Init(doc, 'A', m.record.MibID2, C::IdSecond, OBJNAME_ALLOW_EMPTY);
    m_buffer->setText(QString::number(m.bufferSize));
    m_option->setChecked(m.triggerOption);
    (m.secondOn ? m_two : m_firstOnly)->setChecked(true);
    m_second->setEnabled(m.secondOn);
    // The second button needs both the switch and a text in the picker; the first button goes by
    // the id in the record.
    m_secondButton->setEnabled(m.secondOn && !m_second->currentText().isEmpty());
    m_firstButton->setEnabled(m.record.MibID1 > 0);
    m_filling = false;
    SetModified(m.modified);
}

// Calls that arrive while FillControls runs are ignored; otherwise merely opening a curve would
// mark it as changed.
void CPageCurve::modified()
{
    if (m_filling)
        return;
    m_sheet.modified = true;
    SetModified(true);
}

// Switching off disables the second picker but keeps its text, so switching on again brings back
// the same variable and its button.
void CPageCurve::onSecondSwitch(bool on)
{
    m_sheet.secondOn = on;
    m_second->setEnabled(on);
    m_secondButton->setEnabled(on && !m_second->currentText().isEmpty());
    modified();
}

// Checks the controls in a fixed order and stops at the first failure, which is reported through
// dx. The name, group and comment go straight into the model; the buffer size and the variables
// travel in CurveInput for the model to check and take over.
void CPageCurve::exchange(CDataExchange* dx)
{
    C& m = m_sheet;
    CurveInput input;
    input.bufferSize = typedNumber(m_buffer, LONG_MIN);
    // Tested before any model field is written. Both 1 and 32767 pass, while 0 and 32768 are
    // reported with these bounds.
    if (input.bufferSize < 1 || input.bufferSize > 32767) {
        reportFailure(dx, {C::IdBuffer, 0, true, 1, 32767});
        return;
    }
    dx->PrepareCtrl(m_name);
    if (!m_name->Validate(m.shownId, dx))
        return;
    m.typedName = m_name->GetName();
    dx->PrepareCtrl(m_group);
    if (!m_group->Validate(0, dx))
        return;
    m.group = m_group->GetName();
    m.comment = m_comment->text();
    input.firstText = m_first->currentText().trimmed();
    dx->PrepareCtrl(m_first);
    // The text is trimmed, so blanks alone count as empty. Testing this before ValidateExchange
    // gives the user the message that a name is required.
    if (input.firstText.isEmpty()) {
        reportFailure(dx, {C::IdFirst, InstrumentText::NameRequired, false, 0, 0});
        return;
    }
    m_first->ValidateExchange(dx, false, true);
    if (dx->failed())
        return;
    input.firstId = qint32(m_first->GetID());
    dx->PrepareCtrl(m_second);
    // Read whatever the switch says; the model already holds secondOn from onSecondSwitch.
    m_second->ValidateExchange(dx, true, true);
    if (dx->failed())
        return;
    input.secondId = qint32(m_second->GetID());
    m.triggerOption = m_option->isChecked();
    InstrumentFailure failure;
    if (!m.Exchange(input, &failure))
        reportFailure(dx, failure);
}

bool CPageCurve::OnSetActive()
{
    RememberPage();
    // A new curve counts as changed from the start, even if the user types nothing.
    if (m_sheet.command == SheetCommand::New)
        modified();
    return true;
}

bool CPageCurve::OnKillActive()
{
    const bool ok = UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); });
    if (ok)
        ForgetPage();
    return ok;
}

bool CPageCurve::OnApply()
{
    // A failed store keeps the sheet open with the edits.
    if (!OnKillActive() || !m_sheet.OnSheetApply(0))
        return false;
    // Done after the store, so the name box takes the name and id that the model holds then.
    m_name->ReInit(m_sheet.typedName, m_sheet.shownId);
    SetModified(false);
    return true;
}

void CPageCurve::OnCancel()
{
    m_sheet.uses().Rollback();
}

// A choice in the name box loads another curve and returns before modified(), because loading is
// not an edit. A choice in the other boxes is one.
void CPageCurve::OnObjSelEndOk(long id, int controlId)
{
    if (controlId == C::IdName) {
        m_sheet.OnSheetLoad(qint32(id), int(id));
        FillControls();
        return;
    }
    if (controlId == C::IdFirst) {
        m_firstButton->setEnabled(id > 0);
    } else if (controlId == C::IdSecond) {
        m_secondButton->setEnabled(id > 0);
    }
    modified();
}

// Answers for every box alike whether the model holds unsaved edits.
bool CPageCurve::OnObjCheckChange(long, int)
{
    return m_sheet.modified;
}

void CPageCurve::OnObjEditChange(long, int controlId)
{
    // Goes by the text and not by an id, so the button is enabled as soon as something is typed.
    if (controlId == C::IdSecond)
        m_secondButton->setEnabled(!m_second->currentText().isEmpty());
    modified();
}

// The order matters: FillControls ends by setting the page's state from the model, so modified()
// has to come after it.
void CPageCurve::OnObjNewObj(long, int controlId)
{
    if (controlId != C::IdName)
        return;
    m_sheet.TurnIntoNew();
    FillControls();
    modified();
}

void CPageCurve::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != C::IdName)
        return;
    m_sheet.TurnIntoCopy();
    FillControls();
    modified();
}

CSheetCurve::CSheetCurve(const QString& caption, CVisuDoc* doc, const QString* name, QWidget* parent)
    : ObjectSheet(caption, doc, parent)
{
    // The model must be initialised and read before the page is created, since the page's
    // constructor already asks it for the recording mode and fills the controls. A new curve, or a
    // missing document, reads id 0.
    m_model.Init(doc, name);
    const bool isNew = !doc || doc->currentCommand() == SheetCommand::New;
    m_model.Read(isNew ? 0 : doc->currentObjectId());
    m_page = new CPageCurve(m_model, this);
    AddPage(m_page, loadText(SheetText::GeneralTab));
}

CSheetCurve::~CSheetCurve()
{
    // The page refers to the model, so it is deleted while the model still exists.
    delete m_page;
}

qint32 OnPropertyCurve(CVisuDoc* doc, const QString* name)
{
    if (!doc)
        return 0;
    switch (doc->currentCommand()) {
    case SheetCommand::Clear:
        // Curves are not deleted from their sheet.
        return -1;
    case SheetCommand::Properties:
    case SheetCommand::New:
    case SheetCommand::Edit: {
        CSheetCurve sheet(loadText(InstrumentText::CurveCaption), doc, name, QApplication::activeWindow());
        const int answer = RunModal(sheet);
        // A cancelled sheet also returns the id, because Apply may have stored the curve before;
        // any other answer gives 0.
        return answer == QDialog::Accepted || answer == QDialog::Rejected ? sheet.model().ResultId() : 0;
    }
    default:
        return 0;
    }
}
