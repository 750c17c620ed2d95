// The password page: the users as the list shows them, the edit cycle with the password
// rules and the confirmation, the setup dates, the write on apply, the upload through a
// fake transfer, and that no password reaches the output or a log.
#include "CDeviceDllList.h"
#include "CLineCtrl.h"
#include "CaseBlindLookup.h"
#include "CPagePassword.h"
#include "CSheetUserManagement.h"
#include "DocumentFixture.h"
#include "EventWait.h"
#include "MessageFormat.h"
#include "PasswordPageModel.h"
#include "PrivateProfile.h"
#include "QStringPrint.h"
#include "TestApplication.h"
#include "TransferServices.h"
#include "UserLevels.h"
#include "UserMessages.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace {

QStringList g_logged;
// Qt takes a plain function without user data as its handler, so the text has to go to a global
// list. While it is installed, messages are collected here and not passed on to the earlier
// handler.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& text) { g_logged << text; }

class PasswordPageTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        // The trailing slash matters: the tests build paths by appending the file name directly to
        // folder.
        folder = dir.filePath(QStringLiteral("proj/"));
        // A fatal failure during set-up makes GoogleTest skip the test body, so no test runs
        // against a missing folder.
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override
    {
        // The upload test stores a lambda here that holds references to its own locals. They are
        // gone once the test body ends, so the hook must not stay callable for the next test.
        transferServices().UploadVisuProject = nullptr;
        DocumentFixture::TearDown();
    }
    // Replaces an existing file and writes the bytes unchanged, without text mode, so "\r\n" lands
    // in the file exactly as given. A failed open ends this helper but not the test that called
    // it.
    void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, the same as a file without content.
    QByteArray readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Supplies the heading line; the caller gives the rows, each with its own "\r\n". Must run
    // before init(), which loads the file.
    void users(const QByteArray& lines)
    {
        writeFile(folder + QStringLiteral("PASSWORD.DAT"), "USER;PASSWORD;LEVEL;SETUP DATE\r\n" + lines);
    }
    // The level names come from the same folder, so a test that wants its own Project.ini has to
    // write it before this call.
    void init(PasswordPageModel& model) { model.Init(folder, 1252, LoadLevelTexts(folder)); }
    // The text of the last box, or empty when none was shown.
    QString lastBox() const
    {
        // Searches from the newest prompt backwards and passes over other kinds, so a message is
        // still found when a different prompt came after it.
        for (auto it = prompts.prompts().crbegin(); it != prompts.prompts().crend(); ++it)
            if (it->kind == QStringLiteral("message"))
                return it->text;
        return {};
    }
    // Builds the expected text from the same text table the program uses, so the tests hold no
    // wording of their own. Without an insert the raw text is returned, placeholders included.
    static QString message(unsigned id, const QString& insert = QString())
    {
        return insert.isEmpty() ? loadText(id) : formatMessage(loadText(id), {insert});
    }

    QString folder;
};

}  // namespace

