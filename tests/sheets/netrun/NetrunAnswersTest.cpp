// The TCP plug-ins' answers, fixed in code: the protocol, GetPlcAnswer's table, the address
// keywords, the address texts, a new driver's defaults and the server options.
#include "CInitStationEx.h"
#include "LanguagePack.h"
#include "Module.h"
#include "NetrunAnswers.h"
#include "NetrunFolder.h"
#include "PluginSkeleton.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "SchemaStations.h"
#include "plc_api.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Loads the language pack, because several answers are compared with texts from loadText, and
// resets the two process-wide settings after each test. Some tests call the answer functions
// directly, while others open the plug-ins and go through their exported functions.
class NetrunAnswersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
    }
    void TearDown() override
    {
        // NewDriversTakeTheProjectsAddressOrTheLoopback sets this pointer to a function of its
        // own. Left set, it would hand that test's address to later ones.
        g_HostLookup = nullptr;
        setCurrentLanguagePack(nullptr);
    }
};

TEST_F(NetrunAnswersTest, EachPluginServesItsOneProtocolAndNeverRefusesToLoad)
{
    NetrunFolder folder;
    struct Case {
        const char* file;
        int type;
        const char* name;
    } cases[] = {{"PLC___Netrun.so", 1007, "TCP download"}, {"PLC___Servane.so", 1990, "TCP server connection"}};
    for (const Case& c : cases) {
        std::unique_ptr<Module> module =
            Module::open(folder.path(QLatin1StringView(c.file)).toStdString(), nullptr, Module::Unload::Never);
        ASSERT_TRUE(module) << c.file;
        // Attaching without a host succeeds as well, which lets the plug-in be tested on its own.
        EXPECT_EQ(module->function<PlcAttachHostFn>("AttachHost")(nullptr), 0);
        auto protocolName = module->function<PlcGetProtocolNameFn>("GetProtocolName");
        QString name = QStringLiteral("kept");
        // Index 1 is asked first, while the name still holds its preset. The -1 tells a caller
        // that counts up from 0 that there are no more protocols.
        EXPECT_EQ(protocolName(1, &name), -1);
        EXPECT_EQ(str(name), "kept") << "index 1 leaves the name";
        EXPECT_EQ(protocolName(0, &name), c.type);
        EXPECT_EQ(str(name), c.name);
        auto pageIndex = module->function<PlcGetPageIndexFn>("GetPageIndex");
        EXPECT_EQ(pageIndex(c.type), 0);
        EXPECT_EQ(pageIndex(4711), 0) << "always 0";
        // -5 without one of its pages is not answered; the rest of the table is shared.
        sPlcPageRecord none;
        EXPECT_EQ(module->function<PlcGetPlcAnswerFn>("GetPlcAnswer")(-5, &none), 0);
        // A null pointer is accepted for this code. TheAnswerTable shows that with a pointer the
        // same code also writes a value.
        EXPECT_EQ(module->function<PlcGetPlcAnswerFn>("GetPlcAnswer")(-15, nullptr), 1);
    }
}

