// Recipes on the demo project (a graphic panel) and on the same project switched to a
// text panel: numbers, the stamp, the variable page, store and delete with the project's
// recipe records, and a store that fails half way.
#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "Database.h"
#include "RecipeSheetModel.h"
#include "RecipeStamp.h"
#include "RecipeSystemRecords.h"
#include "SchemaLists.h"
#include "SchemaPages.h"
#include "SheetFixture.h"
#include "Statement.h"
#include "UserPrompts.h"

namespace {

// Runs the recipe sheet's model and the recipe delete against the project database, then reads the
// tables back. SetUp() fixes the clock and strips the demo's recipe, so a test starts without
// system records and can state exact names, counts and stamps. Tests go through storeNew() or
// drive a RecipeSheetModel step by step: set the document's command and object ID, then Init(),
// Read(), fill the list, Exchange() the typed values and OnSheetApply(). The helpers walk the text
// list, the variable table and the page records for the comparisons.
class RecipeRecords : public SheetFixture {
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        // A fixed moment makes the stamps predictable: stored recipes are compared with 0xF865 for
        // the date and 0x73CE for the time.
        recipeClock() = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 58)); };
        // An ASSERT inside the helper returns from the helper only, but its fatal failure still
        // keeps GoogleTest from running the test body.
        withoutDemoRecipe();
    }
    // The demo as it was before its recipe: no recipe, pages, counter or text list.
    void withoutDemoRecipe()
    {
        dao::Error error;
        // The order matters: pages are found through VRECTEMP, list rows through VRECIPE and text
        // entries through VTMIB, so the dependent rows go before the rows that lead to them. The
        // conditions on CommonID and ID leave rows numbered 0 or below in place.
        for (const char* sql :
             {"DELETE FROM VFTAST WHERE CommonID IN (SELECT Page_0 FROM VRECTEMP UNION SELECT Page_1 FROM VRECTEMP"
              " UNION SELECT Page_2 FROM VRECTEMP UNION SELECT Page_3 FROM VRECTEMP)",
              "DELETE FROM VFUNCT WHERE FktFile = 'PageTypQPG.fct'", "DELETE FROM VAMIB WHERE Name = '!NZ'",
              "DELETE FROM VMIBLIST WHERE ParentID IN (SELECT CommonID FROM VRECIPE WHERE CommonID > 0)",
              "DELETE FROM VRECIPE WHERE CommonID > 0", "DELETE FROM VRECTEMP WHERE CommonID > 0",
              "DELETE FROM VRMIBLIST WHERE ID > 0",
              "DELETE FROM VTMIBTAB WHERE ParentID IN (SELECT IndexID FROM VTMIB WHERE Name = 'Sys_Recipe')",
              "DELETE FROM VTMIB WHERE Name = 'Sys_Recipe'"})
            ASSERT_TRUE(doc->GetDatabase()->execute(sql, &error)) << sql;
        // The deletes were plain SQL and went past the document's recordsets and name lists. They
        // are told here and below, or they could still answer with the deleted recipe.
        doc->GetDatabase()->noteAllChanged();
        // systemList() reaches the text list through this ID. It must not go on pointing at the
        // deleted "Sys_Recipe", so it is cleared both in memory and in the project's stored
        // record.
        doc->projectInfo().Anker14ID = 0;
        ASSERT_EQ(doc->GetProjectInfoSet()->Write(-2, &doc->projectInfo()), 0);
        for (const DocTable table : {TabRecipe, TabFtast, TabAmib, TabTmib})
            doc->nameList(table)->OnUpdate();
    }
    void TearDown() override
    {
        // The hooks outlive a single test, and a lambda put into them may refer to locals of the
        // test body that has just ended. Both are therefore emptied before the base class tears
        // down.
        recipeClock() = nullptr;
        recipeFieldLengthDialog() = nullptr;
        SheetFixture::TearDown();
    }

    // A recipe stored as a user stores one in the sheet: new, variables added, applied.
    qint32 storeNew(const QString& name, qint16 number, const QList<qint32>& analogs, char type = 'A')
    {
        // Command and object ID are set before Init() and Read(); New with ID 0 stands for a
        // recipe that has no row yet. The checks are EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        doc->setCurrentCommand(SheetCommand::New);
        doc->setCurrentObjectId(0);
        RecipeSheetModel sheet;
        EXPECT_EQ(sheet.Init(doc.get()), 0);
        EXPECT_EQ(sheet.Read(0), 0);
        sheet.list().SetType(type);
        sheet.list().AddVariables(analogs);
        sheet.OnListChanged();
        RecipePageModel::Typed typed;
        typed.name = name;
        typed.number = number;
        bool stamp = false;
        // Exchange() takes over the typed values and checks them against the row count; only after
        // it has accepted them is the sheet applied. OnSheetApply() answers 1 for a completed
        // store.
        EXPECT_TRUE(sheet.recipe().Exchange(typed, sheet.rows().GetCount(), &stamp, nullptr));
        EXPECT_EQ(sheet.OnSheetApply(0), 1);
        return sheet.resultId();
    }
    svTMIB systemList()
    {
        svTMIB list;
        // The list is found through the ID kept in the project record, not by its name, so the
        // tests also notice when that link was not set.
        doc->recordset(TabTmib)->Read(doc->projectInfo().Anker14ID, &list);
        return list;
    }
    // The entries of "Sys_Recipe": (First, State, English text).
    QList<std::tuple<int, int, QString>> entries()
    {
        QList<std::tuple<int, int, QString>> out;
        const svTMIB list = systemList();
        svTMIBTAB e;
        QList<svTMIBTAB> rows;
        // Read() with the list's ID finds the first entry, Read(-1) moves on to the next, and a
        // result other than 0 ends the walk.
        for (int rc = doc->recordset(TabTmibTab)->Read(list.IndexID, &e); rc == 0; rc = doc->recordset(TabTmibTab)->Read(-1, &e))
            rows.append(e);
        for (const svTMIBTAB& row : rows) {
            // A new text record for each entry keeps an entry whose text cannot be read from
            // showing the text of the one before it.
            svTMIB_TEXT text;
            doc->recordset(TabTmibText)->Read(row.IndexID, &text);
            out.append({row.First, row.State, text.Text_31});
        }
        return out;
    }
    QList<svRMIBLIST> variableTable()
    {
        QList<svRMIBLIST> rows;
        // The walk has a recordset of its own, so it does not move the position of one held by the
        // document. Read(-2) starts it and Read(-3) continues; rows with an ID of 0 or below are
        // skipped, as the clean-up in SetUp() leaves them in the table.
        CDaoUserRecordset walk(VRMIBLIST_Def, doc->GetDatabase());
        svRMIBLIST row;
        for (int rc = walk.Read(-2, &row); rc == 0; rc = walk.Read(-3, &row))
            if (row.ID > 0)
                rows.append(row);
        return rows;
    }
    bool hasSystemPages()
    {
        svRECTEMP row;
        // Row 1 of the page records holds the system pages, while a recipe's own pages are stored
        // under the recipe's ID.
        return doc->recordset(TabRecTemp)->Read(1, &row) == 0;
    }
    QStringList pageNames(const svRECTEMP& temp)
    {
        QStringList names;
        for (qint32 id : {temp.Page_0, temp.Page_1, temp.Page_2, temp.Page_3}) {
            svFTAST page;
            // A page that cannot be read gives an empty name in its place, so the list keeps four
            // entries and a comparison shows which page is missing.
            names.append(doc->recordset(TabFtast)->Read(id, &page) == 0 ? page.Name : QString());
        }
        return names;
    }
};