TEST_F(PasswordPageTest, TakeOverFollowsTheRulesAndTheConfirmation)
{
    // Every row is a new user tried on a fresh model. "abc1" has 4 characters and fails a minimum
    // of 5; "12a3b" under the digits class is refused with the offending characters "ab" in the
    // message; "ab" passes in the extended row although it is shorter than 5 and holds no digit.
    const struct {
        const char* what;
        PasswordRules rules;
        const char* password;
        QStringList confirm;  // none: the confirmation is cancelled
        // Index in the level list, one below the level itself: 2 stands for level 3, and -1 means
        // nothing is chosen.
        int levelChoice;
        bool accepted;
        // Empty where no message may appear, which covers success and also a cancelled
        // confirmation.
        QString box;
    } cases[] = {
        {"class 0", {false, 0, 0}, "abc1", {}, 2, false, message(20017, QStringLiteral("1"))},
        {"minimum 5", {false, 5, 2}, "abc1", {}, 2, false, message(20018, QStringLiteral("5"))},
        {"digits", {false, 0, 1}, "12a3b", {}, 2, false, message(20017, QStringLiteral("ab"))},
        {"extended", {true, 5, 1}, "ab", {QStringLiteral("ab")}, 2, true, QString()},
        {"differs", {false, 0, 2}, "abc1", {QStringLiteral("abc2")}, 2, false, message(80203)},
        {"cancelled", {false, 0, 2}, "abc1", {}, 2, false, QString()},
        {"no level", {false, 0, 2}, "abc1", {QStringLiteral("abc1")}, -1, false, message(20020)},
    };
    for (const auto& c : cases) {
        PasswordPageModel model;
        init(model);
        // The model gets a function, not a copy of the rules. The reference to c holds because the
        // model is destroyed at the end of the same loop pass.
        model.setRules([&] { return c.rules; });
        prompts.clear();
        // Queued ahead of TakeOver, which asks for the password again while it runs. With nothing
        // queued the confirmation counts as cancelled.
        for (const QString& text : c.confirm)
            prompts.answerText(text);
        model.New();
        model.fields().name = QStringLiteral("op");
        model.fields().password = QString::fromLatin1(c.password);
        model.fields().levelChoice = c.levelChoice;
        PasswordPageModel::Focus focus = PasswordPageModel::Focus::None;
        EXPECT_EQ(model.TakeOver(&focus), c.accepted) << c.what;
        EXPECT_EQ(lastBox(), c.box) << c.what;
        // A refused new user adds no row and leaves the model in edit mode, so the entry can be
        // corrected; an accepted one ends the edit and marks the page modified.
        EXPECT_EQ(model.rowCount(), c.accepted ? 1 : 0) << c.what;
        EXPECT_EQ(model.editMode(), !c.accepted) << c.what;
        EXPECT_EQ(model.isModified(), c.accepted) << c.what;
    }
}

TEST_F(PasswordPageTest, ARefusedUserIsCheckedAgainAndNamesThatBreakTheFileAreRefused)
{
    PasswordPageModel model;
    init(model);
    model.New();
    // Written out unchecked, this name would split the record: the part after the line break would
    // read as a user x with password y and level 9.
    model.fields().name = QStringLiteral("root\r\nx;y;9");
    model.fields().password = QStringLiteral("pw1");
    model.fields().levelChoice = 8;
    // One confirmation is queued for the three calls of TakeOver below, and the last of them still
    // has to succeed.
    prompts.answerText(QStringLiteral("pw1"));
    PasswordPageModel::Focus focus = PasswordPageModel::Focus::None;
    EXPECT_FALSE(model.TakeOver(&focus));
    EXPECT_EQ(focus, PasswordPageModel::Focus::Name);
    EXPECT_EQ(lastBox(), message(TextNameSeparator));
    // Unchanged fields after a refusal still run every check.
    EXPECT_FALSE(model.TakeOver(&focus));
    // Correcting the name is enough: password and level are kept from the refused attempts.
    model.fields().name = QStringLiteral("root");
    EXPECT_TRUE(model.TakeOver(&focus));
    ASSERT_EQ(model.rowCount(), 1);
    // The password column shows eight asterisks for the three characters of "pw1", so its length
    // does not show either. The date column is compared with itself, which leaves it out of this
    // check.
    EXPECT_EQ(model.rowTexts(0), (QStringList{QStringLiteral("root"), QStringLiteral("********"),
                                              QStringLiteral("9 - Level 9"), model.rowTexts(0).at(3)}));
    // The password did not change on a later edit: no confirmation.
    prompts.clear();
    ASSERT_TRUE(model.Edit(0));
    // List index 4 is level 5, as the last check confirms.
    model.fields().levelChoice = 4;
    EXPECT_TRUE(model.TakeOver());
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_EQ(model.user(0).level, 5);
}

