/*
 * Shows up to four lines of progress text in a modeless window and keeps its owner disabled as
 * long as the object lives. Cancelling only stores a code in the caller's int, so the running work
 * has to look there and stop by itself. That int and the owner must outlive the dialog.
 */
#include "ReportProgressDialog.h"

#include "ControlIds.h"
#include "LanguagePack.h"
#include "ProgramGlobals.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ReportProgressDialog::ReportProgressDialog(QWidget* owner, int* error)
    : QDialog(owner), m_error(error), m_owner(owner)
{
    setWindowTitle(g_strProductName);
    setModal(false);
    auto* form = new QFormLayout;
    const unsigned labels[4] = {53956, 53957, 53958, 0};
    for (int i = 0; i < 4; ++i) {
        m_items[i] = new QLabel;
        SetDlgCtrlID(m_items[i], 201 + i);
        // The fourth line has no caption and spans the row.
        if (labels[i])
            form->addRow(loadText(labels[i]), m_items[i]);
        else
            form->addRow(m_items[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &ReportProgressDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (m_owner)
        m_owner->setEnabled(false);
    // The dialog itself stays usable while its owner is disabled.
    setEnabled(true);
    // Shown before the move, because only then does rect() have its final size for centring.
    show();
    if (m_owner)
        move(m_owner->geometry().center() - rect().center());
}

ReportProgressDialog::~ReportProgressDialog()
{
    if (m_owner)
        m_owner->setEnabled(true);
}

// Items are numbered 201 to 204; others are ignored.
void ReportProgressDialog::setItem(int item, const QString& text)
{
    if (item >= 201 && item <= 204)
        m_items[item - 201]->setText(text);
}

QString ReportProgressDialog::itemText(int item) const
{
    return item >= 201 && item <= 204 ? m_items[item - 201]->text() : QString();
}

// The base call is left out on purpose of the flow: the window stays open after Cancel or Escape.
void ReportProgressDialog::reject()
{
    if (m_error)
        *m_error = 2;
}
