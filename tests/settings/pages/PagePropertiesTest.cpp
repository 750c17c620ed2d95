// The page sheet on the demo project (a graphic panel), headless and offscreen, with
// scripted prompts.
#include "CDAOConditionSet.h"
#include "CDark.h"
#include "CUpdateDatabase.h"
#include "DocumentClipboard.h"
#include "MenuKeyNumber.h"
#include "CPageFtast.h"
#include "CPageFunction.h"
#include "CSheetFtast.h"
#include "ControlIds.h"
#include "PageFtastSheetModel.h"
#include "PrivateProfile.h"
#include "QStringPrint.h"
#include "SheetFixture.h"
#include "TestApplication.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>

namespace {

// Runs the page sheet's model against the fixture's demo document and judges the result by the
// rows left in the record sets, not by what the model says. A typical test opens a sheet for a
// command and an object, changes fields of its page, calls StoreAll and reads the tables again.
// Refusals are seen in three places: the return value -1, the control the store names, and the
// prompts collected since they were last cleared. The last two tests build the real CSheetFtast
// window and work on its tabs and controls instead.
class PagePropertiesTest : public SheetFixture {
protected:
    void SetUp() override
    {
        // Qt wants its application object before any widget exists, so it is asked for ahead of
        // the fixture's own set-up.
        testApplication();
        SheetFixture::SetUp();
    }
    // A shown prompt has its placeholders filled in, so just the part of the text before the first
    // '%' is compared. The text must have words there, since an empty start would match whatever
    // prompt comes first. Prompts add up until cleared, so a test that repeats a step clears them
    // between rounds.
    bool prompted(unsigned id) const
    {
        const QString text = loadText(id).section(u'%', 0, 0);
        for (const auto& p : prompts.prompts())
            if (p.text.startsWith(text))
                return true;
        return false;
    }
    // Command, id and type go onto the document first because Init is given nothing but the
    // document to learn them from. Type 5 is a page and 6 a base page; a new object is opened with
    // id 0. Fill then loads the page's fields, so a test may change them at once. A failing Init
    // is reported but does not stop the caller, who owns the returned sheet.
    std::unique_ptr<PageFtastSheetModel> openSheet(int command, qint32 id, int type = 5)
    {
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(id);
        doc->setCurrentObjectType(qint16(type));
        auto sheet = std::make_unique<PageFtastSheetModel>();
        EXPECT_EQ(sheet->Init(doc.get(), 0), 0);
        sheet->page().Fill();
        return sheet;
    }
    // The row is a copy taken at the time of the call, so a test reads again after each store.
    // ASSERT cannot be used in a function that returns a value; after a failed read the caller
    // gets the row as it stands.
    svFTAST readPage(qint32 id)
    {
        svFTAST row;
        EXPECT_EQ(doc->recordset(TabFtast)->Read(id, &row), 0);
        return row;
    }
    // The page-type rows under a function key: their parameter strings.
    QStringList pageTypeRows(qint32 key)
    {
        QStringList rows;
        svFUNCT row;
        CDaoUserRecordset* set = doc->recordset(TabFunct);
        // Read with the key finds the first row of the group, and Read with -1 steps on until it
        // returns something other than 0. A page without functions has key 0: rc then starts at 1,
        // the loop body is not entered and the list stays empty.
        for (int rc = key > 0 ? set->Read(key, &row) : 1; rc == 0; rc = set->Read(-1, &row))
            if (row.FktID == PageFtastModel::PageTypeFunction)
                rows << row.FktParameter;
        return rows;
    }
    // Returns the id the store gave the page. The default type is a page; callers pass 6 for a
    // base page. A refused store is reported with the name, and callers that go on using the id
    // check that it is above 0.
    qint32 newPage(const QString& name, int key, int type = 5)
    {
        auto sheet = openSheet(SheetCommand::New, 0, type);
        sheet->page().name = name;
        sheet->page().keyNumber = key;
        EXPECT_EQ(sheet->StoreAll(), 0) << str(name);
        return sheet->storedId();
    }
};

}  // namespace

