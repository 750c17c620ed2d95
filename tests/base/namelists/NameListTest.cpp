/*
 * Tests the in-memory lists of names and ids that are read from a project table: the general list,
 * the text list with its language fallback, and the connection list limited to one type. A list is
 * bound to a database with Init and filled by GetList or by the first search. The tests change
 * rows through separate record sets and expect the list to notice at its next use, reading the
 * table again only then. Position 0 holds the default row, and objects follow it.
 */
#include "CListPc.h"
#include "CNameList.h"
#include "CTextList.h"
#include "NameListFixture.h"
#include "CDAOStructSet.h"

namespace {

class NameLists : public ProjectFixture {};

TEST_F(NameLists, ListsDefaultRowAtZeroAndObjectsAfterIt)
{
    CNameList list;
    EXPECT_EQ(list.GetList(), -1) << "not initialised";
    list.Init(VAMIB_Def, db.get());
    ASSERT_EQ(list.GetList(), 0);
    EXPECT_EQ(list.GetCount(), 0) << "only the default row";
    EXPECT_EQ(list.FindInList(QStringLiteral("Motor")), 0);

    CDaoUserRecordset set(VAMIB_Def, db.get());
    addVariables(set, {{5, "Motor"}, {9, "Valve"}, {12, "Lamp"}});
    // With false as its last argument Del keeps the row and negates its id, so 12 becomes -12.
    // With true, as in a later test, the row is gone.
    ASSERT_EQ(set.Del(12, 0, false), 0);  // detached: listed with a negative id
    svAMIB defaults;
    ASSERT_EQ(set.Read(0, &defaults), 0);
    defaults.Name = QStringLiteral("Valve");
    // The default row is read with id 0 but written with -1. It gets the name of object 9 so that
    // a search for "Valve" shows which of the two answers.
    ASSERT_EQ(set.Write(-1, &defaults), 0);

    ASSERT_EQ(list.GetList(), 0);
    // The default row counts as soon as there is any object: here it is 0, 5, 9 and -12, which
    // makes 4. With the default row alone the count is 0, not 1.
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetID(0), 0);
    EXPECT_EQ(list.GetName(1), QStringLiteral("Motor"));
    EXPECT_EQ(list.GetID(3), -12);
    EXPECT_EQ(list.FindInList(QStringLiteral("Valve")), 9) << "position 0 never answers";
    EXPECT_EQ(list.FindInList(QStringLiteral("motor")), 0) << "letter case counts";
    EXPECT_EQ(list.FindInList(QStringLiteral("Lamp")), -12);
    ASSERT_NE(list.Find(0L), nullptr);
    EXPECT_EQ(*list.Find(0L), QStringLiteral("Valve")) << "the default row's name";
    ASSERT_NE(list.Find(5L), nullptr);
    EXPECT_EQ(*list.Find(5L), QStringLiteral("Motor"));
    EXPECT_EQ(list.Find(77L), nullptr);
    EXPECT_EQ(list.GetRecordset()->HighestID(), 9);

    // The database search compares case-blind and never finds detached rows.
    svAMIB found;
    EXPECT_EQ(list.Find(QStringLiteral("MOTOR"), &found), 0);
    EXPECT_EQ(list.GetLastFoundID(), 5);
    EXPECT_EQ(found.Name, QStringLiteral("Motor"));
    // The search in the list found the detached "Lamp" as -12, but the database search misses it,
    // returns 1 and sets the last found id back to 0.
    EXPECT_EQ(list.Find(QStringLiteral("Lamp"), &found), 1);
    EXPECT_EQ(list.GetLastFoundID(), 0);
}

TEST_F(NameLists, ReadsTheTableOnlyWhenItChanged)
{
    CDaoUserRecordset set(VAMIB_Def, db.get());
    addVariables(set, {{1, "A1"}, {2, "A2"}});
    CNameList list;
    list.Init(VAMIB_Def, db.get());
    ASSERT_EQ(list.GetList(), 0);
    const int reads = list.GetReadCount();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(list.GetList(), 0);
        EXPECT_EQ(list.FindInList(QStringLiteral("A2")), 2);
    }
    EXPECT_EQ(list.GetReadCount(), reads);

    // A rename through another set is seen at the next use.
    svAMIB v;
    ASSERT_EQ(set.Read(2, &v), 0);
    v.Name = QStringLiteral("B2");
    ASSERT_EQ(set.Write(2, &v), 0);
    EXPECT_EQ(list.FindInList(QStringLiteral("A2")), 0);
    EXPECT_EQ(list.FindInList(QStringLiteral("B2")), 2);
    // Two searches followed the rename but cost one read: the first saw the change and read the
    // table, the second used the fresh list.
    EXPECT_EQ(list.GetReadCount(), reads + 1);

    // Add goes through the list's own set and reads again.
    svAMIB added;
    added.CommonID = 3;
    added.Name = QStringLiteral("C3");
    ASSERT_EQ(list.Add(&added), 0);
    EXPECT_EQ(list.FindInList(QStringLiteral("C3")), 3);
}