TEST_F(PasswordPageTest, UsersWithoutSetupDateAreLevelNineAndDatesFollowAutoTimeDate)
{
    // One row for each special case: no setup date with a level below 9, an ordinary user, a level
    // above the known ones, and level 0.
    users("nodate;pw;3;00.00.00\r\ndated;pw;3;05.03.04\r\nodd;pw;12;05.03.04\r\nzero;pw;0;05.03.04\r\n");
    // Switches the automatic date off and names level 0; the other levels keep their default
    // names.
    writeFile(folder + QStringLiteral("Project.ini"), "[LevelName]\r\nAutoTimeDate=0\r\n0=Guest\r\n");
    PasswordPageModel model;
    init(model);
    // Loading alone marks the page modified, because the user without a date was raised from level
    // 3 to 9 and no longer matches the file.
    EXPECT_TRUE(model.isModified());
    EXPECT_FALSE(model.autoTimeDate());
    EXPECT_EQ(model.user(0).level, 9);
    EXPECT_EQ(model.rowTexts(0).at(3), loadText(TextNoSetupDate));
    EXPECT_EQ(model.rowTexts(1).at(3), QStringLiteral("05.03.2004"));
    // Level 12 has no level text, so the column shows question marks instead of a number.
    EXPECT_EQ(model.rowTexts(2).at(2), QStringLiteral("?????"));
    EXPECT_EQ(model.rowTexts(3).at(2), QStringLiteral("0 - Guest"));

    // AutoTimeDate off: the picker's date, within this century.
    ASSERT_TRUE(model.Edit(1));
    // The file keeps two digits of the year and 04 is read as 2004, so a date in 1999 could not be
    // read back. It is moved up to the first day of 2000.
    model.fields().date = QDate(1999, 5, 5);
    EXPECT_TRUE(model.TakeOver());
    EXPECT_EQ(model.user(1).setupDate, QDate(2000, 1, 1));

    // Editing a user without setup date switches AutoTimeDate on; the user keeps no date.
    ASSERT_TRUE(model.Edit(0));
    // The setting was 0 in Project.ini; opening this user for editing is enough to turn it on. The
    // level is locked because a user without a date has to stay at 9.
    EXPECT_TRUE(model.autoTimeDate());
    EXPECT_TRUE(model.levelLocked());
    model.fields().name = QStringLiteral("nodate2");
    EXPECT_TRUE(model.TakeOver());
    EXPECT_TRUE(model.user(0).setupDate.isNull());
    EXPECT_EQ(model.user(0).level, 9);

    // With AutoTimeDate on, a change stamps today.
    ASSERT_TRUE(model.Edit(1));
    // Index 6 is level 7. The date set to 2000-01-01 above gives way to today's, without the date
    // field being touched.
    model.fields().levelChoice = 6;
    EXPECT_TRUE(model.TakeOver());
    EXPECT_EQ(model.user(1).setupDate, QDate::currentDate());

    // Writes both files: the users go to PASSWORD.DAT and the changed date setting to Project.ini.
    ASSERT_EQ(model.CommitPending(), 0);
    EXPECT_EQ(PrivateProfile(folder + QStringLiteral("Project.ini"))
                  .getString(QStringLiteral("LevelName"), QStringLiteral("AutoTimeDate")),
              QStringLiteral("1"));
    // A missing date is written as 00.00.00, the same form it was read from, and the raised level
    // 9 now stands in the file.
    EXPECT_TRUE(readFile(folder + QStringLiteral("PASSWORD.DAT")).contains("nodate2;pw;9;00.00.00\r\n"));
}