TEST(PageKeyNumber, DecimalDigitsAreStoredAsHexadecimal)
{
    // The decimal digits are kept as hexadecimal digits: 12 is stored as 0x12, which is 18 as a
    // number. From 8000 on, the stored value no longer fits the positive half of a qint16 (0x8000
    // reads as -32768), so the comparison is made on quint16 and the way back starts from the
    // negative value.
    const struct {
        int key;
        quint16 stored;
    } cases[] = {{0, 0}, {12, 0x12}, {7, 7}, {8000, 0x8000}, {9999, 0x9999}};
    for (const auto& c : cases) {
        EXPECT_EQ(quint16(MenuKeyToStored(c.key)), c.stored) << c.key;
        EXPECT_EQ(MenuKeyNumber(qint16(c.stored)), c.key) << c.key;
    }
    // A stored value with digits beyond 9 is no key number.
    EXPECT_EQ(MenuKeyNumber(0x1A), 0);
}

TEST_F(PagePropertiesTest, KeyNumbersAreUniqueAcrossKindsAndAsSixteenBitValues)
{
    // Key 8000 is chosen because its stored form is negative as a qint16; a search comparing it
    // with the unsigned value would miss the page that holds it.
    const qint32 first = newPage(QStringLiteral("Alarms"), 8000);
    ASSERT_GT(first, 0);
    EXPECT_EQ(quint16(readPage(first).MenuKey), 0x8000);
    // 0 is no key: two pages may have it.
    EXPECT_GT(newPage(QStringLiteral("Free1"), 0), 0);
    EXPECT_GT(newPage(QStringLiteral("Free2"), 0), 0);
    // A base page (another kind) holding key 5.
    svFTAST base = readPage(ids.basePage);
    base.MenuKey = 5;
    ASSERT_EQ(doc->recordset(TabFtast)->Write(ids.basePage, &base), 0);

    // 8000 collides with a page of the same kind through the sign bit, 5 with a page of another
    // kind. Both must be refused alike.
    for (int key : {8000, 5}) {
        // Without this the prompt of the first round would satisfy the check in the second.
        prompts.clear();
        const long pages = countRows("VFTAST");
        auto sheet = openSheet(SheetCommand::New, 0);
        sheet->page().name = QStringLiteral("Twice%1").arg(key);
        sheet->page().keyNumber = key;
        int control = 0;
        EXPECT_EQ(sheet->StoreAll(&control), -1) << key;
        EXPECT_EQ(control, PageFtastModel::IdKey);
        EXPECT_TRUE(prompted(PageFtastModel::TextKeyTaken)) << key;
        // An unchanged row count shows that the refusal came before anything was written.
        EXPECT_EQ(countRows("VFTAST"), pages);
    }
    // A page keeps its own key when stored again.
    auto again = openSheet(SheetCommand::Properties, first);
    EXPECT_EQ(again->page().keyNumber, 8000);
    EXPECT_EQ(again->StoreAll(), 0);
}

TEST_F(PagePropertiesTest, NameIsCheckedWithinItsKind)
{
    auto sheet = openSheet(SheetCommand::New, 0);
    const QString proposed = sheet->page().name;
    EXPECT_FALSE(proposed.isEmpty());
    // A name of blanks counts as no name, and the control reported is the name field.
    sheet->page().name = QStringLiteral("  ");
    int control = 0;
    EXPECT_EQ(sheet->StoreAll(&control), -1);
    EXPECT_EQ(control, PageFtastModel::IdName);
    sheet->page().name = QStringLiteral("start");  // the demo's page, letter case aside
    EXPECT_EQ(sheet->StoreAll(&control), -1);
    EXPECT_TRUE(prompted(PageFtastModel::TextNameTaken));
    // A base page may carry the name of a page.
    auto base = openSheet(SheetCommand::New, 0, 6);
    base->page().name = QStringLiteral("Start");
    EXPECT_EQ(base->StoreAll(), 0);
}

