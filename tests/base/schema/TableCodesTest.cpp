// Opening tables by code, and moving use counters.
#include "CDAOStructSet.h"
#include "OutText.h"
#include "ProjectSchema.h"
#include "SchemaFixture.h"
#include "Statement.h"

namespace {

const int kCodes[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'L', 'M', 'O', 'P', 'R', 'S',
                      'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 'd', 'e', 'h', 'i', 'o', 'p', 's', 't', 129,
                      130, 131, 132, 133, 134, 135, 136, 138, 139, 140, 141, 142, 143, 144, 145, 146};

class OutputCapture final : public OutputHost {
public:
    int addMessage(int, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        lines << text;
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    QStringList lines;
};

class TableCodes : public SchemaFixture {
protected:
    void SetUp() override
    {
        SchemaFixture::SetUp();
        setOutputHost(&output);
        CDaoUserRecordset::SetModifiedHandler([this] { ++writes; });
    }
    void TearDown() override
    {
        setOutputHost(nullptr);
        SchemaFixture::TearDown();
    }
    // Creates the table with its default row and, when asked, one object row more.
    void makeTable(const TableDefinition& def, bool withObject)
    {
        CDaoUserRecordset set(def, db.get());
        ASSERT_EQ(set.TestCreateTable(), 0);
        if (withObject) {
            ASSERT_TRUE(db->execute("INSERT INTO " + dao::quoteIdentifier(def.tableName()) + " DEFAULT VALUES", nullptr));
        }
    }
    void addAmib(qint32 id, qint16 uses)
    {
        CDaoUserRecordset set(VAMIB_Def, db.get());
        svAMIB amib;
        amib.CommonID = id;
        amib.Name = QStringLiteral("AMIB_%1").arg(id);
        amib.UseCount = uses;
        ASSERT_EQ(set.Write(id, &amib), 0);
    }
    int storedUses(qint32 id)
    {
        CDaoUserRecordset set(VAMIB_Def, db.get());
        svAMIB amib;
        return set.Read(id, &amib) == 0 ? amib.UseCount : -100;
    }