TEST_F(PasswordPageTest, RowsMoveAndOnlyLevelNineUsersToggleTheirDate)
{
    users("a;pw;1;01.01.20\r\nb;pw;9;01.01.20\r\nc;pw;2;01.01.20\r\n");
    PasswordPageModel model;
    init(model);
    // Move shifts the rows between and returns the new index: a,b,c becomes b,c,a here, and
    // Move(1, 0) further down makes it c,b,a. A swap of two rows would leave b in front at the
    // end.
    EXPECT_EQ(model.Move(0, 2), 2);
    EXPECT_EQ(model.user(2).name, QStringLiteral("a"));
    EXPECT_EQ(model.Move(2, 9), 2);  // not beyond the end
    EXPECT_EQ(model.Move(1, 0), 0);
    EXPECT_EQ(model.user(0).name, QStringLiteral("c"));
    // Row 0 is now c with level 2, and a user below level 9 must keep a date.
    EXPECT_FALSE(model.ToggleSetupDate(0));
    const int b = 1;
    ASSERT_EQ(model.user(b).name, QStringLiteral("b"));
    EXPECT_TRUE(model.ToggleSetupDate(b));
    EXPECT_TRUE(model.user(b).setupDate.isNull());
    // Switching the date back on gives today's date; the 01.01.20 from the file is not restored.
    EXPECT_TRUE(model.ToggleSetupDate(b));
    EXPECT_EQ(model.user(b).setupDate, QDate::currentDate());
    EXPECT_TRUE(model.Delete(b));
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(PasswordPageTest, AFailedWriteKeepsThePageModifiedAndTheFiles)
{
    users("a;pw;1;01.01.20\r\n");
    const QByteArray before = readFile(folder + QStringLiteral("PASSWORD.DAT"));
    // A commit puts the previous file at this name. A folder that is not empty cannot be replaced
    // by a file, so this step fails even for a user with full rights.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("PASSWORD.DA0/x")));
    PasswordPageModel model;
    init(model);
    ASSERT_TRUE(model.Delete(0));
    EXPECT_EQ(model.CommitPending(), -1);
    // Still modified, so the deletion is not lost and the commit can be tried again.
    EXPECT_TRUE(model.isModified());
    // Compares the part before the first placeholder, so the inserted details do not matter.
    EXPECT_TRUE(lastBox().startsWith(loadText(80211).section(u'%', 0, 0)));
    EXPECT_EQ(readFile(folder + QStringLiteral("PASSWORD.DAT")), before);
}

TEST_F(PasswordPageTest, TheUploadGoesThroughTheTransferAndReplacesTheFile)
{
    std::unique_ptr<CVisuDoc> doc = openDemo();
    ASSERT_TRUE(doc);
    doc->deviceList().BindAll();
    CDeviceDll* visu = doc->deviceList().FindDevice(QStringLiteral("dev___visu.so"), QStringLiteral("QP-62"));
    ASSERT_TRUE(visu);
    // The device has to be current before the upload is asked for further down, where
    // uploadAllowed() must hold.
    doc->setCurrentDevice(visu);
    const QString project = doc->GetProjectFolder() + QStringLiteral("PASSWORD.DAT");
    writeFile(project, "USER;PASSWORD;LEVEL;SETUP DATE\r\nold;o1;5;01.01.20\r\n");
    const QByteArray previous = readFile(project);
    const QString received = dir.filePath(QStringLiteral("upload_1/"));
    ASSERT_TRUE(QDir().mkpath(received));
    // The received name is in lower case while the project file is in upper case; the page has to
    // find it all the same.
    writeFile(received + QStringLiteral("password.dat"),
              "USER;PASSWORD;LEVEL;SETUP DATE\r\npanel;p1;4;02.02.21\r\nsecond;p2;6;02.02.21\r\n");

    // These three are captured by reference in the transfer below. They are declared before the
    // sheet and so outlive it.
    QString item;
    bool disabledMeanwhile = false;
    int status = -1;
    CSheetUserManagement sheet(doc.get());
    ASSERT_EQ(sheet.LoadLevels(doc.get()), 0);
    CPagePassword* page = sheet.passwordPage();
    // Plays the part of the transfer: notes what was asked for and reports the result through
    // done, with the folder of the received file on success or a negative status on failure.
    transferServices().UploadVisuProject = [&](CVisuDoc*, const QString& name,
                                               std::function<void(int, const QString&)> done) {
        item = name;
        // Sampled inside the call, so the page must have locked the sheet and set its running flag
        // before it hands over to the transfer.
        disabledMeanwhile = !sheet.isEnabled() && page->uploadRunning();
        // Reports from the event loop after startUpload has returned, as a real transfer would.
        // status is read when the timer fires, so one lambda serves both the failing and the
        // successful round.
        QTimer::singleShot(0, [done, &status, received] { done(status, status < 0 ? QString() : received); });
    };
    ASSERT_TRUE(page->model().uploadAllowed());

    page->startUpload();
    EXPECT_EQ(item, QStringLiteral("PASSWORD_DAT"));
    EXPECT_TRUE(disabledMeanwhile);
    // Waiting runs the event loop; without it the timer would not fire and the upload would stay
    // running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->uploadRunning(); }, EventWaitMs));
    EXPECT_TRUE(sheet.isEnabled());
    EXPECT_EQ(lastBox(), loadText(PasswordPageModel::TextUploadFailed));
    EXPECT_EQ(readFile(project), previous);

    prompts.clear();
    // Second round, now successful: the received bytes replace the project file, the former
    // content goes to the backup, and the list is loaded anew.
    status = 0;
    page->startUpload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->uploadRunning(); }, EventWaitMs));
    EXPECT_TRUE(sheet.isEnabled());
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_EQ(readFile(project), readFile(received + QStringLiteral("password.dat")));
    EXPECT_EQ(readFile(PasswordBackupPath(project)), previous);
    ASSERT_EQ(page->model().rowCount(), 2);
    EXPECT_EQ(page->model().user(1).name, QStringLiteral("second"));
    // The rows shown are those already in the file, so nothing is left to apply.
    EXPECT_FALSE(page->model().isModified());
    EXPECT_FALSE(page->IsModified());
}