TEST(RecipeStampPacking, PanelPackingOfDateAndTime)
{
    struct Case {
        QDateTime when;
        quint16 date, time;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(14, 30, 58)), 0xF865, 0x73CE},
        // Seconds go in steps of four; the years wrap in 7 bits.
        {QDateTime(QDate(1980, 12, 31), QTime(23, 59, 3)), quint16((2000 * 512 + 12 * 32 + 31) & 0xFFFF), 23 * 2048 + 59 * 32},
    };
    for (const Case& c : cases) {
        // The fields are compared as unsigned 16-bit values because 0xF865 has its top bit set and
        // would be negative in a signed field.
        const RecipeStamp s = MakeRecipeStamp(c.when);
        EXPECT_EQ(quint16(s.date), c.date);
        EXPECT_EQ(quint16(s.time), c.time);
    }
    // The year field of 2024 is 124, its distance from 1900. The 1980 case agrees: 2000 * 512 cut
    // to 16 bits leaves 80 in the same field.
    EXPECT_EQ(quint16(MakeRecipeStamp(cases[0].when).date) >> 9, 124);
}

TEST(RecipePageNames, NameAndVariableNames)
{
    // The argument is the ID in the variable table, where row 1 is the counter "!NZ". Row 2 is
    // therefore the first variable and gets 01, and row 12 gets 11.
    EXPECT_EQ(RecipeSystemRecords::VariableName(2), QStringLiteral("!R01"));
    EXPECT_EQ(RecipeSystemRecords::VariableName(12), QStringLiteral("!R11"));
    const QString longName(31, QLatin1Char('x'));
    // A recipe name that already has 31 characters must not make the base name any longer than
    // that.
    EXPECT_EQ(RecipeSystemRecords::RecipePageBaseName(longName).size(), 31);
}

