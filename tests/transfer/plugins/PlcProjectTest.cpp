// The registry over a project: protocol uses of the drivers, station texts, and the
// program's exports that read the active document.
#include "CDaoUserRecordset.h"
#include "CPlcDriverDll.h"
#include "Database.h"
#include "NewProjekt.h"
#include "PlcHostExports.h"
#include "PlcTestHost.h"
#include "ProgramGlobals.h"
#include "PrivateProfile.h"
#include "SchemaStations.h"
#include "ScriptedPrompts.h"
#include "UserMessages.h"

#include <memory>

namespace {

// Drivers 11 and 12 speak protocol 100, 13 protocol 102, 14 and 15 protocol 777 (no
// plug-in at first), 16 none; station "S" of driver 11 has number 5 on link 6.
class PlcProjectTest : public PlcFolderTest {
protected:
    void SetUp() override
    {
        PlcFolderTest::SetUp();
        ASSERT_EQ(NewProjekt(path(QStringLiteral("Plant.mdb")), m_db), 1);
        CDaoUserRecordset drivers(VDRIVER_Def, m_db.get());
        const struct {
            qint32 id;
            qint16 type;
        } rows[] = {{11, 100}, {12, 100}, {13, 102}, {14, 777}, {15, 777}, {16, 0}};
        for (const auto& r : rows) {
            svDRIVER driver;
            driver.CommonID = r.id;
            driver.Name = QStringLiteral("Driver%1").arg(r.id);
            driver.ProtocolType = r.type;
            driver.StationCount = 4;
            driver.Comment = QStringLiteral("TPL<%1>").arg(r.id);
            ASSERT_EQ(drivers.Write(r.id, &driver), 0);
        }
        CDaoUserRecordset stations(VSTATION_Def, m_db.get());
        svSTATION station;
        station.ParentID = 11;
        station.Name = QStringLiteral("S");
        station.StationNo = 5;
        station.LinkNo = 6;
        ASSERT_EQ(stations.Write(0, &station), 0);
        m_stationId = station.ID;
        ASSERT_GT(m_stationId, 0);
        m_host.databases.insert(document(), m_db.get());
        ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    }
    void TearDown() override
    {
        m_db.reset();
        PlcFolderTest::TearDown();
    }
    // The registry only passes the document on; any distinct address will do.
    CVisuDoc* document() { return reinterpret_cast<CVisuDoc*>(&m_documentTag); }
    int uses(const CPlcDriverList& list, int type) const
    {
        const sPlcProtocolUse* use = list.FindUse(type);
        return use ? use->count : 0;
    }

    std::unique_ptr<dao::Database> m_db;
    qint32 m_stationId = 0;
    int m_documentTag = 0;
    ScriptedPrompts m_prompts;
};

TEST_F(PlcProjectTest, DriversAreCountedOnceAndAMissingPluginIsToldOnce)
{
    CPlcDriverList list;
    list.AttachDocument(document());
    EXPECT_EQ(uses(list, 100), 2);
    EXPECT_EQ(uses(list, 102), 1);
    EXPECT_EQ(list.FindUse(777), nullptr);
    EXPECT_EQ(list.FindUse(100)->binding, list.FindPlcDriver(100));
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    QString caption, text;
    FormatUserMessage(51801, CaptionWarning, &caption, &text);
    EXPECT_EQ(m_prompts.prompts()[0].caption, caption);
    EXPECT_EQ(m_prompts.prompts()[0].text, text);

    // Once per list: attaching again or counting again changes nothing.
    list.AttachDocument(document());
    EXPECT_EQ(list.CountStationProtocols(), 0);
    EXPECT_EQ(uses(list, 100), 2);
    EXPECT_EQ(m_prompts.prompts().size(), 1);

    // A plug-in copied in later counts its drivers when a scan finds it.
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___extra")));
    list.ScanDrivers();
    EXPECT_EQ(uses(list, 777), 2);
    EXPECT_EQ(m_prompts.prompts().size(), 1);
}

TEST_F(PlcProjectTest, StartingUpAttachesWithoutCounting)
{
    m_host.starting = true;
    CPlcDriverList list;
    list.AttachDocument(document());
    EXPECT_EQ(list.FindUse(100), nullptr);
    EXPECT_TRUE(m_prompts.prompts().isEmpty());
}

TEST_F(PlcProjectTest, AddUseMovesCounts)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___old")));
    CPlcDriverList list;
    list.AttachDocument(document());
    // A driver changes from 100 to 102, and back.
    EXPECT_EQ(list.AddUse(100, 102), 0);
    EXPECT_EQ(uses(list, 100), 1);
    EXPECT_EQ(uses(list, 102), 2);
    EXPECT_EQ(list.AddUse(102, 100), 0);
    EXPECT_EQ(uses(list, 100), 2);
    EXPECT_EQ(uses(list, 102), 1);
    // The last use goes with its node; a new type gets one.
    EXPECT_EQ(list.AddUse(102, 0), 0);
    EXPECT_EQ(list.FindUse(102), nullptr);
    EXPECT_EQ(list.AddUse(0, 103), 0);
    EXPECT_EQ(uses(list, 103), 1);
    // No enabled plug-in: refused, but the release still happens.
    EXPECT_EQ(list.AddUse(0, 301), -1);
    EXPECT_EQ(list.FindUse(301), nullptr);
    EXPECT_EQ(list.AddUse(103, 777), -1);
    EXPECT_EQ(list.FindUse(103), nullptr);
    // Releasing a type never counted changes nothing.
    EXPECT_EQ(list.AddUse(4242, 0), 0);
}

