/*
 * Asks for a character code or a range of codes in one text field. m_input holds the entry and
 * supplies the numbers, while the field passes it every change. The range flag decides which run
 * method opens the dialog.
 */
#include "CCodeRangeDlg.h"

#include "ControlIds.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCodeRangeDlg::CCodeRangeDlg(bool range, unsigned captionId, unsigned labelId, QWidget* parent)
    : QDialog(parent), m_input(range)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(captionId));
    auto* label = new QLabel(loadText(labelId), this);
    SetDlgCtrlID(label, Label);
    m_edit = new QLineEdit(m_input.text(), this);
    SetDlgCtrlID(m_edit, Code);
    label->setBuddy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_input.setText(text);
        // The input may keep a text other than the one typed, and the field then shows that one.
        // Setting it emits textChanged again; the comparison stops this once both agree.
        if (m_edit->text() != m_input.text())
            m_edit->setText(m_input.text());
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Ok), 1);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCodeRangeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCodeRangeDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    m_edit->selectAll();
    m_edit->setFocus();
}

int CCodeRangeDlg::runRange(int* start, int* end)
{
    if (!m_input.isRange())
        return 2;
    // The outputs are written after Cancel too, so the result tells whether to use them.
    const int result = RunModal(*this) == QDialog::Accepted ? 1 : 2;
    *start = m_input.start();
    *end = m_input.end();
    return result;
}

int CCodeRangeDlg::runSingle(int* code)
{
    // On this early return *code is left untouched.
    if (m_input.isRange())
        return 2;
    const int result = RunModal(*this) == QDialog::Accepted ? 1 : 2;
    *code = m_input.start();
    return result;
}
