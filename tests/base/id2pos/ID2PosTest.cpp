/*
 * Tests CID2Pos, a table that maps record ids to 16-bit positions and carries extra values and a
 * sub-index with each entry. The fixture builds a temporary project database with two named
 * records and binds the map to it, and it gives the map a shared error counter and an output host
 * that collects message lines. Each test then fills the map, looks ids up and checks three things
 * together: the return value, the counter and the lines shown. The counter and the lines are
 * checked apart because they do not always move together.
 */
#include "CDaoUserRecordset.h"
#include "CID2Pos.h"
#include "Database.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "ProgramSettings.h"
#include "TableDefinition.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of the test table. The table definition below binds its columns to these members through
// member pointers, so a change of member type or name has to be made in both places.
struct svThing {
    qint32 CommonID = 0;
    QString Name;
};

// The table name matters beyond the database: the tests expect VTHING in the text of a reported
// problem.
const TableDefinition VTHING_Def =
    TableDefinition::of<svThing>("VTHING", {
                                               field<&svThing::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
                                               field<&svThing::Name>("[Name]", dbText, 31, dbVariableField, ""),
                                           });

// Stands in for the output window and keeps the texts, so tests can check how many messages came
// and what they say.
class Lines final : public OutputHost {
public:
    // Only the text is kept; the other arguments are dropped, so no test here can check colour or
    // flags.
    int addMessage(int, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        lines.append(text);
        return 1;
    }
    // Reports success but leaves the collected lines alone. A test that wants a fresh start
    // empties the list itself.
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    QStringList lines;
};

class ID2Pos : public ::testing::Test {
protected:
    // A failed ASSERT in here ends the set-up, and GoogleTest then skips the test body but still
    // runs TearDown.
    void SetUp() override
    {
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        setOutputHost(&output);
        dao::Error error;
        db = dao::Database::create(dir.filePath(QStringLiteral("p.mdb")), &error);
        ASSERT_TRUE(db);
        set = std::make_unique<CDaoUserRecordset>(VTHING_Def, db.get());
        // Only 7 and 9 have a record and so a name. Other ids used in the tests, such as 11 or 42,
        // can be stored or searched but have no row in the table.
        for (const auto& [id, name] : {std::pair{7, "Motor"}, std::pair{9, "Valve"}}) {
            svThing t{id, QString::fromLatin1(name)};
            ASSERT_EQ(set->Add(&t), 0);
        }
        // The map gets the address of the counter, so later Init calls in a test go on counting
        // from the value reached so far.
        map.Init(set.get(), 'A', &errors, 0, 1);
    }
    void TearDown() override
    {
        // The host is a plain pointer to a member of this fixture, so it must be taken out before
        // the fixture is destroyed.
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }

    // Members are destroyed in reverse order: the recordset goes before its database, and the
    // database before the folder that holds its file.
    QTemporaryDir dir;
    Lines output;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<CDaoUserRecordset> set;
    CID2Pos map;
    int errors = 0;
};

TEST_F(ID2Pos, StoresAndFindsInEveryLookupMode)
{
    struct Mode {
        int sortMode;
        int expectedForTwice;  // position Find gives for an id stored twice
    };
    // Id 7 is stored twice, with 10 and then 30. Mode 5 gives the later position, modes 1 and 0
    // the earlier one.
    for (Mode m : {Mode{5, 30}, Mode{1, 10}, Mode{0, 10}}) {
        SCOPED_TRACE(m.sortMode);
        map.Init(set.get(), 'A', &errors, 0, 1);
        map.SetSortMode(m.sortMode);
        EXPECT_EQ(map.Store(7, 10), 0);
        EXPECT_EQ(map.Store(9, 20), 0);
        EXPECT_EQ(map.Store(7, 30), 0);
        // A repeated id is kept as an entry of its own, so three stores make three entries.
        EXPECT_EQ(map.GetRecordCount(), 3);
        EXPECT_EQ(map.Find(7), m.expectedForTwice);
        EXPECT_EQ(map.Find(9), 20);
        // The getters without an argument refer to the entry of the last Find. Id 9 was stored
        // second, so its index is 1.
        EXPECT_EQ(map.GetPROMID(), 20);
        EXPECT_EQ(map.GetCurrentIndex(), 1);
    }
    EXPECT_EQ(errors, 0);

    // Mode 6: positions come from AssignPosition.
    map.Init(set.get(), 'A', &errors, 0, 1);
    map.SetSortMode(6);
    map.Store(9, 500);
    map.Store(7, 600);
    map.AssignPosition();
    // The stored 600 and 500 no longer count. Each entry gets its place in the store order: 9 came
    // first and has 0, 7 has 1.
    EXPECT_EQ(map.Find(7), 1);
    EXPECT_EQ(map.Find(9), 0);
}

