// Deleting single objects: owned rows removed or detached, releases applied when the
// deleter goes, refusals, questions, failures and the recipe list trim.
#include "DeleteFixture.h"

#include "MissingService.h"

namespace objdelete_test {
namespace {

// Runs CDelete against a scratch project and checks which rows are left, what the use counters
// hold and what was printed or asked. The helpers write rows directly, so no counter moves while a
// test builds its objects; each test presets UseCount to the value it needs. Releases on
// variables, lists and pages are held until the deleter is destroyed, which is why many tests put
// the deleter in its own block and read those counters after it. DeleteByTable takes table codes,
// DeleteByType a separate numbering, and both reach the same routines.
class DeleteKindsTest : public DeleteFixture {
protected:
    // A page owning a dynamic field (with field, function and multiplex-free display of a
    // text list), a function, a headline, a soft key with its function, a picture, a line
    // and static texts in two languages. It references variable, textList, help and base.
    struct PageParts {
        // Only the keys needed to find the parts again. Parts that hang directly under the page
        // share its id, so they have no member here.
        qint32 page, field, fieldFunction, softKeyFunction, text0, text1;
    };
    // Uses the variable four times: once as the field's MibID and once in each of three function
    // parameters. An id of 0 for textList, help or base leaves that reference empty. The caller
    // has to give the variable a use count of at least four.
    PageParts pageWithEverything(qint32 variableId, qint32 textList, qint32 help, qint32 base)
    {
        PageParts p{};
        p.page = newId();
        // A parameter list with one variable and one constant: variable 12 gives "A12;K5;", and
        // just the A part is a use.
        const QString uses = QStringLiteral("A%1;K5;").arg(variableId);
        svDDIB ddib;
        ddib.ID = newId();
        ddib.FieldID = p.field = newId();
        ddib.FktID = p.fieldFunction = newId();
        child(144, p.page, ddib);
        svFIELD field;
        field.MibID = variableId;
        field.MibType = 'A';
        field.Display = 7;
        field.SymLstID = textList;
        child(141, p.field, field);
        svFUNCT function;
        function.FktParameter = uses;
        child(131, p.page, function);
        child(131, p.fieldFunction, function);
        child('h', p.page, svHEADLINE_TEXT{});
        svSOFTKEY key;
        key.FktID = p.softKeyFunction = newId();
        child(136, p.page, key);
        child(131, p.softKeyFunction, function);
        child(139, p.page, svSTAGRAF{});
        child(140, p.page, svSTALINE{});
        svIDTAB index;
        index.ID_00 = p.text0 = newId();
        index.ID_01 = p.text1 = newId();
        child('i', p.page, index);
        child(138, p.text0, svSTAPAG{});
        child(138, p.text1, svSTAPAG{});
        svFTAST page;
        page.CommonID = p.page;
        page.Name = QStringLiteral("Doomed");
        page.BPageID = base;
        page.HelpID = help;
        // The page's own id doubles as the key of each of its part groups, so a single key finds
        // them all in pageRows.
        page.DDIBID = page.FktID = page.HeadlineID = page.SoftKeyID = p.page;
        page.StagrafID = page.StalineID = page.StapagID = p.page;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(set('P')->Write(p.page, &page), 0);
        return p;
    }
    // Rows of the page and its parts, in a fixed order, for before/after comparisons.
    std::vector<int> pageRows(const PageParts& p, qint32 key)
    {
        // A soft delete negates the keys of nested parts as well. For page 40 with field 43, key
        // -40 must look for the field row under -43, so the sign of key is carried over to the ids
        // taken from p.
        const qint32 sign = key < 0 ? -1 : 1;
        // Thirteen counts, each 1 for an intact page because the builder writes one row per key.
        // The tests compare against a vector of that length, so a new part here means changing the
        // 13 there too.
        return {rows("VFTAST", "CommonID", key), rows("VDDIB", "ParentID", key),
                rows("VFIELD", "ParentID", sign * p.field), rows("VFUNCT", "ParentID", key),
                rows("VFUNCT", "ParentID", sign * p.fieldFunction), rows("VFUNCT", "ParentID", sign * p.softKeyFunction),
                rows("VHEADLINE_TEXT", "ParentID", key), rows("VSOFTKEY", "ParentID", key),
                rows("VSTAGRAF", "ParentID", key), rows("VSTALINE", "ParentID", key), rows("VIDTAB", "ParentID", key),
                rows("VSTAPAG", "ParentID", sign * p.text0), rows("VSTAPAG", "ParentID", sign * p.text1)};
    }
    // The count is simply stored, with no real user behind it; a test picks it to steer the use
    // check or to watch a release.
    qint32 page(int useCount, const QString& name = QStringLiteral("Page"))
    {
        svFTAST p;
        p.Name = name;
        p.UseCount = qint16(useCount);
        return add('P', p);
    }
    qint32 textList(int useCount)
    {
        svTMIB t;
        t.Name = QStringLiteral("List");
        t.UseCount = qint16(useCount);
        return add('T', t);
    }
};

TEST_F(DeleteKindsTest, PageGoesWithItsRowsAndReleasesWaitForTheDeleter)
{
    // The variable starts at 10, well above its four uses, so that a missing or doubled release
    // shows up as something other than 6.
    const qint32 a = variable(10), t = textList(2), help = page(1), base = page(1);
    const PageParts p = pageWithEverything(a, t, help, base);
    // Shows that all rows exist beforehand; otherwise the zeros after the delete could also mean
    // they were never written.
    ASSERT_EQ(pageRows(p, p.page), std::vector<int>(13, 1));
    {
        CDelete deleter;
        // The second flag chooses between removing rows for good (true) and keeping them under
        // negated keys (false), as the next test does.
        deleter.Begin(project.get(), true, true, true);
        // The result is 1 for a deleted object, 0 for a refusal and -1 for a failure or an unknown
        // object. Multiplexes differ, see MultiplexByTableCode.
        EXPECT_EQ(deleter.DeleteByTable('P', p.page, false), 1);
        EXPECT_EQ(pageRows(p, p.page), std::vector<int>(13, 0));
        EXPECT_EQ(useCount('A', a), 10);  // releases wait for the deleter
        EXPECT_EQ(useCount('T', t), 2);
    }
    // Field, page function, field function and soft-key function each used the variable.
    EXPECT_EQ(useCount('A', a), 6);
    // The field named the list once: 2 - 1 = 1. Help and base page were each named once by the
    // page row and go from 1 to 0.
    EXPECT_EQ(useCount('T', t), 1);
    EXPECT_EQ(useCount('P', help), 0);
    EXPECT_EQ(useCount('P', base), 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(DeleteKindsTest, SoftDeleteKeepsTheRowsUnderTheNegatedKey)
{
    const qint32 a = variable(10);
    const PageParts p = pageWithEverything(a, 0, 0, 0);
    {
        CDelete deleter;
        deleter.Begin(project.get(), true, false, false);
        // Type 5 leads to the same page routine as table code 'P'.
        EXPECT_EQ(deleter.DeleteByType(5, p.page, false), 1);
    }
    EXPECT_EQ(pageRows(p, p.page), std::vector<int>(13, 0));
    // The nested rows must move along with the page, each under its own negated key, or the
    // detached page would lose its parts.
    EXPECT_EQ(pageRows(p, -p.page), std::vector<int>(13, 1));
    // Detaching releases as much as removing does: 10 - 4 = 6.
    EXPECT_EQ(useCount('A', a), 6);
}

TEST_F(DeleteKindsTest, AFailingRemovalTakesBackTheWholeObject)
{
    const qint32 a = variable(10), t = textList(2), help = page(1);
    const PageParts p = pageWithEverything(a, t, help, 0);
    dao::Error error;
    // The trigger makes any delete on the line table fail while the page's other tables still
    // accept theirs. SQLite's ABORT undoes just the failing statement, so rows already deleted
    // from other tables come back only if the delete itself takes them back.
    ASSERT_TRUE(db().execute("CREATE TRIGGER refuse_lines BEFORE DELETE ON [VSTALINE] "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                             &error));
    {
        CDelete deleter;
        deleter.Begin(project.get(), true, true, false);
        EXPECT_EQ(deleter.DeleteByTable('P', p.page, false), -1);
    }
    // Read after the deleter is gone, so this also proves that the releases collected before the
    // failure were dropped and not applied late.
    EXPECT_EQ(pageRows(p, p.page), std::vector<int>(13, 1));
    EXPECT_EQ(useCount('A', a), 10);
    EXPECT_EQ(useCount('T', t), 2);
    EXPECT_EQ(useCount('P', help), 1);
    EXPECT_EQ(output.count(QStringLiteral("\"Doomed\" could not be deleted")), 1);
}

// Every kind with a use check refuses while it is used, quietly with one output line.
TEST_F(DeleteKindsTest, UsedObjectsAreRefusedWithTheirNameAndCount)
{
    // Creates an object of the given kind with a use count of 2 and returns its id. Each code in
    // the loop below has a case here; a new code needs one too, since the default yields id 0,
    // which names no object.
    auto used = [this](int code) -> qint32 {
        // The code is an int, so it is formatted as a number: 'A' gives "Used_65". The check on
        // the output line builds the name the same way.
        const QString name = QStringLiteral("Used_%1").arg(code);
        // Generic, because the row types are unrelated structs that merely share the Name and
        // UseCount members. The row is taken by value and filled in.
        auto make = [&](auto row) {
            row.Name = name;
            row.UseCount = 2;
            return add(code, row);
        };
        switch (code) {
        case 'A': return make(svAMIB{});
        case 'D': return make(svDMIB{});
        case 'S': return make(svSMIB{});
        case 'T': return make(svTMIB{});
        case 'G': return make(svGMIB{});
        case 'B': return make(svBMIB{});
        case 'p': return make(svPMIB{});
        case 'H': return make(svHMIB{});
        case 'C': return make(svCURVE{});
        case 'Z': return make(svPRINTRECORD{});
        case 'R': return make(svRECIPE{});
        case 'N': return make(svCOLLECTION{});
        case 'P': return make(svFTAST{});
        default: return 0;
        }
    };
    CDelete deleter;
    deleter.Begin(project.get(), true, true, false);
    for (const int code : {'A', 'D', 'S', 'T', 'G', 'B', 'p', 'H', 'C', 'Z', 'R', 'N', 'P'}) {
        SCOPED_TRACE(char(code));
        const qint32 id = used(code);
        // The deleter and the output are shared by all rounds, so each round checks how many lines
        // it added, not the total.
        const int before = output.lines.size();
        // Asking is requested with true, yet no question appears: the use check comes first and
        // ends the delete.
        EXPECT_EQ(deleter.DeleteByTable(code, id, true), 0);
        EXPECT_EQ(set(code)->Read(id, nullptr), 0);
        // Fatal, because the next checks read the last line, which an empty list does not have.
        ASSERT_EQ(output.lines.size(), before + 1);
        EXPECT_TRUE(output.lines.last().contains(QStringLiteral("\"Used_%1\" still has a use count of 2").arg(code)));
        // The message text contains a line feed, as the box below shows; it has to be taken out
        // for the output so that one refusal stays one line.
        EXPECT_FALSE(output.lines.last().contains(QLatin1Char('\n')));
    }
    EXPECT_TRUE(prompts.prompts().isEmpty());

    // Bound interactive: a box, and the line feed of the text stays.
    CDelete interactive(project.get());
    // The same call as in the loop now opens a box, so it is the way the deleter was bound, not
    // the last argument, that decides where a refusal is shown.
    EXPECT_EQ(interactive.DeleteByTable('A', used('A'), true), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(lastPromptText().contains(QStringLiteral("has a use count of 2 and cannot be deleted.\nRemove")));
}

TEST_F(DeleteKindsTest, AsksOnceThenDeletesSilently)
{
    // A use count of 0 gets both variables past the use check, so that the question is reached.
    const qint32 first = variable(0), second = variable(0);
    CDelete deleter(project.get());
    prompts.answer(2);  // Cancel
    // Cancel counts as a refusal, not a failure: the result is 0 and the row stays.
    EXPECT_EQ(deleter.DeleteByTable('A', first, true), 0);
    EXPECT_EQ(set('A')->Read(first, nullptr), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(lastPromptText(), pack->text(51535));
    prompts.answer(1);
    EXPECT_EQ(deleter.DeleteByTable('A', first, true), 1);
    // The question belongs to the single call and is not remembered. Two calls passed true and
    // made two prompts; this one passes false and adds none.
    EXPECT_EQ(deleter.DeleteByTable('A', second, false), 1);
    EXPECT_EQ(prompts.prompts().size(), 2);
    // Read answers 1 when there is no such row and 0 when it found one.
    EXPECT_EQ(set('A')->Read(second, nullptr), 1);
    // Ids 0 and below and kinds without a routine.
    EXPECT_EQ(deleter.DeleteByTable('A', 0, false), 0);
    // Negative keys belong to detached rows and cannot be deleted again, so this is an error,
    // while 0 means that there is nothing to delete.
    EXPECT_EQ(deleter.DeleteByTable('A', -4, false), -1);
    EXPECT_EQ(deleter.DeleteByTable('W', second, false), -1);
    EXPECT_EQ(deleter.DeleteByType(7, second, false), -1);
    EXPECT_EQ(deleter.DeleteByTable('A', second, false), -1);  // gone already
}

TEST_F(DeleteKindsTest, StartPageAndOpenPagesAreRefused)
{
    CDelete deleter;
    deleter.Begin(project.get(), false, true, false);
    // Without the demo menu line's call of it, the start page is still in use.
    ASSERT_EQ(doc->GetStructSetForType('P')->MoveCounter(ids.startPage, -1), 0);
    EXPECT_EQ(deleter.DeleteByTable('P', ids.startPage, false), 0);
    EXPECT_EQ(output.count(QStringLiteral("still has a use count of 1")), 1);

    // Unused on purpose: with a count above 0 the use check would refuse first and the check for
    // open pages would not be reached.
    const qint32 open = page(0);
    // The fixture's list owns the view, so the page is still open when the delete runs.
    openPages.push_back(std::make_unique<OpenPageView>(doc.get(), open));
    EXPECT_EQ(deleter.DeleteByTable('P', open, false), 0);
    // An open page is reported in a box even though this deleter was bound with Begin and the call
    // asks no question.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(lastPromptText(), pack->text(61456));
    EXPECT_EQ(set('P')->Read(open, nullptr), 0);
}

// A text list has texts at two levels: under its own IndexID and under the IndexID of each entry.
// Entries hang under the list's IndexID, not under its CommonID.
TEST_F(DeleteKindsTest, TextListLosesItsTextsAndKeepsItsEntries)
{
    svTMIB list;
    list.Name = QStringLiteral("Modes");
    list.IndexID = newId();
    const qint32 id = add('T', list);
    svTMIBTAB entry;
    entry.IndexID = newId();
    const qint32 e1 = entry.IndexID;
    child(142, list.IndexID, entry);
    // The same struct is written a second time with a fresh IndexID, so the two entries have
    // separate texts.
    entry.IndexID = newId();
    const qint32 e2 = entry.IndexID;
    child(142, list.IndexID, entry);
    // Three text owners in all, the two entries and the list itself; the loop after the delete
    // visits the same three.
    for (const qint32 owner : {e1, e2, list.IndexID})
        child('t', owner, svTMIB_TEXT{});
    CDelete deleter;
    deleter.Begin(project.get(), true, true, false);
    EXPECT_EQ(deleter.DeleteByType(13, id, false), 1);
    EXPECT_EQ(rows("VTMIB", "CommonID", id), 0);
    // The entry rows keep their positive key even though this deleter removes rows for good.
    EXPECT_EQ(rows("VTMIBTAB", "ParentID", list.IndexID), 2);
    for (const qint32 owner : {e1, e2, list.IndexID})
        EXPECT_EQ(rows("VTMIB_TEXT", "ParentID", owner), 0);
}

// State texts carry their own use count. Deleting the first object takes the shared text from 2 to
// 1 and its own text from 1 to 0, which removes that row; the second object then takes the shared
// text to 0.
TEST_F(DeleteKindsTest, SharedStateTextGoesWithItsLastUser)
{
    svHEADLINE_TEXT text;
    text.UseCount = 2;
    const qint32 shared = newId();
    child('d', shared, text);
    text.UseCount = 1;
    const qint32 own = newId();
    child('d', own, text);
    svDMIB d;
    d.Text_0ID = shared;
    d.Text_1ID = own;
    const qint32 first = add('D', d);
    // 0 means no second text, so the second object has just the shared one to release.
    d.Text_1ID = 0;
    const qint32 second = add('D', d);
    CDelete deleter;
    deleter.Begin(project.get(), true, true, false);
    EXPECT_EQ(deleter.DeleteByType(20, first, false), 1);
    EXPECT_EQ(rows("VDMIB_TEXT", "ParentID", shared), 1);
    // Read while the deleter is still alive: counters of state texts move at once and do not wait
    // like those of variables.
    EXPECT_EQ(useCount('d', shared), 1);
    EXPECT_EQ(rows("VDMIB_TEXT", "ParentID", own), 0);
    // Types 20 and 22 both end in the routine for 'D' rows.
    EXPECT_EQ(deleter.DeleteByType(22, second, false), 1);
    EXPECT_EQ(rows("VDMIB_TEXT", "ParentID", shared), 0);
}

// Whether a limit is a use depends on its type letter, not on the digits in its text. With ids 12
// and 13 the limits read "K12" and "A13": variable 12 keeps its 2, variable 13 drops to 1.
TEST_F(DeleteKindsTest, ConstantLimitsReleaseNothing)
{
    const qint32 limit = variable(2), named = variable(2);
    svAMIB a;
    a.OplType = 'K';
    a.Oplaus = QStringLiteral("K%1").arg(limit);  // a constant that happens to look like the id
    a.UplType = 'A';
    a.Uplaus = QStringLiteral("A%1").arg(named);
    const qint32 id = add('A', a);
    {
        CDelete deleter;
        deleter.Begin(project.get(), true, true, false);
        EXPECT_EQ(deleter.DeleteByType(23, id, false), 1);
    }
    EXPECT_EQ(useCount('A', limit), 2);
    EXPECT_EQ(useCount('A', named), 1);
}

TEST_F(DeleteKindsTest, TrendScalingsGoByIndexAndAMissingIndexTakesTheGroup)
{
    // One variable per scaling row, so the final counts tell exactly which rows had their limits
    // released.
    const qint32 v1 = variable(3), v2 = variable(3), v3 = variable(3);
    const qint32 group = newId();
    // Writes one scaling row into the group, with one variable limit and one constant limit, so a
    // row accounts for a single release.
    auto scale = [&](int index, qint32 variableId) {
        svSCAL s;
        s.ScalID = quint8(index);
        s.ScalOplType = 'A';
        s.ScalOpl = QStringLiteral("A%1").arg(variableId);
        s.ScalUplType = 'K';
        s.ScalUpl = QStringLiteral("K0");
        child(135, group, s);
    };
    // Index 3 is left out deliberately; the row with index 4 can be reached only by the step that
    // clears the whole group.
    scale(1, v1);
    scale(2, v2);
    scale(4, v3);
    svHMIB trend;
    trend.X_ScalID = trend.Y1_ScalID = trend.Y2_ScalID = group;
    const qint32 id = add('H', trend);
    {
        CDelete deleter;
        deleter.Begin(project.get(), true, true, false);
        EXPECT_EQ(deleter.DeleteByType(19, id, false), 1);
        // The row with index 4 is gone too, although the trend has just three scaling references.
        EXPECT_EQ(rows("VSCAL", "ParentID", group), 0);
    }
    // Indexes 1 and 2 released their rows' limits; index 3 had no row: the rest went unreleased.
    EXPECT_EQ(useCount('A', v1), 2);
    EXPECT_EQ(useCount('A', v2), 2);
    EXPECT_EQ(useCount('A', v3), 3);
}

// The record's pages are released first and deleted only if that leaves them unused. Head and feet
// go from 1 to 0 and are removed; the table page goes from 2 to 1, is refused and stays.
TEST_F(DeleteKindsTest, PrintRecordTakesItsPagesThatNobodyElseUses)
{
    const qint32 head = page(1, QStringLiteral("Head")), table = page(2, QStringLiteral("Table")),
                 feet = page(1, QStringLiteral("Feet"));
    const qint32 pageNumber = variable(1);
    svPRINTRECORD record;
    record.HeadPageID = head;
    record.TabPageID = table;
    record.FeetPageID = feet;
    record.PagenumMibID = pageNumber;
    const qint32 id = add('Z', record);
    {
        CDelete deleter;
        deleter.Begin(project.get(), true, true, false);
        EXPECT_EQ(deleter.DeleteByType(10, id, false), 1);
        EXPECT_EQ(rows("VPRINTRECORD", "CommonID", id), 0);
    }
    // Checked after the block, when the deleter has applied its releases.
    EXPECT_EQ(rows("VFTAST", "CommonID", head), 0);
    EXPECT_EQ(rows("VFTAST", "CommonID", feet), 0);
    EXPECT_EQ(rows("VFTAST", "CommonID", table), 1);  // still used elsewhere
    EXPECT_EQ(useCount('P', table), 1);
    EXPECT_EQ(output.count(QStringLiteral("\"Table\" still has a use count of 1")), 1);
    EXPECT_EQ(useCount('A', pageNumber), 0);
}

// A language row may go only after the exchange service has removed the language's texts. Three
// cases are run: no service, a service that reports failure, and one that succeeds.
TEST_F(DeleteKindsTest, LanguageGoesOnlyWhenItsTextsGo)
{
    svLNGUDEFTAB language;
    // A fixed number instead of a new id, because this key is also the language number handed to
    // the service.
    language.CommonID = 7;
    language.Name = QStringLiteral("Klingon");
    ASSERT_EQ(set('L')->Write(7, &language), 0);
    CDelete deleter;
    deleter.Begin(project.get(), false, false, false);
    // While the import and export part is missing the delete says so and refuses.
    EXPECT_EQ(deleter.DeleteByType(56, 7, false), -1);
    EXPECT_EQ(output.count(QStringLiteral("Deleting the texts of a language is not available")), 1);
    int answer = 1;
    QList<int> asked;
    // Captures answer by reference, so the test can switch the result between calls: anything but
    // 0 stops the delete.
    exchangeServices().DeleteLanguageTexts = [&](CVisuDoc*, int lang, int) {
        asked.append(lang);
        return answer;
    };
    EXPECT_EQ(deleter.DeleteByTable('L', 7, false), -1);
    EXPECT_EQ(rows("VLNGUDEFTAB", "CommonID", 7), 1);
    answer = 0;
    EXPECT_EQ(deleter.DeleteByTable('L', 7, false), 1);
    EXPECT_EQ(rows("VLNGUDEFTAB", "CommonID", 7), 0);
    // This deleter is bound for soft deletes, which would normally leave a row under -7.
    EXPECT_EQ(rows("VLNGUDEFTAB", "CommonID", -7), 0);  // always for good
    // Both calls made after the service was installed passed the language's number; the earlier
    // attempt is not in the list.
    EXPECT_EQ(asked, (QList<int>{7, 7}));
}

// MuxTabID names a variable list for the first multiplex and, with State 1, a collection for the
// second. The list belongs to its multiplex and goes with it, releasing its element; the
// collection is merely used, so it loses one count and stays.
TEST_F(DeleteKindsTest, MultiplexByTableCode)
{
    const qint32 owner = variable(2), element = variable(2);
    svCOLLECTION c;
    c.UseCount = 2;
    const qint32 collection = add('N', c);
    const qint32 list = newId();
    svMibList entry;
    entry.MibID = element;
    entry.MibType = 'A';
    child(130, list, entry);
    svMULTIPLEX mux;
    mux.MibID = owner;
    mux.MibType = 'A';
    mux.MuxTabID = list;
    const qint32 byList = newId();
    child(132, byList, mux);
    mux.State = 1;
    mux.MuxTabID = collection;
    const qint32 byCollection = newId();
    child(132, byCollection, mux);
    {
        CDelete deleter;
        deleter.Begin(project.get(), false, true, false);
        // For multiplexes 0 means success, unlike the 1 that other kinds return; the row checks
        // below confirm the removal.
        EXPECT_EQ(deleter.DeleteByTable(132, byList, false), 0);
        EXPECT_EQ(deleter.DeleteByTable(132, byCollection, false), 0);
        EXPECT_EQ(deleter.DeleteByTable(132, byList, false), -1);  // no such row any more
    }
    EXPECT_EQ(rows("VMULTIPLEX", "ParentID", byList), 0);
    EXPECT_EQ(rows("VMIBLIST", "ParentID", list), 0);
    // Both multiplexes are indexed by this variable, so it is released twice: 2 - 2 = 0.
    EXPECT_EQ(useCount('A', owner), 0);
    EXPECT_EQ(useCount('A', element), 1);
    EXPECT_EQ(useCount('N', collection), 1);
    EXPECT_EQ(rows("VCOLLECTION", "CommonID", collection), 1);
}

// Both stations share the driver as parent, so a station has to be addressed by its own row ID;
// going by the parent key would hit both.
TEST_F(DeleteKindsTest, OneStationOfADriverGoesAndTheOtherStays)
{
    svDRIVER driver;
    driver.Name = QStringLiteral("Line");
    const qint32 owner = add('V', driver);
    const qint32 pc = newId();
    svPC connection;
    connection.CommonID = pc;
    // Each station names this connection once, hence 2; removing the first leaves 1.
    connection.UseCount = 2;
    ASSERT_EQ(set('U')->Write(pc, &connection), 0);
    svSTATION station;
    station.Name = QStringLiteral("First");
    station.ReadyBitPCID = pc;
    const qint32 first = child(146, owner, station);
    station.Name = QStringLiteral("Second");
    const qint32 second = child(146, owner, station);
    ASSERT_GT(first, 0);
    // Guards the test itself: equal ids would make the checks on the remaining station
    // meaningless.
    ASSERT_NE(first, second);
    {
        CDelete deleter;
        deleter.Begin(project.get(), false, true, false);
        EXPECT_EQ(deleter.DeleteByTable(146, first, false), 1);
        EXPECT_EQ(rows("VSTATION", "ID", first), 0);
        EXPECT_EQ(rows("VSTATION", "ID", second), 1);
    }
    // Has to be read before the second deleter runs, which detaches the other user of the
    // connection.
    EXPECT_EQ(useCount('U', pc), 1);
    CDelete soft;
    soft.Begin(project.get(), false, false, false);
    EXPECT_EQ(soft.DeleteByType(31, second, false), 1);
    // A detached station is found through its negated parent key.
    EXPECT_EQ(rows("VSTATION", "ParentID", -owner), 1);
}

TEST_F(DeleteKindsTest, TrimKeepsTheFirstRowOfTheRecipeList)
{
    CDaoUserRecordset* list = doc->recordset(TabRmibList);
    // Lists the row IDs in reading order. Requery comes first so that the recordset sees what was
    // changed since it was last read; Read(-2) starts at the first row and Read(-3) steps on until
    // it returns something other than 0.
    auto ids = [&] {
        std::vector<qint32> out;
        svRMIBLIST row;
        list->Requery();
        for (int rc = list->Read(-2, &row); rc == 0; rc = list->Read(-3, &row))
            out.push_back(row.ID);
        return out;
    };
    // Exactly n rows, the default row among them gone.
    auto fill = [&](int n) {
        ASSERT_EQ(list->OpenTest(), 0);
        dao::Error error;
        ASSERT_TRUE(db().execute("DELETE FROM [VRMIBLIST]", &error)) << str(error.message);
        // The rows were deleted by SQL behind the recordset's back, so it must be refreshed before
        // new ones are written.
        list->Requery();
        for (int i = 1; i <= n; ++i) {
            svRMIBLIST row;
            row.ID = 100 + i;
            row.ParentID = 1;
            ASSERT_EQ(list->Write(0, &row), 0);
        }
    };
    CDelete deleter;
    deleter.Begin(project.get(), false, true, false);
    fill(2);
    // Two rows and an argument of 2: nothing is removed.
    EXPECT_EQ(deleter.TrimRecordset(2), 0);
    EXPECT_EQ(ids(), (std::vector<qint32>{101, 102}));
    fill(5);
    // The argument is not the number of rows to keep. Out of 101 to 105, the value 3 removes 102
    // and 103, the two rows after the first.
    EXPECT_EQ(deleter.TrimRecordset(3), 0);
    EXPECT_EQ(ids(), (std::vector<qint32>{101, 104, 105}));
    fill(5);
    // With 5 the four rows after the first go; even then 101 survives.
    EXPECT_EQ(deleter.TrimRecordset(5), 0);
    EXPECT_EQ(ids(), (std::vector<qint32>{101}));
}

}  // namespace
}  // namespace objdelete_test
