// Rebuild of the colour and condition tables over a fixture project.
#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "MaintenanceFixture.h"
#include "RebuildGroupTables.h"

#include <map>

namespace {

// The fixture project with the document's colour and condition sets, and a field table
// whose writes can be made to fail after a number of them.
class FailingFieldSet final : public CDaoUserRecordset {
public:
    using CDaoUserRecordset::CDaoUserRecordset;
    int budget = -1;  // -1: never fails
    // A budget of 0 answers -1 without touching the table, a positive one counts down with each
    // write, and -1 matches neither test and passes straight through. With a budget of 2, two
    // writes go through and the third returns -1.
    int Write(long key, RecordRef record) override
    {
        // Zero is tested before the count goes down, so a used-up budget stays at 0 and keeps
        // failing. Going on to -1 would switch the failing off.
        if (budget == 0)
            return -1;
        if (budget > 0)
            --budget;
        return CDaoUserRecordset::Write(key, record);
    }
};

// Puts its own three record sets in front of the fixture project and hands every other request on
// to it. Tests therefore reach the same set objects that the rebuild gets from
// GetRecordsetForType, including the field set that can fail.
class GroupProject final : public MaintenanceDocument {
public:
    explicit GroupProject(FixtureProject& project)
        : m_project(project), colours(&project.db()), conditions(&project.db()), fields(VDDIB_Def, &project.db())
    {
        colours.SetDisplayMode(0);
        conditions.SetDisplayMode(0);
        fields.SetDisplayMode(0);
    }
    dao::Database* GetProjectDatabase() override { return m_project.GetProjectDatabase(); }
    CDaoUserRecordset* GetRecordsetForType(int code) override
    {
        // Only the low byte of the code picks the set. Letter codes such as 'E', 'I' and 'P' match
        // none of the three numbers and end up in the fixture project's own sets.
        switch (code & 0xFF) {
        case 134: return &colours;
        case 133: return &conditions;
        case 144: return &fields;
        default: return m_project.set(code & 0xFF);
        }
    }
    CDAOStructSet* GetStructSetForType(int code) override { return m_project.GetStructSetForType(code); }
    svCommon* GetProjectInfo() override { return m_project.GetProjectInfo(); }

