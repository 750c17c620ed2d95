// The user-management function row (tokens, defaults, owner, use counts), the level names
// and the sheet as the tree and the object list open it, on the demo project.
#include "CCBObjektNameEdit.h"
#include "CDAOStructSet.h"
#include "CPageLevel.h"
#include "CPagePassword.h"
#include "CPageUserManagement.h"
#include "CSheetUserManagement.h"
#include "DocumentFixture.h"
#include "EventWait.h"
#include "ModalDialogs.h"
#include "PrivateProfile.h"
#include "QStringPrint.h"
#include "TestApplication.h"
#include "UserLevels.h"
#include "UserManagementModel.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

// Checks how the user-management settings travel between the function row of the document, the
// model and the sheet. The row hangs under the owner id kept in projectInfo().Anker03ID; the model
// reads its parameter string into tokens, and Store writes them back, creating owner and row when
// they are missing and moving use counts of picked objects. ReadParameterTypes has to come before
// Read, since the definition file decides whether 11 or 17 tokens count. The sheet tests run on
// the same demo document, with a modal runner in place of the dialog loop where the sheet is
// opened by the program.
class UserManagementTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        doc = openDemo();
        ASSERT_TRUE(doc);
        fullDefinition = QStringLiteral(VISTREL_BIN_DIR "/Funct/FDAUsermgt.fct");
        // A cut-down definition that ends at parameter 11; the full one from the build folder also
        // describes the extension. The tests choose between the two forms by passing one path or
        // the other.
        basicDefinition = dir.filePath(QStringLiteral("FDAUsermgt.fct"));
        QFile file(basicDefinition);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Function]\r\nNumber=210B\r\nGB=User management\r\n[Parameter11]\r\nType=constant\r\n");
    }
    void TearDown() override
    {
        // The runner is a lambda with references to locals of a test, so it must not remain set
        // after that test.
        SetModalRunner(nullptr);
        // The document is closed first, while what the base fixture set up for it still exists.
        doc.reset();
        DocumentFixture::TearDown();
    }
    // Changes the owner in memory. Rows of an earlier owner stay in the table but are no longer
    // found by storedRow(), which keeps the cases of a loop apart.
    qint32 newOwner()
    {
        const qint32 owner = doc->GetNewMasterID();
        doc->projectInfo().Anker03ID = owner;
        return owner;
    }
    // Another function number places a foreign row under the same owner. A failed write ends this
    // helper, not the calling test.
    void addRow(qint32 owner, qint16 index, const QString& parameters, qint16 fktId = UserManagementModel::FunctionNumber)
    {
        svFUNCT row;
        row.ParentID = owner;
        row.Index = index;
        row.FktID = fktId;
        row.FktFile = QStringLiteral("FDAUsermgt.fct");
        row.FktParameter = parameters;
        ASSERT_EQ(doc->recordset(TabFunct)->Write(0, &row), 0);
    }
    // The first Read takes the owner id and the following ones -1 to step on to the next row,
    // until a non-zero result ends the loop. Rows with other function numbers are skipped; if none
    // fits, a default row comes back and the comparisons in the test fail.
    svFUNCT storedRow()
    {
        svFUNCT row;
        for (int rc = doc->recordset(TabFunct)->Read(doc->projectInfo().Anker03ID, &row); rc == 0;
             rc = doc->recordset(TabFunct)->Read(-1, &row))
            if (row.FktID == UserManagementModel::FunctionNumber)
                return row;
        return {};
    }
    // The letter selects the kind of object, as in the tokens: S and A are the ones used here.
    int uses(char letter, qint32 id) { return doc->GetStructSetForType(letter)->GetCounter(id); }
    // Levels run from 1 to 9 and start over: user0 has level 1, user3 has level 4, user9 would
    // have level 1 again. The number in name and password is the row index.
    void writeUsers(int count)
    {
        QFile file(doc->GetProjectFolder() + QStringLiteral("PASSWORD.DAT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("USER;PASSWORD;LEVEL;SETUP DATE\r\n");
        for (int i = 0; i < count; ++i)
            file.write(QStringLiteral("user%1;pw%1;%2;01.02.20\r\n").arg(i).arg(i % 9 + 1).toLatin1());
    }

    std::unique_ptr<CVisuDoc> doc;
    QString fullDefinition;
    QString basicDefinition;
};

}  // namespace