TEST_F(ID2Pos, ValueColumnsAndGetters)
{
    map.Store(7, 1);
    EXPECT_EQ(map.IncValue1(7, 1), -1) << "plain Store never grew value 1";
    EXPECT_EQ(errors, 0);
    map.Store2(9, 2, 100, 200);
    // Store2 gave id 9 the values 100 and 200, so these two calls make them 105 and 201.
    EXPECT_EQ(map.IncValue1(9, 5), 0);
    EXPECT_EQ(map.IncValue2(9, 1), 0);
    EXPECT_EQ(map.SetValue3(7, -8), 0);
    EXPECT_EQ(map.Find(9), 2);
    EXPECT_EQ(map.Get1(), 105);
    EXPECT_EQ(map.Get2(), 201);
    // Entry 0 is id 7, which has a value 3 although it was stored without values.
    EXPECT_EQ(map.Get3(0), -8);
    EXPECT_EQ(map.GetID(1), 9);
    // Two entries exist, so index 2 is past the end. The failed GetID also drops the current
    // entry, which is why GetPROMID gives -1 next although Find(9) succeeded before.
    EXPECT_EQ(map.GetID(2), -1);
    EXPECT_EQ(map.GetPROMID(), -1);
    EXPECT_EQ(map.Get2(5), 0);
    map.Clear2();
    EXPECT_EQ(map.Get2(1), 0);
    // The third argument is the sub-index; the two-argument Find must match both id and sub-index.
    map.Store(11, 3, 4);
    EXPECT_EQ(map.Find(11, 4), 3);
    EXPECT_EQ(map.Find(11, 5), -1);
}

TEST_F(ID2Pos, ProblemsAreReportedAndCounted)
{
    map.Store(7, 1);
    // Ids of 0 and below are refused on storing, each with one count and one line, and the entry
    // already there stays as it was.
    EXPECT_EQ(map.Store(0, 3), -1);
    EXPECT_EQ(map.Store1(-5, 3, 9), -1);
    EXPECT_EQ(map.GetRecordCount(), 1);
    EXPECT_EQ(map.Find(7), 1);
    EXPECT_EQ(map.Get1(), 0) << "a refused Store1 changes no value";
    EXPECT_EQ(errors, 2);
    ASSERT_EQ(output.lines.size(), 2);
    EXPECT_TRUE(output.lines[0].contains(QStringLiteral("VTHING")));

    output.lines.clear();
    // These globals name the place a reference comes from, and the report on a missing id includes
    // them. They outlive the test, so they are cleared again below.
    g_lpszCodeGeneratorTabelle = QStringLiteral("VFTAST");
    g_lpszCodeGeneratorElement = QStringLiteral("Page 1");
    EXPECT_EQ(map.Find(42), -1);
    EXPECT_EQ(map.GetCurrentIndex(), -1);
    EXPECT_EQ(errors, 3);
    ASSERT_EQ(output.lines.size(), 1);
    EXPECT_TRUE(output.lines[0].contains(QStringLiteral("42"))) << output.lines[0].toStdString();
    EXPECT_TRUE(output.lines[0].contains(QStringLiteral("Page 1"))) << "the referring element is named";
    EXPECT_TRUE(output.lines[0].contains(QStringLiteral("VFTAST")));
    g_lpszCodeGeneratorTabelle.clear();
    g_lpszCodeGeneratorElement.clear();
    EXPECT_EQ(map.Find(0), -1) << "an id of 0 is no reference";
    EXPECT_EQ(errors, 3);

    // Reporting off: only the counter moves.
    map.Init(set.get(), 'A', &errors, 0, 0);
    EXPECT_EQ(map.Find(42), -1);
    // The counter goes from 3 to 4, while the one line from the earlier miss stays the only one.
    EXPECT_EQ(errors, 4);
    EXPECT_EQ(output.lines.size(), 1);
}

