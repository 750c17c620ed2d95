/*
 * Lets the user move variables between a source list and the recipe's own rows. The rows belong to
 * the sheet model and are shared with the list control, so the buttons change them through the
 * model, while keys, menu and drops change them in the control. After either kind of change the
 * sheet is told, the source list is refilled and the page is marked modified. Init connects the
 * controls to the document and rows; Show then fills them.
 */
#include "CPageMibList.h"

#include "CMibListCtrl.h"
#include "CMibRefListCtrl.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "RecipeSheetModel.h"
#include "SheetTexts.h"
#include "TypedCombos.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextTab = 80301, TextType = 80307, TextAdd = 80308, TextRemove = 80309;

QPushButton* button(QWidget* parent, const QString& text, unsigned tip, int id)
{
    auto* b = new QPushButton(text, parent);
    SetDlgCtrlID(b, id);
    b->setToolTip(loadText(tip));
    return b;
}

}  // namespace

CPageMibList::CPageMibList(RecipeSheetModel& sheet, QWidget* parent)
    : ObjectPage(MibListPageModel::TemplateId, parent), m_sheet(sheet)
{
    setWindowTitle(loadText(TextTab));
    using M = MibListPageModel;
    auto* grid = new QGridLayout(this);
    m_type = new CTypeLetterCombo(this);
    SetDlgCtrlID(m_type, M::IdType);
    m_source = new CMibRefListCtrl(this);
    m_source->setControlId(M::IdSource);
    SetDlgCtrlID(m_source, M::IdSource);
    m_list = new CMibListCtrl(this);
    m_list->setControlId(M::IdList);
    SetDlgCtrlID(m_list, M::IdList);
    m_add = button(this, QStringLiteral("→"), TextAdd, M::IdAdd);
    m_remove = button(this, QStringLiteral("←"), TextRemove, M::IdRemove);
    m_edit = button(this, QStringLiteral("…"), SheetText::Properties, M::IdEdit);

    grid->addWidget(new QLabel(loadText(TextType), this), 0, 0);
    grid->addWidget(m_type, 0, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_edit);
    buttons->addStretch();
    grid->addWidget(m_source, 1, 0, 1, 2);
    grid->addLayout(buttons, 1, 2);
    grid->addWidget(m_list, 1, 3);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);

    // Keys, menu and drops change the shared rows in the list itself.
    connect(m_list, &CMibListCtrl::rowsChanged, this, &CPageMibList::RowsChanged);
    connect(m_list, &CMibListCtrl::rowsEmptied, this, &CPageMibList::RowsChanged);
    connect(m_list, &CMibListCtrl::rowsCompacted, this, &CPageMibList::RowsChanged);
    connect(m_add, &QPushButton::clicked, this, &CPageMibList::AddSelected);
    connect(m_remove, &QPushButton::clicked, this, &CPageMibList::RemoveSelected);
    connect(m_type, &QComboBox::activated, this, &CPageMibList::TypeChosen);
    connect(m_edit, &QPushButton::clicked, this, [this] {
        // Editing needs exactly one selected source row. The source is refilled afterwards because
        // the edit may have changed what it shows.
        const QList<int> rows = m_source->SelectedRows();
        CVisuDoc* doc = m_sheet.document();
        if (rows.size() != 1 || !doc)
            return;
        const QString none;
        doc->EditObject(quint8(m_sheet.list().type()), qint32(m_source->itemData(rows.first())), &none, 0, 20);
        refreshSource();
        SetModified(true);
    });
}

int CPageMibList::Init()
{
    CVisuDoc* doc = m_sheet.document();
    m_list->Init(doc, MibListPageModel::TextListHeader);
    // The control gets the address of the sheet's rows, not a copy, so the sheet must keep them
    // alive while the list uses them.
    m_list->UseRows(&m_sheet.rows());
    m_list->SetMode(0);
    m_list->RegisterDropTarget();
    m_source->Init(doc, 'A', MibListPageModel::TextSourceHeader);
    m_type->SetSource(doc, QStringLiteral("ADS"), QChar(m_sheet.list().type()));
    return 0;
}

void CPageMibList::Show()
{
    m_type->Fill(QChar(m_sheet.list().type()));
    m_list->Reload(-1, false);
    refreshSource();
    ApplyLock(m_sheet.GetLock());
}

// Filling comes before excluding, since the exclusions apply to the entries just filled in. It
// also picks up a changed type, because the control is set up again with the model's current one.
void CPageMibList::refreshSource()
{
    MibListPageModel& list = m_sheet.list();
    m_source->Init(m_sheet.document(), list.type(), MibListPageModel::TextSourceHeader);
    m_source->FillByType(list.type(), false);
    for (const qint32 id : list.ExcludedIds())
        m_source->Exclude(id);
}

// A lock disables adding and removing and takes the Accepts flag from the list. The type combo and
// the edit button are left as they are.
void CPageMibList::ApplyLock(bool locked)
{
    m_sheet.list().locked = locked;
    m_add->setEnabled(!locked);
    m_remove->setEnabled(!locked);
    m_list->SetFlags(locked ? 0 : MibListFlag::Accepts);
}

// The list itself sent the signal and has already changed its rows, so only the source needs
// refilling.
void CPageMibList::RowsChanged()
{
    m_sheet.OnListChanged();
    refreshSource();
    SetModified(true);
}

void CPageMibList::AddSelected()
{
    QList<qint32> ids;
    for (const int row : m_source->SelectedRows())
        ids.append(qint32(m_source->itemData(row)));
    // New rows go in at the first selected row; -1 is passed when nothing is selected.
    const QList<int> at = m_list->SelectedRows();
    if (!m_sheet.list().AddVariables(ids, at.isEmpty() ? -1 : at.first()))
        return;
    m_sheet.OnListChanged();
    m_list->Reload(-1, true);
    refreshSource();
    m_source->setFocus();
    SetModified(true);
}

void CPageMibList::RemoveSelected()
{
    // The model's changed flag serves as the answer to whether this call removed anything. It is
    // cleared first and then combined with its old value: if it was true and nothing is removed,
    // it ends up true again and the page is not refreshed.
    const bool before = m_sheet.list().changed;
    m_sheet.list().changed = false;
    m_sheet.list().RemoveRows(m_list->SelectedRows());
    const bool removed = m_sheet.list().changed;
    m_sheet.list().changed = before || removed;
    if (!removed)
        return;
    m_sheet.OnListChanged();
    m_list->Reload(-1, true);
    refreshSource();
    m_list->setFocus();
    SetModified(true);
}

void CPageMibList::TypeChosen()
{
    // An entry without a letter is passed on as a blank. If the model does not accept the type,
    // the source list stays as it is.
    const char letter = char(m_type->currentData().toInt());
    if (!m_sheet.list().SetType(letter ? letter : ' '))
        return;
    refreshSource();
}

bool CPageMibList::OnSetActive()
{
    // The lock is read again on each activation, as it may have changed while another page was
    // shown.
    ApplyLock(m_sheet.GetLock());
    m_list->Reload(-1, true);
    // The recipe page's list may have given rows back meanwhile.
    refreshSource();
    RememberPage();
    return true;
}

// Adding and removing rows can move use counts before the sheet is stored, so cancelling has to
// take them back.
void CPageMibList::OnCancel() { m_sheet.rows().useCounts().Rollback(); }
