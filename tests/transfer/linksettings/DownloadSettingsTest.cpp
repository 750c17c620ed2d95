/*
 * Drives DownloadSettingsModel without a window, from loading stored settings through its checks
 * to the 172-byte parameter block it fills. Transfer choices live in the ProjectDownload section
 * of the program settings, while serial-line values go to a port section of Project.ini. A port's
 * driver supplies line values too, and several tests settle which source wins and when a change in
 * the driver calls for a reload. The line globals and the three flags outlive a model, so tests
 * build several models in turn to act out repeated openings of the sheet.
 */
#include "LinkSettingsFixture.h"

#include "ProgramGlobals.h"

#include <cstddef>
#include <cstring>

using namespace linksettings;

namespace {

class DownloadSettings : public LinkSettingsFixture {
protected:
    void SetUp() override
    {
        LinkSettingsFixture::SetUp();
        // These globals keep their values from one model to the next, so a test would otherwise
        // start with the line values of the test before it.
        g_DownloadLine = {};
        g_DownloadLineLoaded = {};
    }
    DownloadSettingsModel model()
    {
        // The model gets pointers to the three flags and changes them, which is how tests see that
        // a flag was used up. The lambdas read the fixture's fields when called, so a test may
        // change the driver or the limits after building the model.
        return DownloadSettingsModel(device, iniPath(), {&reload, &generated, &downloaded},
                                     [this](int port) -> std::optional<PortDriverFacts> {
                                         // Port 1 is the one port that can have a driver, and it
                                         // has none until a test sets one.
                                         if (!driver || port != 1)
                                             return std::nullopt;
                                         return *driver;
                                     },
                                     [this](const PortDriverFacts*, quint32* lo, quint32* hi) {
                                         *lo = limitMin;
                                         *hi = limitMax;
                                     },
                                     recorder());
    }
    // Takes effect for a model that reads its settings afterwards, so call it before prepare().
    void store(const char* key, const QString& value)
    {
        ProgramSettings::writeString(QStringLiteral("ProjectDownload"), QLatin1String(key), value);
    }