TEST_F(PlcProjectTest, StationTextKindFollowsTheStationLink)
{
    CPlcDriverList list;
    CPlcDriverDll* binding = list.FindPlcDriver(100);
    sVpcTemp context;
    context.document = document();
    svPC pc;
    pc.Name = QStringLiteral("PC");
    const struct {
        int protocol;     // the first protocol keeps stations on links (-6 answers 1)
        qint32 station;
        int pageIndex;
        int kind;
    } cases[] = {
        {100, 0, 9, 3},       // no station: 3
        {100, -1, 9, 2},      // the station's link 6 & 3 (id filled in below)
        {100, 9999, 9, 3},    // a station that cannot be read: 3
        {102, -1, 9, 9},      // -6 answers 0: the page index
    };
    for (const auto& c : cases) {
        g_ActProtocolType = c.protocol;
        pc.StationID = c.station == -1 ? m_stationId : c.station;
        QString text;
        binding->GetStationText(c.pageIndex, &pc, &context, &text);
        EXPECT_EQ(text, QStringLiteral("kind %1 of PC").arg(c.kind)) << c.protocol << " " << c.station;
    }
}

TEST_F(PlcProjectTest, FromFormatTakesTheTypeAndTemplateOfDriverInfo)
{
    PrivateProfile info(path(QStringLiteral("DriverInfo.cfg")));
    ASSERT_TRUE(info.writeString(QStringLiteral("K7VEX"), QStringLiteral("Known"), QStringLiteral("0102")));
    ASSERT_TRUE(info.writeString(QStringLiteral("K7VEX"), QStringLiteral("Orphan"), QStringLiteral("0777")));
    ASSERT_TRUE(info.writeString(QStringLiteral("FormatString"), QStringLiteral("Tpl"), QStringLiteral("DB%B.%O")));
    ASSERT_TRUE(info.writeString(QStringLiteral("UserFormatString"), QStringLiteral("UserTpl"), QStringLiteral("U%O")));
    ASSERT_TRUE(info.writeString(QStringLiteral("FormatString"), QStringLiteral("Orphan"), QStringLiteral("O%O")));
    PrivateProfile::clearCache();
    CPlcDriverList list;
    const struct {
        const char* driver;
        int actBefore;
        int actAfter;
        const char* seenComment;  // what the plug-in saw in [Comment]
    } cases[] = {
        {"Missing", 555, 100, "Missing<>"},
        {"Tpl", 555, 100, "Tpl<DB%B.%O>"},
        {"UserTpl", 555, 100, "UserTpl<U%O>"},
        {"Known", 555, 102, "original"},
        {"Known", 103, 103, "original"},  // same tens: the protocol in use stays
        {"Orphan", 555, 777, "Orphan<O%O>"},  // no plug-in: the template protocol's
    };
    for (const auto& c : cases) {
        svPC pc;
        pc.Comment = QStringLiteral("original");
        g_ActProtocolType = c.actBefore;
        const QString name = QString::fromLatin1(c.driver);
        const QString address = QStringLiteral("DB1.4");
        g_PcGetFromFormat(&name, &address, &pc, nullptr);
        EXPECT_EQ(g_ActProtocolType, c.actAfter) << c.driver;
        EXPECT_EQ(pc.Symbol_Base, QString::fromLatin1(c.seenComment)) << c.driver;
        EXPECT_EQ(pc.Symbol_Offs, address);
        EXPECT_EQ(pc.Comment, QStringLiteral("original"));
    }
}