TEST_F(PasswordPageTest, AKnownPasswordReachesNoOutputAndNoLog)
{
    const QString secret = QStringLiteral("Zq7Kx93Wv");
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 1);
    // The same text is put in as a stored password, as part of a new one and as a wrong
    // confirmation, so one search at the end covers all three.
    users("keep;" + secret.toLatin1() + ";9;00.00.00\r\n");
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    {
        // The inner block destroys the model while the capture is still installed, so messages
        // from its destruction are collected too.
        PasswordPageModel model;
        init(model);
        model.New();
        model.fields().name = QStringLiteral("new");
        model.fields().password = secret + QStringLiteral("x");
        model.fields().levelChoice = 3;
        prompts.answerText(secret);  // differs: refused
        model.TakeOver();
        prompts.answerText(secret + QStringLiteral("x"));
        model.TakeOver();
        ASSERT_EQ(model.CommitPending(), 0);
        // A failed write names the file, never its content.
        ASSERT_TRUE(QFile::remove(folder + QStringLiteral("PASSWORD.DA0")));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("PASSWORD.DA0/x")));
        ASSERT_TRUE(model.Delete(0));
        EXPECT_EQ(model.CommitPending(), -1);
        // A harmless line that must arrive, so that the search below does not pass merely because
        // nothing was put out.
        outtext(QStringLiteral("after the cycle"), 0, 2);
    }
    qInstallMessageHandler(previous);
    EXPECT_GT(output.lines.size(), 0);
    for (const QString& line : output.lines)
        EXPECT_FALSE(line.contains(secret)) << "output line";
    for (const QString& line : g_logged)
        EXPECT_FALSE(line.contains(secret)) << "log line";
    for (const auto& p : prompts.prompts())
        EXPECT_FALSE(p.text.contains(secret) || p.caption.contains(secret)) << "prompt";
    // Searched without regard to case, and checked only if such a file was written.
    const QString outputFile = findCaseBlind(folder, QStringLiteral("output.txt"));
    if (!outputFile.isEmpty()) {
        EXPECT_FALSE(readFile(outputFile).contains(secret.toLatin1()));
    }
}