    int reload = 1;
    std::atomic<int> generated{0};
    std::atomic<int> downloaded{0};
    std::optional<PortDriverFacts> driver;
    // The largest quint32 stands for "no limit given"; the model then falls back to its own range
    // of 1 to 223.
    quint32 limitMin = quint32(-1), limitMax = quint32(-1);
};

TEST(DownloadBlockLayout, FixedOffsets)
{
    EXPECT_EQ(sizeof(sDownloadParams), 172u);
    const size_t offsets[] = {offsetof(sDownloadParams, useCallback),   offsetof(sDownloadParams, pcPort),
                              offsetof(sDownloadParams, downloadBaud),  offsetof(sDownloadParams, memoryType),
                              offsetof(sDownloadParams, stationNo),     offsetof(sDownloadParams, panelBaud),
                              offsetof(sDownloadParams, lineFrame),     offsetof(sDownloadParams, one),
                              offsetof(sDownloadParams, systemVersion), offsetof(sDownloadParams, projectName),
                              offsetof(sDownloadParams, zero96),        offsetof(sDownloadParams, modelName),
                              offsetof(sDownloadParams, zero129),       offsetof(sDownloadParams, includeArchive),
                              offsetof(sDownloadParams, ethernet),      offsetof(sDownloadParams, ipAddress),
                              offsetof(sDownloadParams, downloadSetup), offsetof(sDownloadParams, oldSetupCompatible),
                              offsetof(sDownloadParams, sendPasswordFile)};
    // The text fields explain the odd offsets: 60 bytes of project name from 36 reach 96, one zero
    // byte follows, and 32 bytes of model name from 97 reach 129. The next number starts at 132, a
    // multiple of four.
    const size_t expected[] = {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 96, 97, 129, 132, 136, 140, 160, 164, 168};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(offsets[i], expected[i]) << i;
}

TEST_F(DownloadSettings, NoSectionRewritesNothingUntilOk)
{
    auto m = model();
    ASSERT_EQ(m.prepare(), DownloadSettingsModel::ShowSheet);
    // Opening the sheet on a project without stored settings leaves the section absent, so
    // cancelling would leave no trace. The defaults reach the file with confirm().
    EXPECT_EQ(setting("ProjectDownload", "PortID"), "<absent>");
    m.confirm();
    EXPECT_EQ(setting("ProjectDownload", "UseCallback"), "1");
    EXPECT_EQ(setting("ProjectDownload", "PortID"), "1");
    EXPECT_EQ(setting("ProjectDownload", "MemoryType"), "0");
    EXPECT_EQ(setting("ProjectDownload", "Baudrate"), "57600");
    EXPECT_EQ(setting("ProjectDownload", "DevicePortID"), "1");
    EXPECT_EQ(setting("ProjectDownload", "IPaddress"), "");
}

TEST_F(DownloadSettings, ExactlyFourMissingRewrites)
{
    // With one key present the defaults are written by prepare() itself, without waiting for
    // confirm(), and the stored port 2 survives among them.
    store("PortID", QStringLiteral("2"));
    auto m = model();
    EXPECT_EQ(m.ReadProgramSettings(), -1);
    ASSERT_EQ(m.prepare(), DownloadSettingsModel::ShowSheet);
    EXPECT_EQ(setting("ProjectDownload", "PortID"), "2");
    EXPECT_EQ(setting("ProjectDownload", "Baudrate"), "57600");
    EXPECT_EQ(setting("ProjectDownload", "DevicePortID"), "1");
}

TEST_F(DownloadSettings, InvalidRateCancelsAndRestoresPresets)
{
    // 12345 is not an offered rate. One bad value resets the others as well, so the stored port 3
    // goes back to 1 and the reload flag is raised from 0 to 1.
    store("Baudrate", QStringLiteral("12345"));
    store("PortID", QStringLiteral("3"));
    reload = 0;
    auto m = model();
    EXPECT_EQ(m.prepare(), DownloadSettingsModel::Cancelled);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, 726);
    EXPECT_EQ(messages[0].caption, 51553);
    EXPECT_EQ(setting("ProjectDownload", "Baudrate"), "57600");
    EXPECT_EQ(setting("ProjectDownload", "PortID"), "1");
    EXPECT_EQ(reload, 1);
    messages.clear();
    // The presets are already in the file, so a second model opens normally and the user sees the
    // message once.
    EXPECT_EQ(model().prepare(), DownloadSettingsModel::ShowSheet);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DownloadSettings, PanelPortBeyondSerialCountTakesDefault)
{
    device.defaults.panelPort = 1;
    device.f.serialCount = 2;
    // With two serial ports, 2 is kept, while 3 and 4 lie beyond the count and become the device's
    // default, 1.
    for (auto [stored, expected] : {std::pair{2, 2}, std::pair{3, 1}, std::pair{4, 1}}) {
        store("DevicePortID", QString::number(stored));
        auto m = model();
        m.prepare();
        EXPECT_EQ(m.panelPort, expected) << stored;
    }
}

TEST_F(DownloadSettings, DriverFixedRateIsSavedEmpty)
{
    // A leading K marks a value the driver fixes, and the digits after it are the number: K19200
    // loads as 19200.
    driver = PortDriverFacts{7, QStringLiteral("K19200"), QStringLiteral("K8"), QStringLiteral("K1"),
                             QStringLiteral("K2"), QStringLiteral("K5")};
    auto m = model();
    EXPECT_EQ(m.LoadPortSettings(1), 0);
    EXPECT_EQ(g_ActProtocolType, 7);
    EXPECT_EQ(m.line, (SerialLineValues{19200, 8, 1, 2, 5}));
    // The panel port picks the section to save to, here Port1.
    m.panelPort = 1;
    m.SavePortSettings();
    // A value equal to the driver's fixed one is saved as empty text, so the project keeps just
    // what differs. After the change to 9600 and station 9 the same keys hold real numbers.
    EXPECT_EQ(project(QStringLiteral("Port1"), "Baudrate"), "");
    EXPECT_EQ(project(QStringLiteral("Port1"), "StationNo"), "");
    m.line.baud = 9600;
    m.line.station = 9;
    m.SavePortSettings();
    EXPECT_EQ(project(QStringLiteral("Port1"), "Baudrate"), "9600");
    EXPECT_EQ(project(QStringLiteral("Port1"), "StationNo"), "9");
    EXPECT_EQ(g_DownloadLine.baud, 9600);
    // The next load reads the project's own value over the driver's.
    EXPECT_EQ(model().LoadPortSettings(1), 0);
}