TEST_F(UserManagementTest, TheExtensionDecidesHowManyTokensAreRead)
{
    const QString eleven = QStringLiteral("S1;S2;S3;A4;S5;A6;K7;K8;K9;K1;K0;");
    const QString seventeen = QStringLiteral("S1;S2;S3;A4;S5;A6;K7;K8;K9;K1;K0;K1;A7;A8;A9;A10;A11;");
    // Missing tokens are filled with defaults: "S4;S5" keeps its two and gains K5;K90;K3;K0;K2
    // among the rest. Eleven tokens grow by K0 and five A0 when the extension is there, and
    // seventeen are cut to eleven when it is not. A token with an unknown letter, X2, reads as S0.
    const struct {
        bool extension;
        QString stored;
        bool modified;
        QString written;
    } cases[] = {
        {true, eleven, true, eleven + QStringLiteral("K0;A0;A0;A0;A0;A0;")},
        {false, seventeen, true, eleven},
        {true, QStringLiteral("S4;S5"), true, QStringLiteral("S4;S5;S0;A0;S0;A0;K5;K90;K3;K0;K2;K0;A0;A0;A0;A0;A0;")},
        {true, seventeen, false, seventeen},
        {false, QStringLiteral("S1;X2;"), false, QStringLiteral("S1;S0;S0;A0;S0;A0;K5;K90;K3;K0;K2;")},
    };
    for (const auto& c : cases) {
        // A new owner per case, so that the row read back is the one this case added.
        const qint32 owner = newOwner();
        addRow(owner, 1, c.stored);
        UserManagementModel model;
        model.ReadParameterTypes(doc.get(), c.extension ? fullDefinition : basicDefinition);
        EXPECT_EQ(model.extensionAvailable(), c.extension);
        ASSERT_EQ(model.Read(), 0);
        EXPECT_EQ(model.isModified(), c.modified) << str(c.stored);
        // The twelfth token switches the extended mode: it is K1 in the long string and K0 when
        // filled in by default. Without the extension it is not read at all.
        EXPECT_EQ(model.extendedMode(), c.stored == seventeen && c.extension) << str(c.stored);
        // Set by hand so that Store also writes in the cases where reading found nothing to
        // change.
        model.setModified();
        ASSERT_EQ(model.Store(), 0);
        EXPECT_EQ(storedRow().FktParameter, c.written) << str(c.stored);
        EXPECT_EQ(storedRow().ParentID, owner);
    }
}

TEST_F(UserManagementTest, WithoutARowTheDefaultsStandAndTheFirstStoreAddsIt)
{
    // Zero stands for no owner, so there is nothing to look under and Read still succeeds.
    doc->projectInfo().Anker03ID = 0;
    UserManagementModel model;
    model.ReadParameterTypes(doc.get(), fullDefinition);
    ASSERT_EQ(model.Read(), 0);
    // The false asks for the short form with eleven tokens; the row written below has seventeen
    // because the full definition is in use.
    EXPECT_EQ(UserManagementModel::BuildParameters(model.values(), false),
              QStringLiteral("S0;S0;S0;A0;S0;A0;K5;K90;K3;K0;K2;"));
    // Showing defaults is not a change, so merely opening the page leads to no row.
    EXPECT_FALSE(model.isModified());
    model.setNumber(UserManagementModel::MinimumLength, 4);
    // Creates the owner as well as the row. The 4 set above appears as the tenth token, K4, where
    // the defaults had K0.
    ASSERT_EQ(model.Store(), 0);
    const qint32 owner = doc->projectInfo().Anker03ID;
    EXPECT_GT(owner, 0);
    const svFUNCT row = storedRow();
    EXPECT_EQ(row.ParentID, owner);
    EXPECT_EQ(row.Index, 1);
    EXPECT_EQ(row.FktFile, QStringLiteral("FDAUsermgt.fct"));
    EXPECT_EQ(row.State, 0x40000000);
    EXPECT_EQ(row.State1, 0);
    EXPECT_EQ(row.Description, QStringLiteral("User management"));
    EXPECT_TRUE(row.Comment.startsWith(QStringLiteral("Log-on, levels and passwords of the users.")));
    EXPECT_EQ(row.FktParameter, QStringLiteral("S0;S0;S0;A0;S0;A0;K5;K90;K3;K4;K2;K0;A0;A0;A0;A0;A0;"));
    // The owner survives a reopen of the project information, and the row is read again.
    svCommon info;
    ASSERT_EQ(doc->GetProjectInfoSet()->Read(-2, &info), 0);
    EXPECT_EQ(info.Anker03ID, owner);
    // A second model starts without anything remembered from the first, so the 4 has to come from
    // the stored row.
    UserManagementModel again;
    again.ReadParameterTypes(doc.get(), fullDefinition);
    again.Read();
    EXPECT_EQ(again.number(UserManagementModel::MinimumLength), 4);
    EXPECT_FALSE(again.isModified());
    // Makes the model modified once more; the unchanged row ID afterwards shows that no second row
    // was added.
    again.setNumber(UserManagementModel::LogoffMinutes, 60);
    ASSERT_EQ(again.Store(), 0);
    EXPECT_EQ(storedRow().ID, row.ID);  // updated in place
}

