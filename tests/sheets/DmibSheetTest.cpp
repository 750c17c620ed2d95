// The digital variable sheet and the dynamic menu page on the demo project: shared and
// local state texts, start numbers, dynamic menu entries with their function row and
// target page, and stores that fail part-way.
#include "SheetFixture.h"

#include "CDeviceDll.h"
#include "CSheetDMIB.h"
#include "CReportWriter.h"
#include "CUpdateDatabase.h"
#include "CaseBlindLookup.h"
#include "DocumentReport.h"
#include "DmibSheetModel.h"
#include "FunctionPageModel.h"
#include "ModalDialogs.h"
#include "ViewFixture.h"
#include "PrivateProfile.h"

#include <QDialog>

namespace {

class DmibSheetTest : public SheetFixture {
protected:
    // The base set-up has to run before the language is set, because the document is used from
    // there on. The factory returns a new function page model on every call, so sheets do not
    // share one.
    void SetUp() override
    {
        viewTestApp();
        SheetFixture::SetUp();
        sheetPageFactories().makeFunctionPage = [] { return std::make_unique<FunctionPageModel>(); };
        doc->setCurrentLanguage(1);
    }
    // The modal runner is cleared because a test may install a lambda that refers to its own local
    // variables, which are gone by now. The document is checked for null so that a set-up that
    // stopped early can still be torn down.
    void TearDown() override
    {
        SetModalRunner({});
        if (doc)
            doc->setCurrentDevice(nullptr);
        SheetFixture::TearDown();
    }
    // The model gets its command and object from the document, so both must be set before it is
    // constructed. The last argument opens the sheet for a dynamic menu entry instead of an
    // ordinary variable.
    std::unique_ptr<DmibSheetModel> openDigital(int command, qint32 id, bool menu = false)
    {
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(id);
        return std::make_unique<DmibSheetModel>(doc.get(), nullptr, menu);
    }
    // A failed read is reported but does not stop the test, and the caller then gets a default
    // row.
    svDMIB readDigital(qint32 id)
    {
        svDMIB row;
        EXPECT_EQ(doc->recordset(TabDmib)->Read(id, &row), 0);
        return row;
    }
    // The text of language 1, empty when the row is gone.
    QString textOf(qint32 id, int slot = 0)
    {
        svDMIB_TEXT row;
        // Ids of zero or less are not looked up at all. A row whose ParentID differs from the
        // requested id counts as missing too, so a neighbouring row is never taken for the text.
        // The marker keeps a missing row apart from one with an empty text.
        if (id <= 0 || doc->recordset(TabDmibText)->Read(id, &row) != 0 || row.ParentID != id)
            return QStringLiteral("<gone>");
        return row.text(slot);
    }
    // The counter tells how many states refer to the text row, and the tests use it to see whether
    // a row is shared. The cast is unchecked and relies on this table's recordset being a
    // CDAOStructSet.
    int textUses(qint32 id) { return static_cast<CDAOStructSet*>(doc->recordset(TabDmibText))->GetCounter(id); }
    // This imitates typing into a state's text field. The row id is left alone, so the store sees
    // a changed text on the old row; picking a listed text is the opposite case, with a new id and
    // nothing typed.
    void typeText(DmibBasisModel& basic, int state, const QString& text, bool local = false)
    {
        basic.texts[std::size_t(state)].text = text;
        basic.texts[std::size_t(state)].changed = true;
        basic.texts[std::size_t(state)].localEdit = local;
    }
    // Every write into a table fails from now on.
    void refuseWrites(const char* table)
    {
        dao::Error error;
        // Only inserts and updates are refused. Reading and deleting still work, so the tests can
        // inspect the tables afterwards.
        for (const char* op : {"INSERT", "UPDATE"}) {
            // The operation is part of the trigger name because both triggers exist at once.
            // RAISE(ABORT) undoes just the failing statement and leaves an open transaction open,
            // so rows written earlier in the same store vanish only if the store itself rolls
            // back. The table name is joined into the text because SQL cannot bind an identifier.
            const QByteArray sql = QByteArray("CREATE TRIGGER refuse_") + op + "_" + table + " BEFORE " + op + " ON " +
                                   table + " BEGIN SELECT RAISE(ABORT, 'refused'); END";
            ASSERT_TRUE(doc->GetDatabase()->execute(sql, &error)) << str(error.message);
        }
    }
    long functionRows(qint32 owner)
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement("SELECT COUNT(*) FROM VFUNCT WHERE ParentID = ?", &error);
        st->bindInt(1, owner);
        // COUNT(*) yields exactly one row even for an owner without functions, so -1 means that
        // the query failed and cannot be confused with a count of 0.
        return st->step() == SQLITE_ROW ? long(st->columnInt(0)) : -1;
    }
    svFUNCT functionOf(qint32 owner)
    {
        svFUNCT row;
        EXPECT_EQ(doc->recordset(TabFunct)->Read(owner, &row), 0);
        return row;
    }
    // A failed ASSERT leaves only this helper, not the calling test, and the current device then
    // stays as it was.
    void useDevice(const char* library, const char* model)
    {
        doc->deviceList().BindAll();
        CDeviceDll* device = doc->deviceList().FindDevice(QString::fromLatin1(library), QString::fromLatin1(model));
        ASSERT_NE(device, nullptr);
        doc->setCurrentDevice(device);
    }
};