TEST_F(PagePropertiesTest, PageTypeRowFollowsTheCheckedType)
{
    // Stored type 5: shown checked, the first three types fixed, and kept by a store.
    const qint32 key = readPage(ids.startPage).FktID;
    ASSERT_GT(key, 0);
    svFUNCT row;
    row.ParentID = key;
    row.Index = 9;
    row.FktFile = QStringLiteral("PageTypQPG.fct");
    row.FktID = PageFtastModel::PageTypeFunction;
    row.FktParameter = QStringLiteral("K5;");
    // Writing with id 0 adds the row; ParentID is what puts it in the start page's group.
    ASSERT_EQ(doc->recordset(TabFunct)->Write(0, &row), 0);
    {
        auto sheet = openSheet(SheetCommand::Properties, ids.startPage);
        EXPECT_EQ(sheet->page().pageType, 5);
        const auto& layout = sheet->page().layout();
        // The three flags are joined so that a single enabled one fails the check, while the
        // stored type itself must stay selectable.
        EXPECT_FALSE(layout.typeEnabled[0] || layout.typeEnabled[1] || layout.typeEnabled[2]);
        EXPECT_TRUE(layout.typeEnabled[5]);
        sheet->page().headline = QStringLiteral("Boiler house");
        ASSERT_EQ(sheet->StoreAll(), 0);
    }
    // Exactly one row is expected: a store that added a row instead of keeping the old one would
    // give two "K5;" entries.
    EXPECT_EQ(pageTypeRows(key), QStringList{QStringLiteral("K5;")});
    const svFTAST stored = readPage(ids.startPage);
    EXPECT_EQ(stored.FktID, key);
    // The headline text is kept under the page's own id, so HeadlineID repeats that id and the
    // text is read with it.
    EXPECT_EQ(stored.HeadlineID, ids.startPage);
    svHEADLINE_TEXT headline;
    ASSERT_EQ(doc->recordset(TabHeadlineText)->Read(ids.startPage, &headline), 0);
    EXPECT_EQ(headline.Text_00, QStringLiteral("Boiler house"));

    // Type 0 removes the row; type 3 on a page without functions takes a new key.
    {
        auto sheet = openSheet(SheetCommand::Properties, ids.startPage);
        sheet->page().pageType = 0;
        ASSERT_EQ(sheet->StoreAll(), 0);
    }
    EXPECT_TRUE(pageTypeRows(key).isEmpty());
    // Created without a page type, this page has no function group yet, which is what makes the
    // later store take a new key.
    const qint32 plain = newPage(QStringLiteral("Plain"), 0);
    ASSERT_EQ(readPage(plain).FktID, 0);
    {
        auto sheet = openSheet(SheetCommand::Properties, plain);
        EXPECT_EQ(sheet->page().pageType, 0);
        sheet->page().pageType = 3;
        ASSERT_EQ(sheet->StoreAll(), 0);
    }
    const qint32 newKey = readPage(plain).FktID;
    EXPECT_GT(newKey, 0);
    EXPECT_EQ(pageTypeRows(newKey), QStringList{QStringLiteral("K3;")});
    svFUNCT typeRow;
    // The new group holds the page-type row alone, so reading by the key lands on it without
    // stepping.
    ASSERT_EQ(doc->recordset(TabFunct)->Read(newKey, &typeRow), 0);
    EXPECT_EQ(typeRow.FktFile, QStringLiteral("PageTypQPG.fct"));
    EXPECT_EQ(typeRow.Description, QStringLiteral("Page type"));
}

