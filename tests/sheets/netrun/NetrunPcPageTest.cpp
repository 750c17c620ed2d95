// PLC___Netrun's PLC-variable page against a host of the test's own: a PLC connection of its
// own only as a station's array, every address field filled, [Length] stored for every kind,
// the bit of the station's array within the array, and the array choice only for bits.
#include "CPagePLC___Netrun.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "Module.h"
#include "NetrunFolder.h"
#include "QStringPrint.h"
#include "ViewFixture.h"
#include "plc_api.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Loads the plug-in library and drives its PLC-variable and driver pages through the exported
// functions, with no real program behind them. The library finds its callbacks through
// netrunLookup(), and these record messages and page activations in the global pcHost, since plain
// C functions have no fixture to write to. A page is created, loaded and sent the init message in
// that order; the tests then edit its fields, call Validate or Save and compare the outcome with
// the records and with pcHost. The last test attaches a lookup that finds nothing.
struct FakePcHost {
    QList<std::pair<unsigned, QString>> messages;  // text id, first insert
    int activations = 0;
    svPC arrayPc;
};
FakePcHost pcHost;

extern "C" int netrunDisplay(unsigned id, unsigned, unsigned, const QString* text1, const QString*, const QString*,
                             void*)
{
    pcHost.messages.append({id, text1 ? *text1 : QString()});
    return 1;
}
extern "C" int netrunSetActive(QWidget*)
{
    ++pcHost.activations;
    return 1;
}
// Knows one record only, arrayPc. Ids of zero or less are refused before the comparison, so an
// unset id cannot match a record whose own id is unset; on refusal the buffer stays untouched.
extern "C" int netrunGetPc(QWidget*, int id, svPC* buffer)
{
    if (id <= 0 || id != pcHost.arrayPc.CommonID)
        return 0;
    *buffer = pcHost.arrayPc;
    return 1;
}
// Resolves three names and gives nullptr for the rest. The library gets bare void pointers, so the
// signature of each function has to match what is expected under its name; the compiler cannot
// check it.
extern "C" void* netrunLookup(const char* name)
{
    const std::pair<const char*, void*> table[] = {
        {"g_DisplayUserMessage", reinterpret_cast<void*>(&netrunDisplay)},
        {"g_SetActivePage", reinterpret_cast<void*>(&netrunSetActive)},
        {"g_PcGetPcByID", reinterpret_cast<void*>(&netrunGetPc)},
    };
    for (const auto& [key, fn] : table)
        if (qstrcmp(key, name) == 0)
            return fn;
    return nullptr;
}

class NetrunPcPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewTestApp();
        folder = new NetrunFolder;
        // release() gives up ownership, so the library stays open for all tests of the suite;
        // pages made by it run its code and must not outlive it.
        module = Module::open(folder->path(QStringLiteral("PLC___Netrun.so")).toStdString(), nullptr,
                              Module::Unload::Never)
                     .release();
        ASSERT_TRUE(module);
        ASSERT_EQ(module->function<PlcAttachHostFn>("AttachHost")(&netrunLookup), 0);
    }
    void SetUp() override
    {
        ASSERT_TRUE(module);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        pcHost = FakePcHost();
    }
    void TearDown() override
    {
        delete page;
        setCurrentLanguagePack(nullptr);
    }
    // Makes a fresh page for one mode and drops the previous one. The record and the context are
    // kept in members because the library gets their addresses, here and again in Save; tests must
    // therefore look at ctx and not at the context they passed in.
    CPagePLC___Netrun* open(int mode, sVpcTemp context = sVpcTemp())
    {
        delete page;
        pc = svPC();
        pc.CommonID = 5;
        pc.DriverID = 3;
        pc.StationID = 4;
        pc.PcType = qint16(mode);
        pc.Length = 8;
        ctx = context;
        page = module->function<PlcCreatePcPageFn>("CreatePcPage")(nullptr, 0, mode, 0);
        module->function<PlcLoadFn>("Load")(page, &pc, &ctx, 5);
        PlcPageMessage init(PLC_PAGE_INITDIALOG, 0, 0);
        QCoreApplication::sendEvent(page, &init);
        return static_cast<CPagePLC___Netrun*>(page);
    }
    QLineEdit* edit(int id) { return qobject_cast<QLineEdit*>(GetDlgItem(page, id)); }
    void type(int id, const QString& text) { edit(id)->setText(text); }
    int validate() { return module->function<PlcValidateFn>("Validate")(page); }
    QString lastError() const { return pcHost.messages.isEmpty() ? QString() : pcHost.messages.back().second; }

    static inline NetrunFolder* folder = nullptr;
    static inline Module* module = nullptr;
    QWidget* page = nullptr;
    svPC pc;
    sVpcTemp ctx;
};

