/*
 * Asks the user for a new name or, in mode 1, for a start number, and refuses a name that is
 * already taken. The caller sets the mode, the name and the combo box or name list before the
 * dialog runs, because OnInitDialog reads them once when it is first shown or accepted.
 * DoDataExchange carries the text both ways, and accept closes the dialog only when that exchange
 * succeeds. A derived dialog keeps its own caption through all this, and EditStartNumber wraps the
 * number mode in one call.
 */
#include "CDlgRename.h"

#include "CHelp.h"
#include "ContextHelpRouter.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "ObjectNameRules.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Limits both the typing in the edit and the check on the way back, so the two stay in agreement.
constexpr int kNameLength = 31;
constexpr unsigned TextNumberTitle = 900;
constexpr unsigned TextNumberLabel = 901;
constexpr unsigned TextRenameTitle = 51712;
constexpr unsigned TextNameLabel = 40705;

bool comboHasEntry(const QComboBox* combo, const QString& text)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

CDlgRename::CDlgRename(QWidget* parent) : QDialog(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    setWindowTitle(loadText(TextRenameTitle));
    m_label = new QLabel(loadText(TextNameLabel), this);
    SetDlgCtrlID(m_label, Label);
    m_edit = new QLineEdit(this);
    SetDlgCtrlID(m_edit, NameEdit);
    m_label->setBuddy(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Ok), 1);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgRename::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgRename::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    setMinimumWidth(320);
    InstallContextHelp(this, [this](int controlId, const QPoint& pos) { return OnContextHelp(controlId, pos); });
}

void CDlgRename::OnInitDialog()
{
    // Both showEvent and accept come here. A second run would overwrite the user's text and the
    // remembered old name.
    if (m_initialized)
        return;
    m_initialized = true;
    m_strOldName = m_strName;
    m_edit->setMaxLength(kNameLength);
    if (m_nMode == 1) {
        // The pattern also matches an empty text, so the number may be left blank. The edit owns
        // the validator.
        m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edit));
        m_label->setText(loadText(TextNumberLabel));
        setWindowTitle(loadText(TextNumberTitle));
    }
    CDataExchange dx(this, false);
    DoDataExchange(&dx);
    m_edit->selectAll();
    m_edit->setFocus();
}

bool CDlgRename::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, NameEdit, m_strName);
    DDV_MaxChars(dx, m_strName, kNameLength);
    // Filling the controls ends here; the test for used names is only for text coming back.
    if (dx->failed() || !dx->m_bSaveAndValidate)
        return !dx->failed();
    bool passes;
    // The old name is let through, since it may well be among the entries itself. With a combo box
    // set, the name list is not consulted; without one, numbers skip the test.
    if (m_pComboBox)
        passes = m_strName == m_strOldName || !comboHasEntry(m_pComboBox, m_strName);
    else
        passes = m_nMode == 1 || m_NameList.GetCount() == 0 || m_NameList.FindInList(m_strName) <= 0;
    if (!passes) {
        DisplayUserMessage(TextNameUsed, CaptionWarning, MessageBox::Ok | MessageBox::IconWarning, m_strName);
        dx->Fail();
    }
    return !dx->failed();
}

void CDlgRename::accept()
{
    // If the dialog was never shown, the edit is still empty, and reading it would wipe the name
    // given by the caller.
    OnInitDialog();
    CDataExchange dx(this, true);
    if (DoDataExchange(&dx))
        QDialog::accept();
}

void CDlgRename::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

unsigned long CDlgRename::OnContextHelp(int controlId, const QPoint& globalPos)
{
    CHelp help;
    return help.OnHelp(HelpRequest{controlId, globalPos}, nullptr);
}

CDlgRenameAndSaveAs::CDlgRenameAndSaveAs(const QString& caption, QWidget* parent)
    : CDlgRename(parent), m_strCaption(caption.isEmpty() ? loadText(TextRenameTitle) : caption)
{
    setWindowTitle(m_strCaption);
}

bool CDlgRenameAndSaveAs::DoDataExchange(CDataExchange* dx)
{
    const bool ok = CDlgRename::DoDataExchange(dx);
    // In mode 1 OnInitDialog sets the number title before it starts the exchange, so the caption
    // is put back here.
    setWindowTitle(m_strCaption);
    return ok;
}

// The string passes the start value in and the result out, so it must not be null. On cancel it
// stays unchanged.
bool EditStartNumber(QString* number, QWidget* parent)
{
    CDlgRename dialog(parent);
    dialog.m_nMode = 1;
    dialog.m_strName = *number;
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    *number = dialog.m_strName;
    return true;
}