TEST_F(PasswordPageTest, KeysMenuAndLeavingThePageInTheEditMode)
{
    std::unique_ptr<CVisuDoc> doc = openDemo();
    ASSERT_TRUE(doc);
    // Written before the sheet is built, so that the page loads these three users and not those of
    // the demo project.
    writeFile(doc->GetProjectFolder() + QStringLiteral("PASSWORD.DAT"),
              "USER;PASSWORD;LEVEL;SETUP DATE\r\na;pw;9;01.01.20\r\nb;pw;3;01.01.20\r\nc;pw;4;01.01.20\r\n");
    CSheetUserManagement sheet(doc.get());
    ASSERT_EQ(sheet.LoadLevels(doc.get()), 0);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(1));
    CPagePassword* page = sheet.passwordPage();

    // The row menu: moves only where the row can go, the date only for level 9.
    const auto enabled = [&](int row) {
        QMenu menu;
        page->fillRowMenu(menu, row);
        QString flags;
        for (QAction* a : menu.actions())
            if (!a->isSeparator())
                flags += a->isEnabled() ? u'1' : u'0';
        return flags;
    };
    EXPECT_EQ(enabled(-1), QStringLiteral("1000000000"));
    // Row 0 cannot go up, so the sixth and eighth entries are off; in the last row the seventh and
    // ninth are off instead. The tenth is the date, on for level 9 in row 0 and off for level 4 in
    // row 2. Without a row just the first entry remains.
    EXPECT_EQ(enabled(0), QStringLiteral("1111101011"));
    EXPECT_EQ(enabled(2), QStringLiteral("1111110100"));

    // Delete asks first; No keeps the user.
    page->selectRow(1);
    page->list()->setFocus();
    // The answer must be waiting before the key is sent, because the question is asked while the
    // key is handled.
    prompts.answer(Answer::No);
    QTest::keyClick(page->list(), Qt::Key_Delete);
    EXPECT_EQ(page->model().rowCount(), 3);
    prompts.answer(Answer::Yes);
    QTest::keyClick(page->list(), Qt::Key_Delete);
    ASSERT_EQ(page->model().rowCount(), 2);
    EXPECT_EQ(page->model().user(1).name, QStringLiteral("c"));
    // Ctrl+Up moves the selected user; Insert starts a new one, Escape discards it.
    page->selectRow(1);
    // The list is a,c after the deletion and c,a after this key.
    QTest::keyClick(page->list(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(page->model().user(0).name, QStringLiteral("c"));
    QTest::keyClick(page->list(), Qt::Key_Insert);
    EXPECT_TRUE(page->model().editMode());
    EXPECT_TRUE(page->model().newEntry());
    EXPECT_EQ(page->model().editIndex(), 2) << "a new user is appended";
    // Sent to the name field, where the user would be typing. It ends the edit and not the sheet,
    // which is used further below.
    QTest::keyClick(page->nameEdit(), Qt::Key_Escape);
    EXPECT_FALSE(page->model().editMode());
    // Command 32899 is the page's: it starts a new user as the New button does.
    QAction* command = page->findChild<QAction*>(QStringLiteral("32899"));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_TRUE(page->model().editMode());
    EXPECT_TRUE(page->model().newEntry());
    EXPECT_FALSE(command->isEnabled()) << "no second new user while one is edited";
    QTest::keyClick(page->nameEdit(), Qt::Key_Escape);
    EXPECT_FALSE(page->model().editMode());

    // Leaving the page while a user is edited asks; No stays, Yes discards and leaves.
    page->selectRow(0);
    // Return on a row opens that user for editing, the state in which leaving the page has to ask.
    QTest::keyClick(page->list(), Qt::Key_Return);
    ASSERT_TRUE(page->model().editMode());
    prompts.answer(Answer::No);
    // A refused page change is reported as false, and the edit goes on as it was.
    EXPECT_FALSE(sheet.SetActivePage(2));
    EXPECT_TRUE(page->model().editMode());
    prompts.answer(Answer::Yes);
    EXPECT_TRUE(sheet.SetActivePage(2));
    EXPECT_FALSE(page->model().editMode());
    sheet.reject();
}
