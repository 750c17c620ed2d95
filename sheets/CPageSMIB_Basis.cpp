/*
 * Edits the basic data of a string variable and moves it between the controls and the basic model
 * of the sheet. FillControls shows the model, and exchange checks name, group, default text and
 * length when the page is left; OnApply leaves the storing to the sheet. Choosing, creating or
 * copying a variable goes through helpers that work on the whole sheet, after which the page shows
 * the new state again. The default text has its own context menu, which an event filter puts in
 * place of the standard one.
 */
#include "CPageSMIB_Basis.h"

#include "CCBObjektName.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"
#include "SmibSheetModel.h"
#include "TypedCombos.h"
#include "UserMessages.h"
#include "VariableBasisPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

// Ids for the two labels that OnSetActive hides or disables along with their fields.
constexpr int LabelDefault = 1575, LabelMode = 1572;

}  // namespace

CPageSMIB_Basis::CPageSMIB_Basis(SmibSheetModel& sheet, QWidget* parent) : ObjectPage(TemplateId, parent), m_sheet(sheet)
{
    using M = SmibBasisModel;
    auto* grid = new QGridLayout(this);
    int row = 0;
    auto add = [&](QWidget* l, QWidget* field) {
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    m_name = withId(new CCBObjektName(this), M::IdName);
    m_group = withId(new CCBObjektName(this), M::IdGroup);
    m_comment = withId(new QLineEdit(this), M::IdComment);
    m_plcText = withId(new QLineEdit(this), M::IdPlcText);
    m_plcText->setReadOnly(true);
    m_mode = withId(new QComboBox(this), M::IdMode);
    m_length = withId(new QLineEdit(this), M::IdLength);
    m_default = withId(new QLineEdit(this), M::IdDefault);
    m_default->setContextMenuPolicy(Qt::DefaultContextMenu);
    // The page sees the events of the edit first, which lets eventFilter replace the built-in
    // menu. The default policy set above makes Qt deliver the request as a ContextMenu event.
    m_default->installEventFilter(this);
    m_option = withId(new QCheckBox(loadText(SheetText::Option), this), M::IdOption);
    add(sheetLabel(this, SheetText::Name), m_name);
    add(sheetLabel(this, SheetText::Group), m_group);
    add(sheetLabel(this, SheetText::Comment), m_comment);
    add(sheetLabel(this, SheetText::PlcAddress), m_plcText);
    add(sheetLabel(this, SheetText::Length), m_length);
    add(sheetLabel(this, SheetText::DefaultText, LabelDefault), m_default);
    add(sheetLabel(this, SheetText::Access, LabelMode), m_mode);
    grid->addWidget(m_option, row, 1);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);

    for (QLineEdit* edit : {m_comment, m_length})
        connect(edit, &QLineEdit::textEdited, this, &CPageSMIB_Basis::modified);
    // Typing counts as a change only while the text differs from the stored one.
    connect(m_default, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != m_sheet.basic().defaultText)
            modified();
    });
    // exchange() reads the option box but not the mode combo, so the mode and the change mask are
    // handed to this helper here.
    connectModeAndOption(this, m_mode, m_option, m_sheet.basic().mode, m_sheet.basic().changeMask,
                         [this] { modified(); });
    applyLanguageFont(sheet.document(), m_default);
    FillControls();
}

QString CPageSMIB_Basis::nameText() const
{
    return m_name->currentText();
}

void CPageSMIB_Basis::FillControls()
{
    // Keeps modified() quiet while the controls are filled. The modified flag is then set directly
    // from the model, after the guard is released.
    m_filling = true;
    SmibBasisModel& m = m_sheet.basic();
    initNameAndGroup(m, TabSmib, m_name, m_group);
    m_comment->setText(m.comment);
    m_plcText->setText(m.plcText);
    FillStringTableCombo(m_mode, m.mode);
    m_length->setText(QString::number(m.length));
    m_default->setText(m.defaultText);
    m_option->setChecked(m.option);
    const int cls = m.deviceClass();
    // Device classes 1 and 2 do not show the option; its value is still set above and read back in
    // exchange().
    m_option->setVisible(cls != 1 && cls != 2);
    m_filling = false;
    SetModified(m.modified);
}

bool CPageSMIB_Basis::OnSetActive()
{
    RememberPage();
    SmibBasisModel& m = m_sheet.basic();
    // Asked again on each activation. A default text that is not offered disappears with its
    // label, while an access mode that is not offered stays visible but disabled.
    const bool defaults = m.AttributeOffered(0), modes = m.AttributeOffered(1);
    for (int id : {SmibBasisModel::IdDefault, LabelDefault})
        showItem(this, id, defaults);
    for (int id : {SmibBasisModel::IdMode, LabelMode})
        enableItem(this, id, modes);
    // The address belongs to the PLC part of the sheet and may have changed since the page was
    // filled, so it is read again.
    m_plcText->setText(m_sheet.plc().GetPcText());
    return true;
}

