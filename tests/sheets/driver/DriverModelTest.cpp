// The driver record model over the demo project: what a store writes and drags along, the
// stations and their PLC connections after a protocol change, and the delete.
#include "DriverFixture.h"
#include "DriverRecordModel.h"
#include "MessageFormat.h"

namespace {

// Works on the record model alone, with no sheet or window. Rows are made with the fixture's
// helpers, changed through the model and read back from the tables.
class DriverModelTest : public DriverFixture {
protected:
    // The model of an existing driver as the sheet loads it.
    std::unique_ptr<DriverRecordModel> load(qint32 id, int objectType = 30)
    {
        // The model reads command and object from the document, so select() comes before Setup(),
        // and the record is loaded before it is shown.
        select(32785, id, objectType);
        auto m = std::make_unique<DriverRecordModel>();
        m->Setup(doc.get(), QString());
        EXPECT_EQ(m->LoadRecord(id), 0);
        m->ShowRecord();
        return m;
    }
    // Builds the expected prompt from the same string table and formatter as the program, so the
    // tests check the message number and its arguments and not a fixed wording.
    QString message(unsigned id, std::initializer_list<FormatArg> args) { return formatMessage(loadText(id), args); }
};

TEST_F(DriverModelTest, AnUntouchedNewDriverIsNotWrittenATouchedOneTakesAMasterId)
{
    const long before = doc->recordset(TabDriver)->GetRecordCount();
    auto m = load(0);
    EXPECT_TRUE(m->untouched);
    // Nothing to write is not an error: the store answers 0 and the record count stays the same.
    EXPECT_EQ(m->StoreDriver(-1), 0);
    EXPECT_EQ(doc->recordset(TabDriver)->GetRecordCount(), before);

    m->Touch();
    m->nameBuffer = QStringLiteral("Driver_new");
    // The project's MasterID is the next id to be given out. It has to be read before the store,
    // which takes it.
    const qint32 expected = doc->projectInfo().MasterID;
    ASSERT_EQ(m->StoreDriver(-1), 0);
    EXPECT_EQ(m->storedId, expected);
    const svDRIVER stored = driver(expected);
    EXPECT_EQ(stored.Name, QStringLiteral("Driver_new"));
    EXPECT_EQ(stored.UseCount, 0);
    // After the store the model is no longer on a new driver: it now has the command with which
    // load() opens an existing one.
    EXPECT_EQ(m->command, 32785);
}

TEST_F(DriverModelTest, RenamingRewritesDriverInfoOfEveryPlcConnectionOfTheDriver)
{
    const qint32 other = addDriver(QStringLiteral("Other"), 0);
    // Counted before the three connections are added, so the test does not depend on how many the
    // demo project brings along.
    const size_t demoPcs = pcsOf(ids.driver).size();
    qint32 first = 0;
    for (int i = 0; i < 3; ++i) {
        const qint32 id = addPc(ids.driver, QStringLiteral("pc%1").arg(i), QStringLiteral("Driver_COM1"));
        // Keeps the id from the first pass only; the later ones leave it unchanged.
        first = first ? first : id;
    }
    const qint32 foreign = addPc(other, QStringLiteral("foreign"), QStringLiteral("Other"));
    // A set that read a connection before the rename must not answer with what it kept.
    svPC kept;
    // Reads the connection through the document's recordset before the rename. The same read after
    // the store must then show "Boiler" and not the earlier answer.
    ASSERT_EQ(doc->recordset(TabPc)->Read(first, &kept), 0);
    auto m = load(ids.driver);
    m->nameBuffer = QStringLiteral("Boiler");
    ASSERT_EQ(m->StoreDriver(-1), 0);
    ASSERT_EQ(doc->recordset(TabPc)->Read(first, &kept), 0);
    EXPECT_EQ(kept.DriverInfo, QStringLiteral("Boiler"));
    const auto pcs = pcsOf(ids.driver);
    ASSERT_EQ(pcs.size(), demoPcs + 3);
    for (const svPC& pc : pcs)
        EXPECT_EQ(pc.DriverInfo, QStringLiteral("Boiler"));
    // A connection of another driver must keep its text, which shows that the rewrite is limited
    // by DriverID.
    svPC untouched;
    ASSERT_EQ(doc->recordset(TabPc)->Read(foreign, &untouched), 0);
    EXPECT_EQ(untouched.DriverInfo, QStringLiteral("Other"));
    EXPECT_EQ(m->loadedName, QStringLiteral("Boiler"));
}

// One row of the table below. A null low, high or limit means that the variable is left unset,
// count is the station count stored in the driver beforehand, and expectOff follows the order in
// which the stations were added.
struct StationCase {
    const char* what;
    const char* low;
    const char* high;
    const char* limit;
    int objectType;
    std::vector<std::pair<int, bool>> stations;  // number, off
    qint16 count;
    std::vector<bool> expectOff;
    qint16 expectCount;
    int expectResult;
};

TEST_F(DriverModelTest, UpdateStationsSwitchesStationsByTheNewProtocolsLimits)
{
    const StationCase cases[] = {
        {"limit below the count switches all off", "1", "10", "1", 30, {{1, false}, {2, false}, {3, false}}, 3,
         {true, true, true}, 0, 0},
        {"pair -1,-1 switches every station on off", nullptr, nullptr, nullptr, 30, {{1, false}, {2, false}, {5, true}},
         2, {true, true, true}, 0, 0},
        {"but not on Ethernet kinds", nullptr, nullptr, nullptr, 46, {{1, false}, {2, false}}, 2, {false, false}, 2, 1},
        {"limit -1 switches nothing by itself", "1", "10", nullptr, 30, {{1, false}, {2, false}}, 2, {false, false}, 2,
         1},
        {"stations come back within the pair without duplicates", "1", "10", "8", 30,
         {{2, true}, {2, true}, {3, false}, {12, true}}, 1, {false, true, false, true}, 2, 1},
    };
    // In the first case the limit 1 is below the count 3, so all three go off. In the last, the
    // pair 1 to 10 brings back the first station 2; the second 2 is a duplicate and 12 is above
    // 10, so both stay off. With station 3, which was on, that makes 2.
    for (const StationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each variable is either set or removed in every pass, because a value from the case
        // before would otherwise still apply.
        c.low ? qputenv("DRVPAGE_LOW", c.low) : qunsetenv("DRVPAGE_LOW");
        c.high ? qputenv("DRVPAGE_HIGH", c.high) : qunsetenv("DRVPAGE_HIGH");
        c.limit ? qputenv("DRVPAGE_LIMIT", c.limit) : qunsetenv("DRVPAGE_LIMIT");
        // The description is longer than a driver name in some cases, so it is cut to 31
        // characters.
        const qint32 id = addDriver(QStringLiteral("D%1").arg(c.what).left(31), 0, 0, c.count);
        std::vector<qint32> made;
        for (const auto& [number, off] : c.stations)
            made.push_back(addStation(id, QStringLiteral("S%1").arg(number), number, off));
        auto m = load(id, c.objectType);
        // Set straight in the record of a driver stored with protocol 0, so UpdateStations() works
        // with the limits of the new protocol without a full store.
        m->record.ProtocolType = 40;
        // In these cases the answer is 1 when stations remain switched on and 0 when none does.
        EXPECT_EQ(m->UpdateStations(), c.expectResult);
        EXPECT_EQ(m->record.StationCount, c.expectCount);
        const auto after = stations(id);
        // The stations are read again from the table, while the new count is looked up in the
        // model's record. The size is asserted first because the loop indexes expectOff by the
        // same position.
        ASSERT_EQ(after.size(), c.expectOff.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ((after[i].StationNo & 0x8000) != 0, c.expectOff[i]) << "station " << i;
    }
}

TEST_F(DriverModelTest, AStoreThatSwitchesEveryStationOffSaysSoWithBothProtocolNames)
{
    qputenv("DRVPAGE_LOW", "1");
    qputenv("DRVPAGE_HIGH", "10");
    // A limit of 0 is below the count of 2, so both stations go off although their numbers lie
    // within 1 to 10.
    qputenv("DRVPAGE_LIMIT", "0");
    const qint32 id = addDriver(QStringLiteral("Line"), 40, 0, 2);
    addStation(id, QStringLiteral("A"), 1);
    addStation(id, QStringLiteral("B"), 2);
    auto m = load(id);
    // The record still holds 40 and the sheet now says 50. The store needs both, because the
    // prompt names the old protocol and the new one.
    m->protocolInSheet = 50;
    ASSERT_EQ(m->StoreDriver(-1), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.endsWith(QStringLiteral("125")));
    EXPECT_EQ(prompts.prompts()[0].text, message(125, {QStringLiteral("Test 40"), QStringLiteral("Test 50")}));
    EXPECT_EQ(driver(id).StationCount, 0);
    EXPECT_EQ(driver(id).ProtocolType, 50);
}

TEST_F(DriverModelTest, UpdateStationPcsCreatesTheArraysThePlugInAnswersWithStyle3)
{
    qputenv("DRVPAGE_STYLE3", "1,13");
    // Has 28 characters, so with the prefix from the string table it passes 31 and the cut of the
    // connection names is tested as well.
    const QString longName = QStringLiteral("Boiler_house_controller_west");
    const qint32 id = addDriver(QStringLiteral("Arrays"), 40, 0, 1);
    const qint32 stationId = addStation(id, longName, 4);
    auto m = load(id);
    svSTATION station = stations(id).front();
    ASSERT_EQ(m->UpdateStationPcs(station), 0);
    const auto pcs = pcsOf(id);
    ASSERT_EQ(pcs.size(), 2u);
    // Read again after the update, because the ids of the new connections are written into the
    // station's row.
    const svSTATION stored = stations(id).front();
    for (const svPC& pc : pcs) {
        // The two connections may come back in either order, so each is recognised by which id of
        // the station points to it; one that matches neither fails the check below.
        const bool fault = pc.CommonID == stored.FaultBitArrayPCID;
        EXPECT_TRUE(fault || pc.CommonID == stored.ReadyBitPCID);
        const QString expected = ((fault ? loadText(30) : loadText(20)) + longName).left(31);
        EXPECT_EQ(pc.Name, expected);
        EXPECT_EQ(pc.Name.size(), 31);
        EXPECT_TRUE(pc.State & 0x4000);
        EXPECT_EQ(pc.StationID, stationId);
        EXPECT_EQ(pc.DriverInfo, QStringLiteral("Arrays"));
        EXPECT_EQ(pc.UseCount, 1);
        EXPECT_EQ(pc.PcInfo, QStringLiteral("station 4"));
    }
}

TEST_F(DriverModelTest, DeleteIsRefusedWhileUsedElseSoft)
{
    struct Case {
        const char* what;
        qint16 useCount;
        qint16 stationCount;
        int pcs;
        unsigned message;
    };
    // Each case gives just one reason to refuse, so the message number shows which check answered.
    // For stations the count in the driver's row is enough; no station rows are added.
    const Case cases[] = {{"used", 2, 0, 0, 51552}, {"stations", 0, 3, 0, 51780}, {"connections", 0, 0, 2, 51809}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        const qint32 id = addDriver(QString::fromLatin1(c.what), 0, 0, c.stationCount);
        svDRIVER d = driver(id);
        d.UseCount = c.useCount;
        // Written before load(), so that the model sees the changed use count.
        doc->recordset(TabDriver)->Write(id, &d);
        for (int i = 0; i < c.pcs; ++i)
            addPc(id, QStringLiteral("%1%2").arg(QString::fromLatin1(c.what)).arg(i), QString::fromLatin1(c.what));
        auto m = load(id);
        EXPECT_EQ(m->DeleteDriver(id), -1);
        ASSERT_EQ(prompts.prompts().size(), 1);
        // Takes the one number that is not 0 in the case: 2 for used, 3 for stations, 2 for
        // connections.
        const QString count = QString::number(c.useCount ? c.useCount : c.stationCount ? c.stationCount : c.pcs);
        EXPECT_EQ(prompts.prompts()[0].text, message(c.message, {QString::fromLatin1(c.what), count}));
        EXPECT_EQ(driver(id).CommonID, id);
    }
    const qint32 free = addDriver(QStringLiteral("free"), 0);
    auto m = load(free);
    EXPECT_EQ(m->DeleteDriver(free), 0);
    svDRIVER gone;
    EXPECT_NE(doc->recordset(TabDriver)->Read(free, &gone), 0);
    CDaoUserRecordset all(VDRIVER_Def, doc->GetDatabase());
    // The row is kept under its negated id: a driver 57 can no longer be read as 57 but is found
    // as -57. This is why the search goes by CommonID.
    EXPECT_EQ(all.Find(dao::Filter::equals(u"[CommonID]", -free), &gone), 0);
}

}  // namespace
