// The digital, dynamic menu and string sheets offscreen, as a new user works them: typed
// texts, a new target page, a default text from the character table.
#include "SheetFixture.h"

#include "CCBObjektName.h"
#include "CCBObjektText.h"
#include "CPageCharTable.h"
#include "CPageDMIB_Basis.h"
#include "CPageDMenu.h"
#include "CPageSMIB_Basis.h"
#include "CSheetDMIB.h"
#include "CSheetSMIB.h"
#include "ControlIds.h"
#include "FunctionPageModel.h"
#include "InstallPropertySheets.h"
#include "ModalDialogs.h"
#include "ModalRunner.h"
#include "ViewFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>

namespace {

// viewTestApp() has to run before any member of SheetFixture is constructed, and SetUp() would be
// too late for that. As a base class it does the call in its constructor.
struct VariableViewApplicationFirst {
    VariableViewApplicationFirst() { viewTestApp(); }
};

// Bases are constructed in the order they are listed, so the application base must stay in front
// of SheetFixture. Swapping the two would build the fixture before viewTestApp() has run.
class VariableSheetViewTest : private VariableViewApplicationFirst, public SheetFixture {
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        installPropertySheets();
        // Assigned after installPropertySheets(), so this factory is the one in force while the
        // test runs.
        sheetPageFactories().makeFunctionPage = [] { return std::make_unique<FunctionPageModel>(); };
        doc->setCurrentLanguage(1);
    }
    void TearDown() override
    {
        // Two runners whose names differ only in the first letter: the capital one runs the
        // sheets, the other the dialogs that controls open. Both are cleared, because the lambdas
        // set by a test can hold references to its local variables, which are gone by now.
        SetModalRunner(nullptr);
        setModalRunner(nullptr);
        SheetFixture::TearDown();
    }
    // Types into a combo's edit as a user does after choosing Global rename.
    static void typeText(CCBObjektText* combo, const QString& text)
    {
        // The rename choice comes first, then the text, and the change handler is called by hand
        // at the end, so the combo sees the same sequence as with a typing user.
        combo->OnEditGlobalRename();
        combo->setEditText(text);
        combo->OnEditchange();
    }
};

TEST_F(VariableSheetViewTest, DigitalVariableWithTwoTexts)
{
    // Filled inside the runner. It stays 0 if no sheet was run, which the ASSERT_GT below turns
    // into a failure before any row is read.
    qint32 stored = 0;
    SetModalRunner([&](QDialog& dialog) {
        // The cast is unchecked and relies on EditObject('D', ...) handing the runner a
        // CSheetDMIB.
        auto& sheet = static_cast<CSheetDMIB&>(dialog);
        sheet.show();
        CPageDMIB_Basis* page = sheet.basicPage();
        page->nameCombo()->setEditText(QStringLiteral("Heater"));
        typeText(page->textCombo(0), QStringLiteral("cold"));
        typeText(page->textCombo(1), QStringLiteral("hot"));
        // Button 1 belongs to the second text, so DefVal is expected to be 1 in the stored row.
        page->defaultButton(1)->click();
        sheet.accept();
        // Read after accept(), since the id exists only once the new variable has been stored.
        stored = sheet.model().ResultId();
        return int(sheet.result());
    });
    const qint32 id = doc->EditObject('D', 0, nullptr);
    ASSERT_GT(stored, 0);
    EXPECT_EQ(id, stored);
    svDMIB row;
    ASSERT_EQ(doc->recordset(TabDmib)->Read(id, &row), 0);
    EXPECT_EQ(row.Name, QStringLiteral("Heater"));
    EXPECT_EQ(row.DefVal, 1);
    svDMIB_TEXT cold, hot;
    ASSERT_EQ(doc->recordset(TabDmibText)->Read(row.Text_0ID, &cold), 0);
    ASSERT_EQ(doc->recordset(TabDmibText)->Read(row.Text_1ID, &hot), 0);
    EXPECT_EQ(cold.Text_00, QStringLiteral("cold"));
    EXPECT_EQ(hot.Text_00, QStringLiteral("hot"));
    // Two typed texts must become two text rows; a shared row would let one text overwrite the
    // other.
    EXPECT_NE(row.Text_0ID, row.Text_1ID);
}

