/*
 * Lets the user pick or type the name of a conversion table pair. The stored names fill a list,
 * each change of the list's current row is copied into the name field, and the field's text is the
 * result. Save leaves the field open for typing and ties the OK button to it; Load locks the
 * field, so it just mirrors the list.
 */
#include "CTableNameDlg.h"

#include "CConvertTableSet.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "UserMessages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr unsigned TextSaveCaption = 9085;
constexpr unsigned TextFirstRecord = 9086;
constexpr unsigned TextLoadCaption = 65634;
constexpr unsigned TextName = 65635;
}  // namespace

CTableNameDlg::CTableNameDlg(CConvertTableSet& tables, Mode mode, QWidget* parent)
    : QDialog(parent), m_tables(tables), m_mode(mode)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(mode == Save ? TextSaveCaption : TextLoadCaption));
    m_names = new QListWidget(this);
    SetDlgCtrlID(m_names, Names);
    m_name = new QLineEdit(this);
    SetDlgCtrlID(m_name, Name);
    m_name->setEnabled(mode == Save);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    SetDlgCtrlID(m_ok, 1);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTableNameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTableNameDlg::reject);
    auto* form = new QFormLayout;
    form->addRow(loadText(TextName), m_name);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_names, 1);
    layout->addLayout(form);
    layout->addWidget(buttons);

    m_names->addItems(tables.ListNames());
    // Both connections come before the first row is selected, so that selection already fills the
    // name field.
    connect(m_names, &QListWidget::currentTextChanged, m_name, &QLineEdit::setText);
    connect(m_name, &QLineEdit::textChanged, this, &CTableNameDlg::updateOk);
    if (m_names->count() > 0)
        m_names->setCurrentRow(0);
    updateOk();
}

// Zero is a match here: the position of the first record.
bool CTableNameDlg::isFirstRecord(const QString& name) const { return m_tables.Find(name) == 0; }

void CTableNameDlg::updateOk()
{
    // Load leaves OK as it was created, enabled.
    if (m_mode == Save)
        m_ok->setEnabled(!isFirstRecord(name()));
}

QString CTableNameDlg::name() const { return m_name->text(); }

int CTableNameDlg::run() { return RunModal(*this) == QDialog::Accepted ? 1 : 2; }

void CTableNameDlg::accept()
{
    // Repeats the button's test because accept can also be called directly; after the message the
    // dialog stays open with its text.
    if (m_mode == Save && isFirstRecord(name())) {
        DisplayUserMessage(TextFirstRecord, CaptionError);
        return;
    }
    QDialog::accept();
}