// The owner-and-sub-index look-up of the scale positions: first entry of a pair, entries
// stored later or moved by an insert, and a map bound afresh.
TEST_F(ID2Pos, FindByIdAndSubIndex)
{
    map.Store(5, 10, 1);
    map.Store(5, 11, 2);
    map.Store(6, 12);
    // This look-up comes before the next stores on purpose: the finds further down show that
    // entries added after a first look-up are seen as well.
    EXPECT_EQ(map.Find(5, 2), 11);
    EXPECT_EQ(map.Find(6, 0), 12) << "an entry stored without a sub-index has 0";
    map.Store(5, 13, 2);
    map.Store(7, 14, 3);
    EXPECT_EQ(map.Find(5, 2), 11) << "the first entry of a pair wins";
    EXPECT_EQ(map.Find(7, 3), 14) << "entries stored after a look-up are found";
    EXPECT_EQ(map.GetPROMID(), 14);
    EXPECT_EQ(map.Find(7, 4), -1);
    EXPECT_EQ(map.Find(0, 0), -1);
    EXPECT_EQ(errors, 0) << "no reports from this form";

    // An insert in front moves the entries; their sub-indexes move with them.
    map.SetSortMode(1);
    // In mode 1 the entry goes in by its position. 0 is below the 10 of the first entry, so id 8
    // lands at index 0 and the five others move up by one.
    EXPECT_EQ(map.SpecialStore(8, 0, 0, 0, 0, 0, 10), 0);
    EXPECT_EQ(map.GetID(0), 8);
    EXPECT_EQ(map.Find(5, 2), 11);
    EXPECT_EQ(map.Find(8, 0), 0);

    // Bound afresh: nothing of the last run's sub-indexes is left.
    map.Init(set.get(), 'A', &errors, 4, 1);
    map.Store(5, 1);
    EXPECT_EQ(map.Find(5, 1), -1);
    EXPECT_EQ(map.Find(5, 0), 1);

    // A large map answers every pair.
    map.Init(set.get(), 'A', &errors, 0, 1);
    for (int owner = 1; owner <= 20000; ++owner)
        for (int sub = 1; sub <= 3; ++sub)
            map.Store(owner, 3 * (owner - 1) + sub - 1, sub);
    // The last pair has position 3 x 19999 + 3 - 1 = 59999. All 60000 entries stay below both the
    // entry limit and the 16-bit limit.
    EXPECT_EQ(map.Find(20000, 3), 59999);
    EXPECT_EQ(map.Find(1, 1), 0);
}