TEST_F(RecipeRecords, NumbersFreeSearchAndDuplicates)
{
    // The numbers 1, 2 and 4 leave a hole at 3. This separates a search for the first free number
    // from one that takes the highest number plus one, which would give 5.
    storeNew(QStringLiteral("One"), 1, {});
    storeNew(QStringLiteral("Two"), 2, {});
    const qint32 four = storeNew(QStringLiteral("Four"), 4, {});

    doc->setCurrentCommand(SheetCommand::New);
    doc->setCurrentObjectId(0);
    RecipeSheetModel fresh;
    ASSERT_EQ(fresh.Init(doc.get()), 0);
    ASSERT_EQ(fresh.Read(0), 0);
    EXPECT_EQ(fresh.recipe().number, 3) << "a stored 0 starts at 1 and counts past 1 and 2";

    // Another recipe's number is refused with 51855; the recipe's own passes.
    doc->setCurrentCommand(SheetCommand::Edit);
    doc->setCurrentObjectId(four);
    RecipeSheetModel edit;
    ASSERT_EQ(edit.Init(doc.get()), 0);
    ASSERT_EQ(edit.Read(four), 0);
    RecipePageModel::Typed typed;
    typed.name = QStringLiteral("Four");
    typed.number = 1;
    int focus = 0;
    // Prompts from the earlier steps are dropped, so the count of one below belongs to this
    // refusal alone.
    prompts.clear();
    EXPECT_FALSE(edit.recipe().Exchange(typed, 0, nullptr, &focus));
    EXPECT_EQ(focus, RecipePageModel::IdNumber);
    ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("already used")));
    typed.number = 4;
    EXPECT_TRUE(edit.recipe().Exchange(typed, 0, nullptr, &focus));
    // The head counts rows: 0..rows only.
    for (const int head : {-1, 1}) {
        // With 0 rows the only valid head is 0, so -1 and 1 are the nearest values outside the
        // range on either side. The number is back to 4 by now and cannot be the cause of the
        // refusal.
        typed.head = head;
        EXPECT_FALSE(edit.recipe().Exchange(typed, 0, nullptr, &focus)) << head;
        EXPECT_EQ(focus, RecipePageModel::IdHead);
    }
}

