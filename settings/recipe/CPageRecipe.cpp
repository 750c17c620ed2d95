/*
 * Builds the recipe page's controls, fills them from the model's record and hands the typed values
 * back for the checks of a store. Init ties the variable list to the sheet's rows and has to run
 * before Show, which reloads that list. User edits end in changed(), which marks both the model
 * and the page, while m_filling keeps Show's own writes from counting as edits. Exchange runs on
 * leaving the page and passes the values to RecipePageModel. The name combo's callbacks load
 * another recipe or turn this one into a new one or a copy.
 */
#include "CPageRecipe.h"

#include "CCBObjektName.h"
#include "CCBObjektNameEdit.h"
#include "CMibListCtrl.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "MakeNameUnique.h"
#include "RecipeSheetModel.h"
#include "SheetTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr unsigned TextNumber = 80302, TextHead = 80303, TextLock = 80304, TextNameVariable = 80305,
                   TextAcknowledge = 80306, TextTab = 80300;

// The name combo's options: unique names; free typing (and no name yet) for a new recipe.
constexpr unsigned short NameOptions = 0x100, NewNameOptions = 0x130, GroupOptions = 0x215, TypedNewOptions = 0x34;

QLabel* label(QWidget* parent, unsigned text) { return new QLabel(loadText(text), parent); }

}  // namespace

CPageRecipe::CPageRecipe(RecipeSheetModel& sheet, QWidget* parent)
    : ObjectPage(RecipePageModel::TemplateId, parent), m_sheet(sheet)
{
    setWindowTitle(loadText(TextTab));
    using M = RecipePageModel;
    auto* grid = new QGridLayout(this);
    m_name = new CCBObjektName(this);
    SetDlgCtrlID(m_name, M::IdName);
    m_group = new CCBObjektName(this);
    SetDlgCtrlID(m_group, M::IdGroup);
    m_comment = new QLineEdit(this);
    SetDlgCtrlID(m_comment, M::IdComment);
    m_number = new QLineEdit(this);
    SetDlgCtrlID(m_number, M::IdNumber);
    m_head = new QLineEdit(this);
    SetDlgCtrlID(m_head, M::IdHead);
    m_lock = new QCheckBox(loadText(TextLock), this);
    SetDlgCtrlID(m_lock, M::IdLock);
    m_namePicker = new CCBObjektNameEdit(this);
    SetDlgCtrlID(m_namePicker, M::IdNamePicker);
    m_ackPicker = new CCBObjektNameEdit(this);
    SetDlgCtrlID(m_ackPicker, M::IdAckPicker);
    auto* openName = new QPushButton(QStringLiteral("…"), this);
    SetDlgCtrlID(openName, M::IdOpenName);
    openName->setToolTip(loadText(SheetText::Properties));
    auto* openAck = new QPushButton(QStringLiteral("…"), this);
    SetDlgCtrlID(openAck, M::IdOpenAck);
    openAck->setToolTip(loadText(SheetText::Properties));
    m_list = new CMibListCtrl(this);
    m_list->setControlId(M::IdList);
    SetDlgCtrlID(m_list, M::IdList);

    int row = 0;
    grid->addWidget(label(this, SheetText::Name), row, 0);
    grid->addWidget(m_name, row++, 1, 1, 2);
    grid->addWidget(label(this, SheetText::Group), row, 0);
    grid->addWidget(m_group, row++, 1, 1, 2);
    grid->addWidget(label(this, SheetText::Comment), row, 0);
    grid->addWidget(m_comment, row++, 1, 1, 2);
    grid->addWidget(label(this, TextNumber), row, 0);
    grid->addWidget(m_number, row++, 1);
    grid->addWidget(label(this, TextHead), row, 0);
    grid->addWidget(m_head, row++, 1);
    grid->addWidget(m_lock, row++, 1, 1, 2);
    grid->addWidget(label(this, TextNameVariable), row, 0);
    grid->addWidget(m_namePicker, row, 1);
    grid->addWidget(openName, row++, 2);
    grid->addWidget(label(this, TextAcknowledge), row, 0);
    grid->addWidget(m_ackPicker, row, 1);
    grid->addWidget(openAck, row++, 2);
    grid->addWidget(m_list, row, 0, 1, 3);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    // textEdited fires for typing only, so the setText calls in Show do not reach changed().
    for (QLineEdit* edit : {m_comment, m_number, m_head})
        connect(edit, &QLineEdit::textEdited, this, &CPageRecipe::changed);
    // currentTextChanged also fires when code sets the text; Show's Init calls on the pickers are
    // covered by m_filling.
    for (CCBObjektNameEdit* picker : {m_namePicker, m_ackPicker})
        connect(picker, &QComboBox::currentTextChanged, this, &CPageRecipe::changed);
    // clicked is not emitted by setChecked, so showing a locked recipe does not call SetLock
    // again.
    connect(m_lock, &QCheckBox::clicked, this, [this](bool on) {
        m_sheet.SetLock(on);
        changed();
    });
    // The sheet model hears of the new rows before the page is marked; the three list signals
    // share this one path.
    auto listChanged = [this] {
        m_sheet.OnListChanged();
        changed();
    };
    connect(m_list, &CMibListCtrl::rowsChanged, this, listChanged);
    connect(m_list, &CMibListCtrl::rowsEmptied, this, listChanged);
    connect(m_list, &CMibListCtrl::rowsCompacted, this, listChanged);
    connect(openName, &QPushButton::clicked, this, [this] { m_namePicker->EditSelected(20); });
    connect(openAck, &QPushButton::clicked, this, [this] { m_ackPicker->EditSelected(20); });
}