TEST_F(NameLists, ForgetsDeletedObjectsWhenOnlyTheDefaultRowIsLeft)
{
    CDaoUserRecordset set(VAMIB_Def, db.get());
    addVariables(set, {{1, "Motor"}, {2, "Valve"}});
    CNameList list;
    list.Init(VAMIB_Def, db.get());
    // No GetList is needed before this, as the search fills the list itself.
    ASSERT_EQ(list.FindInList(QStringLiteral("Motor")), 1);
    ASSERT_EQ(set.Del(1, 0, true), 0);
    ASSERT_EQ(set.Del(2, 0, true), 0);
    // With only the default row left the old entries must still be dropped, or the list would go
    // on answering 1 for a deleted object.
    EXPECT_EQ(list.FindInList(QStringLiteral("Motor")), 0);
    EXPECT_EQ(list.Find(1L), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(NameLists, UseCountersMoveThroughTheList)
{
    CDaoUserRecordset set(VAMIB_Def, db.get());
    addVariables(set, {{4, "Motor"}});
    CNameList list;
    list.Init(VAMIB_Def, db.get());
    EXPECT_EQ(list.IncCounter(4), 0);
    EXPECT_EQ(list.IncCounter(4), 0);
    EXPECT_EQ(list.DecCounter(4), 0);
    // Two increments and one decrement leave 1. An id without a row, 99 below, gives -1.
    EXPECT_EQ(list.GetRecordset()->GetCounter(4), 1);
    EXPECT_EQ(list.IncCounter(99), -1);
}

void addLanguage(dao::Database* db, int id, const char* name)
{
    CDaoUserRecordset set(VLNGUDEFTAB_Def, db);
    svLNGUDEFTAB row;
    row.CommonID = id;
    row.Name = QString::fromUtf8(name);
    ASSERT_EQ(set.Add(&row), 0);
}

TEST_F(NameLists, TextListFallsBackToTheFirstLanguageWithAText)
{
    addLanguage(db.get(), 1, "English");
    addLanguage(db.get(), 2, "Deutsch");
    CDaoUserRecordset set(VDMIB_TEXT_Def, db.get());
    const QString german = QStringLiteral("Motor läuft mit voller Drehzahl im Automatikbetrieb");  // over 40
    struct Row {
        int id;
        QString english;
        QString deutsch;
    };
    // Language 1 shows Text_00 and language 2 shows Text_01. Rows 8 and 9 lack an English text and
    // so test the fallback, one with a long text and one with a short one; row 10 has no text in
    // either language.
    for (const Row& r : {Row{7, "Running", "Läuft"}, Row{8, "", german}, Row{9, "", "Aus"}, Row{10, "", ""}}) {
        svDMIB_TEXT t;
        t.ParentID = r.id;
        t.Text_00 = r.english;
        t.Text_01 = r.deutsch;
        ASSERT_EQ(set.Add(&t), 0);
    }
    CTextList texts;
    texts.Init(VDMIB_TEXT_Def, db.get(), 1);
    ASSERT_EQ(texts.GetList(), 0);
    ASSERT_EQ(texts.GetCount(), 5);
    EXPECT_EQ(texts.GetID(0), 0) << "the default row";
    EXPECT_EQ(texts.GetName(1), QStringLiteral("Running"));
    // A borrowed text is brought to exactly 40 characters before the language mark: the long one
    // is cut, and "Aus" with its 3 characters gets 37 blanks. A row without any text stays empty
    // and gets no mark.
    EXPECT_EQ(texts.GetName(2), german.left(40) + QStringLiteral("[@Deutsch]"));
    EXPECT_EQ(texts.GetName(3), QStringLiteral("Aus") + QString(37, u' ') + QStringLiteral("[@Deutsch]"));
    EXPECT_EQ(texts.GetName(4), QString());
    EXPECT_EQ(texts.GetID(4), 10);

    // Another language rebuilds the list.
    texts.Init(VDMIB_TEXT_Def, db.get(), 2);
    ASSERT_EQ(texts.GetList(), 0);
    EXPECT_EQ(texts.GetName(1), QStringLiteral("Läuft"));
    // The text now belongs to the chosen language, so it appears in full, neither cut to 40 nor
    // marked.
    EXPECT_EQ(texts.GetName(2), german);
    EXPECT_EQ(texts.IncCounter(8), 0);
}

TEST_F(NameLists, ConnectionListHoldsOneConnectionType)
{
    CDaoUserRecordset set(VPC_Def, db.get());
    struct Pc {
        int id;
        const char* name;
        int type;
    };
    for (const Pc& p : {Pc{3, "PLC north", 1}, Pc{4, "PLC south", 2}, Pc{5, "PLC east", 1}}) {
        svPC pc;
        pc.CommonID = p.id;
        pc.Name = QString::fromUtf8(p.name);
        pc.PcType = qint16(p.type);
        ASSERT_EQ(set.Add(&pc), 0);
    }
    CListPc list;
    EXPECT_EQ(list.GetList(), -1);
    list.Init(db.get(), 1);
    ASSERT_EQ(list.GetList(), 0);
    // The default row, listed without a name, and the two connections of type 1 make 3. "PLC
    // south" has type 2 and must not be found.
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetName(0), QString());
    EXPECT_EQ(list.FindInList(QStringLiteral("PLC east")), 5);
    EXPECT_EQ(list.FindInList(QStringLiteral("PLC south")), 0);
    ASSERT_NE(list.Find(3L), nullptr);
    EXPECT_EQ(*list.Find(3L), QStringLiteral("PLC north"));

    // The only connection of its type is listed too; a type without any lists none.
    CListPc single;
    single.Init(db.get(), 2);
    ASSERT_EQ(single.GetList(), 0);
    ASSERT_EQ(single.GetCount(), 2);
    EXPECT_EQ(single.FindInList(QStringLiteral("PLC south")), 4);
    CListPc none;
    none.Init(db.get(), 4);
    // A type without connections is no error: GetList still returns 0, and searches find nothing.
    ASSERT_EQ(none.GetList(), 0);
    EXPECT_EQ(none.FindInList(QStringLiteral("PLC north")), 0);
}

}  // namespace
