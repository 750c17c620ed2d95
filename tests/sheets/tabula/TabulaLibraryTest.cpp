// PLC___Tabula as the program loads it: attach, the protocol list and the skeleton's tables.
#include "QStringPrint.h"
#include "CPlcDriverDll.h"
#include "Module.h"
#include "ProgramGlobals.h"
#include "SchemaStations.h"
#include "TabulaFolder.h"
#include "plc_api.h"

#include <gtest/gtest.h>

namespace {

// Answers null to each name, so AttachHost runs against a host that offers no callbacks; the tests
// below still expect 0 from it as long as the list holds a protocol it can take.
extern "C" void* tabulaNoCallbacks(const char*) { return nullptr; }

// The constructor opens the library and attaches, and the tests read the outcome from attached: 0
// for success, 1 for a refusal, and -1 when the library did not open or exports no AttachHost.
struct Tabula {
    std::unique_ptr<Module> module;
    int attached = -1;
    // Looks the export up anew on each call. Fn is taken on the caller's word, and the result is
    // null without a module, so the tests check attached or module before they call through it.
    template <class Fn>
    Fn fn(const char* name) const { return module ? module->function<Fn>(name) : nullptr; }

    explicit Tabula(const TabulaFolder& folder)
    {
        // Kept mapped, as the program keeps its plug-ins: its texts may outlive the handle.
        module = Module::open(folder.path(QStringLiteral("PLC___Tabula.so")).toStdString(), nullptr, Module::Unload::Never);
        if (auto attach = fn<PlcAttachHostFn>("AttachHost"))
            attached = attach(&tabulaNoCallbacks);
    }
    // Asks index after index and keeps the closing -1 in the result, so a test sees where the list
    // ends as well as what is in it. The limit of 10 ends the loop should -1 not come.
    QList<int> types() const
    {
        QList<int> out;
        QString name;
        auto protocolName = fn<PlcGetProtocolNameFn>("GetProtocolName");
        for (int i = 0; protocolName && i < 10; ++i) {
            const int type = protocolName(i, &name);
            out << type;
            if (type == -1)
                break;
        }
        return out;
    }
};

TEST(TabulaLibraryTest, SkeletonTablesInListOrder)
{
    // Net and Twin share type 1102, so a lookup by type has two candidates, at index 1 and index
    // 2.
    TabulaFolder folder(protocolList({{"Serial", 1101, "TABSER"}, {"Net", 1102, "TABNET"}, {"Twin", 1102, "TABSER"}}));
    Tabula tabula(folder);
    ASSERT_TRUE(tabula.module);
    ASSERT_EQ(tabula.attached, 0);
    EXPECT_EQ(tabula.types(), (QList<int>{1101, 1102, 1102, -1}));
    QString name = QStringLiteral("kept");
    // Index 3 is one past the three entries: the answer is -1 and the caller's name keeps its
    // text.
    EXPECT_EQ(tabula.fn<PlcGetProtocolNameFn>("GetProtocolName")(3, &name), -1);
    EXPECT_EQ(name, QStringLiteral("kept"));

    auto pageIndex = tabula.fn<PlcGetPageIndexFn>("GetPageIndex");
    // The plug-in and the test see the same g_ActProtocolType, so the value found here is put back
    // at the end for the tests that follow in this process.
    const int before = g_ActProtocolType;
    EXPECT_EQ(pageIndex(1102), 1) << "the first of two entries of one type";
    EXPECT_EQ(g_ActProtocolType, 1102);
    // 77 is no type of the list, so it shows whether a failed lookup leaves the protocol in use
    // alone.
    g_ActProtocolType = 77;
    EXPECT_EQ(pageIndex(4711), -1);
    EXPECT_EQ(g_ActProtocolType, 77);

    const QString language = QStringLiteral("PLCGB_Tabula.so");
    // The call answers the plug-in's own module handle.
    EXPECT_EQ(tabula.fn<PlcSetLanguageFn>("SetLanguage")(&language), tabula.module->handle());
    // The description starts with a text of its own to show that GetDllVersion leaves it alone;
    // the version starts empty and has to be filled.
    QString description = QStringLiteral("kept"), version;
    tabula.fn<PlcGetDllVersionFn>("GetDllVersion")(&description, &version);
    EXPECT_EQ(version, QStringLiteral("variabel"));
    EXPECT_EQ(description, QStringLiteral("kept"));
    const QString german = QStringLiteral("PLCD___Tabula.so");
    tabula.fn<PlcSetLanguageFn>("SetLanguage")(&german);
    tabula.fn<PlcGetDllVersionFn>("GetDllVersion")(&description, &version);
    EXPECT_EQ(version, QStringLiteral("variabel"));
    // Puts the first language back, so the checks below do not run under the German one.
    tabula.fn<PlcSetLanguageFn>("SetLanguage")(&language);

    // No page: the page index of the record's protocol, and the record untouched.
    svDRIVER driver;
    driver.ProtocolType = 1102;
    // K1 differs from the K-1062731766 that the defaults give this protocol, so an overwritten
    // record would show.
    driver.Baudrate = QStringLiteral("K1");
    EXPECT_EQ(tabula.fn<PlcLoadDriverFn>("LoadDriver")(nullptr, &driver, nullptr, 0), 1);
    EXPECT_EQ(driver.Baudrate, QStringLiteral("K1"));
    EXPECT_EQ(tabula.fn<PlcSaveDriverFn>("SaveDriver")(nullptr, &driver), 0);

    // The protocol's defaults, by page index.
    svDRIVER fresh;
    // The 1 is a page index and not a type: it picks Net, the second entry of the list.
    tabula.fn<PlcGetDriverDefaultAdjustmentFn>("GetDriverDefaultAdjustment")(&fresh, 1, 0);
    EXPECT_EQ(fresh.ProtocolType, 1102);
    EXPECT_EQ(fresh.ProtocolName, QStringLiteral("Net"));
    EXPECT_EQ(fresh.Baudrate, QStringLiteral("K-1062731766")) << "192.168.0.10 from the profile";
    EXPECT_EQ(fresh.Timeout, QStringLiteral("K1000"));

    // What the program asks of the protocol in use.
    g_ActProtocolType = 1101;
    auto answer = tabula.fn<PlcGetPlcAnswerFn>("GetPlcAnswer");
    qint32 port = 1;
    EXPECT_EQ(answer(-1, &port), 1) << "the serial protocol runs on COM1";
    // The port number is passed in through the pointer, so the same question gives 1 for port 1
    // and 0 for port 600.
    port = 600;
    EXPECT_EQ(answer(-1, &port), 0);
    qint32 limits[2] = {};
    EXPECT_EQ(answer(-3, limits), 1);
    EXPECT_EQ(limits[0], 1);
    EXPECT_EQ(limits[1], 31);
    EXPECT_EQ(answer(0, nullptr), 0);
    g_ActProtocolType = before;
}

TEST(TabulaLibraryTest, DriverTagIsCutToTheCallersBuffer)
{
    TabulaFolder folder(protocolList({{"Serial", 1101, "TABSER"}}));
    Tabula tabula(folder);
    ASSERT_EQ(tabula.attached, 0);
    const int before = g_ActProtocolType;
    g_ActProtocolType = 1101;
    // Filled with x and without a terminator, so the string comparison below holds only if the
    // plug-in writes the closing zero itself.
    char text[3] = {'x', 'x', 'x'};
    // The size counts the terminator: of three bytes, two are left for text, which gives TS.
    sPlcTextBuffer buffer{text, 3};
    EXPECT_EQ(tabula.fn<PlcGetPlcAnswerFn>("GetPlcAnswer")(-4, &buffer), 1);
    EXPECT_STREQ(text, "TS");
    g_ActProtocolType = before;
}

TEST(TabulaLibraryTest, ProtocolsOfOtherPlugInsAreLeftOutAndAnEmptyListRefuses)
{
    // The environment outlasts a single test, so marks from an earlier run in the same process are
    // cleared before the foreign plug-ins can set them.
    qunsetenv("TABULA_FOREIGN_ASKED_V1");
    qunsetenv("TABULA_FOREIGN_ASKED_V2");
    TabulaFolder folder(protocolList({{"A", 1007, "TABSER"}, {"B", 1008, "TABSER"}, {"C", 1009, "TABNET"}}));
    folder.addForeign("PLC___serves1007.so");
    folder.addForeign("PLC___old1008.so");
    Tabula tabula(folder);
    ASSERT_EQ(tabula.attached, 0);
    // 1007 drops out because another plug-in serves it. 1008 stays although a foreign file carries
    // its number, since that plug-in is not asked, and 1009 has no rival.
    EXPECT_EQ(tabula.types(), (QList<int>{1008, 1009, -1}));
    EXPECT_TRUE(qEnvironmentVariableIsSet("TABULA_FOREIGN_ASKED_V2"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("TABULA_FOREIGN_ASKED_V1")) << "a plug-in of version 1 is never asked";

    // With its one protocol served elsewhere the list ends up empty, and attach answers 1.
    TabulaFolder taken(protocolList({{"A", 1007, "TABSER"}}));
    taken.addForeign("PLC___serves1007.so");
    EXPECT_EQ(Tabula(taken).attached, 1);
    CPlcDriverDll binding(taken.folder(), QStringLiteral("PLC___Tabula.so"));
    EXPECT_FALSE(binding.isLoaded()) << "the registry leaves a refusing plug-in unbound";

    TabulaFolder none(QString{});
    // Without Profile.Prf in the folder attach refuses with the same 1.
    QFile::remove(none.path(QStringLiteral("Profile.Prf")));
    EXPECT_EQ(Tabula(none).attached, 1);
}

}  // namespace

namespace {

TEST(TabulaLibraryTest, ConnectionRowsTakeTheProfilesDefaultsAndAddressTexts)
{
    TabulaFolder folder(protocolList({{"Arrays", 1103, "TARR"}}));
    folder.addProfile(QStringLiteral("TARR.Prf"), [](QString text) {
        // The search text includes the line end, so the key lands directly below the section
        // header. Without a match, replace changes nothing and reports nothing.
        text.replace(QStringLiteral("[GetPlcAnswer]\r\n"), QStringLiteral("[GetPlcAnswer]\r\nStyle3=3\r\n"));
        return text + QStringLiteral("\r\n[Values16_3]\r\nLength=8\r\n");
    });
    Tabula tabula(folder);
    ASSERT_EQ(tabula.attached, 0);
    const int before = g_ActProtocolType;
    // None of the calls below names a protocol, so the one in use is set first.
    g_ActProtocolType = 1103;
    auto load = tabula.fn<PlcLoadFn>("Load");
    auto info = tabula.fn<PlcGetPcInfoFn>("GetPcInfo");
    auto answer = tabula.fn<PlcGetPlcAnswerFn>("GetPlcAnswer");

    // An edited row keeps its address and state.
    svPC edited;
    edited.PcType = 2;
    edited.Adr_Offs = 42;
    edited.State = 3;
    sVpcTemp context;
    // The last argument tells the two kinds of row apart: 5 stands for one that is being edited,
    // the 0 further down for a new one.
    load(nullptr, &edited, &context, 5);
    EXPECT_EQ(edited.Adr_Offs, 42);
    EXPECT_EQ(edited.State, 3);

    // A new row of a station's array of kind 3.
    svPC array;
    // Kind 3 leads to the section [Values16_3] added above, whose Length=8 turns up in both the
    // record and the context.
    context.arrayKind = 3;
    // Starts at 4 so that the reset to -1 can be seen.
    context.bitIndex = 4;
    load(nullptr, &array, &context, 0);
    EXPECT_EQ(array.PcType, 16);
    EXPECT_EQ(array.Length, 8) << "the array kind's own section wins";
    // The cast keeps the low 16 bits, so 0x8000 compares equal even where State holds it as a
    // negative number.
    EXPECT_EQ(quint16(array.State), 0x8000u);
    EXPECT_EQ(context.bitIndex, -1);
    EXPECT_EQ(context.arrayLength, 8);

    // Each row is described with offset 100. Length 1 gives the singular, 20 the plural; a bit
    // with an index of 0 or more and type 64 leave the caller's text as it was.
    struct Case {
        int pcType;
        int length;
        int bitIndex;
        const char* text;
    } cases[] = {
        {2, 0, 0, "D100"},         {4, 1, 0, "D100; 1 Char"}, {4, 20, 0, "D100; 20 Chars"},
        {16, 1, 0, "D100; 1 Bit"}, {32, 0, 0, "D100"},        {8, 0, 5, "kept"},
        {8, 0, -1, "M100"},        {64, 0, 0, "kept"},
    };
    for (const Case& c : cases) {
        svPC pc;
        pc.PcType = qint16(c.pcType);
        pc.Length = qint16(c.length);
        pc.Adr_Offs = 100;
        sVpcTemp bit;
        bit.bitIndex = c.bitIndex;
        QString text = QStringLiteral("kept");
        info(0, &pc, &bit, &text);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.pcType << " " << c.length;
    }

    // A station's array row: its address parsed out of [Comment], and written back into it.
    svPC station;
    // D250 is split into the offset 250, and the comment that carried it is emptied.
    station.Comment = QStringLiteral("D250");
    EXPECT_EQ(answer(-12, &station), 1);
    EXPECT_EQ(station.Adr_Offs, 250);
    EXPECT_TRUE(station.Comment.isEmpty());
    station.Comment = QStringLiteral("nonsense");
    EXPECT_EQ(answer(-12, &station), 1) << "answered even when the text does not parse";
    // The way back: offset 7 is written into the comment as D7, over the text that did not parse.
    station.Adr_Offs = 7;
    EXPECT_EQ(answer(-13, &station), 1);
    EXPECT_EQ(station.Comment, QStringLiteral("D7"));
    g_ActProtocolType = before;
}

}  // namespace