TEST_F(NetrunPcPageTest, OnlyAStationsArrayIsStoredAsAConnectionOfItsOwn)
{
    EXPECT_EQ(module->function<PlcCreatePcPageFn>("CreatePcPage")(nullptr, 1, 16, 0), nullptr) << "one page only";
    for (int mode : {1, 2, 4, 8, 16, 32}) {
        open(mode);
        pcHost.messages.clear();
        // With the default context the kind rule applies: 16 and 32 pass, the others are refused
        // with one message.
        const bool own = mode == 16 || mode == 32;
        EXPECT_EQ(validate(), own ? 1 : 0) << mode;
        if (!own) {
            ASSERT_EQ(pcHost.messages.size(), 1) << mode;
            EXPECT_EQ(pcHost.messages.front().first, 20011u) << "the kind message";
        }
    }
}

TEST_F(NetrunPcPageTest, EveryAddressFieldMustBeFilled)
{
    page = nullptr;
    open(16);
    const std::pair<int, const char*> captions[] = {{2008, "Type:"}, {2006, "Base:"},   {2024, "Offset:"},
                                                    {2029, "Format:"}, {2027, "Bit:"}, {2009, "Trigger bit:"},
                                                    {2014, "Extension 1:"}, {2015, "Extension 2:"}, {2007, "Length:"}};
    for (const auto& [id, text] : captions)
        EXPECT_EQ(str(qobject_cast<QLabel*>(GetDlgItem(page, id))->text()), text) << id;
    EXPECT_EQ(str(qobject_cast<QLabel*>(GetDlgItem(page, 1021))->text()), "TCP download") << "the protocol's name";
    for (int id : {1008, 1006, 1024, 2028, 2026, 1009, 1014, 1015}) {
        // A new page for each id, so that the field emptied in this round is the only one changed
        // and the focus has a single right place.
        CPagePLC___Netrun* p = open(16);
        page->show();
        EXPECT_TRUE(edit(id)->isVisible()) << id;
        type(id, QString());
        pcHost.messages.clear();
        EXPECT_EQ(validate(), 0) << id;
        EXPECT_EQ(p->focusId(), id);
        ASSERT_FALSE(pcHost.messages.isEmpty());
        EXPECT_EQ(pcHost.messages.back().first, 1171u);
        EXPECT_EQ(lastError(), loadText(1210));
        EXPECT_GE(pcHost.activations, 1) << "the page is brought to the front";
    }
    CPagePLC___Netrun* p = open(32);
    type(1007, QStringLiteral("65536"));
    EXPECT_EQ(validate(), 0);
    EXPECT_EQ(p->focusId(), 1007);
    EXPECT_EQ(lastError(), loadText(1181));
    // 65535 is the highest length accepted: with it in place the check gets past field 1007 and
    // stops at 1026 instead.
    type(1007, QStringLiteral("65535"));
    type(1026, QStringLiteral("65536"));
    EXPECT_EQ(validate(), 0);
    EXPECT_EQ(p->focusId(), 1026);
    EXPECT_EQ(lastError(), loadText(1206));
}

TEST_F(NetrunPcPageTest, StoringWritesTheLengthForEveryKindAndTheAddressText)
{
    open(4);
    type(1007, QStringLiteral("12"));
    type(1006, QStringLiteral("1"));
    type(1024, QStringLiteral("2"));
    type(2028, QStringLiteral("5"));
    svPC copy;
    sPlcPageRecord given{page, &copy};
    // Copies the page's fields into the record named in given, before any Save. Mode 4 is refused
    // by validate() in the first test, but neither this call nor the Save below turns it away.
    EXPECT_EQ(module->function<PlcGetPlcAnswerFn>("GetPlcAnswer")(-5, &given), 1007) << "the check as for saving";
    EXPECT_EQ(copy.Length, 12);
    EXPECT_EQ(copy.Adr_Frmt, 5);
    ctx.stationNo = -1;
    ctx.bitIndex = -1;
    EXPECT_EQ(module->function<PlcSaveFn>("Save")(page, &pc, &ctx), 1);
    EXPECT_EQ(pc.Length, 12) << "a string's length is stored too";
    // Base 1 and offset 2 give 1.2, format 5 gives F5 and length 12 gives L12; the zeros belong to
    // fields this test leaves alone.
    EXPECT_EQ(str(pc.PcInfo), "S: 1.2.0; T0; F5; L12");
}

TEST_F(NetrunPcPageTest, TheBitOfTheStationsArrayLiesInsideTheArray)
{
    // The host's record and the context have to agree: id 40 is what netrunGetPc() answers to, and
    // both give a length of 32, so valid bits run from 0 to 31.
    pcHost.arrayPc.CommonID = 40;
    pcHost.arrayPc.Length = 32;
    sVpcTemp context;
    context.arrayLength = 32;
    context.arrayPcId = 40;
    context.bitIndex = 3;
    CPagePLC___Netrun* p = open(8, context);
    page->show();
    ASSERT_EQ(p->arrayChoice(), 1);
    type(1027, QStringLiteral("32"));
    EXPECT_EQ(validate(), 0);
    EXPECT_EQ(p->focusId(), 1027);
    EXPECT_EQ(str(lastError()), "The bit number may be at most 31.");
    type(1027, QStringLiteral("31"));
    EXPECT_EQ(validate(), 1) << "through the station's array: no kind rule";
    module->function<PlcSaveFn>("Save")(page, &pc, &ctx);
    EXPECT_EQ(ctx.bitIndex, 31);
}

