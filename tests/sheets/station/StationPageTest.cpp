// The station page model: loading and storing the number, IP and option encodings, the
// number proposal and check, and the delete.
#include "StationFixture.h"

#include "LanguagePack.h"

namespace {

class StationPageTest : public StationFixture {
protected:
    // A page bound in the station sheet on driverA, for the command given.
    StationPageModel& page(int command, int objectType = 30, int protocol = 110)
    {
        doc->setCurrentCommand(command);
        doc->setCurrentObjectType(qint16(objectType));
        // This destroys the model of an earlier call, so a reference returned before must not be
        // used after calling page again.
        model = std::make_unique<StationPageModel>();
        model->Setup(doc.get(), QString(), true);
        model->SetDriver(driverA, protocol);
        return *model;
    }
    bool prompted(unsigned textId) const
    {
        // Searches all prompts collected so far for a caption that ends in the text number.
        for (const auto& p : prompts.prompts())
            if (p.caption.endsWith(QString::number(textId)))
                return true;
        return false;
    }
    std::unique_ptr<StationPageModel> model;
};

TEST_F(StationPageTest, UncountedStationLoadsWithoutItsMark)
{
    // 0x8005 is number 5 with the top bit as the uncounted mark; loading splits the two.
    const qint32 id = addStation(driverA, QStringLiteral("S"), 0x8005);
    StationPageModel& m = page(32785);
    ASSERT_EQ(m.LoadStation(id), 0);
    EXPECT_EQ(m.number, 5u);
    EXPECT_TRUE(m.uncounted);
    // The plug-in's range answer now has equal ends, which overrides the stored 5 on the next
    // load.
    range[0] = range[1] = 7;
    ASSERT_EQ(m.LoadStation(id), 0);
    EXPECT_EQ(m.number, 7u) << "a range of one number gives that number";
    // Storing clears the mark.
    prompts.answer(Answer::No);
    ASSERT_EQ(m.StoreStation(-1), 0);
    // A mark that survived the store would show here as 0x8007 instead of 7.
    EXPECT_EQ(station(id).StationNo, 7);
    // The question after storing is the station's own.
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_EQ(prompts.prompts().last().text, QStringLiteral("Bring the addresses of the station's PLC connections up to date?"));
    EXPECT_TRUE(prompts.prompts().last().caption.startsWith(QStringLiteral("PLC connections of the station")))
        << prompts.prompts().last().caption.toStdString();
}

TEST_F(StationPageTest, EthernetEncodings)
{
    // With this setting the high byte of the station number carries the option: (2 << 8) | 17 is
    // 0x0211, option 2 and number 17.
    initRecord.m_nOptionChoice = -2;
    const qint32 id = addStation(driverA, QStringLiteral("E"), (2 << 8) | 17, 0x7F00);
    svSTATION s = station(id);
    // The address is split over two fields, LinkNo with the upper 16 bits and LineNo with the
    // lower: 0x7F00 and 1 give 0x7F000001.
    s.LineNo = 1;
    writeStation(s);
    StationPageModel& m = page(32785, 45);
    ASSERT_EQ(m.LoadStation(id), 0);
    EXPECT_EQ(m.number, 17u);
    EXPECT_EQ(m.ip, 0x7F000001u);
    m.ResolveOptions();
    EXPECT_EQ(m.optionChoice, 2);
    prompts.answer(Answer::No);
    ASSERT_EQ(m.StoreStation(-1), 0);
    s = station(id);
    // Storing joins option and number again, so a load and store without edits leaves the record
    // as it was.
    EXPECT_EQ(quint16(s.StationNo), 0x0211);
    EXPECT_EQ(quint16(s.LinkNo), 0x7F00);
    EXPECT_EQ(s.LineNo, 1);
    // Without the option choice an Ethernet station still stores its address.
    initRecord.m_nOptionChoice = -1;
    // The load asks the plug-in for the init record anew, so the changed setting applies to the
    // same model. The number is no longer split and reads as the whole 0x0211.
    ASSERT_EQ(m.LoadStation(id), 0);
    EXPECT_EQ(m.number, 0x0211u);
    m.ip = 0x0A000002;
    prompts.answer(Answer::No);
    ASSERT_EQ(m.StoreStation(-1), 0);
    EXPECT_EQ(quint16(station(id).LinkNo), 0x0A00);
    EXPECT_EQ(station(id).LineNo, 2);
}

TEST_F(StationPageTest, OptionsOfOtherStations)
{
    // Hidden option choice: [LinkNo] stays as it is.
    const qint32 id = addStation(driverA, QStringLiteral("N"), 3, 0x1234);
    StationPageModel& m = page(32785);
    ASSERT_EQ(m.LoadStation(id), 0);
    prompts.answer(Answer::No);
    ASSERT_EQ(m.StoreStation(-1), 0);
    EXPECT_EQ(station(id).LinkNo, 0x1234);
    // Shown: the option byte (choice and check) goes into [LinkNo].
    initRecord.m_nOptionChoice = 0;
    initRecord.m_nOptionCheck = 0;
    ASSERT_EQ(m.LoadStation(id), 0);
    // ResolveOptions fills the choice from the record, so the test sets its own values only
    // afterwards.
    m.ResolveOptions();
    m.optionChoice = 1;
    m.optionCheck = 1;
    prompts.answer(Answer::No);
    ASSERT_EQ(m.StoreStation(-1), 0);
    // The mask keeps bits 3 to 6 of the old low byte, 0x30 out of 0x34. Choice and check add 0x05,
    // giving 0x35, and the old high byte 0x12 is dropped.
    EXPECT_EQ(station(id).LinkNo, (0x34 & 0x78) | 0x04 | 1);
}

TEST_F(StationPageTest, NumberProposalAndClashes)
{
    addStation(driverA, QStringLiteral("A"), 1);
    addStation(driverA, QStringLiteral("B"), 2);
    addStation(driverB, QStringLiteral("Other"), 3);
    StationPageModel& m = page(32898);
    ASSERT_EQ(m.LoadStation(0), 0);
    EXPECT_TRUE(m.record.Name.isEmpty()) << "a new station's name waits in the name buffer";
    EXPECT_FALSE(m.nameBuffer.isEmpty());
    ASSERT_TRUE(m.ProposeNumber());
    // Numbers 1 and 2 are taken on driverA. The 3 belongs to driverB and does not count, so it is
    // free here.
    EXPECT_EQ(m.number, 3u) << "used numbers of the same driver are skipped";
    m.number = 2;
    EXPECT_FALSE(m.CheckNumber(false));
    EXPECT_TRUE(prompted(51806));
    m.number = 40;
    EXPECT_FALSE(m.CheckNumber(true)) << "outside 1 to 31";

    // IP protocols compare addresses and count the address up.
    const qint32 ipStation = addStation(driverA, QStringLiteral("IP"), 9, 0x7F00);
    svSTATION s = station(ipStation);
    s.LineNo = 1;
    writeStation(s);
    // The first model is gone from here on; m must not be used below.
    StationPageModel& ip = page(32898, 45, 1101);
    ASSERT_EQ(ip.LoadStation(0), 0);
    // A new station starts at the very address just given to the station above, so the check must
    // report a clash and the proposal must move one up.
    EXPECT_EQ(ip.ip, 0x7F000001u);
    // Drops the number clash from above, so that only the address check can supply the prompt
    // looked for.
    prompts.clear();
    EXPECT_FALSE(ip.CheckNumber(false));
    EXPECT_TRUE(prompted(5702));
    ASSERT_TRUE(ip.ProposeNumber());
    EXPECT_EQ(ip.ip, 0x7F000002u);
}

TEST_F(StationPageTest, NoNumberLeftGives51805)
{
    // Stations 1 and 2 use up these limits. The fixture's range answer still says 1 to 31, so the
    // proposal goes by the init record.
    initRecord.m_nMinStation = 1;
    initRecord.m_nMaxStation = 2;
    addStation(driverA, QStringLiteral("A"), 1);
    addStation(driverA, QStringLiteral("B"), 2);
    StationPageModel& m = page(32898);
    ASSERT_EQ(m.LoadStation(0), 0);
    EXPECT_FALSE(m.ProposeNumber());
    EXPECT_TRUE(prompted(51805));
}

TEST_F(StationPageTest, WizardMakesAndLinksTheStationPcs)
{
    style = 3;
    // The plug-in agrees only to objects 1 and 11, which become the fault and LED arrays. The
    // acknowledge array is declined and its ID stays 0.
    objects = {1, 11};
    doc->setCurrentCommand(32785);
    doc->setCurrentObjectType(30);
    StationPageModel m;
    // Set up with a name and false instead of through page(), the model switches to the
    // new-station command 32898 by itself, although the document holds 32785.
    m.Setup(doc.get(), QStringLiteral("Wiz"), false);
    m.SetDriver(driverA, 110);
    ASSERT_EQ(m.command, 32898);
    ASSERT_EQ(m.LoadStation(0), 0);
    m.number = 5;
    ASSERT_EQ(m.StoreStation(-1), 0);
    const svSTATION s = station(m.currentId);
    EXPECT_EQ(s.Name, QStringLiteral("Wiz"));
    ASSERT_GT(s.FaultBitArrayPCID, 0);
    ASSERT_GT(s.LedBitArrayPCID, 0);
    EXPECT_EQ(s.AckBitArrayPCID, 0);
    // The link runs both ways: the station holds the IDs of its PCs, and each PC names the
    // station.
    EXPECT_EQ(pc(s.FaultBitArrayPCID).StationID, s.ID);
    EXPECT_EQ(pc(s.LedBitArrayPCID).StationID, s.ID);
    // No answer was queued above, because storing in the wizard asks no question.
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(StationPageTest, DeleteRefusesStationsThatPcsUse)
{
    StationPageModel& m = page(57632);
    EXPECT_EQ(m.DeleteStation(0, true), -1);
    EXPECT_TRUE(prompts.prompts().isEmpty()) << "station 0 fails silently";

    const qint32 id = addStation(driverA, QStringLiteral("Busy"), 1);
    addPc(QStringLiteral("U1"), driverA, id);
    addPc(QStringLiteral("U2"), driverA, id);
    EXPECT_EQ(m.DeleteStation(id, true), -1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("Busy")));
    // The blanks around the 2 make sure it is the count of PCs as a word of its own, not a digit
    // inside other text.
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral(" 2 ")));
    EXPECT_EQ(m.DeleteStation(id, false), -1);
    EXPECT_EQ(prompts.prompts().size(), 1) << "without box: one output line";
    EXPECT_EQ(linesWith(QStringLiteral("Busy")), 1);

    // A free station goes; its array PCs lose one use each.
    const qint32 freeId = addStation(driverA, QStringLiteral("Free"), 2);
    // The PC starts with a use count of 2, so losing the station's use leaves 1 and the PC itself
    // survives.
    const qint32 array = addPc(QStringLiteral("Arr"), 0, 0, 16, 2);
    svSTATION s = station(freeId);
    s.LedBitArrayPCID = array;
    writeStation(s);
    EXPECT_EQ(m.DeleteStation(freeId, true), 0);
    EXPECT_EQ(pc(array).UseCount, 1);
    CDaoUserRecordset set(VSTATION_Def, doc->GetDatabase());
    svSTATION gone;
    // Find returns 0 for a row it finds, so any other code shows that the station has left the
    // table.
    EXPECT_NE(set.Find(dao::Filter::equals(u"[ID]", freeId) && dao::Filter::equals(u"[ParentID]", driverA), &gone), 0);
}

}  // namespace
