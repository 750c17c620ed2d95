/*
 * Connects the message controls to a shared sheet model. ToControls copies the record into the
 * controls, and exchange copies it back with checks when the page is left. User edits pass through
 * modified(), which marks both the model and the page, while a flag mutes it during filling.
 * Picking, creating or copying an object by name changes the model first and then refills the
 * controls from it. The text is the exception: it lives in the edit control's own text model,
 * which the sheet model is given at construction.
 */
#include "CPageMessage.h"

#include "CCBObjektName.h"
#include "CRefEdit.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "MessageTexts.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"
#include "StoermeldSheetModel.h"
#include "UserMessages.h"
#include "ValueChecks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using M = StoermeldSheetModel;

CPageMessage::CPageMessage(StoermeldSheetModel& model, PropertySheet* sheet, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_model(model), m_sheet(sheet)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    // The field spans the three columns right of its label, which leaves room for the priority and
    // number pairs to share one row of four columns.
    auto add = [&](QWidget* label, QWidget* field) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, 3);
        ++row;
    };
    m_name = withId(new CCBObjektName(this), M::IdName);
    m_group = withId(new CCBObjektName(this), M::IdGroup);
    m_text = withId(new CRefEdit(this), M::IdText);
    m_comment = withId(new QLineEdit(this), M::IdComment);
    m_plcText = withId(new QLabel(this), M::IdPlcText);
    m_prio = withId(new QLineEdit(this), M::IdPrio);
    m_number = withId(new QLineEdit(this), M::IdNumber);
    add(sheetLabel(this, SheetText::Name), m_name);
    add(sheetLabel(this, SheetText::Group), m_group);
    add(sheetLabel(this, SheetText::Text), m_text);
    add(sheetLabel(this, SheetText::Comment), m_comment);
    add(sheetLabel(this, SheetText::PlcAddress), m_plcText);
    grid->addWidget(sheetLabel(this, MessageText::LabelPriority, M::LabelPrio), row, 0);
    grid->addWidget(m_prio, row, 1);
    grid->addWidget(sheetLabel(this, MessageText::LabelNumber, M::LabelNumber), row, 2);
    grid->addWidget(m_number, row, 3);
    ++row;
    for (int i = 0; i < msgflags::BoxCount; ++i) {
        m_boxes[std::size_t(i)] =
            withId(new QCheckBox(loadText(MessageText::FlagLabels[i]), this), msgflags::ControlIds[std::size_t(i)]);
        // Two boxes go in each row, in columns 1 and 3: index 5 lands two rows down in column 3.
        grid->addWidget(m_boxes[std::size_t(i)], row + i / 2, 1 + (i % 2) * 2);
        connect(m_boxes[std::size_t(i)], &QCheckBox::clicked, this, &CPageMessage::modified);
    }
    grid->setRowStretch(row + msgflags::BoxCount / 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // textEdited, like clicked on the boxes, is sent for user input only, so setText and
    // setChecked do not mark the page as changed.
    for (QLineEdit* edit : {m_comment, m_prio, m_number})
        connect(edit, &QLineEdit::textEdited, this, &CPageMessage::modified);
    connect(m_text, &CRefEdit::textsChanged, this, &CPageMessage::modified);

    CVisuDoc* doc = model.document();
    m_text->Bind(doc);
    // The sheet model now points into this page's edit control, so the pointer is good only while
    // the page lives. The control is bound to the document first.
    model.UseTextModel(&m_text->model());
    m_text->UpdateTextLimit();
    const msgflags::ControlStates& states = model.controlStates();
    for (int i = 0; i < msgflags::BoxCount; ++i)
        m_boxes[std::size_t(i)]->setEnabled(states.enabled[std::size_t(i)]);
    for (int id : {M::IdPrio, M::LabelPrio})
        showItem(this, id, states.priorityShown);
    for (int id : {M::IdNumber, M::LabelNumber})
        showItem(this, id, states.numberShown);
    // The callback captures this page, so the model may call it only while the page exists.
    model.nameControlText = [this] { return m_name->currentText(); };
    ToControls();
}

void CPageMessage::ToControls()
{
    // While this is set, modified() returns at once, so change notices raised by the filling do
    // not count as user edits.
    m_filling = true;
    CVisuDoc* doc = m_model.document();
    const unsigned short nameFlags = m_model.newObjectMode ? 0x130 : 0x100;
    m_name->Init(doc ? doc->nameList(m_model.isError() ? TabErrorMsg : TabStatusMsg) : nullptr, m_model.name,
                 M::IdName, nameFlags);
    m_group->Init(doc ? doc->nameList(TabGroup) : nullptr, m_model.group, M::IdGroup, 0x215);
    m_comment->setText(m_model.comment);
    m_prio->setText(QString::number(m_model.prio));
    m_number->setText(QString::number(m_model.number));
    for (int i = 0; i < msgflags::BoxCount; ++i)
        m_boxes[std::size_t(i)]->setChecked(m_model.boxes[std::size_t(i)]);
    m_text->ShowCurrentLanguage();
    m_plcText->setText(m_model.plcText());
    m_filling = false;
    // The page's mark is taken from the model, since a refill alone neither creates nor clears a
    // change.
    SetModified(m_model.modified);
}