// The generator puts a group's calls in [Index] order and leaves a group with a repeated
// index as it reads it: a page type set on a page with functions takes a place of its own.
TEST_F(PagePropertiesTest, APageTypeOnAPageWithFunctionsTakesAFreeIndex)
{
    const qint32 key = readPage(ids.startPage).FktID;
    ASSERT_GT(key, 0);
    ASSERT_TRUE(pageTypeRows(key).isEmpty());
    // Collects the indexes of the start page's group in ascending order, with the page-type row's
    // index negated. It thereby sorts to the front and can be told from the ordinary calls in a
    // plain list of numbers.
    auto indexes = [&] {
        std::vector<int> all;
        svFUNCT row;
        CDaoUserRecordset* set = doc->recordset(TabFunct);
        for (int rc = set->Read(key, &row); rc == 0; rc = set->Read(-1, &row))
            all.push_back(row.FktID == PageFtastModel::PageTypeFunction ? -row.Index : row.Index);
        std::sort(all.begin(), all.end());
        return all;
    };
    const std::vector<int> calls = indexes();
    ASSERT_GE(calls.size(), 2u);
    // The lowest value being 1 shows that the demo's calls start at index 1 and that no negated
    // entry is among them yet.
    ASSERT_EQ(calls.front(), 1);
    // The list is sorted, so its last entry is the highest index in use. With calls {1, 2} next is
    // 3, and the list expected after the store is {-3, 1, 2}.
    const int next = calls.back() + 1;
    // Set, then changed: the page-type row (negated here) keeps the place it took.
    for (const int type : {5, 3}) {
        auto sheet = openSheet(SheetCommand::Properties, ids.startPage);
        sheet->page().pageType = type;
        ASSERT_EQ(sheet->StoreAll(), 0);
        std::vector<int> expected = calls;
        expected.insert(expected.begin(), -next);
        EXPECT_EQ(indexes(), expected) << type;
    }
    EXPECT_EQ(pageTypeRows(key), QStringList{QStringLiteral("K3;")});
}

TEST_F(PagePropertiesTest, BasePageHasNoColourAndNoHeadline)
{
    const qint32 basePage = newPage(QStringLiteral("Backdrop"), 0, 6);
    ASSERT_GT(basePage, 0);
    // A new base page is written with exactly this State, no other bits set.
    EXPECT_EQ(readPage(basePage).State, 0x40);
    auto sheet = openSheet(SheetCommand::Properties, basePage, 6);
    EXPECT_FALSE(sheet->page().layout().colourEnabled);
    EXPECT_FALSE(sheet->page().layout().basePageShown);
    // Headline and colour are put into the model although a base page offers neither, to show that
    // the store itself drops them and does not rely on disabled controls.
    sheet->page().headline = QStringLiteral("ignored");
    sheet->page().colourIndex = 4;
    ASSERT_EQ(sheet->StoreAll(), 0);
    const svFTAST stored = readPage(basePage);
    EXPECT_EQ(stored.ColorID, 0);
    EXPECT_EQ(stored.HeadlineID, 0);
    // A page's colour is stored and read back.
    auto page = openSheet(SheetCommand::Properties, ids.startPage);
    page->page().colourIndex = 4;
    ASSERT_EQ(page->StoreAll(), 0);
    EXPECT_GT(readPage(ids.startPage).ColorID, 0);
    // A newly opened sheet has to work the index out from the stored ColorID again, so this checks
    // the way back as well.
    EXPECT_EQ(openSheet(SheetCommand::Properties, ids.startPage)->page().colourIndex, 4);
}

