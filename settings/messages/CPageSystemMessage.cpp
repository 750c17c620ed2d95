/*
 * Edits one system message through the page model held by the sheet model. ToControls fills the
 * controls and resets the local edit mark, and exchange validates them and writes back when the
 * page is left. Choosing, creating or copying a name goes through the sheet model, followed by a
 * refill. Whether priority and number can be edited is worked out anew on each fill and each
 * paint, so the lock follows the record being shown.
 */
#include "CPageSystemMessage.h"

#include "CCBObjektName.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "MessageTexts.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"
#include "SystemMsgSheetModel.h"
#include "UserMessages.h"
#include "ValueChecks.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using P = SystemMessagePageModel;

CPageSystemMessage::CPageSystemMessage(SystemMsgSheetModel& sheet, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_sheet(sheet)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    auto add = [&](QWidget* label, QWidget* field) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    m_name = withId(new CCBObjektName(this), P::IdName);
    m_group = withId(new CCBObjektName(this), P::IdGroup);
    m_comment = withId(new QLineEdit(this), P::IdComment);
    m_prio = withId(new QLineEdit(this), P::IdPrio);
    m_text = withId(new QLineEdit(this), P::IdText);
    m_number = withId(new QLineEdit(this), P::IdNumber);
    add(sheetLabel(this, SheetText::Name), m_name);
    add(sheetLabel(this, SheetText::Group), m_group);
    add(sheetLabel(this, SheetText::Comment), m_comment);
    add(sheetLabel(this, SheetText::Text), m_text);
    add(sheetLabel(this, MessageText::LabelPriority), m_prio);
    add(sheetLabel(this, MessageText::LabelNumber), m_number);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    // textEdited reports typing but not setText, so filling these fields leaves the edit mark
    // alone.
    for (QLineEdit* edit : {m_comment, m_prio, m_text, m_number})
        connect(edit, &QLineEdit::textEdited, this, &CPageSystemMessage::modified);
    // A limit of 0 or less leaves the edit's default length. It is set before the first fill so
    // that it applies to the loaded text too.
    if (const int limit = sheet.page().TextLimit(); limit > 0)
        m_text->setMaxLength(limit);
    applyLanguageFont(sheet.document(), m_text);
    ToControls();
    // A device that does not let system messages be numbered keeps both edits disabled.
    if (!sheet.page().DeviceAllowsNumber()) {
        m_prio->setEnabled(false);
        m_number->setEnabled(false);
    }
}

void CPageSystemMessage::ToControls()
{
    // Mutes modified() so that setting up the combo boxes cannot mark the record as edited.
    m_filling = true;
    P& page = m_sheet.page();
    CVisuDoc* doc = page.document();
    m_name->Init(doc ? doc->nameList(TabSystemMsg) : nullptr, page.name, P::IdName,
                 page.newObjectMode ? 0x130 : 0x100);
    m_group->Init(doc ? doc->nameList(TabGroup) : nullptr, page.group, P::IdGroup, 533);
    m_comment->setText(page.comment);
    m_prio->setText(QString::number(page.prio));
    m_text->setText(page.currentText);
    m_number->setText(QString::number(page.number));
    m_filling = false;
    // A refill always clears the mark, so callers that start a new or copied record must call
    // modified() afterwards.
    m_edited = false;
    UpdateLocks();
}

void CPageSystemMessage::UpdateLocks()
{
    P& page = m_sheet.page();
    // Both must agree: the record's own rule and the device's. Either one alone locks both fields.
    const bool editable = page.NumberEditable() && page.DeviceAllowsNumber();
    m_prio->setEnabled(editable);
    m_number->setEnabled(editable);
}

void CPageSystemMessage::paintEvent(QPaintEvent* event)
{
    // Setting an unchanged enabled state does nothing in Qt, so doing this in a paint event does
    // not cause endless repainting.
    UpdateLocks();
    ObjectPage::paintEvent(event);
}

void CPageSystemMessage::modified()
{
    if (m_filling)
        return;
    // This local mark, not one in the model, answers OnObjCheckChange and is tested in OnApply.
    m_edited = true;
    SetModified(true);
}

bool CPageSystemMessage::OnSetActive()
{
    RememberPage();
    // An id of 0 means nothing is stored yet, so the new record is marked as changed to make
    // OnApply store it.
    if (m_sheet.currentId() == 0)
        modified();
    return true;
}

// Comment and text are transferred first, then name, group and the numbers are checked in turn.
// The first failure ends the exchange, but values already written to the page model remain there.
void CPageSystemMessage::exchange(CDataExchange* dx)
{
    P& page = m_sheet.page();
    DDX_Text(dx, P::IdComment, page.comment);
    DDX_Text(dx, P::IdText, page.currentText);
    if (!dx->m_bSaveAndValidate)
        return;
    dx->PrepareCtrl(m_name);
    if (!m_name->Validate(page.messageId(), dx))
        return;
    page.name = m_name->GetName();
    dx->PrepareCtrl(m_group);
    if (!m_group->Validate(0, dx))
        return;
    page.group = m_group->GetName();
    // Priority accepts 0 to 15 and number 1 to 500, both ends included; a number of 0 is refused.
    if (!DDX_IntInRange(dx, m_prio, 0, 15, page.prio) || !DDX_IntInRange(dx, m_number, 1, 500, page.number))
        return;
    int focus = 0;
    // Any nonzero result is shown as a user message, the number field gets the focus and the
    // exchange fails.
    if (const unsigned message = page.Exchange(&focus)) {
        DisplayUserMessage(message, CaptionError, 0);
        m_number->setFocus();
        dx->Fail();
    }
}

bool CPageSystemMessage::OnKillActive()
{
    // Leaving the page is what runs the checks; a failed one returns false and keeps the page
    // remembered.
    const bool ok = UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); });
    if (ok)
        ForgetPage();
    return ok;
}

bool CPageSystemMessage::OnApply()
{
    // Storing is skipped only if neither mark is set and the record already has an id.
    if (!m_edited && !IsModified() && m_sheet.currentId() != 0)
        return true;
    if (!m_sheet.OnSheetApply(0))
        return false;
    ToControls();
    SetModified(false);
    return true;
}

void CPageSystemMessage::OnObjSelEndOk(long id, int controlId)
{
    // Only the name combo box switches records; a choice in the group combo box is an ordinary
    // edit.
    if (controlId != P::IdName) {
        modified();
        return;
    }
    m_sheet.LoadRequest(qint32(id), qint32(id));
    ToControls();
}

bool CPageSystemMessage::OnObjCheckChange(long, int controlId)
{
    // The group combo box gets false even with pending edits, because changing the group does not
    // replace the record.
    return controlId == P::IdName && m_edited;
}

void CPageSystemMessage::OnObjEditChange(long, int)
{
    modified();
}

void CPageSystemMessage::OnObjNewObj(long, int controlId)
{
    if (controlId != P::IdName)
        return;
    // Taken before the refill, which would overwrite what the user typed.
    const QString typed = m_name->currentText().trimmed();
    m_sheet.StartNew(typed);
    ToControls();
    m_name->MakeNameUnique();
    // The combo box may have adjusted the name to make it unique, so the page model takes over the
    // final text.
    m_sheet.page().name = m_name->currentText();
    modified();
}

void CPageSystemMessage::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != P::IdName)
        return;
    const QString typed = m_name->currentText().trimmed();
    m_sheet.StartCopy(typed);
    ToControls();
    m_name->MakeNameUnique();
    m_sheet.page().name = m_name->currentText();
    // Needed last, because ToControls has just cleared the edit mark and the copy is not stored
    // yet.
    modified();
}