TEST_F(DmibSheetTest, SharedTextChangesForEveryUserOutsideLocalEdit)
{
    // Both variables name the same row for state 0, so its count starts at 2. The test depends on
    // this sharing in the demo project and checks it before changing anything.
    const qint32 off = readDigital(ids.pumpOn).Text_0ID;
    ASSERT_EQ(readDigital(ids.mixerOn).Text_0ID, off);
    ASSERT_EQ(textUses(off), 2);
    auto sheet = openDigital(SheetCommand::Properties, ids.mixerOn);
    typeText(sheet->basic(), 0, QStringLiteral("Stopped"));
    // OnSheetApply returns 1 when everything was stored and 0 when the store failed.
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    EXPECT_EQ(readDigital(ids.mixerOn).Text_0ID, off);
    EXPECT_EQ(textOf(off), QStringLiteral("Stopped"));
    EXPECT_EQ(textUses(off), 2);
}

TEST_F(DmibSheetTest, LocalEditGivesThisVariableItsOwnText)
{
    const qint32 off = readDigital(ids.pumpOn).Text_0ID;
    auto sheet = openDigital(SheetCommand::Properties, ids.mixerOn);
    typeText(sheet->basic(), 0, QStringLiteral("Stopped"), true);
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    // The local edit splits the shared row: the mixer gets a new row with one use, and the old row
    // keeps its text for the pump while its count drops from 2 to 1.
    const qint32 own = readDigital(ids.mixerOn).Text_0ID;
    EXPECT_NE(own, off);
    EXPECT_EQ(textOf(own), QStringLiteral("Stopped"));
    EXPECT_EQ(textUses(own), 1);
    EXPECT_EQ(textOf(off), QStringLiteral("Off"));
    EXPECT_EQ(textUses(off), 1);
    EXPECT_EQ(readDigital(ids.pumpOn).Text_0ID, off);
}

TEST_F(DmibSheetTest, EqualNewTextsShareOneRow)
{
    auto sheet = openDigital(SheetCommand::New, 0);
    sheet->basic().typedName = QStringLiteral("Valve");
    typeText(sheet->basic(), 0, QStringLiteral("Open"));
    typeText(sheet->basic(), 1, QStringLiteral("Open"));
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    // The command was New with object id 0, so the id of the stored variable is known only from
    // ResultId after the apply.
    const svDMIB row = readDigital(sheet->ResultId());
    EXPECT_EQ(row.Name, QStringLiteral("Valve"));
    EXPECT_GT(row.Text_0ID, 0);
    EXPECT_EQ(row.Text_1ID, row.Text_0ID);
    // Both states of the one variable count separately, so a single row carries two uses.
    EXPECT_EQ(textUses(row.Text_0ID), 2);
}

