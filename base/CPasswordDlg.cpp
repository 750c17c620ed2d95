/*
 * Runs one modal password dialog at a time and returns the typed text. g_PasswordDlg takes
 * g_PasswordDialogLock, moves a worker's request to the user-interface thread and lets
 * runPasswordDialog choose between the two dialogs, with g_dialogOpen turning away nested
 * requests. The new-password dialog works in two stages kept in m_nStage: OK first unlocks the
 * confirmation, then compares both entries. Editing the password returns it to the first stage.
 */
#include "CPasswordDlg.h"

#include "ControlIds.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"
#include "UserMessages.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextMismatch = 8723;
constexpr unsigned TextNewTitle = 13005;
constexpr unsigned TextPasswordLabel = 13006;
constexpr unsigned TextPasswordTitle = 13007;
constexpr unsigned TextConfirmLabel = 13008;
constexpr int MaxPasswordLength = 255;

// Set while a password dialog runs on the user-interface thread (that thread only).
bool g_dialogOpen = false;

QLineEdit* makePasswordEdit(QWidget* parent, int id)
{
    auto* edit = new QLineEdit(parent);
    SetDlgCtrlID(edit, id);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Hands back the OK button disabled and without a connection: each dialog connects it to its own
// slot and enables it once there is text. Cancel already rejects the dialog.
QPushButton* addButtons(QDialog* dialog, QVBoxLayout* layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Ok), 1);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Cancel), 2);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    return ok;
}

bool askNewPassword()
{
    // Both switches must be on. When either is off the caller gets empty text and *entered false,
    // just as after Cancel.
    return g_bDisplayPasswordDlg != 0 &&
           ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("PasswordRequest"), 1) != 0;
}

// On the user-interface thread.
QString runPasswordDialog(QWidget* parent, int newPassword, bool* entered)
{
    *entered = false;
    if (newPassword && !askNewPassword())
        return {};
    // Stays set as long as the dialog is up, because events handled meanwhile can bring another
    // request on this same thread.
    g_dialogOpen = true;
    QString text;
    if (newPassword) {
        CDlgNewPassword dialog(parent);
        if (RunModal(dialog) == QDialog::Accepted) {
            // Read while the dialog still exists, since its destructor clears the edits. The cut
            // comes after OnOK compared the full entries: 300 equal characters are accepted and
            // return the first 255, but entries that differ at character 280 are a mismatch.
            text = dialog.password().left(MaxPasswordLength);
            *entered = true;
        }
    } else {
        CDlgPassword dialog;
        if (RunModal(dialog) == QDialog::Accepted) {
            text = dialog.password().left(MaxPasswordLength);
            *entered = true;
        }
    }
    g_dialogOpen = false;
    return text;
}

}  // namespace

// ---- New-password dialog ------------------------------------------------------------------

CDlgNewPassword::CDlgNewPassword(QWidget* parent) : QDialog(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextNewTitle));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(loadText(TextPasswordLabel), this);
    m_password = makePasswordEdit(this, PasswordEdit);
    label->setBuddy(m_password);
    m_confirmLabel = new QLabel(loadText(TextConfirmLabel), this);
    SetDlgCtrlID(m_confirmLabel, ConfirmLabel);
    m_confirm = makePasswordEdit(this, ConfirmEdit);
    m_confirmLabel->setBuddy(m_confirm);
    layout->addWidget(label);
    layout->addWidget(m_password);
    layout->addWidget(m_confirmLabel);
    layout->addWidget(m_confirm);
    m_ok = addButtons(this, layout);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CDlgNewPassword::OnOK);
    // textEdited reports typing only, not clear() or setText(), so clearEntries does not come back
    // through OnChangePassword.
    connect(m_password, &QLineEdit::textEdited, this, &CDlgNewPassword::OnChangePassword);
    // The filter sees Enter in the password edit before the edit and the dialog do.
    m_password->installEventFilter(this);
    m_confirm->setEnabled(false);
    m_confirmLabel->setEnabled(false);
    setMinimumWidth(300);
}

// The edits are children that the base class deletes later, so they can still be cleared here.
CDlgNewPassword::~CDlgNewPassword() { clearEntries(); }

QString CDlgNewPassword::password() const { return m_password->text(); }