    // Held by reference, so the fixture project must outlive this object. The three sets below are
    // built on its database as well.
    FixtureProject& m_project;
    CDAOColorSet colours;
    CDAOConditionSet conditions;
    FailingFieldSet fields;
};

struct Colour {
    int fg, bg, attrib, state;
    // Member-wise equality lets whole lists of colours be compared in one EXPECT_EQ, order
    // included.
    friend bool operator==(const Colour&, const Colour&) = default;
};

// The two raw sets are separate record sets on the tables that the document's sets also use. Tests
// fill the tables and check them through the raw sets, so the result is read from the stored rows
// and not from what the rebuilt sets hold in memory.
class GroupRebuildTest : public MaintenanceFixture {
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        doc = std::make_unique<GroupProject>(*project);
        raw = std::make_unique<CDaoUserRecordset>(VCOLOR_Def, &project->db());
        raw->SetDisplayMode(0);
        ASSERT_EQ(raw->Open(QString(), 2), 0);
        rawConditions = std::make_unique<CDaoUserRecordset>(VCONDITION_Def, &project->db());
        rawConditions->SetDisplayMode(0);
        ASSERT_EQ(rawConditions->Open(QString(), 2), 0);
        ASSERT_EQ(doc->fields.Open(QString(), 2), 0);
    }
    void TearDown() override
    {
        // All sets on the project's database are released before the base class takes the fixture
        // down, and doc also holds a reference to the project.
        raw.reset();
        rawConditions.reset();
        doc.reset();
        MaintenanceFixture::TearDown();
    }
    // A colour group written as it stands, without merging.
    void addColours(qint32 group, std::initializer_list<Colour> colours)
    {
        for (const Colour& c : colours) {
            svColor row;
            row.ParentID = group;
            row.FgColor = quint8(c.fg);
            row.BgColor = quint8(c.bg);
            row.Attrib = quint8(c.attrib);
            row.State = quint8(c.state);
            // A failing ASSERT leaves just this helper, not the test that called it, so the test
            // body runs on with the rows written so far.
            ASSERT_EQ(raw->Write(0, &row), 0);
        }
    }
    void addConditions(qint32 group, int count, int firstMib = 1)
    {
        // The variable ids rise from firstMib while the condition codes cycle through 0 to 4. A
        // count of 25 from 300 gives ids 300 to 324 and each code five times. Two groups made with
        // the same count and firstMib are equal row by row, which is how the tests make groups
        // that can merge.
        for (int i = 0; i < count; ++i) {
            svCondition row;
            row.ParentID = group;
            row.MibID = firstMib + i;
            row.Condition = quint8(i % 5);
            ASSERT_EQ(rawConditions->Write(0, &row), 0);
        }
    }
    // The stored colours of a group, in row order.
    QList<Colour> coloursOf(qint32 group)
    {
        QList<Colour> found;
        // The rebuild writes through other record sets, so the rows are queried anew before each
        // check.
        raw->Requery();
        svColor row;
        // Key -2 starts at the first row and -3 moves on to the next. The first non-zero result
        // ends the loop, whether it means the end of the table or an error.
        for (int rc = raw->Read(-2, &row); rc == 0; rc = raw->Read(-3, &row))
            if (row.ParentID == group)
                found.append({row.FgColor, row.BgColor, row.Attrib, row.State});
        return found;
    }
    // Every colour row: group, id and colour.
    QList<QList<int>> colourRows()
    {
        // The row id is part of the result, so comparing two of these lists also notices rows that
        // were deleted and written again under new ids with the same colours.
        QList<QList<int>> rows;
        raw->Requery();
        svColor row;
        for (int rc = raw->Read(-2, &row); rc == 0; rc = raw->Read(-3, &row))
            rows.append({row.ParentID, row.ID, row.FgColor, row.BgColor, row.Attrib, row.State});
        return rows;
    }
    int conditionCount(qint32 group)
    {
        int n = 0;
        rawConditions->Requery();
        svCondition row;
        // The comparison adds 1 for a row of the group and 0 for any other.
        for (int rc = rawConditions->Read(-2, &row); rc == 0; rc = rawConditions->Read(-3, &row))
            n += row.ParentID == group;
        return n;
    }
    // Row types with an ID member are looked up by that id through Read_ID, the rest by the key of
    // the table. A failed read is reported with its code and key, but the row is still returned,
    // so the checks after it may fail too.
    template <class Row>
    Row read(int code, long key)
    {
        Row row;
        CDaoUserRecordset* set = doc->GetRecordsetForType(code);
        if constexpr (requires { row.ID; })
            EXPECT_EQ(set->Read_ID(key, &row), 0) << code << " " << key;
        else
            EXPECT_EQ(set->Read(key, &row), 0) << code << " " << key;
        return row;
    }
    // Returns the value that read() takes as its key for the same row type: ID where the type has
    // one, CommonID otherwise. The choice is made at compile time, so a row type needs only one of
    // the two members.
    template <class Row>
    long add(int code, Row row)
    {
        CDaoUserRecordset* set = doc->GetRecordsetForType(code);
        EXPECT_EQ(set->Write(0, &row), 0);
        if constexpr (requires { row.ID; })
            return row.ID;
        else
            return row.CommonID;
    }
    long staticText(qint32 colour)
    {
        svSTAPAG row;
        row.ParentID = 1;
        // Static texts and fields draw their ids from one counter, so the first one made in a test
        // gets 101 whichever kind it is.
        row.ID = ++m_nextId;
        row.ColorID = colour;
        return add(138, row);
    }
    // Zero stands for no group in each of the three references, so a test names just the groups it
    // cares about.
    long field(qint32 colour, qint32 condition = 0, qint32 dark = 0)
    {
        svDDIB row;
        row.ParentID = 1;
        row.ID = ++m_nextId;
        row.ColorID = colour;
        row.ConditionID = condition;
        row.DarkID = dark;
        return add(144, row);
    }
    // The factory hands back a null sink, so the rebuild has to run without any progress display.
    MaintenanceProgress silent()
    {
        return [](unsigned, int) { return std::unique_ptr<ProgressSink>(); };
    }

    qint32 m_nextId = 100;
    std::unique_ptr<GroupProject> doc;
    std::unique_ptr<CDaoUserRecordset> raw;
    std::unique_ptr<CDaoUserRecordset> rawConditions;
};