void CPageMessage::modified()
{
    if (m_filling)
        return;
    m_model.modified = true;
    SetModified(true);
}

bool CPageMessage::OnSetActive()
{
    RememberPage();
    // A record without an id has not been stored yet, so it counts as changed even before the user
    // types.
    if (m_model.currentId() == 0)
        modified();
    // The address is read again on each activation because the model's PLC data is also edited on
    // another page of the sheet.
    m_plcText->setText(m_model.plcText());
    return true;
}

// Checks run in order and stop at the first failure. Values accepted before that stay in the
// model, so a failed exchange can leave it partly updated.
void CPageMessage::exchange(CDataExchange* dx)
{
    DDX_Text(dx, M::IdComment, m_model.comment);
    if (!dx->m_bSaveAndValidate)
        return;
    dx->PrepareCtrl(m_name);
    if (!m_name->Validate(m_model.currentId(), dx))
        return;
    m_model.name = m_name->GetName();
    dx->PrepareCtrl(m_group);
    if (!m_group->Validate(0, dx))
        return;
    m_model.group = m_group->GetName();
    // Priority must be 0 to 15 and number 0 to 9999. A bad priority ends the test early, so the
    // number is then not looked at.
    if (!DDX_IntInRange(dx, m_prio, 0, 15, m_model.prio) || !DDX_IntInRange(dx, m_number, 0, 9999, m_model.number))
        return;
    for (int i = 0; i < msgflags::BoxCount; ++i)
        m_model.boxes[std::size_t(i)] = m_boxes[std::size_t(i)]->isChecked();
    int focus = 0;
    // A nonzero result is the number of the message to show. focus stays 0 when no particular
    // control is to blame, and then the focus is not moved.
    if (const unsigned message = m_model.Exchange(&focus)) {
        DisplayUserMessage(message, CaptionError, 0);
        if (QWidget* control = focus ? GetDlgItem(this, focus) : nullptr)
            control->setFocus();
        dx->Fail();
    }
}

bool CPageMessage::OnKillActive()
{
    const bool ok = UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); });
    // The page is forgotten only after a successful exchange; a failed one keeps it remembered.
    if (ok)
        ForgetPage();
    return ok;
}

bool CPageMessage::OnApply()
{
    // Nothing changed since the last store: nothing to do.
    const bool applyShown = m_sheet && m_sheet->IsApplyVisible();
    // The shortcut needs a visible but disabled Apply button and a stored record. Without a
    // visible button the model is asked to store each time.
    if (applyShown && !m_sheet->applyButton()->isEnabled() && m_model.currentId() != 0)
        return true;
    if (!m_model.OnSheetApply(0))
        return false;
    // Storing may change the record, so the controls are refilled before the page's mark is
    // cleared.
    ToControls();
    SetModified(false);
    return true;
}

void CPageMessage::OnCancel()
{
    m_model.Cancel();
}

void CPageMessage::OnObjSelEndOk(long id, int controlId)
{
    // A group choice is just an edit of the current record; a name choice loads another record and
    // replaces what the controls show.
    if (controlId != M::IdName) {
        modified();
        return;
    }
    m_model.LoadRequest(qint32(id), qint32(id));
    ToControls();
}

bool CPageMessage::OnObjCheckChange(long, int controlId)
{
    return controlId == M::IdName && m_model.modified;
}

void CPageMessage::OnObjEditChange(long, int)
{
    modified();
}

void CPageMessage::OnObjNewObj(long, int controlId)
{
    if (controlId != M::IdName)
        return;
    // The typed name must be read before ToControls, which sets the combo box up again from the
    // model.
    const QString typed = m_name->currentText().trimmed();
    m_model.StartNew(typed);
    ToControls();
    m_name->MakeNameUnique();
    // MakeNameUnique works on the combo box and may alter its text, so the result is copied back
    // to keep the model in step.
    m_model.name = m_name->currentText();
    modified();
}

void CPageMessage::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != M::IdName)
        return;
    m_model.StartCopy(m_name->currentText().trimmed());
    ToControls();
    m_name->MakeNameUnique();
    m_model.name = m_name->currentText();
    m_plcText->setText(m_model.plcText());
    modified();
}