TEST_F(PagePropertiesTest, LevelNamesAndForcedBackgroundTexts)
{
    const QString ini = doc->GetProjectFolder() + QStringLiteral("Project.ini");
    PrivateProfile(ini).writeString(QStringLiteral("LevelName"), QStringLiteral("3"), QStringLiteral("Operator"));
    // Profile contents are cached. The cache is emptied after each change so that the next reader
    // takes the file as it is on disk.
    PrivateProfile::clearCache();
    auto sheet = openSheet(SheetCommand::Properties, ids.startPage);
    // The entries stand at the position of their level, 0 to 9. A level with a name in the ini
    // file shows it, the others get a made-up one: entry 3 is "3 - Operator", entry 4 "4 - Level
    // 4".
    ASSERT_EQ(sheet->page().levelEntries.size(), 10);
    EXPECT_EQ(sheet->page().levelEntries[3], QStringLiteral("3 - Operator"));
    EXPECT_EQ(sheet->page().levelEntries[4], QStringLiteral("4 - Level 4"));
    EXPECT_TRUE(sheet->page().layout().forceShown);

    // Unchanged: nothing written; changed: written under the key in hexadecimal.
    sheet->page().keyNumber = 12;
    ASSERT_EQ(sheet->StoreAll(), 0);
    PrivateProfile::clearCache();
    EXPECT_FALSE(PrivateProfile(ini).hasSection(QStringLiteral("ForceBkTexts")));
    auto again = openSheet(SheetCommand::Properties, ids.startPage);
    again->page().forceBkTexts = true;
    ASSERT_EQ(again->StoreAll(), 0);
    PrivateProfile::clearCache();
    EXPECT_EQ(PrivateProfile(ini).getString(QStringLiteral("ForceBkTexts"), QStringLiteral("12")), QStringLiteral("1"));
    // Opened anew, the sheet must find the entry again through the stored key.
    EXPECT_TRUE(openSheet(SheetCommand::Properties, ids.startPage)->page().forceBkTexts);
}

TEST_F(PagePropertiesTest, CopyAsNewKeepsSoftKeysConditionsAndFunctions)
{
    svFTAST source = readPage(ids.startPage);
    svSOFTKEY key;
    // Soft-key rows hang on the id of their page, and the page points to them by putting that same
    // id in SoftKeyID. The copy must therefore end up with its own id there, not the source's.
    key.ParentID = ids.startPage;
    key.Index = 2;
    key.Comment = QStringLiteral("F2");
    ASSERT_EQ(doc->recordset(TabSoftkey)->Write(0, &key), 0);
    source.SoftKeyID = ids.startPage;
    ASSERT_EQ(doc->recordset(TabFtast)->Write(ids.startPage, &source), 0);
    {
        // A condition on the source page.
        DocumentClipboard clip(*doc);
        CDark dark(clip);
        svCondition condition;
        condition.MibID = ids.pumpOn;
        condition.MibType = 'D';
        dark.records().push_back(condition);
        // The list from records() is edited in place, so the change is announced before Save; the
        // group's id is asked for after Save has stored it and then written into the page.
        dark.setChanged();
        ASSERT_EQ(dark.Save(), 0);
        source.DarkID = dark.groupId();
        ASSERT_EQ(doc->recordset(TabFtast)->Write(ids.startPage, &source), 0);
    }

    auto sheet = openSheet(SheetCommand::CopyAs, ids.startPage);
    // "Start" is taken, so the copy is offered with "_0" added. The key is not carried over,
    // because two pages may not share one; 0 stands for none.
    EXPECT_EQ(sheet->page().name, QStringLiteral("Start_0"));
    EXPECT_EQ(sheet->page().keyNumber, 0);
    sheet->page().keyNumber = 7;
    ASSERT_EQ(sheet->StoreAll(), 0);
    const qint32 copy = sheet->storedId();
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, ids.startPage);
    const svFTAST stored = readPage(copy);
    EXPECT_EQ(stored.Name, QStringLiteral("Start_0"));
    EXPECT_EQ(stored.MenuKey, 7);
    EXPECT_EQ(stored.SoftKeyID, copy);
    EXPECT_GT(stored.DarkID, 0);
    svSOFTKEY copiedKey;
    ASSERT_EQ(doc->recordset(TabSoftkey)->Read(copy, &copiedKey), 0);
    EXPECT_EQ(copiedKey.Comment, QStringLiteral("F2"));
    // The condition is read through the copy's own DarkID, so a lost or empty group would fail
    // here.
    svCondition copiedCondition;
    ASSERT_EQ(doc->GetConditionSet()->Read(stored.DarkID, &copiedCondition), 0);
    EXPECT_EQ(copiedCondition.MibID, ids.pumpOn);
    // The source is left as it was.
    const svFTAST after = readPage(ids.startPage);
    EXPECT_EQ(after.Name, QStringLiteral("Start"));
    EXPECT_EQ(after.MenuKey, source.MenuKey);
    EXPECT_EQ(after.SoftKeyID, ids.startPage);
    // A second store edits the copy, it does not copy again.
    const long pages = countRows("VFTAST");
    ASSERT_EQ(sheet->StoreAll(), 0);
    EXPECT_EQ(sheet->storedId(), copy);
    EXPECT_EQ(countRows("VFTAST"), pages);
}