TEST_F(DownloadSettings, OpenStationIsUnknownAndMustBeEntered)
{
    // The station "3" has no K, so the driver leaves it open: it loads as -1 and the user has to
    // enter one.
    driver = PortDriverFacts{7, QStringLiteral("K19200"), QStringLiteral("K8"), QStringLiteral("K1"),
                             QStringLiteral("K0"), QStringLiteral("3")};
    auto m = model();
    ASSERT_EQ(m.prepare(), DownloadSettingsModel::ShowSheet);
    EXPECT_EQ(m.line.station, -1);
    EXPECT_TRUE(m.stationUnknown);
    // checkConnect returns 0 when the input is accepted and otherwise a number for the field at
    // fault. 1568 is the station field, refused here because it is empty; the -1 passed as second
    // argument below gives 1152 instead.
    EXPECT_EQ(m.checkConnect(0, 0, 0, 0, QString()), 1568);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, 724);
    EXPECT_EQ(m.checkConnect(0, -1, 0, 0, QStringLiteral("4")), 1152);
    EXPECT_EQ(m.checkConnect(0, 0, 0, 0, QStringLiteral("4")), 0);
}

TEST_F(DownloadSettings, StationLimits)
{
    struct Case {
        quint32 lo, hi;
        int min, max;
    };
    // The driver's limits are narrowed to 1 to 223. A lower limit of 0 is raised to 1 and an upper
    // limit of 300 is cut to 223, while 100 and 5 lie inside and stay.
    for (const Case& c : {Case{quint32(-1), quint32(-1), 1, 223}, Case{0, 100, 1, 100}, Case{5, 300, 5, 223}}) {
        limitMin = c.lo;
        limitMax = c.hi;
        auto m = model();
        m.LoadPortSettings(1);
        EXPECT_EQ(m.stationMin, c.min);
        EXPECT_EQ(m.stationMax, c.max);
    }
    limitMin = limitMax = quint32(-1);
    auto m = model();
    m.LoadPortSettings(1);
    // Both ends of the range are tried from outside and inside: 0 and 224 are refused, 1 and 223
    // pass. The message carries the two limits as its inserts.
    EXPECT_EQ(m.checkConnect(0, 0, 0, 0, QStringLiteral("0")), 1568);
    EXPECT_EQ(messages.back().text, 725);
    EXPECT_EQ(messages.back().inserts, (QStringList{QStringLiteral("1"), QStringLiteral("223")}));
    EXPECT_EQ(m.checkConnect(0, 0, 0, 0, QStringLiteral("224")), 1568);
    EXPECT_EQ(m.checkConnect(0, 0, 0, 0, QStringLiteral("223")), 0);
    EXPECT_EQ(m.checkConnect(0, 0, 0, 0, QStringLiteral("1")), 0);
}

TEST_F(DownloadSettings, ReloadDecision)
{
    driver = PortDriverFacts{7, QStringLiteral("K19200"), QStringLiteral("K8"), QStringLiteral("K1"),
                             QStringLiteral("K0"), QStringLiteral("K1")};
    // Stands for the driver values remembered from an earlier load; NeedPortReload compares the
    // driver's present values with them.
    g_DownloadLineLoaded = {19200, 8, 1, 0, 1};
    struct Case {
        int reload, generated, downloaded;
        const char* baud;
        bool expected;
        int generatedAfter, downloadedAfter;
    };
    // The reload flag alone forces a reload. Otherwise it takes both a generation and a download,
    // and then a driver value that differs: K19200 matches the remembered 19200, K9600 does not. A
    // generation without a download stays pending, so its flag remains 1 in the third row; in the
    // other rows both flags end at 0.
    const Case cases[] = {
        {1, 1, 0, "K19200", true, 0, 0},  {0, 0, 0, "K19200", false, 0, 0}, {0, 1, 0, "K19200", false, 1, 0},
        {0, 1, 1, "K19200", false, 0, 0}, {0, 1, 1, "K9600", true, 0, 0},
    };
    for (const Case& c : cases) {
        reload = c.reload;
        generated = c.generated;
        downloaded = c.downloaded;
        driver->baudrate = QLatin1String(c.baud);
        auto m = model();
        EXPECT_EQ(m.NeedPortReload(1), c.expected) << c.reload << c.generated << c.downloaded << c.baud;
        EXPECT_EQ(generated, c.generatedAfter);
        EXPECT_EQ(downloaded, c.downloadedAfter);
    }
    // A changed driver value after a download warns and opens on the serial-line page.
    reload = 0;
    generated = 1;
    downloaded = 1;
    auto m = model();
    ASSERT_EQ(m.prepare(), DownloadSettingsModel::ShowSheet);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].text, 727);
    EXPECT_TRUE(m.openConnectPage());
    // The driver still has K9600 from the last row of the table, and that value replaces the
    // remembered 19200.
    EXPECT_EQ(m.line.baud, 9600);
}