TEST_F(PlcProjectTest, FormatStringReadsTheDriverAndStationOfTheActiveDocument)
{
    CPlcDriverList list;
    svPC pc;
    pc.DriverID = 11;
    pc.StationID = m_stationId;
    QString text;
    // No active document, or no driver: nothing.
    EXPECT_EQ(g_GetPlcFormatString(&pc, &text, nullptr), 0);
    m_host.active = document();
    pc.DriverID = 0;
    EXPECT_EQ(g_GetPlcFormatString(&pc, &text, nullptr), 0);
    pc.DriverID = 99;
    EXPECT_EQ(g_GetPlcFormatString(&pc, &text, nullptr), 0);
    EXPECT_EQ(text, QString());

    // Protocol 100 hands the driver's comment over as the template.
    pc.DriverID = 11;
    g_ActProtocolType = 0;
    EXPECT_EQ(g_GetPlcFormatString(&pc, &text, nullptr), 1);
    EXPECT_EQ(g_ActProtocolType, 100);
    EXPECT_EQ(text, QStringLiteral("TPL<11>|station 5|count 4|bit -1"));
    // The station is not one of the driver's: number and count 0.
    pc.DriverID = 13;
    text.clear();
    EXPECT_EQ(g_GetPlcFormatString(&pc, &text, nullptr), 1);
    EXPECT_EQ(text, QStringLiteral("|station 0|count 0|bit -1"));
}

TEST_F(PlcProjectTest, PcInfoDllNameAndDeviceAnswers)
{
    CPlcDriverList list;
    svPC pc;
    pc.Name = QStringLiteral("PC");
    sVpcTemp context;
    context.document = document();
    QString text = QStringLiteral("untouched");
    g_GetPcInfo(nullptr, 102, &pc, &context, &text);
    EXPECT_EQ(text, QStringLiteral("untouched"));
    g_GetPcInfo(document(), 102, &pc, &context, &text);
    EXPECT_EQ(text, QStringLiteral("kind 1 of PC"));
    EXPECT_EQ(g_ActProtocolType, 102);
    // A type without plug-in is shown by the template protocol's plug-in.
    g_GetPcInfo(document(), 4242, &pc, &context, &text);
    EXPECT_EQ(g_ActProtocolType, 100);
    EXPECT_EQ(text, QStringLiteral("kind 3 of PC"));

    EXPECT_EQ(g_PcGetDllName(&text, nullptr, 100), 0);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(g_PcGetDllName(&text, document(), 100), 1);
    EXPECT_EQ(text, QStringLiteral("PLC___three.so"));
    EXPECT_EQ(g_PcGetDllName(&text, document(), 4242), 1);
    EXPECT_EQ(text, QStringLiteral("DefaultPlc.dll"));

    int value = -5;
    EXPECT_EQ(g_PcGetDevAnswer(1, &value), 0);
    EXPECT_EQ(value, -5);
    m_host.active = document();
    for (int code : {1, 2, 3}) {
        value = -5;
        EXPECT_EQ(g_PcGetDevAnswer(code, &value), 1) << code;
        EXPECT_EQ(value, 0) << code;  // no panel model: the description's defaults
    }
    EXPECT_EQ(g_PcGetDevAnswer(4, &value), 0);
    EXPECT_EQ(g_PcGetDevAnswer(0, &value), 0);
}

}  // namespace