// Pages given equal hide conditions on the page sheet share one group: each page naming it
// is a use of its variables, as the consistency update counts them, whether its store
// wrote the group or found it; a page whose conditions are emptied gives its use back.
TEST_F(PagePropertiesTest, PagesSharingAHideGroupCountItOncePerNaming)
{
    // Runs the consistency update and returns how many errors it counted. 0 means the use counts
    // kept by the stores agree with a full recount.
    const auto corrections = [&] {
        CUpdateDatabase update;
        update.SetReportSwitch(1);
        EXPECT_GE(update.Run(doc.get()), 0);
        return update.ErrorCount();
    };
    // The first run settles whatever the demo project itself has to correct, so later runs speak
    // for the stores made here alone. The baseline count is taken after it for the same reason.
    corrections();
    output.lines.clear();
    const auto pumpUses = [&] { return doc->GetStructSetForType('D')->GetCounter(ids.pumpOn); };
    const int before = pumpUses();
    // Fills a sheet with the same single condition each time, because sharing a group depends on
    // the conditions being equal. The ASSERT inside leaves the lambda, not the test.
    const auto hideWhilePumpOff = [&](PageFtastSheetModel& sheet) {
        svCondition c;
        c.MibType = 'D';
        c.MibID = ids.pumpOn;
        c.Mib1 = QStringLiteral("K0");
        c.MibType1 = 'K';
        c.Mib2 = QStringLiteral("K");
        c.MibType2 = 'K';
        c.Condition = 1;
        ASSERT_NE(sheet.conditions(), nullptr);
        sheet.conditions()->records() = {c};
        sheet.conditions()->setChanged();
    };
    auto first = openSheet(SheetCommand::New, 0);
    first->page().name = QStringLiteral("Hidden");
    hideWhilePumpOff(*first);
    ASSERT_EQ(first->StoreAll(), 0);
    auto second = openSheet(SheetCommand::New, 0);
    second->page().name = QStringLiteral("Hidden too");
    hideWhilePumpOff(*second);
    ASSERT_EQ(second->StoreAll(), 0);
    const qint32 group = readPage(first->storedId()).DarkID;
    ASSERT_GT(group, 0);
    EXPECT_EQ(readPage(second->storedId()).DarkID, group);
    // One group but two pages naming it: each adds one use, so the count rises by 2 even though
    // the second store wrote no new group.
    EXPECT_EQ(pumpUses(), before + 2);
    EXPECT_EQ(corrections(), 0) << "as stored\n" << str(output.lines.join(u'\n'));

    // Storing again without a change must not count the page a second time.
    ASSERT_EQ(second->StoreAll(), 0);
    EXPECT_EQ(pumpUses(), before + 2) << "stored again";

    second->conditions()->records().clear();
    second->conditions()->setChanged();
    ASSERT_EQ(second->StoreAll(), 0);
    EXPECT_EQ(readPage(second->storedId()).DarkID, 0);
    // Two uses were added and one is given back. The group itself stays in use by the first page.
    EXPECT_EQ(pumpUses(), before + 1);
    EXPECT_EQ(corrections(), 0) << "emptied\n" << str(output.lines.join(u'\n'));
}