TEST_F(RecipeRecords, VariablePageLockGapsWidthsAndSources)
{
    doc->setCurrentCommand(SheetCommand::New);
    doc->setCurrentObjectId(0);
    RecipeSheetModel sheet;
    ASSERT_EQ(sheet.Init(doc.get()), 0);
    ASSERT_EQ(sheet.Read(0), 0);
    MibListPageModel& list = sheet.list();
    EXPECT_TRUE(list.AddVariables({ids.temperature, ids.pressure}));
    list.SetType('D');
    // ExcludedIds() answers for the type chosen last, so SetType('D') has to come before the
    // digital variables are looked up.
    EXPECT_FALSE(list.ExcludedIds().contains(ids.pumpOn));
    EXPECT_TRUE(list.ExcludedIds().contains(ids.menuStart)) << "a dynamic menu line (function 8449) is not offered";
    EXPECT_TRUE(list.AddVariables({ids.pumpOn}));
    list.SetType('S');
    EXPECT_TRUE(list.AddVariables({ids.batchName}));
    svSMIB batch;
    ASSERT_EQ(doc->recordset(TabSmib)->Read(ids.batchName, &batch), 0);
    // Widths A 4, D 1, S its length; offsets follow.
    QList<std::pair<int, int>> layout;
    for (int i = 0; i < sheet.rows().GetCount(); ++i)
        layout.append({sheet.rows().GetRow(i)->Index, sheet.rows().GetRow(i)->State});
    // An offset is the offset before it plus that row's width: 0 + 4 = 4, 4 + 4 = 8, 8 + 1 = 9.
    // The string comes last and takes its width from its own record.
    EXPECT_EQ(layout, (QList<std::pair<int, int>>{{0, 4}, {4, 4}, {8, 1}, {9, batch.Length}}));

    // Removing leaves a gap of the same place and width; the variable is offered again.
    list.SetType('A');
    EXPECT_TRUE(list.ExcludedIds().contains(ids.temperature));
    // RemoveRows() returns the IDs it really took out. The row stays behind as a gap, which is why
    // the second row can keep its offset of 4.
    EXPECT_EQ(list.RemoveRows({0}), QList<qint32>{ids.temperature});
    const svMibList* gap = sheet.rows().GetRow(0);
    EXPECT_EQ(gap->MibType, ' ');
    const qint32 gapId = gap->MibID;
    EXPECT_EQ(gapId, 0);
    EXPECT_EQ(gap->Index, 0);
    EXPECT_EQ(gap->State, 4);
    EXPECT_EQ(sheet.rows().GetRow(1)->Index, 4);
    EXPECT_FALSE(list.ExcludedIds().contains(ids.temperature));

    // Locked: neither add nor remove, also after the page asks the sheet again.
    sheet.SetLock(true);
    EXPECT_EQ(sheet.GetLock(), 1);
    // Temperature was just shown to be on offer again, so the refusal comes from the lock and not
    // from the exclusion list.
    EXPECT_FALSE(list.AddVariables({ids.temperature}));
    EXPECT_TRUE(list.RemoveRows({1}).isEmpty());
    const qint32 secondId = sheet.rows().GetRow(1)->MibID;
    EXPECT_EQ(secondId, ids.pressure);
}

TEST_F(RecipeRecords, SystemStringsAreNeverOffered)
{
    svSMIB row;
    // Row 0 serves as the pattern for the new strings; each copy then gets a fresh ID and its own
    // name before it is written.
    doc->recordset(TabSmib)->Read(0, &row);
    QList<qint32> made;
    for (const char* name : {"Sys_Date", "Sys_Time", "Sys_DateLong"}) {
        row.CommonID = doc->GetNewMasterID();
        row.Name = QString::fromLatin1(name);
        ASSERT_EQ(doc->recordset(TabSmib)->Write(row.CommonID, &row), 0);
        made.append(row.CommonID);
    }
    MibListRows rows;
    // The page model works here on a bare set of rows without a sheet. The set of excluded IDs is
    // taken after the strings were written, otherwise it could not contain them.
    MibListPageModel list(rows);
    list.Init(doc.get());
    list.SetType('S');
    const QSet<qint32> excluded = list.ExcludedIds();
    for (const qint32 id : made)
        EXPECT_TRUE(excluded.contains(id));
    // An ordinary string stays on offer, which shows that the filter does not simply exclude all
    // strings.
    EXPECT_FALSE(excluded.contains(ids.batchName));
}

