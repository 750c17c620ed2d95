/*
 * Checks name lists that show only those rows of a project table that pass a filter. Each test
 * writes rows through the fixture's add helpers, binds a list to the same database together with
 * its filter values and compares the names the list returns. The lists read the database
 * themselves, so rows written or changed after Bind count at the next GetList. An expected result
 * starts with an empty name, because entry 0 of a filled list stands for no selection.
 */
#include "FilteredNameLists.h"
#include "NameListFixture.h"

namespace {

class FilteredLists : public ProjectFixture {
protected:
    template <class Row>
    void add(const TableDefinition& table, Row row)
    {
        // Add returns 0 on success. The assertion leaves only this helper, so after a failed Add
        // the calling test still runs on and reports its own mismatch as well.
        CDaoUserRecordset set(table, db.get());
        ASSERT_EQ(set.Add(&row), 0);
    }
    static QStringList names(CNameList& list)
    {
        QStringList found;
        // GetList has to come first, since it fills the entries that GetCount and GetName read. It
        // is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(list.GetList(), 0);
        for (int i = 0; i < list.GetCount(); ++i)
            found.append(list.GetName(i));
        return found;
    }
    void addDigital(int id, const char* name, int function)
    {
        svDMIB d;
        d.CommonID = id;
        d.Name = QString::fromUtf8(name);
        // The value is no function code but the ParentID of a VFUNCT row, so it pairs with the
        // first argument of addFunction.
        d.FktID = function;
        add(VDMIB_Def, d);
    }
    void addFunction(int parent, int code)
    {
        svFUNCT f;
        f.ParentID = parent;
        f.FktID = qint16(code);
        add(VFUNCT_Def, f);
    }
    void addTextList(int id, const char* name, std::initializer_list<int> entryStates)
    {
        svTMIB t;
        t.CommonID = id;
        t.Name = QString::fromUtf8(name);
        add(VTMIB_Def, t);
        // The entries are added in the order given, which matters to the test that sorts lists by
        // their first entry.
        for (int state : entryStates) {
            svTMIBTAB e;
            e.ParentID = id;
            e.State = quint8(state);
            add(VTMIBTAB_Def, e);
        }
    }
};

TEST_F(FilteredLists, EachListKeepsItsRows)
{
    for (auto [id, name, type] : {std::tuple{1, "Mixed", 'A'}, {2, "Digitals", 'D'}, {3, "Strings", 'S'}}) {
        svCOLLECTION c;
        c.CommonID = id;
        c.Name = QString::fromUtf8(name);
        c.DefaultType = quint8(type);
        add(VCOLLECTION_Def, c);
    }
    CRecordNameList collections;
    // The string is a set of type letters: 'A' and 'D' pass, so the 'S' row drops out.
    collections.Bind(db.get(), QStringLiteral("AD"));
    EXPECT_EQ(names(collections), (QStringList{"", "Mixed", "Digitals"}));

    for (auto [id, name, state] : {std::tuple{1, "Arrows", 0}, {2, "Touch", 1}, {3, "Pumps", 0}}) {
        svGMIB g;
        g.CommonID = id;
        g.Name = QString::fromUtf8(name);
        g.State = quint8(state);
        add(VGMIB_Def, g);
    }
    CObjectNameList graphics;
    graphics.Bind(db.get(), 0);
    EXPECT_EQ(names(graphics), (QStringList{"", "Arrows", "Pumps"}));

    for (auto [id, name, state, flags] : {std::tuple{1, "Start", 32, 0}, {2, "Help", 32, 4}, {3, "Window", 0, 4}}) {
        svFTAST p;
        p.CommonID = id;
        p.Name = QString::fromUtf8(name);
        p.State = quint8(state);
        p.Flags = flags;
        add(VFTAST_Def, p);
    }
    CFilteredNameList pages;
    pages.Bind(db.get(), 32, 0);
    EXPECT_EQ(names(pages), (QStringList{"", "Start", "Help"}));
    CFilteredNameList flagged;
    // One common flag bit is enough. Help has flags 4, and 4 & 6 is 4, so it passes although bit 2
    // is missing; Start has 0 & 6 = 0. Window shares the flag but fails on its state 0. With the
    // mask 0 above, the flags are not looked at.
    flagged.Bind(db.get(), 32, 6);
    EXPECT_EQ(names(flagged), (QStringList{"", "Help"}));

    for (auto [id, name, state] : {std::tuple{1, "Shift", 2}, {2, "Alarm", 3}}) {
        svPRINTRECORD r;
        r.CommonID = id;
        r.Name = QString::fromUtf8(name);
        r.State = quint8(state);
        add(VPRINTRECORD_Def, r);
    }
    CTypedNameList records;
    // The kept row has state 3, not 1, so the filter value is not compared with the whole state.
    // The lowest bit tells the two rows apart: it is 0 in 2 and 1 in 3.
    records.Bind(db.get(), 1);
    EXPECT_EQ(names(records), (QStringList{"", "Alarm"}));
}

TEST_F(FilteredLists, DigitalsByTheirFunction)
{
    addFunction(100, CDigitalNameList::SpecialFunction);
    addFunction(200, 17);
    addDigital(1, "Plain", 0);
    addDigital(2, "Special", 100);
    addDigital(3, "Other", 200);
    addDigital(4, "Dangling", 300);  // names no function row
    CDigitalNameList special;
    special.Bind(db.get(), 1);
    EXPECT_EQ(names(special), (QStringList{"", "Special"}));
    CDigitalNameList ordinary;
    ordinary.Bind(db.get(), 0);
    // Everything not proven special lands here: no function (0), a function row with another code
    // (17) and a reference to a missing row (300).
    EXPECT_EQ(names(ordinary), (QStringList{"", "Plain", "Other", "Dangling"}));

    // A changed function row moves the variable to the other list at the next request.
    dao::Error error;
    ASSERT_TRUE(db->execute("UPDATE \"VFUNCT\" SET \"FktID\" = 17 WHERE \"ParentID\" = 100", &error));
    EXPECT_EQ(names(special), QStringList{""});
}

TEST_F(FilteredLists, TextListsAndSemigraphicsByTheirFirstEntry)
{
    // Both filled lists hold the states 0 and 10 and differ only in their order, so nothing but
    // the first entry can separate them. The list without entries belongs to neither kind.
    addTextList(1, "States", {0, 10});
    addTextList(2, "Frame", {10, 0});
    addTextList(3, "Empty", {});
    CTextKindNameList texts;
    texts.Bind(db.get(), 1);
    EXPECT_EQ(names(texts), (QStringList{"", "States"}));
    CTextKindNameList semigraphics;
    semigraphics.Bind(db.get(), 0);
    EXPECT_EQ(names(semigraphics), (QStringList{"", "Frame"}));
}

TEST_F(FilteredLists, FindingBindingAndEmptyTables)
{
    CTypedNameList records;
    EXPECT_EQ(records.GetList(), -1) << "not bound";
    records.Bind(db.get(), 0);
    records.Bind(db.get(), 1);  // a second binding changes nothing
    svPRINTRECORD r;
    r.CommonID = 7;
    r.Name = QStringLiteral("Shift");
    add(VPRINTRECORD_Def, r);
    // Shift fails the filter 1, as the list named none shows further down. Its presence here
    // proves that the first binding with 0 is still in force.
    EXPECT_EQ(names(records), (QStringList{"", "Shift"}));
    EXPECT_EQ(records.Find(QString(), RecordRef()), 0);
    EXPECT_EQ(records.GetLastFoundID(), 0);
    EXPECT_EQ(records.Find(QStringLiteral("Shift"), RecordRef()), 0);
    EXPECT_EQ(records.GetLastFoundID(), 7);
    // This list compares names with their letter case. A miss returns 1 and also resets the last
    // found id, so the 7 of the search before does not linger.
    EXPECT_EQ(records.Find(QStringLiteral("SHIFT"), RecordRef()), 1);
    EXPECT_EQ(records.GetLastFoundID(), 0);

    // No row passes: only the empty entry. A table without rows: the list stays.
    CTypedNameList none;
    none.Bind(db.get(), 1);
    EXPECT_EQ(names(none), QStringList{""});
    dao::Error error;
    ASSERT_TRUE(db->execute("DELETE FROM \"VPRINTRECORD\"", &error));
    EXPECT_EQ(names(records), (QStringList{"", "Shift"}));
}

TEST_F(FilteredLists, AGraphicListNameWithAQuoteIsFound)
{
    svGMIB g;
    g.CommonID = 4;
    g.Name = QStringLiteral("Operator's panel");
    add(VGMIB_Def, g);
    CObjectNameList graphics;
    graphics.Bind(db.get(), 0);
    // The apostrophe must reach the comparison as part of the name. Unlike the typed list, this
    // one finds a name in other letter case.
    EXPECT_EQ(graphics.Find(QStringLiteral("OPERATOR'S PANEL"), RecordRef()), 0) << "letter case ignored";
    EXPECT_EQ(graphics.GetLastFoundID(), 4);
    // Text shaped like a condition is compared as a plain name, so it matches no row instead of
    // matching all of them.
    EXPECT_EQ(graphics.Find(QStringLiteral("x' OR '1'='1"), RecordRef()), 1);
    EXPECT_EQ(graphics.GetLastFoundID(), 0);
}

TEST_F(FilteredLists, TenListsOverAnUnchangedTableReadItOnce)
{
    addDigital(1, "Plain", 0);
    std::vector<std::unique_ptr<CDigitalNameList>> lists;
    for (int i = 0; i < 10; ++i) {
        lists.push_back(std::make_unique<CDigitalNameList>());
        lists.back()->Bind(db.get(), 0);
        ASSERT_EQ(lists.back()->GetList(), 0);
        ASSERT_EQ(lists.back()->GetList(), 0);
        // The second request is answered without another read, and the count is still 1 at the
        // tenth list, after twenty requests in all.
        EXPECT_EQ(lists.back()->GetReadCount(), 1);
    }
}

}  // namespace