// Sets up one group for each case, runs the rebuild once and then follows every owner to its new
// group. Group ids may change in the rebuild, so the checks read the id from the owner's row first
// and look up the colours by it.
TEST_F(GroupRebuildTest, ColoursAreMergedPromotedAndKept)
{
    addColours(10, {{4, 15, 0, 0}});
    addColours(11, {{4, 15, 0, 0}});
    const long textA = staticText(10), textB = staticText(11);
    svSYSTEMMSG system;
    system.CommonID = 5;
    system.ColorID = 99;  // no such group
    add('I', system);
    // Three colours that all have state 0 are told apart by position only. The rebuild numbers
    // them in row order, so 1, 2, 3 come out with states 0, 1, 2.
    addColours(20, {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}});
    const long plain = field(20);
    addColours(21, {{5, 0, 0, 0}, {6, 0, 0, 1}});
    const long missingState = field(21);
    // The default message rows: states 1, 2, 3 whatever order they are stored in.
    addColours(30, {{13, 0, 0, 3}, {11, 0, 0, 1}, {12, 0, 0, 2}});
    svERRORMSG defaults;
    // Key 0 is the row of the default messages. It is read first and written back with key -1, so
    // its other columns keep their values.
    ASSERT_EQ(doc->GetRecordsetForType('E')->Read(0, &defaults), 0);
    defaults.ColorID = 30;
    ASSERT_EQ(doc->GetRecordsetForType('E')->Write(-1, &defaults), 0);
    // A message of its own keeps its colours exactly.
    addColours(40, {{9, 1, 2, 5}, {8, 1, 0, 0}});
    svERRORMSG message;
    message.CommonID = 7;
    message.ColorID = 40;
    add('E', message);
    addColours(50, {{7, 7, 7, 0}});  // nobody's

    ASSERT_EQ(RebuildColorTable(*doc, silent()), 0);

    const qint32 a = read<svSTAPAG>(138, textA).ColorID, b = read<svSTAPAG>(138, textB).ColorID;
    EXPECT_EQ(a, b);
    EXPECT_EQ(coloursOf(a), (QList<Colour>{{4, 15, 0, 0}}));
    // Group 99 has no rows, so the reference to it is cleared to 0.
    EXPECT_EQ(read<svSYSTEMMSG>('I', 5).ColorID, 0);

    const qint32 promoted = read<svDDIB>(144, plain).ColorID;
    EXPECT_EQ(coloursOf(promoted), (QList<Colour>{{1, 0, 0, 0}, {2, 0, 0, 1}, {3, 0, 0, 2}}));
    // The document's array reads the new table.
    CVColorArray* array = doc->colours.GetColorArray();
    ASSERT_NE(array, nullptr);
    QList<int> states;
    for (svColor* c = array->Find(promoted); c; c = array->FindNext(promoted))
        states.append(c->State);
    EXPECT_EQ(states, (QList<int>{0, 1, 2}));
    // State 2 missing: a copy of the first colour stands in.
    EXPECT_EQ(coloursOf(read<svDDIB>(144, missingState).ColorID),
              (QList<Colour>{{5, 0, 0, 0}, {6, 0, 0, 1}, {5, 0, 0, 2}}));

    svERRORMSG after;
    ASSERT_EQ(doc->GetRecordsetForType('E')->Read(0, &after), 0);
    EXPECT_EQ(coloursOf(after.ColorID), (QList<Colour>{{11, 0, 0, 1}, {12, 0, 0, 2}, {13, 0, 0, 3}}));
    // The state 5 stored ahead of state 0 shows that these rows are neither sorted nor renumbered,
    // unlike those of the default row.
    EXPECT_EQ(coloursOf(read<svERRORMSG>('E', 7).ColorID), (QList<Colour>{{9, 1, 2, 5}, {8, 1, 0, 0}}));

    // Index 2 of a row is the foreground colour, after group and id. Only group 50 used the value
    // 7 there.
    for (const auto& row : colourRows())
        EXPECT_NE(row[2], 7) << "the unused group is gone";
}

TEST_F(GroupRebuildTest, ConditionsMergeAndLargeGroupsStayWhole)
{
    svFTAST page;
    page.CommonID = 3;
    page.DarkID = 60;  // no conditions stored
    add('P', page);
    addConditions(61, 2, 100);
    addConditions(62, 1, 200);
    addConditions(63, 2, 100);
    addConditions(64, 1, 200);
    addConditions(70, 25, 300);
    // Groups 61 and 63 hold equal conditions, and so do 62 and 64. The two fields thus start with
    // four different groups that can shrink to two, while the third field has the group of 25.
    const long first = field(0, 61, 62), second = field(0, 63, 64), large = field(0, 70);

    ASSERT_EQ(RebuildConditionTable(*doc, silent()), 0);

    EXPECT_EQ(read<svFTAST>('P', 3).DarkID, 0);
    const svDDIB one = read<svDDIB>(144, first), two = read<svDDIB>(144, second);
    EXPECT_EQ(one.ConditionID, two.ConditionID);
    EXPECT_EQ(one.DarkID, two.DarkID);
    // The two references of one field must stay apart, because their groups differ in content.
    // Without this check, a merge of everything into one group would pass the two comparisons
    // above.
    EXPECT_NE(one.ConditionID, one.DarkID);
    EXPECT_EQ(conditionCount(one.ConditionID), 2);
    EXPECT_EQ(conditionCount(read<svDDIB>(144, large).ConditionID), 25);
}