TEST_F(NetrunPcPageTest, OnlyABitFlipsToTheStationsArrayAndAnUnsetIndexStaysUnset)
{
    pcHost.arrayPc.CommonID = 40;
    pcHost.arrayPc.Length = 32;
    sVpcTemp context;
    context.arrayLength = 32;
    context.arrayPcId = 40;
    context.bitIndex = -1;
    CPagePLC___Netrun* p = open(1, context);
    qobject_cast<QAbstractButton*>(GetDlgItem(page, 2023))->click();
    EXPECT_EQ(p->arrayChoice(), 0) << "a digital connection stays its own";

    context.bitIndex = 0;
    // Mode 8 may switch, so the first click leaves the page on a connection of its own, which
    // gives the flip back below something to do.
    p = open(8, context);
    qobject_cast<QAbstractButton*>(GetDlgItem(page, 2022))->click();
    ASSERT_EQ(p->arrayChoice(), 0);
    ctx.bitIndex = -1;
    // The host's context says no bit is chosen: flipping back leaves the index unset.
    module->function<PlcLoadFn>("Load")(page, &pc, &ctx, 5);
    qobject_cast<QAbstractButton*>(GetDlgItem(page, 2023))->click();
    EXPECT_EQ(p->arrayChoice(), 1);
    // An index of -1 is shown as an empty field rather than as a number.
    EXPECT_TRUE(edit(1027)->text().isEmpty());
    EXPECT_EQ(validate(), 0) << "an unset index is no bit of the array";
    EXPECT_EQ(p->focusId(), 1027);
}

}  // namespace

namespace {

extern "C" void* netrunNoCallbacks(const char*) { return nullptr; }

// Without any callback of the program the driver page is made, shown and stored; the device's
// rows decide whether the cycle time and the parameters are shown.
TEST(NetrunBareDriverPageTest, TheDevicesRowsDecideWhatIsShownAndHiddenRowsAreStoredAsLoaded)
{
    viewTestApp();
    auto pack = std::make_shared<LanguagePack>();
    ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
    setCurrentLanguagePack(pack);
    NetrunFolder folder;
    std::unique_ptr<Module> module =
        Module::open(folder.path(QStringLiteral("PLC___Netrun.so")).toStdString(), nullptr, Module::Unload::Never);
    ASSERT_TRUE(module);
    ASSERT_EQ(module->function<PlcAttachHostFn>("AttachHost")(&netrunNoCallbacks), 0);
    struct Case {
        int rows[2];
    } cases[] = {{{1, 1}}, {{0, 0}}};
    for (const Case& c : cases) {
        QWidget* page = module->function<PlcCreateDriverPageFn>("CreateDriverPage")(nullptr, 0);
        ASSERT_NE(page, nullptr);
        svDRIVER d;
        d.ProtocolType = 1007;
        d.Baudrate = QStringLiteral("K-1062731766");
        d.StationNo = QStringLiteral("K40");
        d.Parameter2 = QStringLiteral("K12");
        int rows[2] = {c.rows[0], c.rows[1]};
        sPlcDriverInit init;
        init.rows = rows;
        EXPECT_EQ(module->function<PlcLoadDriverFn>("LoadDriver")(page, &d, &init, 0), 0);
        svDRIVER stored;
        // LoadDriver alone is not enough: saving returns 0 until the init message has arrived, and
        // 1 further down.
        EXPECT_EQ(module->function<PlcSaveDriverFn>("SaveDriver")(page, &stored), 0) << "not set up yet";
        PlcPageMessage setUp(PLC_PAGE_INITDIALOG, 0, 0);
        QCoreApplication::sendEvent(page, &setUp);
        page->show();
        // isVisible() is true only once the page itself is shown, hence the show() above. The
        // first row flag governs 2046 and 2035, the second 1058.
        EXPECT_EQ(GetDlgItem(page, 2046)->isVisible(), c.rows[0] != 0);
        EXPECT_EQ(GetDlgItem(page, 2035)->isVisible(), c.rows[0] != 0);
        EXPECT_EQ(GetDlgItem(page, 1058)->isVisible(), c.rows[1] != 0);
        PlcPageMessage leaving(PLC_PAGE_KILLACTIVE, 0, 0);
        QCoreApplication::sendEvent(page, &leaving);
        EXPECT_EQ(leaving.result, 1);
        EXPECT_EQ(module->function<PlcSaveDriverFn>("SaveDriver")(page, &stored), 1);
        EXPECT_EQ(str(stored.Baudrate), "K-1062731766");
        // In the {0, 0} round 1058 is hidden, yet K40 comes back as loaded; a control out of sight
        // must not blank its part of the record.
        EXPECT_EQ(str(stored.StationNo), "K40");
        EXPECT_EQ(str(stored.Parameter2), "K12");
        // Created without a parent, so the test owns the page; it is deleted while the library's
        // pointer is still held.
        delete page;
    }
    setCurrentLanguagePack(nullptr);
}

}  // namespace
