/*
 * Edits one dynamic menu entry by moving values between the controls and the menu model of the
 * sheet. FillControls writes the model into the controls, and exchange reads them back with
 * validation when the page is left or the shown entry is stored. The combo callbacks change the
 * model at once where the choice itself matters, such as loading another entry or starting a new
 * or copied one. A callback that replaces the shown entry calls storeShown first, because the
 * exchange reads from controls that are about to change.
 */
#include "CPageDMenu.h"

#include "CCBObjektName.h"
#include "CCBObjektText.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "DmibSheetModel.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr unsigned short PageFlags = 0x601;
// PageFlags plus bit 0x10, the same bit that turns the name flags 0x200 into 0x210 for a new entry
// in FillControls.
constexpr unsigned short NewPageFlags = 0x611;
constexpr unsigned short NewNameBits = 0x34;

}  // namespace

CPageDMenu::CPageDMenu(DmibSheetModel& sheet, QWidget* parent) : ObjectPage(TemplateId, parent), m_sheet(sheet)
{
    using M = DMenuModel;
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Each call puts a label and its field on the next row; afterwards row is the first free one,
    // which takes the stretch.
    auto add = [&](unsigned text, QWidget* field) {
        grid->addWidget(sheetLabel(this, text), row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    m_name = withId(new CCBObjektName(this), M::IdName);
    m_group = withId(new CCBObjektName(this), M::IdGroup);
    m_comment = withId(new QLineEdit(this), M::IdComment);
    m_text = withId(new CCBObjektText(this), M::IdText);
    m_page = withId(new CCBObjektName(this), M::IdPage);
    add(SheetText::Name, m_name);
    add(SheetText::Group, m_group);
    add(SheetText::Comment, m_comment);
    add(SheetText::Text, m_text);
    add(SheetText::TargetPage, m_page);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    connect(m_comment, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    // The lists are bound before FillControls, which updates them and hands them to the combos.
    // Without a document they stay unbound.
    if (CVisuDoc* doc = sheet.document()) {
        m_entries.Bind(doc->GetDatabase(), 1);
        m_pages.Bind(doc->GetDatabase(), 0, 0);
    }
    FillControls();
}

void CPageDMenu::FillControls()
{
    DMenuModel& m = m_sheet.menu();
    CVisuDoc* doc = m.document();
    m_group->Init(doc ? doc->nameList(TabGroup) : nullptr, m.group, DMenuModel::IdGroup, 533);
    m_pages.OnUpdate();
    m_page->Init(&m_pages, m.pageName, DMenuModel::IdPage, PageFlags);
    // A new entry takes precedence over a document opened from the picker: command New gives 0x210
    // in both cases, the picker gives 0x2600 only for other commands, and the rest keep 0x200.
    unsigned short nameFlags = 0x200;
    if (m.command == SheetCommand::New)
        nameFlags = 0x210;
    else if (doc && doc->openedFromPicker())
        nameFlags = 0x2600;
    m_entries.OnUpdate();
    m_name->Init(&m_entries, m.name, DMenuModel::IdName, nameFlags);
    m_text->Init(doc, long(m.textId), m.text);
    m_comment->setText(m.comment);
    // Set last and from the model, so the flag after a refill follows the loaded entry. Callers
    // that need another state, such as OnApply, set it after this call.
    SetModified(m.modified);
}

bool CPageDMenu::OnSetActive()
{
    RememberPage();
    return true;
}

// Stores field by field and stops at the first control that fails, so the fields ahead of it are
// already in the model by then.
void CPageDMenu::exchange(CDataExchange* dx)
{
    DMenuModel& m = m_sheet.menu();
    DDX_Text(dx, DMenuModel::IdComment, m.comment);
    if (!dx->m_bSaveAndValidate)
        return;
    dx->PrepareCtrl(m_name);
    if (!m_name->Validate(m.shownId, dx))
        return;
    m.name = m_name->GetName();
    dx->PrepareCtrl(m_group);
    if (!m_group->Validate(0, dx))
        return;
    m.group = m_group->GetName();
    if (!m_text->Validate(0, dx))
        return;
    // Text that matches no list item leaves textId alone, so an edited text still belongs to the
    // id it had. A match without a positive id gives 0.
    if (m_text->matchingIndex() >= 0)
        m.textId = m_text->GetID() > 0 ? qint32(m_text->GetID()) : 0;
    // Has to run before the next assignment, which overwrites the text compared against.
    if (m_text->currentText() != m.text)
        m.textChanged = true;
    m.text = m_text->currentText();
    m.localEdit = m_text->renameMode() == CCBObjektText::RenameLocal;
    m.pageName = m_page->currentText().trimmed();
    // A listed page by its id; a name the list does not hold goes to the page made with
    // New, else it renames the page read.
    m_page->GetList();
    const int listed = m_page->FindStringExact(-1, m.pageName);
    m.pageComboId = listed >= 0 && m_page->itemData(listed).toLongLong() > 0
                        ? qint32(m_page->itemData(listed).toLongLong())
                        : 0;
}

bool CPageDMenu::OnKillActive()
{
    const bool ok = UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); });
    if (ok)
        ForgetPage();
    return ok;
}