TEST_F(VariableSheetViewTest, DynamicMenuEntryWithANewTargetPage)
{
    qint32 stored = 0;
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetDMIB&>(dialog);
        sheet.show();
        CPageDMenu* page = sheet.menuPage();
        EXPECT_NE(page, nullptr);
        // An ASSERT macro returns void and cannot be used in a lambda that returns int, so the
        // null page is reported above and the sheet is left here by hand.
        if (!page)
            return int(QDialog::Rejected);
        page->nameCombo()->setEditText(QStringLiteral("MenuAlarms"));
        typeText(page->textCombo(), QStringLiteral("Alarms"));
        page->pageCombo()->setEditText(QStringLiteral("AlarmPage"));
        // Runs New for the target page with the name typed above. This is what creates the
        // AlarmPage row checked further down, before the sheet itself is accepted.
        page->OnObjNewObj(0, DMenuModel::IdPage);
        sheet.accept();
        stored = sheet.model().ResultId();
        return int(sheet.result());
    });
    doc->setCurrentObjectType(20);
    doc->setCurrentObjectId(0);
    doc->setCurrentCommand(SheetCommand::New);
    EXPECT_GT(OnPropertyDMIB(doc.get(), nullptr), 0);
    ASSERT_GT(stored, 0);
    svFUNCT call;
    // The menu entry and its function call share one id: stored is the key here in TabFunct and
    // again below in TabDmib.
    ASSERT_EQ(doc->recordset(TabFunct)->Read(stored, &call), 0);
    EXPECT_EQ(call.FktID, 8449);
    ASSERT_TRUE(call.FktParameter.endsWith(u';')) << call.FktParameter.toStdString();
    // The parameter is one leading character, the page id and a semicolon. With K57; mid(1) gives
    // 57; and chopped(1) gives 57. The check for the semicolon comes first because chopped(1)
    // would cut off any last character.
    const qint32 page = call.FktParameter.mid(1).chopped(1).toInt();
    svFTAST row;
    ASSERT_EQ(doc->recordset(TabFtast)->Read(page, &row), 0);
    EXPECT_EQ(row.CommonID, page);
    EXPECT_EQ(row.Name, QStringLiteral("AlarmPage"));
    svDMIB entry;
    ASSERT_EQ(doc->recordset(TabDmib)->Read(stored, &entry), 0);
    EXPECT_EQ(entry.Name, QStringLiteral("MenuAlarms"));
}

TEST_F(VariableSheetViewTest, NewInTheNameComboStoresTheShownEntryFirst)
{
    doc->setCurrentObjectType(20);
    doc->setCurrentObjectId(ids.menuStart);
    doc->setCurrentCommand(SheetCommand::Properties);
    // Built directly and not through a runner, so the test can look at the model between the steps
    // while the sheet is still open.
    CSheetDMIB sheet(doc.get(), nullptr, true);
    sheet.show();
    CPageDMenu* page = sheet.menuPage();
    page->commentEdit()->setText(QStringLiteral("Back to the start"));
    page->OnObjNewObj(0, DMenuModel::IdName);
    svDMIB entry;
    // Read while the sheet is open and before any accept(), so the comment can only have been
    // written by the New handler.
    ASSERT_EQ(doc->recordset(TabDmib)->Read(ids.menuStart, &entry), 0);
    EXPECT_EQ(entry.Comment, QStringLiteral("Back to the start"));
    EXPECT_EQ(sheet.model().menu().command, SheetCommand::New);
    // With the old entry stored, the page has moved on to an empty one: command New and no shown
    // id.
    EXPECT_EQ(sheet.model().menu().shownId, 0);
    sheet.reject();
}

TEST_F(VariableSheetViewTest, StringDefaultTextFromTheCharacterTable)
{
    qint32 stored = 0;
    // The character table runs through the controls' runner.
    setModalRunner([](QDialog& dialog) {
        auto& table = static_cast<CPageCharTable&>(dialog);
        // Runs nested inside the sheet's runner below, at the moment the character table command
        // is executed.
        table.textField()->setText(QStringLiteral("Mix"));
        table.accept();
        return int(QDialog::Accepted);
    });
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetSMIB&>(dialog);
        sheet.show();
        CPageSMIB_Basis* page = sheet.basicPage();
        page->nameCombo()->setEditText(QStringLiteral("Recipe"));
        page->lengthEdit()->setText(QStringLiteral("12"));
        page->defaultEdit()->setText(QStringLiteral("A-"));
        // Puts the cursor behind "A-" without selecting anything. The table's text goes in at the
        // cursor, so "Mix" gives "A-Mix"; with the text selected it could be replaced instead.
        page->defaultEdit()->end(false);
        std::unique_ptr<QMenu> menu = page->BuildDefaultTextMenu();
        EXPECT_FALSE(menu->actions().isEmpty());
        page->OnDefaultTextCommand(CPageSMIB_Basis::CmdCharTable);
        // Checked before accept(), so a failure in the control can be told from a failure in
        // storing, which the row checks below cover.
        EXPECT_EQ(page->defaultEdit()->text(), QStringLiteral("A-Mix"));
        sheet.accept();
        stored = sheet.model().ResultId();
        return int(sheet.result());
    });
    doc->setCurrentObjectId(0);
    doc->setCurrentCommand(SheetCommand::New);
    EXPECT_GT(OnPropertySMIB(doc.get(), nullptr, -1), 0);
    ASSERT_GT(stored, 0);
    svSMIB row;
    ASSERT_EQ(doc->recordset(TabSmib)->Read(stored, &row), 0);
    EXPECT_EQ(row.DefStr, QStringLiteral("A-Mix"));
    EXPECT_EQ(row.Length, 12);
}

}  // namespace