TEST_F(DmibSheetTest, SwitchingToAnotherTextReleasesTheOldOne)
{
    auto sheet = openDigital(SheetCommand::New, 0);
    sheet->basic().typedName = QStringLiteral("Door");
    typeText(sheet->basic(), 0, QStringLiteral("Shut"));
    typeText(sheet->basic(), 1, QStringLiteral("Ajar"));
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    const svDMIB before = readDigital(sheet->ResultId());
    const qint32 on = readDigital(ids.pumpOn).Text_1ID;
    // Picked from the list: the listed row, nothing typed.
    sheet->basic().texts[0].id = on;
    sheet->basic().texts[0].text = QStringLiteral("On");
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    EXPECT_EQ(readDigital(before.CommonID).Text_0ID, on);
    // "Shut" had one use. When state 0 moves to another row its count reaches 0 and the row is
    // removed, not left behind without a user.
    EXPECT_EQ(textOf(before.Text_0ID), QStringLiteral("<gone>"));
    // The listed row gains one use from this variable, so its count goes from 2 to 3.
    EXPECT_EQ(textUses(on), 3);
    // States swapping their rows keep both rows and their counts.
    const qint32 ajar = before.Text_1ID;
    sheet->basic().texts[0].id = ajar;
    // The ajar row has a single use. If the store released it for state 1 before counting it for
    // state 0, it would reach 0 and be deleted. The swap must leave the counts at 1 and 3.
    sheet->basic().texts[1].id = on;
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    EXPECT_EQ(textOf(ajar), QStringLiteral("Ajar"));
    EXPECT_EQ(textUses(ajar), 1);
    EXPECT_EQ(textUses(on), 3);
}

TEST_F(DmibSheetTest, DeleteReleasesTheTexts)
{
    const qint32 off = readDigital(ids.pumpOn).Text_0ID;
    auto sheet = openDigital(SheetCommand::Clear, ids.mixerOn);
    // Deleting the mixer gives back its use of the shared text, so the count goes from 2 to 1 and
    // the row stays because the pump still names it.
    EXPECT_EQ(sheet->DeleteObject(), 1);
    EXPECT_EQ(textUses(off), 1);
    EXPECT_EQ(textOf(off), QStringLiteral("Off"));
}