int CPageRecipe::Init()
{
    CVisuDoc* doc = m_sheet.document();
    m_list->Init(doc, MibListPageModel::TextListHeader);
    // The list works on the sheet's own rows through this pointer, so the row count that Exchange
    // uses as the limit for the head is the one on screen.
    m_list->UseRows(&m_sheet.rows());
    m_list->SetMode(0);
    m_list->RegisterDropTarget();
    return 0;
}

void CPageRecipe::Show()
{
    // Must be set before the first control is filled and cleared after the last; otherwise opening
    // a recipe would mark it as changed.
    m_filling = true;
    RecipePageModel& page = m_sheet.recipe();
    CVisuDoc* doc = m_sheet.document();
    // The combos are bound to their name lists on the first Show only. The command at that moment
    // picks the name options; every later Show just replaces the names.
    if (!m_namesBound) {
        const bool isNew = doc->currentCommand() == SheetCommand::New;
        m_name->Init(doc->nameList(TabRecipe), page.record.Name, RecipePageModel::IdName,
                     isNew ? NewNameOptions : NameOptions);
        m_group->Init(doc->nameList(TabGroup), page.record.Group1, RecipePageModel::IdGroup, GroupOptions);
        m_namesBound = true;
    } else {
        m_name->NewName(page.record.Name, page.objectId());
        m_group->NewName(page.record.Group1, -1);
    }
    m_comment->setText(page.record.Comment);
    // Number and head come from the page model, not the record, because the model shows a stored
    // number 0 as 1 and may have counted up to a free one.
    m_number->setText(QString::number(page.number));
    m_head->setText(QString::number(page.head));
    m_lock->setChecked(page.record.State & 1);
    // Bit 0 of State is the lock; a locked recipe's list loses the flag to accept.
    m_list->SetFlags((page.record.State & 1) ? 0 : MibListFlag::Accepts);
    m_namePicker->Init(doc, 'S', page.record.RecipeNameID, RecipePageModel::IdNamePicker, 0);
    m_ackPicker->Init(doc, 'D', page.record.AcknowledgeID, RecipePageModel::IdAckPicker, 0);
    m_list->Reload(-1, false);
    m_filling = false;
}

