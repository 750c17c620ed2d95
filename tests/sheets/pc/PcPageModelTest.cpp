// The PLC connection page model over the demo project with the test plug-in's drivers.
#include "PcFixture.h"

#include "LanguagePack.h"

namespace {

class PcPageModelTest : public PcFixture {};

TEST_F(PcPageModelTest, PcWithoutDriverStoresEmptyDriverTextsAndBlankSymbols)
{
    PcPageModel& m = page(2, 32898);
    ASSERT_EQ(m.LoadPc(0, -1), 0);
    m.record.DriverID = 0;
    // Typing a name is what makes the new record worth storing; compare the untouched record in
    // the next test.
    m.OnEditChange(QStringLiteral("Boiler_PC"));
    ASSERT_EQ(m.SavePc(), 0);
    const qint32 id = m.GetPcId();
    ASSERT_GT(id, 0);
    const svPC stored = pc(id);
    EXPECT_EQ(str(stored.Name), "Boiler_PC");
    EXPECT_TRUE(stored.DriverInfo.isEmpty());
    EXPECT_TRUE(stored.PcInfo.isEmpty());
    // Unused symbols are stored as one blank, while the driver texts above are truly empty.
    for (const QString* symbol : {&stored.Symbol_Type, &stored.Symbol_Base, &stored.Symbol_Offs, &stored.Symbol_Frmt,
                                  &stored.Symbol_Bit, &stored.Symbol_Trig_Bit, &stored.Symbol_Ext1, &stored.Symbol_Ext2})
        EXPECT_EQ(str(*symbol), " ");
    // The type follows the mode the page was set up with, here 2.
    EXPECT_EQ(stored.PcType, 2);
}

TEST_F(PcPageModelTest, UntouchedNewPcIsNotStoredAndGivesNoId)
{
    PcPageModel& m = page(2, 32898);
    ASSERT_EQ(m.LoadPc(0, 0), 0);
    const int before = doc->recordset(TabPc)->GetRecordCount();
    // Storing nothing still counts as success: the result is 0, and the missing record shows only
    // in the id and the row count.
    ASSERT_EQ(m.SavePc(), 0);
    EXPECT_EQ(m.GetPcId(), 0);
    EXPECT_EQ(doc->recordset(TabPc)->GetRecordCount(), before);
}

TEST_F(PcPageModelTest, DriverOfAnotherProtocolEmptiesSymbolsAndBackRestoresThem)
{
    svPC row = pc(addPc(QStringLiteral("Tank_PC"), driverA));
    row.Symbol_Base = QStringLiteral("TankLevel");
    row.Adr_Base = 12;
    writePc(row);
    PcPageModel& m = page(2);
    ASSERT_EQ(m.LoadPc(row.CommonID, -1), 0);
    EXPECT_EQ(m.pageProtocol(), 110);
    // A driver served by the plug-in puts its own page in place of the host.
    ASSERT_NE(m.pluginPage(), m.hostPage());

    ASSERT_EQ(m.OnSelchangeDriver(driverB), 1);
    EXPECT_EQ(m.pageProtocol(), 120);
    // Symbols belong to a protocol, so going from 110 to 120 empties them in the record. The model
    // has to remember the old ones, because going back to driverA brings "TankLevel" back.
    EXPECT_TRUE(m.record.Symbol_Base.isEmpty());
    ASSERT_EQ(m.OnSelchangeDriver(driverA), 1);
    EXPECT_EQ(m.pageProtocol(), 110);
    EXPECT_EQ(str(m.record.Symbol_Base), "TankLevel");

    // Stored through the plug-in page: its fields, the driver's name and its address text.
    ASSERT_EQ(m.SavePc(), 0);
    const svPC stored = pc(row.CommonID);
    EXPECT_EQ(str(stored.Symbol_Base), "TankLevel");
    EXPECT_EQ(stored.Adr_Base, 12);
    EXPECT_EQ(str(stored.DriverInfo), "DriverA");
    // The address text starts with the protocol, 110, followed by the base address 12.
    EXPECT_EQ(str(stored.PcInfo), "110:12.0");
}

TEST_F(PcPageModelTest, CountNewBitAddressesTheNextBit)
{
    svPC row = pc(addPc(QStringLiteral("Bit_PC"), driverA, 0, 8));
    row.Adr_Bit = 4;
    writePc(row);
    PcPageModel& m = page(8);
    ASSERT_EQ(m.LoadPc(row.CommonID, -1), 0);
    // Without bit array data the address itself moves on, from bit 4 to 5, and the page turns into
    // one for a new record: edited id 0 and the command for new.
    m.CountNewBit(QStringLiteral("Alarm"));
    EXPECT_EQ(m.record.Adr_Bit, 5);
    EXPECT_EQ(m.editedId(), 0);
    EXPECT_EQ(m.command(), 32898);
    EXPECT_EQ(str(m.nameText()), str(loadText(51715) + QStringLiteral("Alarm")));

    // With bit array data it is the index in the array that counts up, 7 to 8, and the address bit
    // stays at 5.
    m.SetBitArrayInfo(7, QStringLiteral("Bit7"));
    m.CountNewBit(QString());
    int index = 0;
    QString name;
    m.GetBitArrayInfo(&index, &name);
    EXPECT_EQ(index, 8);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(m.record.Adr_Bit, 5);
}

TEST_F(PcPageModelTest, GetPcIdOfABitOnAnArrayIsTheStationsArrayPc)
{
    const qint32 stationId = addStation(driverA, QStringLiteral("S1"), 1);
    const qint32 arrayId = addPc(QStringLiteral("Errors_S1"), driverA, stationId, 16, 1);
    svSTATION s = station(stationId);
    s.FaultBitArrayPCID = arrayId;
    writeStation(s);
    const qint32 bitPc = addPc(QStringLiteral("Bit_PC"), driverA, stationId, 8);
    PcPageModel& m = page(8);
    // The array kind is set before loading; kind 1 selects the station's fault array.
    m.SetArrayKind(1);
    ASSERT_EQ(m.LoadPc(bitPc, -1), 0);
    EXPECT_EQ(m.GetPcId(), bitPc);
    // Until this call the page answers with the bit's own id. Once it knows a place in the array,
    // the id to refer to is that of the array record.
    m.SetBitArrayInfo(3, QStringLiteral("Overheat"));
    EXPECT_EQ(m.GetPcId(), arrayId);
    EXPECT_EQ(m.GetArrayPcId(1), arrayId);
    // The station has no array linked for kind 2, which gives 0.
    EXPECT_EQ(m.GetArrayPcId(2), 0);
}

TEST_F(PcPageModelTest, ArrayPcStillUsedElsewhereIsNotDeleted)
{
    const qint32 stationId = addStation(driverA, QStringLiteral("S1"), 1);
    const qint32 arrayId = addPc(QStringLiteral("Errors_S1"), driverA, stationId, 16, 3);
    svSTATION s = station(stationId);
    s.FaultBitArrayPCID = arrayId;
    writeStation(s);
    PcPageModel& m = page(-1);
    // The result 2 stands for a refusal because of other uses; neither the record nor the
    // station's link to it may change.
    EXPECT_EQ(m.DeletePc(arrayId, 1), 2);
    EXPECT_EQ(pc(arrayId).UseCount, 3);
    EXPECT_EQ(station(stationId).FaultBitArrayPCID, arrayId);

    // Used only by its station: the station lets go and the record goes.
    svPC row = pc(arrayId);
    // One use is the station's own, so it does not stand in the way. The link must be cleared
    // along with the record, or the station would refer to a missing row.
    row.UseCount = 1;
    writePc(row);
    EXPECT_EQ(m.DeletePc(arrayId, 1), 0);
    EXPECT_EQ(station(stationId).FaultBitArrayPCID, 0);
    svPC gone;
    EXPECT_NE(doc->recordset(TabPc)->Read(arrayId, &gone), 0);
}

TEST_F(PcPageModelTest, PcWhoseStationWasDeletedLoadsAndStores)
{
    // No station has this id, so the lookup during loading must end with the default number and
    // name instead of an error.
    const qint32 id = addPc(QStringLiteral("Orphan_PC"), driverA, 987654);
    PcPageModel& m = page(2);
    ASSERT_EQ(m.LoadPc(id, -1), 0);
    EXPECT_EQ(m.context().stationNo, -1);
    EXPECT_EQ(str(m.context().stationName), " ");
    // A change is made so that there is something to store; the save must work with the dead
    // station id still in the record.
    m.OnCommentChanged(QStringLiteral("still here"));
    ASSERT_EQ(m.SavePc(), 0);
    EXPECT_EQ(str(pc(id).Comment), "still here");
}

TEST_F(PcPageModelTest, LongNameIsCutThenMadeUnique)
{
    const QString forty = QString(40, u'N');
    // The first 31 characters are already taken as a name. Cutting the 40 characters to 31
    // therefore gives a duplicate, and the part that makes it unique has to fit within the same
    // 31.
    addPc(forty.left(31), 0);
    PcPageModel& m = page(2, 32898);
    ASSERT_EQ(m.LoadPc(0, 0), 0);
    m.OnCopyAsObj(forty);
    ASSERT_EQ(m.SavePc(), 0);
    const svPC stored = pc(m.GetPcId());
    EXPECT_LE(stored.Name.size(), 31);
    EXPECT_NE(str(stored.Name), str(forty.left(31)));
    EXPECT_TRUE(stored.Name.startsWith(forty.left(20)));
}

TEST_F(PcPageModelTest, MoveUseCountMovesOneUseEachWay)
{
    const qint32 first = addPc(QStringLiteral("First"), 0, 0, 2, 2);
    const qint32 second = addPc(QStringLiteral("Second"), 0, 0, 2, 5);
    PcPageModel& m = page(2);
    ASSERT_EQ(m.LoadPc(first, -1), 0);
    // The first call counts the shown connection: 2 becomes 3. The model remembers which one it
    // counted, so a repeated call changes nothing.
    ASSERT_EQ(m.MoveUseCount(), 0);
    EXPECT_EQ(pc(first).UseCount, 3);
    ASSERT_EQ(m.MoveUseCount(), 0);  // nothing moved: the shown PC is the counted one
    EXPECT_EQ(pc(first).UseCount, 3);
    ASSERT_EQ(m.LoadPc(second, -1), 0);
    // The use moves from the remembered connection to the new one: the first goes from 3 back to 2
    // and the second from 5 to 6.
    ASSERT_EQ(m.MoveUseCount(), 0);
    EXPECT_EQ(pc(first).UseCount, 2);
    EXPECT_EQ(pc(second).UseCount, 6);
}

TEST_F(PcPageModelTest, PcTextNamesMissingPcMissingDriverOrTheAddress)
{
    PcPageModel& m = page(2, 32898);
    QString text;
    EXPECT_EQ(m.GetPcText(&text, false), -1);  // not loaded yet
    ASSERT_EQ(m.LoadPc(0, 0), 0);
    ASSERT_EQ(m.GetPcText(&text, false), 0);
    EXPECT_EQ(str(text), str(loadText(51526)));

    ASSERT_EQ(m.LoadPc(addPc(QStringLiteral("NoDriver"), 0), -1), 0);
    m.GetPcText(&text, false);
    EXPECT_EQ(str(text), str(loadText(51528)));

    svPC row = pc(addPc(QStringLiteral("Level"), driverA));
    // addPc fills in a general driver text, so the name expected in the first line is set here.
    row.DriverInfo = QStringLiteral("DriverA");
    row.Adr_Base = 40;
    writePc(row);
    ASSERT_EQ(m.LoadPc(row.CommonID, -1), 0);
    m.GetPcText(&text, false);
    EXPECT_EQ(str(text), "DriverA\r\n110:40.0");
    // With true the driver's line is left out and the address stands alone.
    m.GetPcText(&text, true);
    EXPECT_EQ(str(text), "110:40.0");
}

TEST_F(PcPageModelTest, DriverListOffersDriversOfEnabledPluginsWithStations)
{
    // Each of these breaks one condition: the first has a served protocol but a station count of
    // 0, the second has a station but a protocol the plug-in does not serve.
    addDriver(QStringLiteral("NoStations"), 110, 0);
    addDriver(QStringLiteral("Unserved"), 130, 1);
    PcPageModel& m = page(2);
    QStringList names;
    for (const PcPageModel::DriverEntry& e : m.drivers())
        names << e.name;
    // The list begins with the entry for no driver, so DriverA is at index 1.
    EXPECT_EQ(str(names.join(u',')), str(loadText(51532) + QStringLiteral(",DriverA,DriverB")));
}

}  // namespace