// The template comes with the text; a key of DriverInfo.cfg beside the plug-in is read into
// 80 characters.
TEST_F(NetrunAnswersTest, AddressFormatsTakeTheTemplateTheHostPasses)
{
    NetrunFolder folder;
    // The template has 4 + 90 = 94 characters and is thus longer than the 80-character buffer,
    // which holds 79 and the terminator.
    const QString longTemplate = QStringLiteral("#OUU") + QString(90, u'Z');
    QFile config(folder.path(QStringLiteral("DriverInfo.cfg")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("[FormatString]\r\nLNG=%1\r\n").arg(longTemplate).toLatin1());
    // Closing writes the buffered text to disk, so it is there when the plug-in reads the file.
    config.close();
    std::unique_ptr<Module> module =
        Module::open(folder.path(QStringLiteral("PLC___Servane.so")).toStdString(), nullptr, Module::Unload::Never);
    ASSERT_TRUE(module);
    ASSERT_EQ(module->function<PlcAttachHostFn>("AttachHost")(nullptr), 0);
    auto write = module->function<PlcGetPlcFormatStringFn>("GetPlcFormatString");
    auto read = module->function<PlcGetFromFormatFn>("GetFromFormat");
    svPC pc;
    pc.Adr_Base = 10;
    pc.Adr_Offs = 7;
    pc.Adr_Ext2 = 0x1234;
    sVpcTemp context;
    // The same string carries the template in and the finished address out, so it has to be set
    // again before each call. The base 10 takes the place of "#BUU", and extra receives the low
    // byte of Adr_Ext2, 0x34 of 0x1234.
    QString text = QStringLiteral("<DB#BUU>");
    char extra = 0;
    EXPECT_EQ(write(&pc, &context, &text, &extra), 1);
    EXPECT_EQ(str(text), "DB10");
    EXPECT_EQ(extra, 0x34);
    // This is a key of the file and not a template, and it is found in spite of the leading
    // blanks. Of the 79 characters read, the 4 of "#OUU" become "07" and 75 times Z remains, 77 in
    // all.
    text = QStringLiteral("  LNG");
    EXPECT_EQ(write(&pc, &context, &text, nullptr), 1);
    EXPECT_EQ(text.size(), 2 + 79 - 4) << "the template is cut to 79 characters";
    EXPECT_TRUE(text.startsWith(QStringLiteral("07Z")));
    text = QStringLiteral("<>");
    EXPECT_EQ(write(&pc, &context, &text, nullptr), 0) << "no template, no text";

    // GetFromFormat has no parameter for a template and takes it from Comment, so this must be set
    // before the call.
    pc.Comment = QStringLiteral("<DB#BUU>");
    const QString address = QStringLiteral("DB12");
    int16_t station = 3;
    read(&address, &pc, &station);
    EXPECT_EQ(pc.Adr_Base, 12) << "the record's text names the template";
    EXPECT_EQ(station, 3);
}

TEST_F(NetrunAnswersTest, TheAnswerTable)
{
    for (int code = 1; code <= 19; ++code) {
        // The -9 shows which elements are written: the first stays as it was, the second becomes
        // 16, or 32 for code 13, and the third becomes 1.
        qint32 three[3] = {-9, -9, -9};
        EXPECT_EQ(NetrunPlcAnswer(code, three), 1) << code;
        EXPECT_EQ(three[0], -9) << code;
        EXPECT_EQ(three[1], code == 13 ? 32 : 16) << code;
        EXPECT_EQ(three[2], 1) << code;
    }
    // For code -1 the value goes in and the answer is the return value: 600 to 603 give 1, and
    // their neighbours 599 and 604 give 0.
    for (qint32 kind : {599, 600, 601, 602, 603, 604, 1}) {
        EXPECT_EQ(NetrunPlcAnswer(-1, &kind), kind >= 600 && kind <= 603 ? 1 : 0) << kind;
    }
    qint32 range[2] = {-1, -1};
    EXPECT_EQ(NetrunPlcAnswer(-3, range), 1);
    EXPECT_EQ(range[0], 0);
    EXPECT_EQ(range[1], 255);
    // The buffer starts with text, so the empty string afterwards shows that the call wrote to it.
    // The size goes along with the pointer.
    char tag[8] = "XYZ";
    sPlcTextBuffer buffer{tag, int(sizeof tag)};
    EXPECT_EQ(NetrunPlcAnswer(-4, &buffer), 1);
    EXPECT_STREQ(tag, "");
    const std::pair<int, const char*> defaults[] = {
        {-7, "Offs 100"}, {-8, "Offs 15"}, {-9, "Offs 0"}, {-10, "Offs 10"}, {-11, "Offs 30"}};
    for (const auto& [code, text] : defaults) {
        QString answer;
        EXPECT_EQ(NetrunPlcAnswer(code, &answer), 1);
        EXPECT_EQ(str(answer), text) << code;
    }
    // The code decides which type the untyped pointer must lead to: -14 takes a qint16 here and
    // -15 a qint32. A caller that passes the wrong one gets a wrong value or memory overwritten
    // beside it.
    qint16 analogLength = 7;
    EXPECT_EQ(NetrunPlcAnswer(-14, &analogLength), 1);
    EXPECT_EQ(analogLength, 2);
    qint32 driverType = 0;
    EXPECT_EQ(NetrunPlcAnswer(-15, &driverType), 1);
    EXPECT_EQ(driverType, 2);
    qint32 modbus = 5;
    EXPECT_EQ(NetrunPlcAnswer(-6, &modbus), 0);
    EXPECT_EQ(modbus, 5);
    // Codes outside the table give 0 without touching the data, so a null pointer does no harm. 20
    // is the first value past the range 1 to 19.
    EXPECT_EQ(NetrunPlcAnswer(-99, nullptr), 0);
    EXPECT_EQ(NetrunPlcAnswer(20, nullptr), 0);
}

TEST_F(NetrunAnswersTest, TheStationPageSetUp)
{
    CInitStationPageClass init;
    EXPECT_EQ(NetrunPlcAnswer(-2, &init), 1);
    EXPECT_EQ(init.m_strText, loadText(6015));
    EXPECT_EQ(init.m_nEnable, 1);
    EXPECT_EQ(init.m_nCheckEnable, 1);
    EXPECT_EQ(init.m_nCheckState, 0);
    EXPECT_EQ(init.m_nMinStation, 0u);
    EXPECT_EQ(init.m_nMaxStation, 255u);
    EXPECT_EQ(init.m_nMaxStations, 0u);
    EXPECT_EQ(init.m_nOptionCheck, -1);
    EXPECT_EQ(init.m_nOptionChoice, -2);
    const unsigned modes[] = {51802, 51799, 51800, 51800};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(init.m_strLabel[i], loadText(modes[i])) << i;
    const quint8 codes[] = {3, 3, 0, 3, 3, 3, 7, 3, 0, 0, 0, 0, 0, 3};
    // The count is asserted first, because the loop after it reads one state for each of the 14
    // controls.
    ASSERT_EQ(init.m_InitStation.m_nControlCount, 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(init.m_InitStation.m_States[i], codes[i]) << i;
    // The first part of the address is in the highest byte: 0x7F is 127 and 0xFE is 254.
    EXPECT_EQ(init.m_nIPAddress, 0x7F0000FEu) << "127.0.0.254";
}

TEST_F(NetrunAnswersTest, AddressKeywordsAreReadAndWritten)
{
    struct Case {
        const char* text;
        std::array<qint32, 8> fields;  // type, base, offs, frmt, bit, trig, ext1, ext2
    } cases[] = {
        {"type 3 base 10 offs 20", {3, 10, 20, 0, 0, 0, 0, 0}},
        {"42", {0, 0, 42, 0, 0, 0, 0, 0}},
        {"Ext2 9 Trig 4 Frmt   7", {0, 0, 0, 7, 0, 4, 0, 9}},
        {"base", {0, 0, 0, 0, 0, 0, 0, 0}},  // a keyword with nothing after it gives 0
        {"", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        svPC pc;
        // The preset of 99 shows that a keyword absent from the text sets its field to 0 and does
        // not leave the old value. The cases also show that case, order and extra blanks do not
        // matter, and that a bare number is the offset.
        pc.Adr_Type = pc.Adr_Base = pc.Adr_Frmt = pc.Adr_Bit = pc.Adr_Trig_Bit = pc.Adr_Ext1 = pc.Adr_Ext2 = 99;
        pc.Comment = QLatin1StringView(c.text);
        EXPECT_EQ(NetrunPlcAnswer(-12, &pc), 1);
        const std::array<qint32, 8> got = {pc.Adr_Type, pc.Adr_Base, pc.Adr_Offs,     pc.Adr_Frmt,
                                           pc.Adr_Bit,  pc.Adr_Trig_Bit, pc.Adr_Ext1, pc.Adr_Ext2};
        EXPECT_EQ(got, c.fields) << c.text;
        EXPECT_TRUE(pc.Comment.isEmpty()) << "the text is emptied";
    }
    svPC pc;
    pc.Comment = QStringLiteral("old");
    pc.Adr_Offs = 7;
    // The old text is replaced, not extended, and the fields that are 0 do not appear.
    EXPECT_EQ(NetrunPlcAnswer(-13, &pc), 1);
    EXPECT_EQ(str(pc.Comment), "Offs 7");
    pc.Adr_Type = 3;
    // A negative value is written like other values, since it is not 0. Reading it back below
    // shows that the sign survives.
    pc.Adr_Ext2 = -1;
    NetrunPlcAnswer(-13, &pc);
    EXPECT_EQ(str(pc.Comment), "Type 3 Offs 7 Ext2 -1");
    // Written and read back, the fields stand.
    NetrunPlcAnswer(-12, &pc);
    EXPECT_EQ(pc.Adr_Type, 3);
    EXPECT_EQ(pc.Adr_Offs, 7);
    EXPECT_EQ(pc.Adr_Ext2, -1);
}

TEST_F(NetrunAnswersTest, AddressTexts)
{
    svPC pc;
    pc.PcType = 16;
    pc.Adr_Base = 1;
    pc.Adr_Offs = 2;
    pc.Adr_Bit = 3;
    pc.Adr_Type = 4;
    pc.Adr_Frmt = 5;
    pc.Length = 6;
    sVpcTemp link;
    // As a qint16, 0xFFFF is -1, which means that no station number is put in front. In the same
    // way a bitIndex of -1 leaves out the bit at the end.
    link.stationNo = qint16(0xFFFF);
    link.bitIndex = -1;
    EXPECT_EQ(str(NetrunPcInfo(pc, &link)), "a: 1.2.3; T4; F5; L6");
    pc.Adr_Trig_Bit = 9;
    EXPECT_EQ(str(NetrunPcInfo(pc, &link)), "a: 1.2.3; T4; F5; L6; TrigBit9");
    // With a bit index the text changes its form: the length comes from arrayLength, 32 instead of
    // 6, and type, format and trigger bit are left out although pc still holds them.
    link.stationNo = 12;
    pc.PcType = 8;
    link.bitIndex = 5;
    link.arrayLength = 32;
    EXPECT_EQ(str(NetrunPcInfo(pc, &link)), "12 M: 1.2.3; L32; Bit 5");
    const std::pair<qint16, const char*> areas[] = {{1, "D: "}, {2, "A: "}, {4, "S: "}, {32, "B: "}, {3, ""}};
    link.stationNo = -1;
    // Without a bit index the length is taken from pc again, so L6 is expected although
    // arrayLength is still 32. Kind 3 has no letter and gives the bare address.
    link.bitIndex = -1;
    pc.Adr_Trig_Bit = 0;
    for (const auto& [kind, area] : areas) {
        pc.PcType = kind;
        EXPECT_EQ(str(NetrunPcInfo(pc, &link)), std::string(area) + "1.2.3; T4; F5; L6") << kind;
    }
}

struct HostAddress {
    bool offered = false;
    unsigned char ip[4] = {};
};
// The lookup returns a plain function pointer that carries no data of its own, so the address to
// offer is passed through this variable.
HostAddress hostAddress;

extern "C" int fakeDefaultIp(unsigned char* a, unsigned char* b, unsigned char* c, unsigned char* d)
{
    *a = hostAddress.ip[0];
    *b = hostAddress.ip[1];
    *c = hostAddress.ip[2];
    *d = hostAddress.ip[3];
    return hostAddress.offered ? 1 : 0;
}
extern "C" void* fakeAddressLookup(const char* name)
{
    // Other names give null, as from a host that does not provide the function.
    return qstrcmp(name, "g_GetDefaultIpAddress") == 0 ? reinterpret_cast<void*>(&fakeDefaultIp) : nullptr;
}

TEST_F(NetrunAnswersTest, NewDriversTakeTheProjectsAddressOrTheLoopback)
{
    struct Case {
        bool offered;
        int type;
        const char* address;
        const char* mask;
    } cases[] = {{true, 1007, "K-1062731766", "K-256"},  // 192.168.0.10
                 {false, 1007, "K2130706433", "K-256"},  // 127.0.0.1 and 255.255.255.0
                 {true, 1990, "K-1062731766", "K-256"}};
    g_HostLookup = &fakeAddressLookup;
    for (const Case& c : cases) {
        hostAddress = {c.offered, {192, 168, 0, 10}};
        svDRIVER d;
        NetrunDriverDefaults(d, c.type, 0);
        EXPECT_EQ(d.ProtocolType, c.type);
        EXPECT_EQ(d.ProtocolName, loadText(51533));
        EXPECT_EQ(str(d.Baudrate), c.address);
        EXPECT_EQ(d.BaudrateType, quint8('K'));
        EXPECT_EQ(str(d.Databits), c.mask);
        EXPECT_EQ(d.DatabitsType, quint8('K'));
    }
    svDRIVER kept;
    kept.Baudrate = QStringLiteral("K1");
    NetrunDriverDefaults(kept, 1007, 1);
    EXPECT_EQ(kept.ProtocolType, 0) << "the keep flag changes nothing";
    EXPECT_EQ(str(kept.Baudrate), "K1");
}

TEST_F(NetrunAnswersTest, ServerOptionsLiveInStopBitsAndParity)
{
    svDRIVER d;
    d.Stopbits = QStringLiteral("K1");
    d.Parity = QStringLiteral("K0");
    ServaneOptions options;
    options.hidePassword = true;
    options.sendToPrinter = true;
    options.backup = 30;
    ServaneWriteOptions(d, options);
    // Parity holds the switches as bits, 1 for hidePassword, 2 for disconnectedState and 4 for
    // sendToPrinter, so 1 + 4 gives 5. In Stopbits the backup value replaces the old 1 and is not
    // added to it.
    EXPECT_EQ(str(d.Parity), "K5");
    EXPECT_EQ(str(d.Stopbits), "K30");
    // What the combos stored above the options' bits stays.
    d.Stopbits = QStringLiteral("K513");
    // 9 is 8 + 1, so hidePassword is set and 8 belongs to the combos. Likewise 513 is 512 + 1, of
    // which just the 1 is the backup value.
    d.Parity = QStringLiteral("K9");
    options = ServaneReadOptions(d);
    EXPECT_TRUE(options.hidePassword);
    EXPECT_FALSE(options.disconnectedState);
    EXPECT_FALSE(options.sendToPrinter);
    EXPECT_EQ(options.backup, 1);
    options.disconnectedState = true;
    options.backup = 100;
    ServaneWriteOptions(d, options);
    // The 512 stays and the backup part goes from 1 to 100, which gives 612. In Parity the kept 8
    // and the bits 2 and 1 give 11.
    EXPECT_EQ(str(d.Stopbits), "K612");
    EXPECT_EQ(str(d.Parity), "K11");
    svDRIVER empty;
    EXPECT_EQ(ServaneReadOptions(empty).backup, 0);
}

TEST_F(NetrunAnswersTest, OnlyTheSettingOneOffersToStoreAFailedPage)
{
    QTemporaryDir dir;
    // The settings file is shared by the whole process, so its path is kept and set back at the
    // end. The checks in between do not end the test early, so that last step is reached.
    const QString before = ProgramSettings::file();
    ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
    EXPECT_FALSE(NetrunMayOfferSaveInvalid());
    EXPECT_EQ(str(ProgramSettings::getString(QStringLiteral("Flags"), QStringLiteral("SaveInvalidGenDRV"))), "0")
        << "an absent key is written as 0";
    // A value other than 1 counts as off, and the query writes it back as 0. The query thus
    // changes the file, and the test has to set the value again before the next step.
    ProgramSettings::writeString(QStringLiteral("Flags"), QStringLiteral("SaveInvalidGenDRV"), QStringLiteral("2"));
    EXPECT_FALSE(NetrunMayOfferSaveInvalid());
    EXPECT_EQ(str(ProgramSettings::getString(QStringLiteral("Flags"), QStringLiteral("SaveInvalidGenDRV"))), "0");
    ProgramSettings::writeString(QStringLiteral("Flags"), QStringLiteral("SaveInvalidGenDRV"), QStringLiteral("1"));
    EXPECT_TRUE(NetrunMayOfferSaveInvalid());
    ProgramSettings::setFile(before);
}

}  // namespace