    OutputCapture output;
    int writes = 0;
};

TEST_F(TableCodes, EveryKnownCodeOpensItsTable)
{
    for (int code : kCodes) {
        const TableDefinition* def = TableDefinitionOfCode(code);
        ASSERT_TRUE(def) << code;
        makeTable(*def, true);
        CDaoUserRecordset set(db.get());
        EXPECT_EQ(TestOpen(qint16(code), db.get(), &set), 0) << code;
        EXPECT_TRUE(set.IsOpen());
        EXPECT_EQ(set.GetTBName(), def->tableName());
    }
}

TEST_F(TableCodes, UnknownCodesLeaveTheSetAlone)
{
    makeTable(VAMIB_Def, true);
    CDaoUserRecordset set(db.get());
    ASSERT_EQ(TestOpen('A', db.get(), &set), 0);
    for (int code : std::initializer_list<int>{'N', 'K', 'Q', 137, 128, 64, 147})
        EXPECT_EQ(TestOpen(qint16(code), db.get(), &set), -1) << code;
    EXPECT_TRUE(set.IsOpen());
    EXPECT_EQ(set.GetTBName(), u"VAMIB");
    EXPECT_EQ(TestOpen('A', db.get(), nullptr), -1);
}

TEST_F(TableCodes, MissingAndEmptyTables)
{
    CDaoUserRecordset set(db.get());
    // Missing: not created here, and the set is as unbound as before.
    EXPECT_EQ(TestOpen('D', db.get(), &set), 1);
    EXPECT_FALSE(set.IsInit());
    EXPECT_FALSE(db->tableExists(u"VDMIB"));

    // Only the default row: 2, and closed again since the definition was bound here.
    makeTable(VDMIB_Def, false);
    EXPECT_EQ(TestOpen('D', db.get(), &set), 2);
    EXPECT_FALSE(set.IsOpen());
    EXPECT_FALSE(set.IsInit());

    // A definition the caller bound stays, and so does the open set.
    CDaoUserRecordset bound(VDMIB_Def, db.get());
    EXPECT_EQ(TestOpen('D', db.get(), &bound), 2);
    EXPECT_TRUE(bound.IsOpen());
}

TEST_F(TableCodes, ReopensOnAnotherTable)
{
    makeTable(VAMIB_Def, true);
    makeTable(VGROUP_Def, true);
    CDaoUserRecordset set(db.get());
    ASSERT_EQ(TestOpen('A', db.get(), &set), 0);
    EXPECT_EQ(TestOpen('A', db.get(), &set), 0);  // already open: kept
    EXPECT_EQ(TestOpen('X', db.get(), &set), 0);
    EXPECT_EQ(set.GetTBName(), u"VGROUP");
    EXPECT_EQ(set.GetDefinition(), &VGROUP_Def);
}

TEST_F(TableCodes, CountersMove)
{
    addAmib(21, 1);
    addAmib(22, 7);
    CDAOStructSet set(VAMIB_Def, db.get());
    EXPECT_EQ(set.UseCountIndex(), 3);
    writes = 0;

    EXPECT_EQ(set.MoveCounter(0, 5), 0);  // row 0 is never counted
    EXPECT_EQ(set.MoveCounter(21, -3), 0);  // clamped at 0
    EXPECT_EQ(storedUses(21), 0);
    EXPECT_EQ(set.MoveCounter(22, 2), 9);
    EXPECT_EQ(storedUses(22), 9);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(set.MoveCounter(22, 0), 9);  // read only
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(set.GetCounter(22), 9);
    EXPECT_EQ(set.GetCounter(0), 0);
    EXPECT_EQ(set.IncCounter(21), 0);
    EXPECT_EQ(set.DecCounter(22), 0);
    EXPECT_EQ(storedUses(21), 1);
    EXPECT_EQ(storedUses(22), 8);
    EXPECT_EQ(set.IncCounter(99), -1);  // no such row
    EXPECT_EQ(set.GetCounter(99), -1);
    EXPECT_TRUE(output.lines.isEmpty());

    // A peek reads what a read gives and leaves the set on the row it was on.
    ASSERT_EQ(set.Read(21), 0);
    for (const long id : {21L, 22L, 0L, 99L})
        EXPECT_EQ(set.PeekCounter(id), set.GetCounter(id)) << id;
    ASSERT_EQ(set.Read(21), 0);
    EXPECT_EQ(set.PeekCounter(22), 8);
    svAMIB next;
    ASSERT_EQ(set.Read(-3, &next), 0);
    EXPECT_EQ(next.CommonID, 22);
}

TEST_F(TableCodes, ACounterMoveKeepsTheSetsCurrentRowTrue)
{
    addAmib(21, 1);
    addAmib(22, 7);
    CDAOStructSet set(VAMIB_Def, db.get());

    // The current row gets the moved counter: writing it back keeps the move.
    ASSERT_EQ(set.Read(21), 0);
    EXPECT_EQ(set.MoveCounter(21, 4), 5);
    ASSERT_EQ(set.Write(-3), 0);
    EXPECT_EQ(storedUses(21), 5);

    // Moving another row leaves the set where it was.
    EXPECT_EQ(set.MoveCounter(22, -2), 5);
    svAMIB row;
    ASSERT_EQ(set.Read(-3, &row), 0);
    EXPECT_EQ(row.CommonID, 22);
    EXPECT_EQ(row.UseCount, 5);
}

// Many counters moved with one look-up store what moving each in turn stores: clamped, said
// at the top, the first row of a doubled id only, a repeated id moved on from its last move.
TEST_F(TableCodes, CountersMovedTogetherStoreWhatOneByOneStores)
{
    addAmib(21, 1);
    addAmib(22, 7);
    addAmib(30, 32760);
    addAmib(40, 5);
    ASSERT_TRUE(db->execute("INSERT INTO VAMIB (CommonID, UseCount) VALUES (40, 50)", nullptr));
    CDAOStructSet set(VAMIB_Def, db.get());
    writes = 0;

    EXPECT_EQ(set.MoveCounters({{21, -3}, {22, 2}, {30, 10}, {40, 3}, {22, 1}}), 0);
    EXPECT_EQ(storedUses(21), 0);
    EXPECT_EQ(storedUses(22), 10);
    EXPECT_EQ(storedUses(30), 32767);
    EXPECT_EQ(storedUses(40), 8);
    dao::Error error;
    auto second = db->privateStatement("SELECT UseCount FROM VAMIB WHERE CommonID = 40 ORDER BY rowid", &error);
    ASSERT_TRUE(second && second->step() == SQLITE_ROW && second->step() == SQLITE_ROW);
    EXPECT_EQ(second->columnInt(0), 50);
    ASSERT_EQ(output.lines.size(), 1);
    EXPECT_TRUE(output.lines[0].contains(u"32767")) << str(output.lines[0]);
    EXPECT_GE(writes, 1);

    // Peeks answer as one by one, a missing row and row 0 included.
    const std::vector<qint32> ids = {22, 99, 40, 21, 22};
    std::vector<int> alone;
    for (const qint32 id : ids)
        alone.push_back(set.PeekCounter(id));
    EXPECT_EQ(set.PeekCounters(ids), alone);
    EXPECT_EQ(alone[1], -1);
    EXPECT_EQ(set.PeekCounters({0, 21}), (std::vector<int>{0, 0}));

    // A missing row fails the moves; no moves change nothing.
    EXPECT_EQ(set.MoveCounters({{99, 1}}), -1);
    writes = 0;
    EXPECT_EQ(set.MoveCounters({}), 0);
    EXPECT_EQ(writes, 0);
}

// Moved together, the counters reach the set's current row and every other set's kept reads.
TEST_F(TableCodes, CountersMovedTogetherKeepEverySetTrue)
{
    addAmib(21, 1);
    addAmib(22, 7);
    CDAOStructSet set(VAMIB_Def, db.get());
    CDAOStructSet other(VAMIB_Def, db.get());
    svAMIB kept;
    ASSERT_EQ(other.Read(22, &kept), 0);

    ASSERT_EQ(set.Read(21), 0);
    ASSERT_EQ(set.MoveCounters({{21, 4}, {22, -2}}), 0);
    ASSERT_EQ(set.Write(-3), 0);
    EXPECT_EQ(storedUses(21), 5);
    ASSERT_EQ(other.Read(22, &kept), 0);
    EXPECT_EQ(kept.UseCount, 5);
    svAMIB next;
    ASSERT_EQ(set.Read(-3, &next), 0);
    EXPECT_EQ(next.CommonID, 22);
    EXPECT_EQ(next.UseCount, 5);
}

TEST_F(TableCodes, CounterSaturatesAndSaysSo)
{
    addAmib(30, 32760);
    CDAOStructSet set(VAMIB_Def, db.get());
    EXPECT_EQ(set.MoveCounter(30, 10), 32767);
    EXPECT_EQ(storedUses(30), 32767);
    EXPECT_EQ(set.IncCounter(30), 0);
    EXPECT_EQ(storedUses(30), 32767);
    ASSERT_EQ(output.lines.size(), 2);
    EXPECT_TRUE(output.lines[0].contains(u"32767") && output.lines[0].contains(u"VAMIB")) << str(output.lines[0]);
    EXPECT_EQ(set.MoveCounter(30, -32767), 0);
}

TEST_F(TableCodes, TablesWithoutCounter)
{
    makeTable(VWINDOW_Def, true);
    CDAOStructSet set(VWINDOW_Def, db.get());
    EXPECT_EQ(set.UseCountIndex(), -1);
    EXPECT_EQ(set.MoveCounter(0, 1), 0);
    EXPECT_EQ(set.MoveCounter(1, 1), -1);
    EXPECT_EQ(set.GetCounter(0), -1);
    EXPECT_EQ(set.IncCounter(1), -1);
    CDAOStructSet unbound(db.get());
    EXPECT_EQ(unbound.UseCountIndex(), -1);
}

TEST_F(TableCodes, TextTablesCountInTheirSecondField)
{
    CDaoUserRecordset texts(VDMIB_TEXT_Def, db.get());
    svDMIB_TEXT text;
    text.ParentID = 5;
    text.Text_00 = QStringLiteral("off");
    ASSERT_EQ(texts.Write(0, &text), 0);

    // Bound by code: the counter is found all the same.
    CDAOStructSet set(db.get());
    ASSERT_EQ(TestOpen('d', db.get(), &set), 0);
    EXPECT_EQ(set.UseCountIndex(), 1);
    EXPECT_EQ(set.MoveCounter(5, 3), 3);
    EXPECT_EQ(set.GetCounter(5), 3);
}

}  // namespace
