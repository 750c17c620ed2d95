/*
 * Lets the user set a field length for the variables of a list and hands the selected variable's
 * length to the document on OK. Init has to come before the first show, because showEvent then
 * loads the lengths for the rows present. From there on m_lengths keeps the choices by row number,
 * and the combo box only displays the selected row. Choosing or resetting works on m_lengths
 * alone; accept calls Store.
 */
#include "CDlgFieldLength.h"

#include "CCharSet.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr unsigned TextCaption = 56300;
constexpr unsigned TextKind = 56301;
constexpr unsigned TextLength = 56302;
constexpr unsigned TextReset = 56303;
constexpr unsigned TextHeader = 41893;
}  // namespace

CDlgFieldLength::CDlgFieldLength(QWidget* parent)
    : QDialog(parent), m_list(new CMibListCtrl(this)), m_combo(new QComboBox(this)), m_kind(new QLineEdit(this)),
      m_reset(new QPushButton(loadText(TextReset), this))
{
    setWindowTitle(loadText(TextCaption));
    m_list->setControlId(1793);
    m_kind->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto* form = new QFormLayout;
    form->addRow(loadText(TextKind), m_kind);
    form->addRow(loadText(TextLength), m_combo);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(m_reset, QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgFieldLength::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_reset, &QPushButton::clicked, this, &CDlgFieldLength::OnReset);
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { OnRowClicked(index.row()); });
    // The activated signal comes from a choice by the user, not from clear() or setCurrentIndex(),
    // so refilling the combo box for another row does not write into m_lengths.
    connect(m_combo, &QComboBox::activated, this, &CDlgFieldLength::OnLengthChosen);
    resize(460, 380);
}

void CDlgFieldLength::Init(CVisuDoc* doc, CMibListArray* entries)
{
    m_doc = doc;
    m_list->Init(doc, TextHeader);
    m_list->SetFlags(0);
    m_list->rows().setUseCounting(false);
    // Without entries the list keeps the rows it has, and the first show still reloads it.
    if (entries) {
        m_list->SetRowArray(entries);
        m_list->Reload(-1, false);
    }
}

void CDlgFieldLength::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CDlgFieldLength::OnInitDialog()
{
    // Set first, so that showing the dialog again, or calling this step before the show, does not
    // load the lengths a second time and lose the choices.
    m_initialised = true;
    m_list->Reload(-1, false);
    m_list->SelectItem(0);
    QVector<qint32> ids;
    // The ids are gathered after the reload and in row order, because Offered, Chosen and
    // SetChosen are later called with the list's row numbers.
    for (int i = 0; i < m_list->rows().GetCount(); ++i)
        ids.append(m_list->GetRow(i)->MibID);
    m_lengths.Load(m_doc, ids);
    if (selectedRow() >= 0)
        showRow(selectedRow());
}

int CDlgFieldLength::selectedRow() const
{
    const QList<int> rows = m_list->SelectedRows();
    // With several rows selected the first one counts; -1 stands for no selection, which the
    // callers test.
    return rows.isEmpty() ? -1 : rows.first();
}

void CDlgFieldLength::showRow(int row)
{
    const svMibList* entry = m_list->GetRow(row);
    if (!entry)
        return;
    QString kind;
    // Without a document the kind is shown as empty text.
    if (m_doc)
        m_doc->GetTypeName(kind, entry->MibType);
    m_kind->setText(kind);
    fillCombo(row);
}

void CDlgFieldLength::fillCombo(int row)
{
    m_combo->clear();
    m_combo->addItems(m_lengths.Offered(row));
    // Whole texts are compared, so a length of 1 does not find the entry 10.
    const int chosen = m_combo->findText(QString::number(m_lengths.Chosen(row)), Qt::MatchExactly);
    // A length that is not offered shows the first entry, and an empty combo box shows none. This
    // is display only: m_lengths keeps its value until the user chooses.
    m_combo->setCurrentIndex(chosen >= 0 ? chosen : (m_combo->count() > 0 ? 0 : -1));
}

void CDlgFieldLength::OnRowClicked(int row)
{
    if (row >= 0)
        showRow(row);
}

void CDlgFieldLength::OnLengthChosen(int index)
{
    const int row = selectedRow();
    if (row >= 0 && index >= 0)
        m_lengths.SetChosen(row, m_combo->itemText(index).toInt());
}

void CDlgFieldLength::OnReset()
{
    m_lengths.ResetChosen();
    // Only the visible combo box needs refilling; other rows are read from m_lengths when they are
    // clicked.
    if (selectedRow() >= 0)
        fillCombo(selectedRow());
}

void CDlgFieldLength::accept()
{
    const int row = selectedRow();
    if (const svMibList* entry = m_list->GetRow(row)) {
        // The cell width comes from the character set of the current font, otherwise from the
        // default set, and is 1 when neither exists.
        const CCharSet* set = m_doc ? m_doc->charSet(m_doc->currentFont()) : nullptr;
        if (!set && m_doc)
            set = m_doc->defaultCharSet();
        const int width = set ? set->cellWidth() : 1;
        // A length that would push a field past the panel's coordinates keeps the dialog open.
        if (FieldLengths::Store(m_doc, entry->MibID, m_lengths.Chosen(row), width) == -2)
            return;
    }
    // Reached also when no row is selected or Store returns something other than -2.
    QDialog::accept();
}
