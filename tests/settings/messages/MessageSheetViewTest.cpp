// The message sheets offscreen, opened as a user opens them from the object lists (the
// document's EditObject): a new error message, a refused flag combination, the demo's
// message with its reference, and the system message sheet's number lock.
#include "MessageFixture.h"

#include "CCBObjektName.h"
#include "CPageFunction.h"
#include "CPagePc.h"
#include "CPageMessage.h"
#include "CPageSystemMessage.h"
#include "CRefEdit.h"
#include "CSheetStoermeld.h"
#include "CSheetSystemMSG.h"
#include "MessageTexts.h"
#include "ModalDialogs.h"
#include "ViewFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace msgtest;

namespace {

// Base classes are constructed in the order they are listed, so deriving from this one first calls
// viewTestApp before any part of MessageFixture is built. Qt needs its application object before
// the first widget.
struct MessageViewApplicationFirst {
    MessageViewApplicationFirst() { viewTestApp(); }
};

class MessageSheetViewTest : private MessageViewApplicationFirst, public MessageFixture {
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        installMessageSheets();
    }
    void TearDown() override
    {
        // The runners are lambdas that capture locals of the finished test by reference, so none
        // may stay installed after it.
        SetModalRunner(nullptr);
        MessageFixture::TearDown();
    }
    // Saves a picture of the sheet when VISTREL_SHOTS names a folder.
    static void shot(QWidget& sheet, const char* name)
    {
        const QByteArray folder = qgetenv("VISTREL_SHOTS");
        if (!folder.isEmpty())
            sheet.grab().save(QString::fromLocal8Bit(folder) + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
    }
};

TEST_F(MessageSheetViewTest, NewErrorMessageFromTheList)
{
    qint32 stored = 0;
    // The runner plays the user: it is handed the dialog while EditObject is still running, works
    // on it and returns its result. If it were not called, stored would stay 0 and the ASSERT_GT
    // below would fail.
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetStoermeld&>(dialog);
        sheet.show();
        CPageMessage* page = sheet.messagePage();
        EXPECT_TRUE(page->box(msgflags::Window)->isChecked());
        EXPECT_FALSE(page->box(msgflags::Quit)->isEnabled());
        page->nameCombo()->setEditText(QStringLiteral("DoorOpen"));
        page->numberEdit()->setText(QStringLiteral("12"));
        page->textEdit()->setText(QStringLiteral("Door open"));
        // Text set from code is announced by hand here, in place of the notice that typing would
        // cause.
        page->textEdit()->NotifyChanged();
        // Unlike setChecked, click() does nothing on a disabled button, so the stored flag also
        // shows that the panel offers Horn.
        page->box(msgflags::Horn)->click();
        sheet.model().plc().SetBitArrayInfo(20, QString());
        shot(sheet, "error-message");
        sheet.accept();
        // Read inside the runner, while the sheet is certain to exist; the id returned by
        // EditObject is compared with it afterwards.
        stored = sheet.model().ResultId();
        return int(sheet.result());
    });
    const int id = doc->EditObject('E', 0, nullptr);
    ASSERT_GT(stored, 0);
    EXPECT_EQ(id, stored);
    const svERRORMSG row = message(id);
    EXPECT_EQ(row.Name, QStringLiteral("DoorOpen"));
    EXPECT_EQ(row.ErrorNumber, 12);
    // 0x0102 is Window, 0x0100, checked from the start, plus Horn, 0x0002, clicked above.
    EXPECT_EQ(quint16(row.ErrorGroup), 0x0102);
    EXPECT_EQ(row.BitOffset, 20);
}

TEST_F(MessageSheetViewTest, QuitWithoutWindowKeepsTheSheetOpen)
{
    bool stayedOpen = false;
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetStoermeld&>(dialog);
        sheet.show();
        CPageMessage* page = sheet.messagePage();
        // setChecked changes a box even when it is disabled, which lets the test build a
        // combination that clicking might not reach.
        page->box(msgflags::Window)->setChecked(false);
        page->box(msgflags::Quit)->setChecked(true);
        sheet.accept();
        // An accepted dialog is hidden, so being visible right after accept() means that the check
        // refused the save.
        stayedOpen = sheet.isVisible();
        EXPECT_TRUE(lastPromptIs(MessageText::QuitWithoutWindow));
        // The sheet is still open at this point and has to be closed by cancelling; EditObject
        // then returns 0 and the flags in the row stay 0.
        sheet.reject();
        return int(sheet.result());
    });
    EXPECT_EQ(doc->EditObject('E', ids.overheat, nullptr), 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(message(ids.overheat).ErrorGroup, 0);
}

