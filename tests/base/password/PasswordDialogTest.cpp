// The new-password and password dialogs and g_PasswordDlg: the two-stage entry, Enter on
// an empty password, suppression by the settings, and callers of several threads.
#include "CPasswordDlg.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"
#include "ScriptedPrompts.h"
#include "TestApplication.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Gives each test its own settings file, a loaded language pack and password requests switched on.
// The globals it sets are put back in TearDown, since they outlive the fixture. Message boxes end
// up in prompts, where mismatchShown looks for them.
class PasswordDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(dir.isValid());
        // A test may write the PasswordRequest setting. With the file in the fixture's temporary
        // directory, that value cannot reach the next test.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_bDisplayPasswordDlg = 1;
    }
    void TearDown() override
    {
        // The runners installed by the tests capture local variables by reference. They must be
        // gone before another test opens a dialog.
        SetModalRunner(nullptr);
        g_bDisplayPasswordDlg = 0;
        setCurrentLanguagePack(nullptr);
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        // keyClicks adds to what is already in the field, so the old text has to go first.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    bool mismatchShown() const
    {
        // The box is recognised by its text number, 8723, in the caption or the text, which keeps
        // the test independent of the wording.
        for (const auto& p : prompts.prompts())
            if (p.caption.contains(QStringLiteral("8723")) || p.text.contains(QStringLiteral("8723")))
                return true;
        return false;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
};

// Stage 1 takes the password and stage 0 its confirmation. The first OnOK only opens the
// confirmation field; the second one compares the two texts, and either accepts the dialog or
// starts again at stage 1.
TEST_F(PasswordDialog, ConfirmationMustMatchExactly)
{
    CDlgNewPassword dialog;
    dialog.show();
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    type(dialog.passwordEdit(), QStringLiteral("Secret1"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_FALSE(dialog.confirmEdit()->isEnabled());
    dialog.OnOK();
    EXPECT_EQ(dialog.stage(), 0);
    EXPECT_TRUE(dialog.confirmEdit()->isEnabled());
    EXPECT_TRUE(dialog.confirmLabel()->isEnabled());

    // One differing character at the end is enough for a mismatch. Both fields are then emptied
    // and locked back to the first stage, so the user has to enter the password twice again.
    type(dialog.confirmEdit(), QStringLiteral("Secret2"));
    dialog.OnOK();
    EXPECT_TRUE(mismatchShown());
    EXPECT_TRUE(dialog.passwordEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.confirmEdit()->text().isEmpty());
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_FALSE(dialog.confirmEdit()->isEnabled());
    EXPECT_EQ(dialog.stage(), 1);
    // Rejected is also the result of a QDialog that has not been closed, so this shows that the
    // mismatch did not accept it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    type(dialog.passwordEdit(), QStringLiteral("Secret1"));
    dialog.OnOK();
    type(dialog.confirmEdit(), QStringLiteral("secret1"));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "letter case counts";
    type(dialog.passwordEdit(), QStringLiteral("Secret1"));
    dialog.OnOK();
    type(dialog.confirmEdit(), QStringLiteral("Secret1"));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PasswordDialog, EditingThePasswordWithdrawsTheConfirmation)
{
    CDlgNewPassword dialog;
    dialog.show();
    type(dialog.passwordEdit(), QStringLiteral("abc"));
    dialog.OnOK();
    type(dialog.confirmEdit(), QStringLiteral("ab"));
    // The key goes to the password field while the confirmation is half typed. Whatever was
    // confirmed so far belonged to "abc" and no longer to "abcd", so it is dropped and the stage
    // goes back to 1.
    QTest::keyClick(dialog.passwordEdit(), Qt::Key_D);
    EXPECT_TRUE(dialog.confirmEdit()->text().isEmpty());
    EXPECT_FALSE(dialog.confirmEdit()->isEnabled());
    EXPECT_FALSE(dialog.confirmLabel()->isEnabled());
    EXPECT_EQ(dialog.stage(), 1);
}

TEST_F(PasswordDialog, EnterOnAnEmptyPasswordCancels)
{
    // The runner takes the place of the modal loop: g_PasswordDlg hands it the dialog, and the
    // value it returns counts as the dialog's result.
    SetModalRunner([](QDialog& d) {
        // The cast relies on the second argument of g_PasswordDlg: 1 brings up CDlgNewPassword, 0
        // brings up CDlgPassword. A runner has to match the call it serves.
        auto& dialog = static_cast<CDlgNewPassword&>(d);
        dialog.show();
        QTest::keyClick(dialog.passwordEdit(), Qt::Key_Return);
        return dialog.result();
    });
    // Starts as true, so that false afterwards proves the call wrote it.
    bool entered = true;
    EXPECT_TRUE(g_PasswordDlg(nullptr, 1, &entered).isEmpty());
    EXPECT_FALSE(entered);
}

TEST_F(PasswordDialog, SuppressedRequestShowsNothing)
{
    int shown = 0;
    SetModalRunner([&shown](QDialog&) {
        ++shown;
        return int(QDialog::Accepted);
    });
    struct Case {
        int display;
        int request;
    };
    // Each row switches off just one of the two settings. Either one alone must suppress the
    // request for a new password.
    for (const Case c : {Case{1, 0}, Case{0, 1}}) {
        g_bDisplayPasswordDlg = c.display;
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("PasswordRequest"), c.request);
        bool entered = true;
        EXPECT_TRUE(g_PasswordDlg(nullptr, 1, &entered).isEmpty());
        EXPECT_FALSE(entered);
    }
    EXPECT_EQ(shown, 0);
    // The password dialog itself is not subject to them.
    EXPECT_TRUE(g_PasswordDlg(nullptr, 0).isEmpty());
    // The last row left g_bDisplayPasswordDlg at 0, and the dialog of kind 0 still came up. Its
    // answer is empty only because the runner accepts without typing anything.
    EXPECT_EQ(shown, 1);
}

TEST_F(PasswordDialog, ReturnsWhatWasConfirmedCutTo255)
{
    const QString longPassword(300, u'x');
    SetModalRunner([&](QDialog& d) {
        auto& dialog = static_cast<CDlgPassword&>(d);
        dialog.passwordEdit()->setText(longPassword);
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        dialog.okButton()->click();
        return dialog.result();
    });
    bool entered = false;
    EXPECT_EQ(g_PasswordDlg(nullptr, 0, &entered), QString(255, u'x'));
    EXPECT_TRUE(entered);
}

TEST_F(PasswordDialog, NestedCallOnTheGuiThreadAnswersAtOnce)
{
    // A value that is neither empty nor a password tells an empty answer apart from a nested call
    // that never returned one.
    QString inner = QStringLiteral("unset");
    SetModalRunner([&](QDialog& d) {
        // The outer dialog cannot finish before this runner returns, so a nested call that waited
        // for it would block forever. It has to come back empty without running a second dialog.
        inner = g_PasswordDlg(nullptr, 0);
        auto& dialog = static_cast<CDlgPassword&>(d);
        dialog.passwordEdit()->setText(QStringLiteral("outer"));
        dialog.accept();
        return dialog.result();
    });
    EXPECT_EQ(g_PasswordDlg(nullptr, 0), QStringLiteral("outer"));
    EXPECT_TRUE(inner.isEmpty());
}

TEST_F(PasswordDialog, TwoThreadsGetTwoDialogsOneAfterTheOther)
{
    // Counts the runners in progress. A runner that finds it above zero on entry has been started
    // inside another one, and records that in overlapped.
    std::atomic<int> open{0};
    std::atomic<int> overlapped{0};
    int shown = 0;
    SetModalRunner([&](QDialog& d) {
        // The workers only ask; the dialog itself must run on the application's thread. This is
        // also why shown can be a plain int.
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        if (open.fetch_add(1) != 0)
            overlapped = 1;
        ++shown;
        // While this dialog is up, the other caller must wait.
        for (int i = 0; i < 5; ++i) {
            // Handling events here gives the second thread's request every chance to arrive while
            // the first dialog is open, so a missing wait would show up as an overlap.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(5);
        }
        auto& dialog = static_cast<CDlgPassword&>(d);
        dialog.passwordEdit()->setText(QStringLiteral("pw%1").arg(shown));
        dialog.accept();
        open.fetch_sub(1);
        return dialog.result();
    });
    QString first, second;
    std::atomic<int> done{0};
    std::thread a([&] { first = g_PasswordDlg(nullptr, 0); ++done; });
    std::thread b([&] { second = g_PasswordDlg(nullptr, 0); ++done; });
    // Wait by the clock: on a loaded machine a worker may ask only after many idle passes.
    QElapsedTimer clock;
    clock.start();
    // The workers are blocked until this thread runs their dialogs, so it must keep handling
    // events. Joining them right away would deadlock.
    while (done < 2 && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    a.join();
    b.join();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(overlapped, 0);
    // Either thread may come first, so the test cannot say who gets "pw1" and who "pw2", only that
    // the answers differ.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(second.isEmpty());
}

}  // namespace