TEST_F(RecipeRecords, FirstRecipeMakesTheSystemRecordsOfAGraphicPanel)
{
    const qint32 id = storeNew(QStringLiteral("Bread"), 7, {ids.temperature, ids.pressure});
    ASSERT_GT(id, 0);
    svRECIPE recipe;
    ASSERT_EQ(doc->recordset(TabRecipe)->Read(id, &recipe), 0);
    EXPECT_EQ(quint16(recipe.Date), 0xF865);
    EXPECT_EQ(quint16(recipe.Time), 0x73CE);
    EXPECT_EQ(recipe.Count, 2);
    // The list rows carry the recipe's own ID as their parent, so the same ID leads to the recipe,
    // its variable list and its page record.
    EXPECT_EQ(recipe.MIBListID, id);

    EXPECT_EQ(systemList().Name, QStringLiteral("Sys_Recipe"));
    EXPECT_EQ(systemList().Number, 2);
    using E = std::tuple<int, int, QString>;
    // The text list has an empty entry in state 1 for value 0, followed by the recipe under its
    // number, 7. The list's Number counts both, hence 2.
    EXPECT_EQ(entries(), (QList<E>{E{0, 1, QString()}, E{7, 0, QStringLiteral("Bread")}}));

    svRECTEMP system, own;
    ASSERT_EQ(doc->recordset(TabRecTemp)->Read(1, &system), 0);
    EXPECT_EQ(pageNames(system), (QStringList{loadText(61500), loadText(61501), loadText(61502), loadText(61503)}));
    ASSERT_EQ(doc->recordset(TabRecTemp)->Read(id, &own), 0);
    EXPECT_EQ(pageNames(own), (QStringList{QStringLiteral("Rec_Bread_0"), QStringLiteral("Rec_Bread_1"),
                                          QStringLiteral("Rec_Bread_2"), QStringLiteral("Rec_Bread_3")}));
    // The four pages share one function file and differ in the parameter, which runs from K3; for
    // page 0 to K6; for page 3.
    int type = 3;
    for (qint32 page : {own.Page_0, own.Page_1, own.Page_2, own.Page_3}) {
        svFTAST row;
        ASSERT_EQ(doc->recordset(TabFtast)->Read(page, &row), 0);
        svFUNCT function;
        ASSERT_EQ(doc->recordset(TabFunct)->Read(row.FktID, &function), 0);
        EXPECT_EQ(function.FktParameter, QStringLiteral("K%1;").arg(type++));
        EXPECT_EQ(function.FktFile, QStringLiteral("PageTypQPG.fct"));
    }

    const QList<svRMIBLIST> table = variableTable();
    // Two variables give three rows, because the counter "!NZ" always takes the first here. The
    // names !R01 and !R02 follow from the row IDs 2 and 3.
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table[0].ID, 1);
    EXPECT_EQ(table[0].Name, QStringLiteral("!NZ"));
    EXPECT_EQ(table[1].ID, 2);
    EXPECT_EQ(table[1].Name, QStringLiteral("!R01"));
    EXPECT_EQ(table[1].MibID, ids.temperature);
    EXPECT_EQ(table[2].Name, QStringLiteral("!R02"));
}

TEST_F(RecipeRecords, StoringAnExistingRecipeRenumbersAllAndSharesVariables)
{
    const qint32 first = storeNew(QStringLiteral("A"), 1, {ids.temperature});
    storeNew(QStringLiteral("B"), 2, {ids.pressure, ids.temperature});
    // The second recipe's own pages are unique after the first's.
    doc->setCurrentCommand(SheetCommand::Edit);
    doc->setCurrentObjectId(first);
    RecipeSheetModel edit;
    ASSERT_EQ(edit.Init(doc.get()), 0);
    ASSERT_EQ(edit.Read(first), 0);
    // Until now pressure was used by B alone. Adding it to A makes both recipes use the same two
    // variables, so the next store has to settle again which recipe each table row names.
    edit.list().AddVariables({ids.pressure});
    RecipePageModel::Typed typed;
    typed.name = QStringLiteral("A");
    typed.number = 1;
    ASSERT_TRUE(edit.recipe().Exchange(typed, edit.rows().GetCount(), nullptr, nullptr));
    ASSERT_EQ(edit.OnSheetApply(0), 1);

    const QList<svRMIBLIST> table = variableTable();
    ASSERT_EQ(table.size(), 3) << "the counter and two variables, each once";
    EXPECT_EQ(table[1].MibID, ids.temperature);
    EXPECT_EQ(table[1].ParentID, first);
    EXPECT_EQ(table[2].Name, QStringLiteral("!R02"));
    EXPECT_EQ(table[2].MibID, ids.pressure);
    // Pressure now names A as its parent although B had it first, so the rows are worked out
    // afresh over the recipes and not merely added to.
    EXPECT_EQ(table[2].ParentID, first);
}