// Works in two stages: the combos validate their names, then the model checks the ranges and
// uniqueness and writes its record. The model is not touched when a combo refuses.
bool CPageRecipe::Exchange()
{
    // The combos check their names by the naming rules first.
    const bool named = UpdateData(this, true, [this](CDataExchange* dx) {
        dx->PrepareCtrl(m_name);
        // A refused name ends the lambda here, so the group is not checked and the name control
        // stays the prepared one.
        if (!m_name->Validate(m_sheet.recipe().objectId(), dx))
            return;
        dx->PrepareCtrl(m_group);
        m_group->Validate(0, dx);
    });
    if (!named)
        return false;
    RecipePageModel::Typed typed;
    typed.name = m_name->GetName();
    typed.group = m_group->GetName();
    typed.comment = m_comment->text();
    bool ok = false;
    typed.number = m_number->text().trimmed().toInt(&ok);
    // toInt gives 0 on failure, and 0 is a valid head. With -1 instead, an empty field or "12a"
    // fails the range check for number (1 to 999) and for head (0 to the row count).
    if (!ok)
        typed.number = -1;
    typed.head = m_head->text().trimmed().toInt(&ok);
    if (!ok)
        typed.head = -1;
    typed.lock = m_lock->isChecked();
    typed.nameVariable = qint32(m_namePicker->GetID());
    typed.acknowledge = qint32(m_ackPicker->GetID());
    bool stamp = false;
    int focus = 0;
    if (!m_sheet.recipe().Exchange(typed, m_sheet.rows().GetCount(), &stamp, &focus)) {
        // The model names the control by its id; the id is still 0 when the use counts could not
        // be moved, since no single control is to blame.
        if (QWidget* w = GetDlgItem(this, focus))
            w->setFocus();
        return false;
    }
    // A recipe without a stamp is treated like one whose list changed, and the page counts as
    // modified, so the store goes ahead even without an edit.
    if (stamp) {
        m_sheet.OnListChanged();
        SetModified(true);
    }
    return true;
}

void CPageRecipe::changed()
{
    if (m_filling)
        return;
    m_sheet.recipe().changed = true;
    SetModified(true);
}

void CPageRecipe::OnObjSelEndOk(long id, int controlId)
{
    // Only the name combo switches recipes; a choice in another control is an ordinary edit.
    if (controlId != RecipePageModel::IdName) {
        changed();
        return;
    }
    // Choosing the recipe already on the page does nothing, so a reload cannot replace what has
    // been typed.
    if (id > 0 && id != m_sheet.recipe().record.CommonID)
        m_sheet.Load(qint32(id), qint32(id));
}

void CPageRecipe::OnObjEditChange(long, int) { changed(); }

void CPageRecipe::OnObjNewObj(long, int controlId)
{
    if (controlId != RecipePageModel::IdName)
        return;
    // Read before the model turns into a new recipe, because Show puts the record's name into the
    // combo and the typed text would be gone.
    const QString typed = m_name->currentText().trimmed();
    if (m_sheet.TurnIntoNew() == 0)
        nameNewRecipe(typed);
}

void CPageRecipe::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != RecipePageModel::IdName)
        return;
    // Kept first for the same reason as in OnObjNewObj. If TurnIntoCopy fails, the name is left
    // alone.
    const QString typed = m_name->GetName();
    if (m_sheet.TurnIntoCopy() == 0)
        nameNewRecipe(typed);
}

void CPageRecipe::nameNewRecipe(const QString& typed)
{
    // Counted up only when a recipe has the name already.
    QString name = typed;
    // Without a recordset there is nothing to compare with, and the name stays as typed.
    if (CDaoUserRecordset* recipes = m_sheet.document()->recordset(TabRecipe))
        MakeNameUnique(*recipes, name);
    // The bits are added to the options set at binding: both 0x100 and 0x130 become 0x134. Nothing
    // on this page takes them away again. Id 0 marks the name as belonging to no stored recipe.
    m_name->m_wOptions |= TypedNewOptions;
    m_name->NewName(name, 0);
    changed();
}

bool CPageRecipe::OnSetActive()
{
    // A new recipe counts as changed as soon as the page is active, so it can be stored with its
    // default values untouched.
    if (m_sheet.document() && m_sheet.document()->currentCommand() == SheetCommand::New)
        changed();
    m_list->Reload(-1, true);
    RememberPage();
    return true;
}

// Returning false holds the user on this page, so the other pages are not reached with values the
// model refused.
bool CPageRecipe::OnKillActive() { return Exchange(); }

// Only the result 1 counts as applied.
bool CPageRecipe::OnApply() { return m_sheet.OnSheetApply(0) == 1; }

// Takes back the use counts moved by an earlier Exchange; the record itself is not restored here.
void CPageRecipe::OnCancel() { m_sheet.recipe().Cancel(); }
