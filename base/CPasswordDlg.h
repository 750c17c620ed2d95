#pragma once
// Asking for a password: the new-password dialog makes the user type it twice, the
// password dialog asks once. g_PasswordDlg runs them one at a time in the process, on the
// user-interface thread whichever thread asks.
//
//     bool entered = false;
//     const QString password = g_PasswordDlg(parent, 1, &entered);
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class CDlgNewPassword : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 13005;
    static constexpr int PasswordEdit = 1787;
    static constexpr int ConfirmEdit = 1788;
    static constexpr int ConfirmLabel = 1789;

    explicit CDlgNewPassword(QWidget* parent = nullptr);
    ~CDlgNewPassword() override;

    // Change notification of the password edit.
    void OnChangePassword();
    // The OK button: first the password, then its confirmation.
    void OnOK();
    // The typed password and its confirmation are wiped.
    void clearEntries();

    QString password() const;
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* confirmEdit() const { return m_confirm; }
    QLabel* confirmLabel() const { return m_confirmLabel; }
    QPushButton* okButton() const { return m_ok; }
    int stage() const { return m_nStage; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_password;
    QLineEdit* m_confirm;
    QLabel* m_confirmLabel;
    QPushButton* m_ok;
    int m_nStage = 1;  // 1 typing the password, 0 expecting the confirmation
    int m_bEnter = 0;
};

class CDlgPassword : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 13007;
    static constexpr int PasswordEdit = 1787;

    explicit CDlgPassword(QWidget* parent = nullptr);
    ~CDlgPassword() override;

    QString password() const;
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLineEdit* m_password;
    QPushButton* m_ok;
};

// Asks for a password (newPassword non-zero: a new one, typed twice) and returns it, at
// most 255 characters; empty when cancelled or not asked. *entered tells whether the user
// confirmed one. The new-password dialog is only shown while g_bDisplayPasswordDlg is set
// and "PasswordRequest" of the program settings is not 0. A call while a password dialog
// is open on the user-interface thread answers empty at once.
QString g_PasswordDlg(QWidget* parent, int newPassword, bool* entered = nullptr);