TEST_F(RecipeRecords, VariableLengthsFollowTypesAndDisplayFields)
{
    svSMIB batch;
    ASSERT_EQ(doc->recordset(TabSmib)->Read(ids.batchName, &batch), 0);
    // Only the field placed here shows a variable: the demo's own fields go.
    dao::Error error;
    ASSERT_TRUE(doc->GetDatabase()->execute("DELETE FROM \"VFIELD\"", &error));
    // The SQL delete went past the document's field recordset, which has to load again before the
    // new field is written through it.
    doc->recordset(TabField)->Requery();
    // Pressure shows in a field of display 7 on the start page.
    svFIELD field;
    field.ParentID = ids.startPage;
    field.MibID = ids.pressure;
    field.MibType = 'A';
    field.Display = 7;
    field.Length = 9;
    ASSERT_EQ(doc->recordset(TabField)->Write(0, &field), 0);
    int dialogRows = 0;
    // The hook replaces the dialog and notes how many rows it would have shown. It holds a
    // reference to a local variable, which is why TearDown() has to clear it.
    recipeFieldLengthDialog() = [&](CVisuDoc*, CMibListArray& rows) { dialogRows = rows.GetSize(); };

    doc->setCurrentCommand(SheetCommand::New);
    doc->setCurrentObjectId(0);
    RecipeSheetModel sheet;
    ASSERT_EQ(sheet.Init(doc.get()), 0);
    ASSERT_EQ(sheet.Read(0), 0);
    sheet.list().AddVariables({ids.temperature, ids.pressure});
    sheet.list().SetType('D');
    sheet.list().AddVariables({ids.pumpOn});
    sheet.list().SetType('S');
    sheet.list().AddVariables({ids.batchName});
    RecipePageModel::Typed typed;
    typed.name = QStringLiteral("Mix");
    typed.number = 3;
    ASSERT_TRUE(sheet.recipe().Exchange(typed, sheet.rows().GetCount(), nullptr, nullptr));
    ASSERT_EQ(sheet.OnSheetApply(0), 1);
    EXPECT_EQ(dialogRows, 1) << "the displayed variable without a table row opens the field length dialog";

    svAMIB temperature = readAnalog(ids.temperature);
    // Looking rows up by variable makes the checks independent of the table's order. A variable
    // without a row gives a default record, and its length then fails the comparison.
    QHash<qint32, svRMIBLIST> byVariable;
    for (const svRMIBLIST& row : variableTable())
        byVariable.insert(row.MibID, row);
    EXPECT_EQ(byVariable[ids.temperature].Length, temperature.Type == 1 || temperature.Type == 2 ? 6 : 11);
    // The length follows the field's display kind, 7, and not the field's own Length of 9. State
    // names the page on which the field was found.
    EXPECT_EQ(byVariable[ids.pressure].Length, 2);
    EXPECT_EQ(byVariable[ids.pressure].State, ids.startPage);
    EXPECT_EQ(byVariable[ids.pumpOn].Length, 2);
    EXPECT_EQ(byVariable[ids.batchName].Length, batch.Name.size());
}

TEST_F(RecipeRecords, DeleteAsksAndRemovesEverythingOfTheRecipe)
{
    const qint32 keep = storeNew(QStringLiteral("Keep"), 1, {ids.pressure});
    const qint32 gone = storeNew(QStringLiteral("Gone"), 2, {ids.temperature});
    // Both recipes are stored by now, so the count includes the use by "Gone", and its delete must
    // lower it by exactly one.
    const int uses = useCount(ids.temperature);
    svRECTEMP pages;
    // The page IDs are read while the record still exists, as they are needed after the delete to
    // look for the pages themselves.
    ASSERT_EQ(doc->recordset(TabRecTemp)->Read(gone, &pages), 0);

    auto remove = [&](qint32 id) {
        doc->setCurrentCommand(SheetCommand::Clear);
        doc->setCurrentObjectId(id);
        // The handler takes the recipe from the document's current command and object ID. It
        // returns 1 after a delete and 0 when nothing was removed.
        return OnPropertyRecipe(doc.get());
    };
    // Cancel on the question: nothing.
    prompts.answer(Answer::Cancel);
    EXPECT_EQ(remove(gone), 0);
    svRECIPE row;
    EXPECT_EQ(doc->recordset(TabRecipe)->Read(gone, &row), 0);

    // A used recipe: 51552 with name and count, nothing deleted.
    row.UseCount = 3;
    ASSERT_EQ(doc->recordset(TabRecipe)->Write(gone, &row), 0);
    prompts.clear();
    EXPECT_EQ(remove(gone), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("\"Gone\"")));
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("3")));
    row.UseCount = 0;
    // The use count goes back to 0, or the next delete would be refused like the one before.
    ASSERT_EQ(doc->recordset(TabRecipe)->Write(gone, &row), 0);

    prompts.answer(Answer::Ok);
    EXPECT_EQ(remove(gone), 1);
    EXPECT_NE(doc->recordset(TabRecipe)->Read(gone, &row), 0);
    svMibList element;
    EXPECT_NE(doc->recordset(TabMibList)->Read(gone, &element), 0);
    EXPECT_NE(doc->recordset(TabRecTemp)->Read(gone, &pages), 0);
    svFTAST page;
    EXPECT_NE(doc->recordset(TabFtast)->Read(pages.Page_0, &page), 0);
    EXPECT_EQ(useCount(ids.temperature), uses - 1);
    using E = std::tuple<int, int, QString>;
    // Only the empty entry and "Keep" remain, so the list's Number falls from 3 to 2.
    EXPECT_EQ(entries(), (QList<E>{E{0, 1, QString()}, E{1, 0, QStringLiteral("Keep")}}));
    EXPECT_EQ(systemList().Number, 2);
    EXPECT_EQ(doc->recordset(TabRecipe)->Read(keep, &row), 0);
}