// The first pair of rebuilds may merge, renumber and rewrite as it likes. The snapshots are taken
// after it, and the second pair must reproduce them exactly.
TEST_F(GroupRebuildTest, ASecondRunChangesNothing)
{
    addColours(10, {{4, 15, 0, 0}});
    addColours(11, {{4, 15, 0, 0}});
    staticText(10);
    staticText(11);
    addColours(20, {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}});
    addConditions(61, 3);
    const long fieldId = field(20, 61, 61);
    ASSERT_EQ(RebuildColorTable(*doc, silent()), 0);
    ASSERT_EQ(RebuildConditionTable(*doc, silent()), 0);
    const auto colours = colourRows();
    const svDDIB before = read<svDDIB>(144, fieldId);

    int fieldWrites = 0;
    // The budget serves as a counter here: it is too large to run out, and what is missing from
    // 1000 afterwards is the number of field writes.
    doc->fields.budget = 1000;
    ASSERT_EQ(RebuildColorTable(*doc, silent()), 0) << str(output.lines.join(u'\n')) << prompts.prompts().size();
    ASSERT_EQ(RebuildConditionTable(*doc, silent()), 0);
    fieldWrites = 1000 - doc->fields.budget;
    EXPECT_EQ(fieldWrites, 0);
    // Group and row ids are compared along with the colours, so a rebuild that wrote equal rows
    // under new ids would fail here.
    EXPECT_EQ(colourRows(), colours);
    const svDDIB after = read<svDDIB>(144, fieldId);
    EXPECT_EQ(after.ColorID, before.ColorID);
    EXPECT_EQ(after.ConditionID, before.ConditionID);
    EXPECT_EQ(after.DarkID, before.DarkID);
}

TEST_F(GroupRebuildTest, AFailureHalfWayLeavesEverythingAsItWas)
{
    addColours(10, {{4, 15, 0, 0}});
    addColours(11, {{4, 15, 0, 0}});
    const long textB = staticText(11);
    addColours(20, {{1, 0, 0, 0}});
    addColours(21, {{1, 0, 0, 0}});
    const long firstField = field(20);
    field(21);
    // Taken before the rebuild, with ids, as the state that the failed run has to restore.
    const auto colours = colourRows();
    doc->fields.budget = 0;  // the second field, merged into the first's group, cannot be written

    EXPECT_EQ(RebuildColorTable(*doc, silent()), -1);

    EXPECT_EQ(colourRows(), colours);
    // The static text would have moved from group 11 to the equal group 10. It must name 11 again,
    // although its own table never failed.
    EXPECT_EQ(read<svSTAPAG>(138, textB).ColorID, 11);
    EXPECT_EQ(read<svDDIB>(144, firstField).ColorID, 20);
    // The document's colour set has to be usable after the failure too, not just the rows in the
    // database.
    EXPECT_TRUE(doc->colours.IsInit());
    EXPECT_NE(doc->colours.GetColorArray(), nullptr);
    EXPECT_FALSE(prompts.prompts().isEmpty());
}

}  // namespace

namespace {

TEST_F(GroupRebuildTest, AnEngineErrorRollsTheConditionRebuildBack)
{
    addConditions(61, 2, 100);
    addConditions(63, 2, 100);
    const long first = field(0, 61), second = field(0, 63);
    dao::Error error;
    // The trigger makes SQLite itself refuse each update of a field row, whereas the budget of
    // FailingFieldSet stops a write before it reaches the database. Merging 63 into 61 needs such
    // an update of the second field.
    ASSERT_TRUE(project->db().execute(
        "CREATE TRIGGER KeepFields BEFORE UPDATE ON VDDIB BEGIN SELECT RAISE(ABORT, 'kept'); END", &error));

    EXPECT_EQ(RebuildConditionTable(*doc, silent()), -1);

    EXPECT_EQ(read<svDDIB>(144, first).ConditionID, 61);
    EXPECT_EQ(read<svDDIB>(144, second).ConditionID, 63);
    EXPECT_EQ(conditionCount(61), 2);
    EXPECT_EQ(conditionCount(63), 2);
    // One failure gives exactly one prompt, and the text raised by the trigger must reach it.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("kept")));
    EXPECT_NE(doc->conditions.GetConditionArray(), nullptr);
}

}  // namespace
