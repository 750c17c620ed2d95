// The overlap check of the system arrays, the offset switch, the key assignments that follow
// the LED and keyboard arrays, and the address texts of a station's PCs.
#include "StationFixture.h"

#include "CDeviceDllList.h"
#include "LanguagePack.h"
#include "SchemaMessages.h"

namespace {

svPC array(qint32 offset, int lengthBits, qint32 base = 0)
{
    svPC pc;
    pc.Adr_Offs = offset;
    pc.Adr_Base = base;
    pc.Length = qint16(lengthBits);
    return pc;
}

TEST(PcCheckFields, OverlapCodesInAddressOrder)
{
    struct Case {
        const char* what;
        qint32 keyboard, led, fault, msgReg, ack;  // word offsets; ack -1 none
        int expected;
    } cases[] = {
        // Keyboard 4 words, LED 5, fault 15, message registers 10, ack 15.
        {"touching arrays pass", 0, 4, 9, 24, 34, 0},
        {"one word of keyboard/LED overlap", 0, 3, 8, 24, 34, 12},
        {"fault into message registers", 0, 4, 9, 23, 34, 34},
        {"message registers into the keyboard", 10, 14, 19, 1, 34, 41},
        {"fault not 5 words after the LED", 0, 4, 10, 24, 34, 99},
        {"acknowledge into keyboard", 20, 24, 29, 44, 6, 51},
        {"no acknowledge array: four entries", 0, 4, 9, 24, -1, 0},
    };
    for (const Case& c : cases) {
        svPC keyboard = array(c.keyboard, 64), led = array(c.led, 80), fault = array(c.fault, 240),
             msgReg = array(c.msgReg, 160), ack = array(c.ack, 240);
        EXPECT_EQ(g_PcCheckFields(&keyboard, &led, &fault, &msgReg, c.ack < 0 ? nullptr : &ack, 1101), c.expected)
            << c.what;
    }
}

TEST(PcCheckFields, LedOverlappingFaultGivesTwentyThree)
{
    // The fault array starts 5 words after the LED array; an LED array of 6 words reaches it.
    svPC keyboard = array(100, 16), led = array(0, 96), fault = array(5, 16), msgReg = array(50, 16);
    EXPECT_EQ(g_PcCheckFields(&keyboard, &led, &fault, &msgReg, nullptr, 1101), 23);
}

TEST(PcCheckFields, ProtocolWithBaseAsOffsetIsRestored)
{
    // Protocol 130 keeps the word address in the base: the check moves it and puts it back.
    svPC keyboard = array(0, 64, 10), led = array(0, 80, 20), fault = array(0, 240, 25), msgReg = array(0, 160, 50),
         ack = array(0, 240, 80);
    EXPECT_EQ(g_PcCheckFields(&keyboard, &led, &fault, &msgReg, &ack, 130), 0);
    EXPECT_EQ(keyboard.Adr_Base, 10);
    EXPECT_EQ(keyboard.Adr_Offs, 10);
    EXPECT_EQ(led.Adr_Base, 20);
    EXPECT_EQ(fault.Adr_Base, 25);
    EXPECT_EQ(fault.Adr_Offs, 25);
    EXPECT_EQ(msgReg.Adr_Offs, 50);
    EXPECT_EQ(ack.Adr_Base, 80);
    // Without the shuffle the same records all lie at offset 0 of different bases.
    svPC k2 = array(0, 64, 10), l2 = array(0, 80, 20), f2 = array(0, 240, 25), m2 = array(0, 160, 50);
    EXPECT_EQ(g_PcCheckFields(&k2, &l2, &f2, &m2, nullptr, 1101), 99);
}

TEST(OffsetSwitch, EightThousandOneHundredNinetyTwoApart)
{
    struct Case {
        int (*fn)(svPC*);
        qint32 type, offset;
        int answer;
        qint32 after;
    } cases[] = {
        {g_Abb2Gen, 0, 8192, 0, 8192}, {g_Abb2Gen, 0, 8193, 1, 1}, {g_Abb2Gen, 4, 9000, 1, 808},
        {g_Gen2Abb, 0, 0, 1, 8192},    {g_Gen2Abb, 2, 0, 0, 0},    {g_Abb2Gen, 2, 9000, 0, 9000},
    };
    for (const Case& c : cases) {
        svPC pc;
        pc.Adr_Type = c.type;
        pc.Adr_Offs = c.offset;
        EXPECT_EQ(c.fn(&pc), c.answer) << c.type << " " << c.offset;
        EXPECT_EQ(pc.Adr_Offs, c.after);
    }
}

class StationPcsTest : public StationFixture {
protected:
    // The demo's own fast keys move beyond every array the cases build.
    void moveDemoKeysAway()
    {
        CDaoUserRecordset* set = doc->recordset(TabFastKey);
        std::vector<svFASTKEY> rows;
        svFASTKEY row;
        for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row))
            if (row.ID > 0)
                rows.push_back(row);
        for (svFASTKEY& key : rows) {
            key.Key = 200;
            EXPECT_EQ(set->Write(key.ID, &key), 0);
        }
    }
    qint32 addKey(int keyNumber, qint32 ledId = 0, qint32 fkeyId = 0)
    {
        svFASTKEY key;
        doc->recordset(TabFastKey)->Read(0, &key);
        key.CommonID = 1;
        key.ID = doc->GetNewMasterID();
        key.Key = quint8(keyNumber);
        key.LedID = ledId;
        key.FKeyID = fkeyId;
        EXPECT_EQ(doc->recordset(TabFastKey)->Write(key.ID, &key), 0);
        return key.ID;
    }
    svFASTKEY key(qint32 id)
    {
        CDaoUserRecordset set(VFASTKEY_Def, doc->GetDatabase());
        svFASTKEY row;
        EXPECT_EQ(set.Find(dao::Filter::equals(u"[ID]", id), &row), 0);
        return row;
    }
    void useTextPanel()
    {
        doc->deviceList().BindAll();
        CDeviceDll* text = doc->deviceList().FindDevice(QStringLiteral("dev___text.so"), QStringLiteral("QP-41"));
        ASSERT_TRUE(text);
        doc->setCurrentDevice(text);
    }
};