// The start page's functions name their files: the tab reads "Functions" as a variable's
// does, and showing it finds every file.
TEST_F(PagePropertiesTest, FunctionTabOfTheStartPageFindsItsFiles)
{
    // The program's function page view, put back as it was afterwards.
    const SheetPageFactories saved = sheetPageFactories();
    installFunctionPage();
    // Puts the saved factories back in its destructor, so they return even when an ASSERT leaves
    // the test early. It is declared before the sheet and so outlives it: the window is gone
    // before the factories change.
    struct Back {
        SheetPageFactories factories;
        ~Back() { sheetPageFactories() = factories; }
    } back{saved};
    prompts.clear();
    doc->setCurrentCommand(SheetCommand::Properties);
    doc->setCurrentObjectId(ids.startPage);
    doc->setCurrentObjectType(5);
    CSheetFtast sheet(doc.get());
    ASSERT_EQ(sheet.Init(doc.get(), 0), 0);
    sheet.show();
    QApplication::processEvents();
    // The tab is looked up by its title rather than by a fixed position; -1 remains if no tab
    // carries it.
    int functions = -1;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (sheet.tabBar()->tabText(i) == loadText(57100))
            functions = i;
    ASSERT_GE(functions, 0);
    ASSERT_TRUE(sheet.SetActivePage(functions));
    QApplication::processEvents();
    EXPECT_FALSE(prompted(51562));
    // The wanted prompt being absent is not enough: opening, showing and switching the tab must
    // raise none at all.
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(PagePropertiesTest, UserChangesKeyHeadlineAndTypeInTheSheet)
{
    prompts.clear();
    doc->setCurrentCommand(SheetCommand::Properties);
    doc->setCurrentObjectId(ids.startPage);
    doc->setCurrentObjectType(5);
    CSheetFtast sheet(doc.get());
    ASSERT_EQ(sheet.Init(doc.get(), 0), 0);
    sheet.show();
    QApplication::processEvents();
    // GetDlgItem gives a plain widget, and the cast yields null if the control is missing or of
    // another class. All three are checked together before use.
    auto* key = qobject_cast<QLineEdit*>(GetDlgItem(sheet.page(), PageFtastModel::IdKey));
    auto* headline = qobject_cast<QLineEdit*>(GetDlgItem(sheet.page(), PageFtastModel::IdHeadline));
    auto* type4 = qobject_cast<QRadioButton*>(GetDlgItem(sheet.page(), PageFtastModel::TypeButtons[4]));
    ASSERT_TRUE(key && headline && type4);
    EXPECT_EQ(key->text(), QStringLiteral("1"));
    key->setText(QStringLiteral("12"));
    // QLineEdit sends textEdited for typing but not for setText, so the test sends the signal
    // itself to have the sheet take the new text.
    emit key->textEdited(key->text());
    headline->setText(QStringLiteral("Boiler"));
    emit headline->textEdited(headline->text());
    type4->click();
    ASSERT_TRUE(sheet.ApplyNow());
    const svFTAST stored = readPage(ids.startPage);
    // Typed as 12, the key is stored by its digits as 0x12.
    EXPECT_EQ(stored.MenuKey, 0x12);
    EXPECT_EQ(pageTypeRows(stored.FktID), QStringList{QStringLiteral("K4;")});
    // Shown again as typed; the first three types are now fixed.
    EXPECT_EQ(key->text(), QStringLiteral("12"));
    // ApplyNow leaves the window open, so the controls must be brought up to date with what was
    // just stored.
    EXPECT_FALSE(GetDlgItem(sheet.page(), PageFtastModel::TypeButtons[0])->isEnabled());
    EXPECT_TRUE(prompts.prompts().isEmpty());
}