TEST_F(DmibSheetTest, TheReportShowsTheDefaultStateTheSheetStored)
{
    // The order goes to 1 and then back to 0, so the second pass shows that a stored 1 can also be
    // replaced by 0.
    for (const int state : {1, 0}) {
        auto sheet = openDigital(SheetCommand::Properties, ids.pumpOn);
        sheet->basic().defaultState = state;
        ASSERT_EQ(sheet->OnSheetApply(1), 1) << state;
        DocumentReport project(*doc);
        ReportOptions options;
        CReportWriter writer(project, &options, true);
        writer.OpenOutputDevice();
        // The writer's output is led into a file of its own, so it holds just the details of this
        // one variable. Truncating it on opening keeps the first pass's state from being found in
        // the second.
        writer.m_file.setFileName(dir.filePath(QStringLiteral("fragment.rtf")));
        ASSERT_TRUE(writer.m_file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(writer.WriteDigitalDetails(readDigital(ids.pumpOn)), 0);
        // The file is closed before it is read through a second QFile, since buffered text would
        // otherwise still be missing.
        writer.m_file.close();
        QFile file(dir.filePath(QStringLiteral("fragment.rtf")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("State '%1'").arg(state))) << state << str(text);
        // 1 - state is the other of the two states. Without this check a report that lists both
        // would pass.
        EXPECT_FALSE(text.contains(QStringLiteral("State '%1'").arg(1 - state))) << state;
    }
}

TEST_F(DmibSheetTest, StartNumberOnlyOnClassOnePanels)
{
    const QString ini = resolveCaseBlind(doc->GetProjectFolder(), QStringLiteral("Project.ini"));
    {
        auto sheet = openDigital(SheetCommand::Properties, ids.pumpOn);
        EXPECT_FALSE(sheet->basic().StartNumberUsed());
        // No device is selected yet, so this 42 must be dropped on apply. The later check for 0
        // confirms that it left no trace.
        sheet->basic().startNumber = 42;
        ASSERT_EQ(sheet->OnSheetApply(1), 1);
        EXPECT_FALSE(PrivateProfile(ini).hasSection(QStringLiteral("Start_number_DMIB")));
    }
    useDevice("dev___text.so", "QP-21");
    auto sheet = openDigital(SheetCommand::Properties, ids.pumpOn);
    ASSERT_TRUE(sheet->basic().StartNumberUsed());
    EXPECT_EQ(sheet->basic().startNumber, 0);
    sheet->basic().startNumber = 42;
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    // The default of -1 keeps a missing key apart from a stored 0. The key is built from the
    // variable's id, so id 5 would be stored under ID_5.
    EXPECT_EQ(PrivateProfile(ini).getInt(QStringLiteral("Start_number_DMIB"), QStringLiteral("ID_%1").arg(ids.pumpOn), -1),
              42);
    // A second sheet has to read the number from the project file, which the first sheet's own
    // field could not prove.
    auto again = openDigital(SheetCommand::Properties, ids.pumpOn);
    EXPECT_EQ(again->basic().startNumber, 42);
}

TEST_F(DmibSheetTest, FailingTextWriteStoresNothing)
{
    const long variables = countRows("VDMIB");
    const long texts = countRows("VDMIB_TEXT");
    const qint32 off = readDigital(ids.pumpOn).Text_0ID;
    // The row counts are taken before the triggers go in, and everything written from here on
    // meets the refusal.
    refuseWrites("VDMIB_TEXT");
    auto sheet = openDigital(SheetCommand::New, 0);
    sheet->basic().typedName = QStringLiteral("Valve");
    typeText(sheet->basic(), 0, QStringLiteral("Open"));
    EXPECT_EQ(sheet->OnSheetApply(1), 0);
    EXPECT_EQ(countRows("VDMIB"), variables);
    EXPECT_EQ(countRows("VDMIB_TEXT"), texts);
    // A changed shared text of an existing variable: its row keeps its text and the
    // variable keeps naming it.
    auto edit = openDigital(SheetCommand::Properties, ids.pumpOn);
    // A local edit needs a new text row, and that insert is refused. The variable must then keep
    // its old text id and the shared row its count of 2, with no half-finished switch in between.
    typeText(edit->basic(), 0, QStringLiteral("Halted"), true);
    EXPECT_EQ(edit->OnSheetApply(1), 0);
    EXPECT_EQ(readDigital(ids.pumpOn).Text_0ID, off);
    EXPECT_EQ(textUses(off), 2);
}

TEST_F(DmibSheetTest, EntryWithoutLanguageOrForDynamicMenuField)
{
    int shown = 0;
    int answer = QDialog::Accepted;
    bool menuPageOnly = false;
    // The runner stands in for the modal loop, so no window waits for a user. It captures the
    // local variables by reference and may therefore not outlive this test.
    SetModalRunner([&](QDialog& dialog) {
        ++shown;
        if (auto* sheet = dynamic_cast<CSheetDMIB*>(&dialog))
            menuPageOnly = sheet->model().dynamicMenu() && sheet->GetPageCount() == 1;
        // Returning Accepted alone would not run the sheet's own OK handling, so accept() is
        // called first. A rejected run leaves the sheet untouched.
        if (answer == QDialog::Accepted)
            static_cast<PropertySheet&>(dialog).accept();
        return answer;
    });
    doc->setCurrentLanguage(0);
    doc->setCurrentObjectId(ids.pumpOn);
    doc->setCurrentCommand(SheetCommand::Properties);
    // Language 0 means that no language is chosen. The entry then returns 0 before any dialog is
    // built, which the counter confirms.
    EXPECT_EQ(OnPropertyDMIB(doc.get(), nullptr), 0);
    EXPECT_EQ(shown, 0);

    doc->setCurrentLanguage(1);
    doc->setDigitalSheetMode(19);
    // The entry translates the dialog result: accepted becomes 1 and rejected becomes 2, which
    // leaves 0 for the case where no sheet was shown.
    for (const int expected : {1, 2}) {
        answer = expected == 1 ? QDialog::Accepted : QDialog::Rejected;
        doc->setCurrentObjectId(0);
        doc->setCurrentCommand(SheetCommand::Properties);
        EXPECT_EQ(OnPropertyDMIB(doc.get(), nullptr), expected);
        EXPECT_TRUE(menuPageOnly);
    }
    doc->setDigitalSheetMode(0);
}

TEST_F(DmibSheetTest, DynamicMenuEntryWithNewTargetPage)
{
    doc->setCurrentObjectType(20);
    doc->setCurrentLanguage(3);
    auto sheet = openDigital(SheetCommand::New, 0, true);
    DMenuModel& menu = sheet->menu();
    menu.name = QStringLiteral("MenuPumps");
    menu.text = QStringLiteral("Pumps");
    menu.textChanged = true;
    // The page is only noted here and is created by the apply. After that pageIdTyped holds its
    // id, which the checks below rely on.
    menu.NewTargetPage(QStringLiteral("PumpPage"));
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    const qint32 id = sheet->ResultId();
    const svDMIB entry = readDigital(id);
    // The entry's function row is stored under the entry's own id, so FktID and the row's ParentID
    // both equal it.
    EXPECT_EQ(entry.FktID, id);
    EXPECT_EQ(entry.PVID, 0);
    // A new text typed in language 3 stands in every language.
    for (const int slot : {0, 1, 2, 31})
        EXPECT_EQ(textOf(entry.Text_0ID, slot), QStringLiteral("Pumps"));
    ASSERT_EQ(functionRows(id), 1);
    const svFUNCT call = functionOf(id);
    EXPECT_EQ(call.FktFile, QStringLiteral("DynMenu.fct"));
    EXPECT_EQ(call.Index, 1);
    EXPECT_EQ(call.FktID, 8449);
    EXPECT_EQ(call.State, 0);
    EXPECT_EQ(call.State1, 0);
    // The page call is an item ended by ';', as the generator and the recount read it.
    EXPECT_EQ(call.FktParameter, QStringLiteral("P%1;").arg(menu.pageIdTyped));
    svFTAST page;
    ASSERT_EQ(doc->recordset(TabFtast)->Read(menu.pageIdTyped, &page), 0);
    EXPECT_EQ(page.CommonID, menu.pageIdTyped);
    EXPECT_EQ(page.Name, QStringLiteral("PumpPage"));
    // Stored again: still one function row.
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    EXPECT_EQ(functionRows(id), 1);
    // The recount finds the menu line's use of its page.
    ASSERT_EQ(CUpdateDatabase().Run(doc.get()), 0);
    // The recount changes the table behind this recordset's back, so it has to be requeried before
    // the new count can be read.
    doc->recordset(TabFtast)->Requery();
    ASSERT_EQ(doc->recordset(TabFtast)->Read(menu.pageIdTyped, &page), 0);
    EXPECT_EQ(page.UseCount, 1);
}

// The menu line's call is one use of the page it opens, as the recount and the generator
// see it: counted by the store, moved when the line opens another page, given back with
// the line.
TEST_F(DmibSheetTest, TheMenuLinesCallIsOneUseOfItsPageFromStoreToDelete)
{
    // Each call requeries first, so counts changed by a store or a recount are seen. A missing
    // page gives -1, which keeps it apart from a page with no uses.
    auto pageUses = [&](qint32 id) {
        CDaoUserRecordset* pages = doc->recordset(TabFtast);
        pages->Requery();
        svFTAST page;
        return pages->Read(id, &page) == 0 ? int(page.UseCount) : -1;
    };
    doc->setCurrentObjectType(20);
    auto sheet = openDigital(SheetCommand::New, 0, true);
    DMenuModel& menu = sheet->menu();
    menu.name = QStringLiteral("MenuTanks");
    menu.text = QStringLiteral("Tanks");
    menu.textChanged = true;
    menu.NewTargetPage(QStringLiteral("TankPage"));
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    const qint32 id = sheet->ResultId(), tankPage = menu.pageIdTyped;
    EXPECT_EQ(pageUses(tankPage), 1);
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    EXPECT_EQ(pageUses(tankPage), 1) << "stored again, still one use";

    // The start page may already have uses of its own in the demo project, so later counts are
    // compared with this value and not with fixed numbers.
    const int start = pageUses(ids.startPage);
    menu.pageComboId = ids.startPage;
    // The typed id still names the tank page from the first store. It is cleared so that the page
    // chosen in the combo box is the one that applies, and the flags tell the store that there is
    // something to do.
    menu.pageIdTyped = 0;
    menu.pageChanged = menu.modified = true;
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    // The old page loses its use but is not deleted, since a missing page would give -1 here.
    EXPECT_EQ(pageUses(tankPage), 0);
    EXPECT_EQ(pageUses(ids.startPage), start + 1);
    ASSERT_EQ(CUpdateDatabase().Run(doc.get()), 0);
    EXPECT_EQ(pageUses(tankPage), 0) << "the recount agrees";
    EXPECT_EQ(pageUses(ids.startPage), start + 1);

    // The entry now calls the start page, so deleting it must return that use and bring the count
    // back to where it started.
    auto removed = openDigital(SheetCommand::Clear, id, true);
    ASSERT_EQ(removed->DeleteObject(), 1);
    EXPECT_EQ(pageUses(ids.startPage), start);
}

TEST_F(DmibSheetTest, DynamicMenuRenamesItsPageAndOpensOnTheStartPage)
{
    auto sheet = openDigital(SheetCommand::Properties, ids.menuStart, true);
    EXPECT_EQ(sheet->menu().pageIdRead, ids.startPage);
    EXPECT_EQ(sheet->menu().text, QStringLiteral("Start page"));
    sheet->menu().RenameTargetPage(QStringLiteral("Home"));
    // No other page is picked, so the rename applies to the page that was read when the sheet
    // opened.
    sheet->menu().pageComboId = 0;
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    svFTAST page;
    ASSERT_EQ(doc->recordset(TabFtast)->Read(ids.startPage, &page), 0);
    EXPECT_EQ(page.Name, QStringLiteral("Home"));

    // An entry whose function names no page opens on the start page; without a start
    // page nothing is chosen and the entry keeps no function row.
    auto bare = openDigital(SheetCommand::New, 0, true);
    bare->menu().name = QStringLiteral("MenuBare");
    doc->projectInfo().StartPageID = 0;
    // The sheet was opened while the project still had a start page, so the target is read again
    // after that id was cleared. The -1 means that no page is chosen.
    bare->menu().ReadTargetPage();
    EXPECT_EQ(bare->menu().pageIdRead, -1);
    ASSERT_EQ(bare->OnSheetApply(1), 1);
    EXPECT_EQ(functionRows(bare->ResultId()), 0);
    // The start page is put back before reopening. The entry has no function row, so its page can
    // come only from this fallback.
    doc->projectInfo().StartPageID = ids.startPage;
    auto reopened = openDigital(SheetCommand::Properties, bare->ResultId(), true);
    EXPECT_EQ(reopened->menu().pageIdRead, ids.startPage);
    EXPECT_EQ(reopened->menu().pageName, QStringLiteral("Home"));
}

TEST_F(DmibSheetTest, DynamicMenuSharedAndLocalText)
{
    const qint32 shared = readDigital(ids.menuStart).Text_0ID;
    // A second entry on the same text.
    auto second = openDigital(SheetCommand::New, 0, true);
    second->menu().name = QStringLiteral("MenuTwo");
    // Only the id is set and textChanged stays off, which is how a listed text is picked. The new
    // entry therefore shares the row and raises its count from 1 to 2.
    second->menu().textId = shared;
    ASSERT_EQ(second->OnSheetApply(1), 1);
    EXPECT_EQ(textUses(shared), 2);

    auto local = openDigital(SheetCommand::Properties, second->ResultId(), true);
    local->menu().text = QStringLiteral("Own line");
    local->menu().textChanged = true;
    local->menu().localEdit = true;
    ASSERT_EQ(local->OnSheetApply(1), 1);
    // The local edit moves the second entry to a row of its own and leaves the first entry's text
    // and row alone.
    EXPECT_NE(readDigital(second->ResultId()).Text_0ID, shared);
    EXPECT_EQ(textUses(shared), 1);
    EXPECT_EQ(textOf(shared), QStringLiteral("Start page"));

    auto global = openDigital(SheetCommand::Properties, ids.menuStart, true);
    global->menu().text = QStringLiteral("Overview");
    global->menu().textChanged = true;
    ASSERT_EQ(global->OnSheetApply(1), 1);
    // Without localEdit the text is changed in place: the entry keeps its text id and the row gets
    // the new words.
    EXPECT_EQ(readDigital(ids.menuStart).Text_0ID, shared);
    EXPECT_EQ(textOf(shared), QStringLiteral("Overview"));
}

TEST_F(DmibSheetTest, FailingEntryWriteLeavesNoFunctionOrPage)
{
    const long pages = countRows("VFTAST");
    const long functions = countRows("VFUNCT");
    const long texts = countRows("VDMIB_TEXT");
    // Only the variable table refuses writes. The text, the function and the page could each be
    // stored on their own, so unchanged counts in all three tables show that the store undid or
    // never made them.
    refuseWrites("VDMIB");
    auto sheet = openDigital(SheetCommand::New, 0, true);
    sheet->menu().name = QStringLiteral("MenuLost");
    sheet->menu().text = QStringLiteral("Lost");
    sheet->menu().textChanged = true;
    sheet->menu().NewTargetPage(QStringLiteral("LostPage"));
    EXPECT_EQ(sheet->OnSheetApply(1), 0);
    EXPECT_EQ(countRows("VFTAST"), pages);
    EXPECT_EQ(countRows("VFUNCT"), functions);
    EXPECT_EQ(countRows("VDMIB_TEXT"), texts);
}

}  // namespace