// A user's own line value beside the driver's fixed one is the user's choice, not a change
// of the driver: generating and downloading again brings no warning and keeps the value.
TEST_F(DownloadSettings, OwnValueBesideTheDriversIsNoReason)
{
    driver = PortDriverFacts{7, QStringLiteral("K19200"), QStringLiteral("K8"), QStringLiteral("K1"),
                             QStringLiteral("K0"), QStringLiteral("K1")};
    {
        // The reload flag is still 1 here, so this first opening takes in the driver's values
        // without a warning. The user's 9600 is then saved to the project.
        auto m = model();  // the project was just opened
        ASSERT_EQ(m.prepare(), DownloadSettingsModel::ShowSheet);
        m.line.baud = 9600;
        m.SavePortSettings();
    }
    // The second round shows that the first one left nothing behind that would cause a warning
    // later.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        generated = 1;
        downloaded = 1;
        auto m = model();
        ASSERT_EQ(m.prepare(), DownloadSettingsModel::ShowSheet);
        EXPECT_TRUE(messages.empty());
        EXPECT_FALSE(m.openConnectPage());
        EXPECT_EQ(m.line.baud, 9600);
    }
    // The driver's own value changing still warns.
    driver->baudrate = QStringLiteral("K38400");
    generated = 1;
    downloaded = 1;
    auto m = model();
    ASSERT_EQ(m.prepare(), DownloadSettingsModel::ShowSheet);
    // The warning comes although the project has its own rate of 9600, because the driver's values
    // are compared with each other and not with the user's.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, 727);
}

TEST_F(DownloadSettings, PcPortAvailability)
{
    {
        // Port 1 answers -1 and ports absent from the map answer 0, so no serial port can be used
        // and the sheet does not open.
        device.ports = {{1, -1}};
        auto m = model();
        EXPECT_EQ(m.prepare(), DownloadSettingsModel::Cancelled);
        EXPECT_EQ(messages.back().text, 136);
    }
    {
        // Ports 1 and 2 answer 0, so the choice moves on to port 3, the first that is available.
        device.ports = {{1, 0}, {2, 0}, {3, 1}, {4, 1}};
        auto m = model();
        ASSERT_EQ(m.prepare(), DownloadSettingsModel::ShowSheet);
        EXPECT_EQ(m.pcPort, 3);
    }
    {
        // With no serial port left, Ethernet is the single entry. It is held as port number 600.
        device.ports = {};
        device.f.ethernetCount = 1;
        auto m = model();
        ASSERT_EQ(m.prepare(), DownloadSettingsModel::ShowSheet);
        EXPECT_EQ(m.pcPort, 600);
        const auto ports = m.pcPorts();
        ASSERT_EQ(ports.size(), 1);
        EXPECT_EQ(ports[0].first, "Ethernet");
    }
    {
        // The first block left a message, which would spoil the count below. The port map is still
        // empty from the block before, so taking Ethernet away leaves no connection at all.
        messages.clear();
        device.f.ethernetCount = 0;
        auto m = model();
        EXPECT_EQ(m.prepare(), DownloadSettingsModel::Cancelled);
        EXPECT_EQ(m.pcPort, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, 703);
    }
}