void CDlgNewPassword::clearEntries()
{
    m_password->clear();
    m_confirm->clear();
}

// Any edit of the password makes a confirmation worthless, so it is emptied and locked and OK
// means the first stage again. This also keeps the password from being empty in stage 0.
void CDlgNewPassword::OnChangePassword()
{
    m_ok->setEnabled(!m_password->text().isEmpty());
    m_confirm->clear();
    m_confirm->setEnabled(false);
    m_confirmLabel->setEnabled(false);
    m_nStage = 1;
}

// Called by the OK button and by eventFilter. The first call with a password opens the
// confirmation and keeps the dialog up; the second closes it if both entries match. An empty
// confirmation counts as a mismatch, as the password is not empty by then.
void CDlgNewPassword::OnOK()
{
    if (m_nStage == 1) {
        if (m_password->text().isEmpty())
            return;
        m_nStage = 0;
        m_confirm->setEnabled(true);
        m_confirmLabel->setEnabled(true);
        m_confirm->setFocus();
        return;
    }
    if (m_confirm->text() == m_password->text()) {
        accept();
        return;
    }
    DisplayUserMessage(TextMismatch, CaptionError);
    clearEntries();
    // The state is reset by hand, since clearing the edits in code does not trigger
    // OnChangePassword.
    m_nStage = 1;
    m_ok->setEnabled(false);
    m_password->setFocus();
    m_confirm->setEnabled(false);
    m_confirmLabel->setEnabled(false);
}

bool CDlgNewPassword::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_password && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // With OK disabled the press is swallowed and only remembered; the decision falls on
        // release. With OK enabled the press passes on and the dialog's default button handles it.
        if (enter && event->type() == QEvent::KeyPress && !m_ok->isEnabled()) {
            m_bEnter = 1;
            return true;
        }
        // m_bEnter ties the release to a press seen here. An Enter pressed in another window, such
        // as a message box, and released over this edit must not close the dialog.
        if (enter && event->type() == QEvent::KeyRelease && m_bEnter) {
            m_bEnter = 0;
            // Enter on an empty password leaves; a password typed meanwhile goes the OK way.
            if (m_ok->isEnabled())
                OnOK();
            else
                reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Password dialog ----------------------------------------------------------------------

CDlgPassword::CDlgPassword(QWidget* parent) : QDialog(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextPasswordTitle));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(loadText(TextPasswordLabel), this);
    m_password = makePasswordEdit(this, PasswordEdit);
    label->setBuddy(m_password);
    layout->addWidget(label);
    layout->addWidget(m_password);
    m_ok = addButtons(this, layout);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // textChanged also reports text set in code, so OK follows the content however it came in.
    connect(m_password, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_ok->setEnabled(!text.isEmpty()); });
    setMinimumWidth(300);
}

CDlgPassword::~CDlgPassword() { m_password->clear(); }

QString CDlgPassword::password() const { return m_password->text(); }

// ---- Entry --------------------------------------------------------------------------------

QString g_PasswordDlg(QWidget* parent, int newPassword, bool* entered)
{
    // A local flag, because runPasswordDialog writes through its pointer without a test while the
    // caller may pass null.
    bool confirmed = false;
    QString text;
    // Without an application object neither branch runs, and the answer is empty and not
    // confirmed.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        // A nested call would wait on the dialog below it for ever.
        if (!g_dialogOpen) {
            // A worker holding the lock waits for this thread to show its dialog.
            while (!g_PasswordDialogLock.tryLock(5))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Tested again because the waiting loop handled events, which may have run other
            // requests.
            if (!g_dialogOpen)
                text = runPasswordDialog(parent, newPassword, &confirmed);
            g_PasswordDialogLock.unlock();
        }
    } else if (app) {
        // Held until the dialog is finished, so requests from several workers are shown one after
        // the other.
        QMutexLocker lock(&g_PasswordDialogLock);
        // The lambda uses this function's locals by reference; the blocking call keeps them alive
        // until it has run. It would deadlock on the application's own thread, hence the separate
        // branch above.
        QMetaObject::invokeMethod(
            app, [&] { text = g_dialogOpen ? QString() : runPasswordDialog(parent, newPassword, &confirmed); },
            Qt::BlockingQueuedConnection);
    }
    if (entered)
        *entered = confirmed;
    return text;
}