bool CPageDMenu::OnApply()
{
    if (!m_sheet.OnSheetApply(1))
        return false;
    // The refill takes the modified flag from the model, so it is cleared only afterwards. A
    // failed apply returns earlier and leaves the flag standing.
    FillControls();
    SetModified(false);
    return true;
}

// StoreAll runs only when the exchange succeeds; otherwise the sheet stores nothing.
void CPageDMenu::storeShown()
{
    if (UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); }))
        m_sheet.StoreAll();
}

void CPageDMenu::OnObjSelEndOk(long id, int controlId)
{
    DMenuModel& m = m_sheet.menu();
    if (controlId == DMenuModel::IdName) {
        m_sheet.OnSheetLoad(qint32(id), -1);
        // Set after the load and before FillControls, which reads the command to choose the name
        // flags.
        m.command = SheetCommand::Properties;
        FillControls();
    } else if (controlId == DMenuModel::IdText) {
        // A text picked from the list is not an edit, so the changed mark is taken back. A
        // negative id is stored as 0 and switches the combo options to 0x14.
        m.textChanged = false;
        m.textId = id > 0 ? qint32(id) : 0;
        m.text = m_text->currentText();
        m_text->m_wOptions = id < 0 ? 0x14 : 0;
    } else if (controlId == DMenuModel::IdPage) {
        m.pageComboId = id > 0 ? qint32(id) : 0;
        m.pageName = m_page->currentText();
    }
    SetModified(true);
}

void CPageDMenu::OnObjEditChange(long, int controlId)
{
    if (controlId == DMenuModel::IdText)
        m_sheet.menu().textChanged = true;
    SetModified(true);
}

void CPageDMenu::OnObjNameFocus(long, int controlId)
{
    DMenuModel& m = m_sheet.menu();
    if (controlId == DMenuModel::IdPage) {
        // Keeps the page id known before the name is edited. A chosen page 12 becomes pageIdTyped
        // 12; with nothing chosen or typed and page 7 read, both ids become 7; an earlier typed id
        // is kept.
        if (m.pageComboId > 0)
            m.pageIdTyped = m.pageComboId;
        else if (m.pageIdTyped <= 0 && m.pageIdRead > 0)
            m.pageComboId = m.pageIdTyped = m.pageIdRead;
    }
    if (m.command == SheetCommand::New)
        SetModified(true);
}

void CPageDMenu::OnObjNewObj(long, int controlId)
{
    DMenuModel& m = m_sheet.menu();
    if (controlId == DMenuModel::IdName) {
        storeShown();
        m_name->m_wOptions |= NewNameBits;
        m.TurnIntoNew(m_name->currentText().trimmed());
        m_sheet.OnSheetLoad(0, -1);
        // Loading id 0 comes after TurnIntoNew, so command, id and name are set again here, the
        // name from givenName, before the controls are filled from them.
        m.command = SheetCommand::New;
        m.shownId = 0;
        m.name = m.givenName;
        FillControls();
        SetModified(true);
    } else if (controlId == DMenuModel::IdPage) {
        m.NewTargetPage(m_page->currentText().trimmed());
        m_page->m_wOptions = NewPageFlags;
        m_page->SetTheText(m.pageName, true);
        SetModified(true);
    }
}

void CPageDMenu::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != DMenuModel::IdName)
        return;
    storeShown();
    DMenuModel& m = m_sheet.menu();
    m_name->m_wOptions |= NewNameBits;
    m.TurnIntoCopy();
    // Only the name combo is rewritten; the other controls go on showing the values of the entry
    // that was copied.
    m_name->SetTheText(m.name, true);
    SetModified(true);
}

void CPageDMenu::OnObjRenameObj(long, int controlId)
{
    if (controlId != DMenuModel::IdPage)
        return;
    DMenuModel& m = m_sheet.menu();
    m.RenameTargetPage(m_page->currentText().trimmed());
    m_page->m_wOptions = NewPageFlags;
    SetModified(true);
}

void CPageDMenu::OnObjCharMap(long, int controlId)
{
    if (controlId != DMenuModel::IdText)
        return;
    m_text->m_wOptions |= OBJNAME_NO_OBJECT;
    if (pasteFromCharTable(m_sheet.document(), this, m_text->lineEdit())) {
        m_sheet.menu().textChanged = true;
        SetModified(true);
    }
}
