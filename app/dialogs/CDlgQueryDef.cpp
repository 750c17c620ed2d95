/*
 * Lets the user enter or change a stored query and writes the result to the project database. Both
 * entry functions follow one path: fill the dialog's public members, call OnInitDialog to move
 * them into the controls, run it, then hand the members to StoredQueries and turn the outcome into
 * 1 or -1 through report. Accepting moves the control texts back into the members first.
 */
#include "CDlgQueryDef.h"

#include "CVisuDoc.h"
#include "ContextHelpRouter.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "DisplayDaoException.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "StoredQueries.h"
#include "UserMessages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextTitle = 82750;
constexpr unsigned TextName = 82751;
constexpr unsigned TextSql = 82752;

// 1 stored; a refusal or a database error is shown and gives -1.
int report(int rc, const dao::Error& error)
{
    if (rc == 0)
        return 1;
    // A positive code is itself the number of the message to show; with a negative one the details
    // are in the error object.
    if (rc > 0)
        DisplayUserMessage(unsigned(rc), CaptionError);
    else
        DisplayDaoException(error);
    return -1;
}

}  // namespace

CDlgQueryDef::CDlgQueryDef(QWidget* parent) : QDialog(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextTitle));
    m_name = new QLineEdit(this);
    SetDlgCtrlID(m_name, NameId);
    m_sql = new QPlainTextEdit(this);
    SetDlgCtrlID(m_sql, SqlId);
    auto* form = new QFormLayout;
    form->addRow(loadText(TextName), m_name);
    form->addRow(loadText(TextSql), m_sql);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(480, 320);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    InstallContextHelp(this);
}

void CDlgQueryDef::exchange(bool save, bool* ok)
{
    *ok = UpdateData(this, save, [this, save](CDataExchange* dx) {
        DDX_Text(dx, NameId, m_strName);
        DDV_MaxChars(dx, m_strName, StoredQueries::NameLength);
        // The SQL text is moved by hand in both directions and has no length check, unlike the
        // name.
        if (save)
            m_strSQL = m_sql->toPlainText();
        else
            m_sql->setPlainText(m_strSQL);
    });
}

void CDlgQueryDef::OnInitDialog()
{
    bool ok = false;
    exchange(false, &ok);
    // The flag is read only here, so it must be set before this call.
    if (m_bReadOnlyName) {
        m_name->setReadOnly(true);
        m_sql->setFocus();
    }
}

void CDlgQueryDef::accept()
{
    bool ok = false;
    exchange(true, &ok);
    // When the exchange fails, for example on a name that is too long, the dialog stays open with
    // the input kept.
    if (ok)
        QDialog::accept();
}

int NewStoredQuery(CVisuDoc* doc, QWidget* parent)
{
    if (!doc || !doc->GetDatabase())
        return 0;
    CDlgQueryDef dialog(parent);
    dialog.OnInitDialog();
    if (RunModal(dialog) != QDialog::Accepted)
        return 0;
    dao::Error error;
    // The error is passed by reference, so report sees what create has written into it.
    return report(StoredQueries::create(doc->GetDatabase(), dialog.m_strName, dialog.m_strSQL, &error), error);
}

int EditStoredQuery(CVisuDoc* doc, const QString& name, QWidget* parent)
{
    if (!doc || !doc->GetDatabase())
        return 0;
    CDlgQueryDef dialog(parent);
    // The stored text goes straight into the member that OnInitDialog loads from; if it cannot be
    // read, no dialog appears and the result equals a cancel.
    if (!StoredQueries::text(doc->GetDatabase(), name, &dialog.m_strSQL))
        return 0;
    dialog.m_strName = name;
    dialog.m_bReadOnlyName = 1;
    dialog.OnInitDialog();
    if (RunModal(dialog) != QDialog::Accepted)
        return 0;
    dao::Error error;
    return report(StoredQueries::replace(doc->GetDatabase(), name, dialog.m_strSQL, &error), error);
}