TEST_F(DownloadSettings, MemoryButtonsAndRatesByModel)
{
    // The fields up to storedType are set on the device and the model; those after it are the
    // expected results.
    struct Case {
        int family, hardwareId;
        const char* model;
        int memoryChoice, sortFlag, storedType;
        bool firstEnabled, secondEnabled;
        int firstText, type, rates;
        bool archive;
    };
    // The rules may override the stored memory type: 0 becomes 1 in four rows, and hardware id 20
    // turns 1 into 0. A memory choice of 0 disables both buttons, and a sort flag of 1 disables
    // the first. The number of PC rates depends on the model too, as QP-60 gets 11 and QP-63 gets
    // 12.
    const Case cases[] = {
        {3, 5, "QP-60", 1, 0, 0, true, true, 8946, 1, 11, false},
        {3, 5, "QP-63", 1, 0, 0, true, false, 8946, 1, 12, true},
        {3, 5, "QP-67", 0, 0, 0, false, false, 8946, 1, 12, true},
        {3, 20, "QP-65", 1, 0, 1, true, true, 8944, 0, 12, true},
        {2, 5, "GR-10", 1, 1, 0, false, true, 8946, 1, 5, false},
        {1, 5, "TX-10", 1, 0, 0, true, true, 8946, 0, 5, false},
    };
    for (const Case& c : cases) {
        device.f.family = c.family;
        device.f.hardwareId = c.hardwareId;
        device.f.model = QLatin1String(c.model);
        device.f.memoryChoice = c.memoryChoice;
        auto m = model();
        m.memoryType = c.storedType;
        const auto buttons = m.applyMemoryRules(c.sortFlag);
        EXPECT_EQ(buttons.firstEnabled, c.firstEnabled) << c.model;
        EXPECT_EQ(buttons.secondEnabled, c.secondEnabled) << c.model;
        EXPECT_EQ(buttons.firstText, c.firstText) << c.model;
        EXPECT_EQ(m.memoryType, c.type) << c.model;
        EXPECT_EQ(m.pcBaudRates().size(), c.rates) << c.model;
        EXPECT_EQ(m.archiveOffered(), c.archive) << c.model;
    }
}

TEST_F(DownloadSettings, GoldenBlock)
{
    {
        PrivateProfile ini(iniPath());
        // Puts unrelated content into Project.ini, so the two setup flags are absent and the block
        // has to take their defaults, 0 and 1.
        ini.writeString(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("1"));
    }
    device.f.model = QString(40, QLatin1Char('M'));
    auto m = model();
    m.useCallback = 1;
    m.pcPort = 600;
    m.downloadBaud = 38400;
    m.memoryType = 1;
    m.line = {19200, 8, 1, 2, 17};
    m.includeArchive = 1;
    m.sendPasswordFile = 1;
    m.ipText = QStringLiteral("192.168.10.200");
    sDownloadParams block;
    // A pattern other than zero shows up any byte that GetDownloadParams leaves unwritten, since
    // the whole block is compared, gaps included.
    std::memset(&block, 0xAA, sizeof block);
    m.GetDownloadParams(&block, 0x0302, QString(70, QLatin1Char('P')));

    QByteArray expected(172, '\0');
    const auto put = [&](int offset, qint32 v) { std::memcpy(expected.data() + offset, &v, 4); };
    put(0, 1);
    put(4, 600);
    put(8, 38400);
    put(12, 1);
    put(16, 17);
    put(20, 19200);
    // Four bytes take in the closing zero of the text.
    std::memcpy(expected.data() + 24, "8E1", 4);
    put(28, 1);
    put(32, 0x0302);
    // The 70-character project name is cut to 60 and the 40-character model name to 32. Both fill
    // their fields completely, so the zero bytes at 96 and 129 are what ends the texts.
    std::memset(expected.data() + 36, 'P', 60);
    std::memset(expected.data() + 97, 'M', 32);
    put(132, 1);
    put(136, 1);
    std::memcpy(expected.data() + 140, "192.168.10.200", 14);
    put(160, 0);
    put(164, 1);
    put(168, 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&block), 172).toHex(), expected.toHex());

    {
        PrivateProfile ini(iniPath());
        ini.writeInt(QStringLiteral("Flags"), QStringLiteral("DownloadSetup"), 3);
        ini.writeInt(QStringLiteral("Flags"), QStringLiteral("OldSetupCompatible"), 0);
    }
    // Drops cached content, so the next call reads the two keys from the file.
    PrivateProfile::clearCache();
    m.GetDownloadParams(&block, 0, QStringLiteral("Demo"));
    EXPECT_EQ(block.downloadSetup, 3);
    EXPECT_EQ(block.oldSetupCompatible, 0);
    // The field was full of P before, so this also proves that a shorter name is properly ended.
    EXPECT_STREQ(block.projectName, "Demo");
}

}  // namespace