TEST_F(RecipeRecords, ATextPanelKeepsOnlyTheTextList)
{
    doc->deviceList().BindAll();
    CDeviceDll* text = doc->deviceList().FindDevice(QStringLiteral("dev___text.so"), QStringLiteral("QP-21"));
    ASSERT_TRUE(text);
    // The device is changed before the store, as the store decides by the current device which
    // system records to write. SetUp() removed the demo's pages and variable rows, so finding none
    // afterwards means that this store wrote none.
    doc->setCurrentDevice(text);
    storeNew(QStringLiteral("Plain"), 5, {ids.temperature});
    EXPECT_EQ(entries().size(), 2);
    EXPECT_FALSE(hasSystemPages());
    EXPECT_TRUE(variableTable().isEmpty());
}

TEST_F(RecipeRecords, AFailedStoreLeavesNothingHalfWritten)
{
    // The page functions cannot be written: the store fails after the recipe row.
    dao::Error error;
    // In SQLite, RAISE(ABORT) undoes only the statement that hit the trigger. Rows written earlier
    // in the same store stay unless the store takes them back itself, and that is what the checks
    // below look for.
    ASSERT_TRUE(doc->GetDatabase()->execute(
        "CREATE TRIGGER refuse_functions BEFORE INSERT ON VFUNCT BEGIN SELECT RAISE(ABORT, 'refused'); END", &error));
    const long listsBefore = countRows("VMIBLIST");
    doc->setCurrentCommand(SheetCommand::New);
    doc->setCurrentObjectId(0);
    RecipeSheetModel sheet;
    ASSERT_EQ(sheet.Init(doc.get()), 0);
    ASSERT_EQ(sheet.Read(0), 0);
    sheet.list().AddVariables({ids.temperature});
    RecipePageModel::Typed typed;
    typed.name = QStringLiteral("Broken");
    typed.number = 1;
    ASSERT_TRUE(sheet.recipe().Exchange(typed, 1, nullptr, nullptr));
    // The count is taken after the variable was added to the sheet but before the store, so the
    // comparison covers just what the failed store changed.
    const int uses = useCount(ids.temperature);
    EXPECT_EQ(sheet.OnSheetApply(0), 0);
    svRECIPE stored;
    EXPECT_NE(doc->recordset(TabRecipe)->Find(QStringLiteral("[Name]"), QStringLiteral("Broken"), &stored, true), 0);
    // The link to the text list must be 0 again in memory too, otherwise the next store would rely
    // on a list that was never kept.
    EXPECT_EQ(doc->projectInfo().Anker14ID, 0);
    EXPECT_FALSE(hasSystemPages());
    EXPECT_EQ(countRows("VMIBLIST"), listsBefore);
    EXPECT_EQ(useCount(ids.temperature), uses);
    EXPECT_EQ(sheet.objectId(), 0) << "the sheet stays on a new recipe";

    // Once the cause is gone the same sheet stores.
    ASSERT_TRUE(doc->GetDatabase()->execute("DROP TRIGGER refuse_functions", &error));
    // Nothing is typed or added again, so this also shows that the failed store left the sheet's
    // rows and values intact.
    EXPECT_EQ(sheet.OnSheetApply(0), 1);
    EXPECT_TRUE(hasSystemPages());
    EXPECT_EQ(doc->recordset(TabRecipe)->Find(QStringLiteral("[Name]"), QStringLiteral("Broken"), &stored, true), 0);
}

}  // namespace