void CPageSMIB_Basis::modified()
{
    if (!m_filling)
        SetModified(true);
}

void CPageSMIB_Basis::exchange(CDataExchange* dx)
{
    SmibBasisModel& m = m_sheet.basic();
    DDX_Text(dx, SmibBasisModel::IdComment, m.comment);
    // Stands before the save check and therefore runs in either direction of the exchange.
    m.option = m_option->isChecked();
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
    SmibFailure failure;
    // Default text and length are checked in one call. On failure the model names the control at
    // fault, the message and up to three inserts; the control is prepared before Fail() so that
    // the failure is tied to it.
    if (!m.ExchangeValues(m_default->text(), m_length->text(), &failure)) {
        dx->PrepareCtrl(failure.control);
        DisplayUserMessage(failure.message, CaptionError, 0, failure.inserts[0], failure.inserts[1],
                           failure.inserts[2]);
        dx->Fail();
        return;
    }
    // Reached only when all fields have been accepted, so the mask is worked out from the complete
    // set of new values.
    m.UpdateChangeMask();
}

bool CPageSMIB_Basis::OnKillActive()
{
    const bool ok = UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); });
    if (ok)
        ForgetPage();
    return ok;
}

bool CPageSMIB_Basis::OnApply()
{
    if (!m_sheet.OnSheetApply(1))
        return false;
    // Name and id are read after the apply, so the combo takes whatever the sheet holds for the
    // variable at that point.
    m_name->ReInit(m_sheet.basic().typedName, m_sheet.basic().currentId);
    SetModified(false);
    return true;
}

// The caller owns the menu. The page is also its Qt parent, which does no harm because deleting
// the menu first removes it from the page's children.
std::unique_ptr<QMenu> CPageSMIB_Basis::BuildDefaultTextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    auto add = [&](int command, bool enabled) {
        // The command number serves both as the text id of the item and as its data, which
        // eventFilter passes to OnDefaultTextCommand.
        QAction* action = menu->addAction(loadText(unsigned(command)));
        action->setData(command);
        action->setEnabled(enabled);
    };
    add(CmdCharTable, true);
    menu->addSeparator();
    add(CmdSelectAll, !m_default->text().isEmpty());
    add(CmdUndo, m_default->isUndoAvailable());
    add(CmdCut, m_default->hasSelectedText());
    add(CmdCopy, m_default->hasSelectedText());
    add(CmdPaste, true);
    return menu;
}

void CPageSMIB_Basis::OnDefaultTextCommand(int command)
{
    switch (command) {
    case CmdCharTable:
        if (pasteFromCharTable(m_sheet.document(), this, m_default))
            modified();
        break;
    case CmdSelectAll:
        m_default->selectAll();
        m_default->setFocus();
        break;
    case CmdUndo: m_default->undo(); break;
    case CmdCut: m_default->cut(); break;
    case CmdCopy: m_default->copy(); break;
    case CmdPaste: m_default->paste(); break;
    default: return;
    }
    // Copy and select-all cannot change the text. The others count only if the result differs from
    // the stored text: undoing back to a stored "abc" does not mark the page.
    if (command != CmdCopy && command != CmdSelectAll && m_default->text() != m_sheet.basic().defaultText)
        modified();
}

bool CPageSMIB_Basis::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_default && event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        std::unique_ptr<QMenu> menu = BuildDefaultTextMenu();
        // exec returns null when the menu is dismissed, and then no command runs.
        if (QAction* chosen = menu->exec(menuEvent->globalPos()))
            OnDefaultTextCommand(chosen->data().toInt());
        // Reporting the event as handled keeps the edit from opening its own menu as well.
        return true;
    }
    return ObjectPage::eventFilter(watched, event);
}

void CPageSMIB_Basis::OnObjSelEndOk(long id, int controlId)
{
    if (controlId == SmibBasisModel::IdName) {
        loadChosenObject(m_sheet, id);
        // The PLC address changes with the loaded variable, so its read-only field is refreshed
        // here.
        m_plcText->setText(m_sheet.plc().GetPcText());
    }
    SetModified(true);
}

void CPageSMIB_Basis::OnObjEditChange(long, int)
{
    modified();
}

void CPageSMIB_Basis::OnObjNewObj(long, int controlId)
{
    if (controlId != SmibBasisModel::IdName)
        return;
    turnIntoNew(m_sheet, m_name->currentText().trimmed());
    // The refill leaves the modified flag as the model has it; the copy below sets it explicitly
    // instead.
    FillControls();
}

void CPageSMIB_Basis::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != SmibBasisModel::IdName)
        return;
    turnIntoCopy(m_sheet);
    FillControls();
    SetModified(true);
}

void CPageSMIB_Basis::OnObjRenameObj(long, int controlId)
{
    // Marks the page only if the name differs from the one in the stored record, so confirming the
    // same name changes nothing.
    if (controlId == SmibBasisModel::IdName && m_name->GetName() != m_sheet.basic().record.Name)
        SetModified(true);
}