TEST_F(UserManagementTest, AnOwnerWithoutTheRowGetsItAtTheNextIndex)
{
    const qint32 owner = newOwner();
    addRow(owner, 1, QStringLiteral("K1;"), 8000);
    // Leaves a gap on purpose: the next index is the highest plus one, 5, and neither the free 2
    // nor the row count plus one, 3.
    addRow(owner, 4, QStringLiteral("K1;"), 8001);
    UserManagementModel model;
    model.ReadParameterTypes(doc.get(), basicDefinition);
    model.Read();
    // Some change is needed for Store to have a reason to write.
    model.setCharClass(0);
    ASSERT_EQ(model.Store(), 0);
    EXPECT_EQ(storedRow().Index, 5);
    EXPECT_EQ(storedRow().ParentID, owner);
    EXPECT_EQ(doc->projectInfo().Anker03ID, owner);
}

TEST_F(UserManagementTest, PickersMoveTheirUsesOncePerApply)
{
    doc->projectInfo().Anker03ID = 0;
    // Taken before anything is picked, because the demo project may already use these objects; the
    // checks look at differences only.
    const int temperature = uses('A', ids.temperature), pressure = uses('A', ids.pressure);
    const int batch = uses('S', ids.batchName);
    UserManagementModel model;
    model.ReadParameterTypes(doc.get(), basicDefinition);
    model.Read();
    // Slot 0 takes an S object and slot 3 an A object, matching the letters in the default string
    // S0;S0;S0;A0;S0;A0.
    model.setPickerId(0, ids.batchName);
    model.setPickerId(3, ids.temperature);
    ASSERT_EQ(model.Store(), 0);
    EXPECT_EQ(uses('S', ids.batchName), batch + 1);
    EXPECT_EQ(uses('A', ids.temperature), temperature + 1);
    // The counts must follow the difference from the last store. Counting the current picks again
    // would leave temperature one too high.
    ASSERT_EQ(model.Store(), 0);  // a second apply moves nothing
    EXPECT_EQ(uses('A', ids.temperature), temperature + 1);
    // Replacing a pick takes one use from temperature and gives one to pressure; setting 0 in slot
    // 0 gives the use of the batch name back.
    model.setPickerId(3, ids.pressure);
    model.setPickerId(0, 0);
    ASSERT_EQ(model.Store(), 0);
    EXPECT_EQ(uses('A', ids.temperature), temperature);
    EXPECT_EQ(uses('A', ids.pressure), pressure + 1);
    EXPECT_EQ(uses('S', ids.batchName), batch);
}

TEST_F(UserManagementTest, NumbersAreCheckedOnThePage)
{
    CSheetUserManagement sheet(doc.get());
    ASSERT_EQ(sheet.LoadLevels(doc.get()), 0);
    CPageUserManagement* page = sheet.userPage();
    // All six pickers are filled first, because an empty one makes OnKillActive refuse by itself
    // and would hide the result of the number check.
    for (int slot = 0; slot < 6; ++slot) {
        CCBObjektNameEdit* picker = page->picker(slot);
        picker->Init(doc.get(), UserManagementModel::pickerLetter(slot),
                     UserManagementModel::pickerLetter(slot) == 'S' ? ids.batchName : ids.temperature,
                     UserManagementModel::pickerControl(slot), 0);
    }
    page->model().setModified();
    // 300 is too large, -1 too small and x no number. The order counts: "0" comes last and is
    // accepted, so it is the value the model holds after the loop.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"300", false}, {"60", true}, {"-1", false}, {"x", false}, {"0", true}};
    for (const auto& c : cases) {
        prompts.clear();
        page->numberEdit(UserManagementModel::LogoffMinutes)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(page->OnKillActive(), c.accepted) << c.text;
        // One message for each refusal and none on success, so a wrong number is not reported
        // twice.
        EXPECT_EQ(prompts.prompts().size(), c.accepted ? 0 : 1) << c.text;
    }
    EXPECT_EQ(page->model().number(UserManagementModel::LogoffMinutes), 0);
    EXPECT_EQ(page->model().pickerId(0), ids.batchName);
    EXPECT_EQ(page->model().pickerId(3), ids.temperature);
    // An empty picker is refused with 51480.
    prompts.clear();
    page->picker(1)->setEditText(QString());
    // Initialised with id 0, the picker refers to no object, while the other five stay filled. The
    // refusal can then come from this one alone.
    page->picker(1)->Init(doc.get(), 'S', 0, UserManagementModel::pickerControl(1), 0);
    EXPECT_FALSE(page->OnKillActive());
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_TRUE(prompts.prompts().first().text.startsWith(loadText(51480)));
}