TEST_F(MessageSheetViewTest, DemoAlarmShowsItsReferenceAndStatusMessageItsCaption)
{
    // As in the program: the function page and the PLC connection page join the sheet.
    installFunctionPage();
    installPlcConnectionPage();
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetStoermeld&>(dialog);
        sheet.show();
        EXPECT_EQ(sheet.GetPageCount(), 3);
        // The runner returns a value, so a fatal ASSERT cannot be used in it. This condition keeps
        // the page switches from running with fewer pages than expected.
        if (sheet.GetPageCount() == 3) {
            sheet.SetActivePage(2);
            shot(sheet, "error-message-plc");
            sheet.SetActivePage(1);
            shot(sheet, "error-message-functions");
            // Back to the message page after the two pictures, before its fields are checked.
            sheet.SetActivePage(0);
        }
        EXPECT_EQ(sheet.messagePage()->textEdit()->text(), QStringLiteral("Boiler alarm at {Temperature}"));
        EXPECT_EQ(sheet.messagePage()->nameCombo()->currentText(), QStringLiteral("BoilerAlarm"));
        EXPECT_TRUE(sheet.messagePage()->box(msgflags::Printer)->isChecked());
        sheet.reject();
        return int(sheet.result());
    });
    doc->EditObject('E', ids.boilerAlarm, nullptr);
    QString caption;
    // Replaces the first runner. It uses nothing beyond QDialog, as only the caption and a picture
    // are wanted from the status message.
    SetModalRunner([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        shot(dialog, "status-message");
        dialog.reject();
        return int(dialog.result());
    });
    doc->EditObject('F', ids.pumpRunning, nullptr);
    EXPECT_EQ(caption, loadText(MessageText::StatusCaption));
}

TEST_F(MessageSheetViewTest, SystemMessageNumberLockAndStore)
{
    // A row with number 120 is written directly, because the sheet is expected to lock number and
    // priority for it, while the demo's own message opened later leaves the number free.
    svSYSTEMMSG fixed;
    doc->recordset(TabSystemMsg)->Read(0, &fixed);
    fixed.CommonID = doc->GetNewMasterID();
    fixed.Name = QStringLiteral("Battery");
    fixed.ErrorNumber = 120;
    ASSERT_EQ(doc->recordset(TabSystemMsg)->Write(fixed.CommonID, &fixed), 0);
    // Starts as false, so the later check also fails if the runner was never called.
    bool locked = false;
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetSystemMSG&>(dialog);
        sheet.show();
        locked = !sheet.messagePage()->numberEdit()->isEnabled() && !sheet.messagePage()->prioEdit()->isEnabled();
        sheet.reject();
        return int(sheet.result());
    });
    doc->EditObject('I', fixed.CommonID, nullptr);
    EXPECT_TRUE(locked);

    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetSystemMSG&>(dialog);
        sheet.show();
        EXPECT_TRUE(sheet.windowTitle().startsWith(QStringLiteral("System message"))) << sheet.windowTitle().toStdString();
        CPageSystemMessage* page = sheet.messagePage();
        EXPECT_TRUE(page->numberEdit()->isEnabled());
        EXPECT_EQ(page->textEdit()->text(), QStringLiteral("Recipe transfer finished"));
        page->textEdit()->setText(QStringLiteral("Recipe sent"));
        // In Qt a line edit's textEdited signal follows typing but not setText, so it is emitted
        // by hand to make the change count as the user's.
        emit page->textEdit()->textEdited(page->textEdit()->text());
        shot(sheet, "system-message");
        sheet.accept();
        return int(sheet.result());
    });
    EXPECT_EQ(doc->EditObject('I', ids.recipeDone, nullptr), ids.recipeDone);
    // The text lies in a table of its own and is read there under the message's id, apart from the
    // message row.
    svSYSTEMMSG_TEXT text;
    ASSERT_EQ(doc->recordset(TabSystemMsgText)->Read(ids.recipeDone, &text), 0);
    EXPECT_EQ(text.text(0), QStringLiteral("Recipe sent"));
}

}  // namespace

namespace {

TEST_F(MessageSheetViewTest, DeleteThroughTheEntryOfEachKind)
{
    struct Case {
        int code;
        qint32 id;
        const char* count;
    };
    for (const Case& c : {Case{'E', ids.overheat, "SELECT COUNT(*) FROM VERRORMSG WHERE CommonID = ?"},
                          Case{'F', ids.pumpRunning, "SELECT COUNT(*) FROM VSTATUSMSG WHERE CommonID = ?"},
                          Case{'I', ids.recipeDone, "SELECT COUNT(*) FROM VSYSTEMMSG WHERE CommonID = ?"}}) {
        // The answer has to be ready before EditObject, because the question comes up while that
        // call runs. It is given anew for each kind.
        prompts.answer(Answer::Ok);
        EXPECT_EQ(doc->EditObject(c.code, c.id, nullptr, SheetCommand::Clear), 1) << char(c.code);
        EXPECT_EQ(rowsWhere(c.count, c.id), 0) << char(c.code);
        // Deleting replaces the row by one with the negated id: a message 57 would leave no row 57
        // and one row -57.
        EXPECT_EQ(rowsWhere(c.count, -c.id), 1) << "a marker row stays: " << char(c.code);
    }
    // The lookup without a current message does nothing.
    EXPECT_EQ(doc->EditObject('E', 0, nullptr, SheetCommand::List), 0);
}

}  // namespace