TEST_F(StationPcsTest, KeyAssignmentsFollowTheArrays)
{
    useTextPanel();
    moveDemoKeysAway();
    const qint32 station = addStation(driverA, QStringLiteral("S1"), 1);
    const qint32 keyboard = addPc(QStringLiteral("Keys"), driverA, station, 16);
    svPC k = pc(keyboard);
    k.Length = 0;
    writePc(k);
    const qint32 led = addPc(QStringLiteral("Leds"), driverA, station, 16);
    svPC l = pc(led);
    l.Length = 16;
    writePc(l);
    const qint32 otherLed = addPc(QStringLiteral("OtherLeds"), driverA, station, 16);
    QList<qint32> keys;
    for (int n = 0; n < 32; ++n)
        keys.append(addKey(n, n == 20 ? otherLed : (n == 25 ? led : 0)));

    // A keyboard array of no words still covers the 16 keys of a text panel's own row.
    g_UpdateFixedPc(doc.get(), keyboard, 19);
    for (int n = 0; n < 32; ++n)
        EXPECT_EQ(key(keys[n]).FKeyID, n < 16 ? keyboard : 0) << n;
    EXPECT_EQ(pc(keyboard).UseCount, 16);
    k = pc(keyboard);
    k.Length = 32;  // 32 + 16 covers offsets 0 to 47: all 32 keys
    writePc(k);
    g_UpdateFixedPc(doc.get(), keyboard, 19);
    EXPECT_EQ(key(keys[31]).FKeyID, keyboard);
    EXPECT_EQ(pc(keyboard).UseCount, 32);

    // The LED array of 16 bits covers keys 0 to 15; key 20 keeps its other LED PC, key 25
    // beyond the array loses this one.
    g_UpdateFixedPc(doc.get(), led, 11);
    EXPECT_EQ(key(keys[3]).LedID, led);
    EXPECT_EQ(key(keys[20]).LedID, otherLed);
    EXPECT_EQ(key(keys[25]).LedID, 0);
    EXPECT_EQ(pc(led).UseCount, 15);  // 16 gained, 1 lost
    // Other objects change nothing.
    g_UpdateFixedPc(doc.get(), led, 12);
    EXPECT_EQ(pc(led).UseCount, 15);
}

TEST_F(StationPcsTest, StationUpdateShowsProgressOnlyAboveTenPcs)
{
    for (int count : {10, 11}) {
        progressBars.clear();
        const qint32 station = addStation(driverA, QStringLiteral("S%1").arg(count), count);
        for (int i = 0; i < count; ++i)
            addPc(QStringLiteral("P%1_%2").arg(count).arg(i), driverA, station, 2);
        svSTATION s = this->station(station);
        g_UpdateItsPcs(doc.get(), &s);
        EXPECT_EQ(progressBars.size(), count > 10 ? 1 : 0) << count;
    }
    // The address texts come from the driver's plug-in.
    svSTATION s = station(addStation(driverA, QStringLiteral("T"), 3));
    const qint32 id = addPc(QStringLiteral("Text"), driverA, s.ID, 2);
    const qint32 array = addPc(QStringLiteral("Array"), driverA, s.ID, 16);
    g_UpdateItsPcs(doc.get(), &s);
    EXPECT_EQ(pc(id).PcInfo, QStringLiteral("110:0.0"));
    EXPECT_TRUE(pc(array).PcInfo.isEmpty()) << "array PCs are skipped";
}

TEST_F(StationPcsTest, WizardPcsAreMadeOnlyForStyleThree)
{
    svSTATION s;
    s.ParentID = driverA;
    s.Name = QStringLiteral("Boiler");
    s.StationNo = 4;
    s.Group1 = QStringLiteral("G");
    style = 0;
    EXPECT_EQ(stationpcs::CreateStationPc(doc.get(), s, 1), 0);
    style = 3;
    const qint32 id = stationpcs::CreateStationPc(doc.get(), s, 1);
    ASSERT_GT(id, 0);
    const svPC made = pc(id);
    EXPECT_EQ(made.Name, loadText(30) + QStringLiteral("Boiler") + loadText(7) + QStringLiteral("_0"));
    EXPECT_EQ(made.UseCount, 1);
    EXPECT_EQ(made.DriverID, driverA);
    EXPECT_EQ(made.State & 0x4000, 0x4000);
    EXPECT_EQ(made.PcInfo, QStringLiteral("110:0.0"));
    EXPECT_EQ(made.Group1, QStringLiteral("G"));
}

}  // namespace