TEST_F(ID2Pos, SpecialStoreOrdersChecksAndLimits)
{
    // Mode 4: entries with both keys 0 are appended and stay behind the others.
    map.SetSortMode(4);
    map.SetWarnMode(3);
    EXPECT_EQ(map.SpecialStore(7, 1, 0, 0, 0, 0, 100), 0);
    EXPECT_EQ(map.SpecialStore(9, 2, 5, 1, 0, 0, 100), 0);
    EXPECT_EQ(map.SpecialStore(11, 3, 3, 1, 0, 0, 100), 0);
    // Id 9 has key 65536 + 5 and id 11 has 65536 + 3, so 11 comes first although it was stored
    // later. Id 7 with its zero keys ends up last.
    EXPECT_EQ(map.GetID(0), 11);
    EXPECT_EQ(map.GetID(1), 9);
    EXPECT_EQ(map.GetID(2), 7);
    EXPECT_EQ(map.Find(11), 3);
    EXPECT_EQ(map.Get1(), 65536 + 3) << "key 1 = b x 65536 + a";
    EXPECT_EQ(map.Get2(), 0);
    EXPECT_EQ(errors, 0);

    // Same keys again: a duplicate, named with both objects.
    EXPECT_EQ(map.SpecialStore(7, 4, 3, 1, 0, 0, 100), 1);
    // A duplicate returns 1 and is not stored; a refusal over the limit, further down, returns -1.
    EXPECT_EQ(map.GetRecordCount(), 3);
    ASSERT_EQ(output.lines.size(), 1);
    // Id 7 has a record and appears by its name, while 11 has none and appears as a number.
    EXPECT_TRUE(output.lines[0].contains(QStringLiteral("Motor <-> 11"))) << output.lines[0].toStdString();

    // Limit.
    EXPECT_EQ(map.SpecialStore(7, 5, 100, 0, 0, 0, 100), -1);
    // The limit applies to the third argument: 100 reaches the limit of 100 although the map holds
    // only three entries. The duplicate and this refusal make two errors.
    EXPECT_EQ(errors, 2);
    ASSERT_EQ(output.lines.size(), 2);
    EXPECT_TRUE(output.lines[1].contains(QStringLiteral("100"))) << output.lines[1].toStdString();

    // Mode 2 with warn mode 2: a duplicate id is caught only before the insertion point.
    map.Init(set.get(), 'A', &errors, 0, 1);
    map.SetSortMode(2);
    map.SetWarnMode(2);
    map.SpecialStore(9, 1, 0, 0, 0, 0, 10);
    EXPECT_EQ(map.SpecialStore(9, 2, 0, 0, 0, 0, 10), 1);
    map.Init(set.get(), 'A', &errors, 0, 1);
    map.SetSortMode(1);
    map.SetWarnMode(2);
    map.SpecialStore(9, 5, 0, 0, 0, 0, 10);
    EXPECT_EQ(map.SpecialStore(9, 1, 0, 0, 0, 0, 10), 1) << "the clashing entry is the insertion point";
    map.SpecialStore(7, 9, 0, 0, 0, 0, 10);
    // The map holds 9 at position 5 and 7 at position 9. Position 2 goes in at index 0, and the
    // search for a clash does not get as far as the other 7 at index 1.
    EXPECT_EQ(map.SpecialStore(7, 2, 0, 0, 0, 0, 10), 0) << "the clash lies behind the insertion point";
    EXPECT_EQ(map.GetID(0), 7);
}

TEST_F(ID2Pos, SixteenBitOverflowIsAnErrorNotAWrap)
{
    map.Init(set.get(), 'A', &errors, 0, 0);  // reporting off: overflow is shown all the same
    // 65535 is the highest position that fits 16 bits. Cut to 16 bits, 65536 would become 0 and
    // point to the first record.
    EXPECT_EQ(map.Store(7, 65536), -1);
    EXPECT_EQ(map.GetRecordCount(), 0);
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(output.lines.size(), 1);
    EXPECT_TRUE(output.lines[0].contains(QStringLiteral("65536")));

    // Fills the table to its last slot with positions 0 to 65535, so the highest position and the
    // highest count are tested together.
    for (long id = 1; id <= CID2Pos::kMaxEntries; ++id)
        ASSERT_EQ(map.Store(id, id - 1), 0);
    EXPECT_EQ(map.Find(CID2Pos::kMaxEntries), 65535);
    EXPECT_EQ(map.Store(CID2Pos::kMaxEntries + 1, 0), -1);
    EXPECT_EQ(map.Store(CID2Pos::kMaxEntries + 2, 0), -1);
    EXPECT_EQ(map.GetRecordCount(), CID2Pos::kMaxEntries);
    // The overflow above and the two refused stores are each counted, but the full table is shown
    // only the first time.
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(output.lines.size(), 2) << "one line for the full table";
    map.AssignPosition();
    // The last index equals the position stored for that id, so the result is the same before and
    // after AssignPosition.
    EXPECT_EQ(map.Find(CID2Pos::kMaxEntries), 65535);
}

}  // namespace