TEST_F(UserManagementTest, AnEmptyLevelNameIsStoredEmptyAndReadAsTheDefault)
{
    {
        CSheetUserManagement sheet(doc.get());
        ASSERT_EQ(sheet.LoadLevels(doc.get()), 0);
        QLineEdit* two = sheet.levelPage()->nameEdit(2);
        QLineEdit* three = sheet.levelPage()->nameEdit(3);
        EXPECT_EQ(two->text(), QStringLiteral("Level 2"));
        // Selecting first makes the typed text replace the default name; in the other field a
        // single Backspace then clears it all.
        three->selectAll();
        QTest::keyClicks(three, QStringLiteral("Shift lead"));
        two->selectAll();
        QTest::keyClick(two, Qt::Key_Backspace);
        ASSERT_TRUE(sheet.StorePages());
        // Within the open sheet the cleared name stays empty; the default returns when the names
        // are loaded from the file again.
        EXPECT_EQ(sheet.levelTexts().at(2), QStringLiteral("2 - "));
    }
    const PrivateProfile ini(ProjectIniPath(doc->GetProjectFolder()));
    // The key has to exist with an empty value. Looking at the value alone could not tell a stored
    // empty name from one that was never written.
    EXPECT_TRUE(ini.hasKey(QStringLiteral("LevelName"), QStringLiteral("2")));
    EXPECT_EQ(ini.getString(QStringLiteral("LevelName"), QStringLiteral("2")), QString());
    const QStringList texts = LoadLevelTexts(doc->GetProjectFolder());
    EXPECT_EQ(texts.at(2), QStringLiteral("2 - Level 2"));
    EXPECT_EQ(texts.at(3), QStringLiteral("3 - Shift lead"));
}

TEST_F(UserManagementTest, OpenedOnAListRowTheSheetEditsThatUser)
{
    writeUsers(5);
    // Carries the findings out of the runner, since they are needed after the sheet has closed.
    // page and listRow start at values the checks do not expect, so a runner that was not called
    // shows up as a failure.
    struct Seen {
        int page = -1;
        bool editing = false;
        QString name;
        int listRow = 0;
    };
    // Opens the sheet the way the program does, with the row noted in the document beforehand; -1
    // stands for opening without a row.
    const auto open = [&](qint16 row) {
        Seen seen;
        doc->setCurrentListRow(row);
        // Called in place of the modal loop inside ShowUserManagement, so the sheet is inspected
        // while it is open and its return value ends the dialog.
        SetModalRunner([&](QDialog& dialog) {
            // The cast is unchecked and relies on ShowUserManagement bringing up no other dialog
            // here.
            auto& sheet = static_cast<CSheetUserManagement&>(dialog);
            dialog.show();
            // A row that is not opened for editing never enters edit mode: only waiting is wanted here.
            (void)QTest::qWaitFor([&] { return sheet.passwordPage()->model().editMode(); }, row >= 0 ? EventWaitMs : 300);
            seen.page = sheet.GetActiveIndex();
            seen.editing = sheet.passwordPage()->model().editMode();
            seen.name = sheet.passwordPage()->nameEdit()->text();
            // Read while the sheet is still open: the row has to be taken and reset by then, not
            // just on closing.
            seen.listRow = doc->currentListRow();
            // A picture of the sheet as it opens, for a look by eye.
            const QString folder = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
            QDir().mkpath(folder);
            dialog.resize(560, 480);
            sheet.grab().save(folder + (row >= 0 ? QStringLiteral("/usermanagement_password.png")
                                                 : QStringLiteral("/usermanagement_parameters.png")));
            // Rejected, as if cancelled, so the edit that was opened is not stored.
            return int(QDialog::Rejected);
        });
        ShowUserManagement(doc.get());
        return seen;
    };
    // Row 3 is user3, because writeUsers numbers from zero.
    const Seen fromList = open(3);
    EXPECT_EQ(fromList.page, 1);
    EXPECT_TRUE(fromList.editing);
    EXPECT_EQ(fromList.name, QStringLiteral("user3"));
    // Back at -1, so the same row is not opened for editing again the next time.
    EXPECT_EQ(fromList.listRow, -1);
    // Without a row the sheet starts on its first page, the parameters, and no user is being
    // edited.
    const Seen fromTree = open(-1);
    EXPECT_EQ(fromTree.page, 0);
    EXPECT_FALSE(fromTree.editing);
}
