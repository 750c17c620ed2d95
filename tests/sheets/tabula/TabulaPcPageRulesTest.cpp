// PLC___Tabula's PLC-variable page against a host of the test's own: the checks behind
// Validate, the store, the array choice, loading without marking the page modified, the
// format list and the station a station sheet names.
#include "QStringPrint.h"
#include "CPagePLC___Tabula.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "Module.h"
#include "TabulaFolder.h"
#include "ViewFixture.h"
#include "plc_api.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// What the host saw and what it answers.
struct FakeHost {
    QList<std::pair<unsigned, QString>> messages;  // text id, first insert
    int modifiedCalls = 0;
    // The switches are set by a test before the step that needs them; the callbacks read them at
    // the time of the call.
    bool createsArray = false;
    bool sheetNamesStation = false;
    bool offersTitles = false;
    // What fakeTitles returns. It fills in the titles in either case, so 0 means titles that are
    // there but must not be used.
    int titlesAnswer = 1;
    // The one record this host can look up, found by its CommonID.
    svPC arrayPc;
};
// The callbacks are plain C functions without a context argument for the host, so they share this
// object; SetUp replaces it before each test.
FakeHost host;

// Shows nothing and records the text id with a copy of the first insert. A null insert is kept as
// an empty string.
extern "C" int fakeDisplay(unsigned id, unsigned, unsigned, const QString* text1, const QString*, const QString*, void*)
{
    host.messages.append({id, text1 ? *text1 : QString()});
    return 1;
}
extern "C" int fakeSetModified(QWidget*, int)
{
    ++host.modifiedCalls;
    return 1;
}
// Ids of 0 or less are refused before the comparison, so they find nothing even if arrayPc carries
// the same number. On failure the buffer is left as it was.
extern "C" int fakeGetPc(QWidget*, int id, svPC* buffer)
{
    if (id <= 0 || id != host.arrayPc.CommonID)
        return 0;
    *buffer = host.arrayPc;
    return 1;
}
// Returns nothing, so success shows in the context alone: arrayPcId becomes 77 and arrayLength 32.
// The same id goes into arrayPc, so that fakeGetPc finds the new array. Without createsArray the
// context stays as it was.
extern "C" void fakeCreateArray(QWidget*, svPC*, sVpcTemp* context)
{
    if (!host.createsArray)
        return;
    host.arrayPc.CommonID = 77;
    host.arrayPc.Length = 32;
    host.arrayPc.PcInfo = QStringLiteral("D50; 32 Bits");
    context->arrayLength = 32;
    context->arrayPcId = 77;
}
// Answers 1 whether or not it names a station; the context is changed only when sheetNamesStation
// is set.
extern "C" int fakeSetVpcTemp(QWidget*, svPC*, sVpcTemp* context)
{
    if (host.sheetNamesStation) {
        context->stationNo = 7;
        context->stationName = QStringLiteral("S7");
    }
    return 1;
}
// Fills ten titles, T1 at index 0 to T10 at index 9, before it answers. The caller's array must
// have room for all ten.
extern "C" int fakeTitles(QWidget*, QString* titles)
{
    for (int i = 0; i < 10; ++i)
        titles[i] = QStringLiteral("T%1").arg(i + 1);
    return host.titlesAnswer;
}
extern "C" void* fakeLookup(const char* name)
{
    // Decided by the switch at the time of the lookup. Attach runs once, before a test can set
    // offersTitles, so the switch counts only where the plug-in asks for this name again later.
    if (qstrcmp(name, "g_PcGetDefaultPcTitles") == 0)
        return host.offersTitles ? reinterpret_cast<void*>(&fakeTitles) : nullptr;
    const std::pair<const char*, void*> table[] = {
        {"g_DisplayUserMessage", reinterpret_cast<void*>(&fakeDisplay)},
        {"g_PcOnSetModified", reinterpret_cast<void*>(&fakeSetModified)},
        {"g_PcGetPcByID", reinterpret_cast<void*>(&fakeGetPc)},
        {"g_PcCreateBitarrayPc", reinterpret_cast<void*>(&fakeCreateArray)},
        {"g_PcSetVpcTempStructure", reinterpret_cast<void*>(&fakeSetVpcTemp)},
    };
    // Compares the characters and not the pointers, because the plug-in's string literals lie at
    // other addresses than the ones here.
    for (const auto& [key, fn] : table)
        if (qstrcmp(key, name) == 0)
            return fn;
    return nullptr;
}

// Adds the keys that the tests below depend on, each directly under its section header. Most
// patterns include the CR LF after the header, so the text must have such line ends, and a missing
// header would leave its keys out without notice.
QString withFixtureKeys(QString text)
{
    text.replace(QStringLiteral("[GB_]"), QStringLiteral("[GB_]\r\nTrigBitField=Trigger bit at most %d"));
    // Shared by the modes 2, 16 and 32, the three in which the trigger bit test types into the
    // field.
    const QString trigger = QStringLiteral("ShowTrigBit=010040100012\r\n");
    text.replace(QStringLiteral("[Values2]\r\n"),
                 QStringLiteral("[Values2]\r\n") + trigger
                     + QStringLiteral("ShowFrmt=010070100012\r\nFrmt=x 8-bit@16-bit@@32-bit\r\n"));
    // The next message bit past 15 moves on to the next offset's bit 0.
    text.replace(QStringLiteral("[Values8]\r\n"),
                 QStringLiteral("[Values8]\r\nNextMsgBit=<M>20,ErrM\r\nRead20=(1,5)[0,65535]#Var1,21,ErrOffs\r\n"
                                "Read21=?[#Bit][15],22,0,0\r\nRead22=COffsNext,23\r\nRead23=CBitZero,0\r\n"
                                "COffsNext=#Off=#Off+1\r\nCBitZero=#Bit=0\r\n"));
    for (const char* section : {"[Values16]\r\n", "[Values32]\r\n"})
        text.replace(QLatin1StringView(section), QLatin1StringView(section) + trigger);
    return text;
}

// The folder and the attached library are shared by the suite, while page, record and context
// belong to one test. A test calls open() first, then types into controls, and finally calls the
// exports with the same page.
class TabulaPcPageRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewTestApp();
        folder = new TabulaFolder(protocolList({{"Tabula fixture", 1103, "TABFIX"}}));
        folder->addProfile(QStringLiteral("TABFIX.Prf"), [](QString text) {
            // Converts only a text that has no CR LF yet; otherwise each line end would get a
            // second CR and the section patterns would no longer match.
            if (!text.contains(QStringLiteral("\r\n")))
                text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            return withFixtureKeys(text);
        });
        // release() hands the module to the static pointer, so it stays attached from test to
        // test.
        module = Module::open(folder->path(QStringLiteral("PLC___Tabula.so")).toStdString(), nullptr,
                              Module::Unload::Never)
                     .release();
        ASSERT_TRUE(module);
        ASSERT_EQ(module->function<PlcAttachHostFn>("AttachHost")(&fakeLookup), 0);
    }
    void SetUp() override
    {
        // Ends the test here if the library did not open, before anything is called through the
        // null module.
        ASSERT_TRUE(module);
        auto pack = std::make_shared<LanguagePack>();
        // The expected messages are written in English, so this pack has to be current before a
        // page loads its texts.
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        host = FakeHost();
    }
    void TearDown() override
    {
        // The page goes first, while the language pack it was built with is still set. Without a
        // page the delete does nothing.
        delete page;
        setCurrentLanguagePack(nullptr);
    }
    // A page of the mode with the record loaded as an edited PC and the dialog set up.
    CPagePLC___Tabula* open(int mode, sVpcTemp context = sVpcTemp(), int editedId = 5)
    {
        delete page;
        // Record and context are members because a test hands the same two to Save or to another
        // Load after this function has returned.
        pc = svPC();
        pc.CommonID = editedId;
        pc.DriverID = 3;
        pc.StationID = 4;
        pc.PcType = qint16(mode);
        ctx = context;
        page = module->function<PlcCreatePcPageFn>("CreatePcPage")(nullptr, 0, mode, 0);
        module->function<PlcLoadFn>("Load")(page, &pc, &ctx, editedId);
        PlcPageMessage init(PLC_PAGE_INITDIALOG, 0, 0);
        // sendEvent delivers at once, so the controls are filled when open() returns.
        QCoreApplication::sendEvent(page, &init);
        // Only the plug-in's own accessors, compiled into this test from its header.
        return static_cast<CPagePLC___Tabula*>(page);
    }
    // The id must belong to a line edit, as the cast is not checked. Outside a load the page takes
    // the new text for an edit by the user.
    void type(int id, const QString& text) { qobject_cast<QLineEdit*>(GetDlgItem(page, id))->setText(text); }
    int validate() { return module->function<PlcValidateFn>("Validate")(page); }
    // The first insert of the latest message, or empty if there was none. The plug-in passes its
    // finished error text as that insert.
    QString lastError() const { return host.messages.isEmpty() ? QString() : host.messages.back().second; }

    static inline TabulaFolder* folder = nullptr;
    static inline Module* module = nullptr;
    QWidget* page = nullptr;
    svPC pc;
    sVpcTemp ctx;
};

TEST_F(TabulaPcPageRulesTest, TriggerBitsPassUpToTheirArrayAndWithoutOneOnlyInArrayPages)
{
    struct Case {
        int mode;
        qint16 triggerLength;
        const char* trigger;
        bool passes;
    };
    // With a trigger length of 8 the limit is inclusive: 8 passes and 9 fails. At -1 there is no
    // array: 0 passes in the modes tried, while 3 fails in mode 2 and passes in 16 and 32.
    const Case cases[] = {{2, 8, "8", true},  {2, 8, "9", false},  {2, -1, "0", true}, {16, -1, "0", true},
                          {2, -1, "3", false}, {16, -1, "3", true}, {32, -1, "3", true}};
    for (const Case& c : cases) {
        sVpcTemp context;
        context.triggerLength = c.triggerLength;
        CPagePLC___Tabula* p = open(c.mode, context);
        type(1009, QLatin1StringView(c.trigger));
        // Drops what opening and typing may have reported, so the last message belongs to the
        // check.
        host.messages.clear();
        EXPECT_EQ(validate(), c.passes ? 1 : 0) << c.mode << " " << c.triggerLength << " " << c.trigger;
        if (!c.passes) {
            EXPECT_EQ(p->focusId(), 1009);
            // A length of -1 is reported as a limit of 0, hence the qMax.
            EXPECT_EQ(str(lastError()), "Trigger bit at most " + std::to_string(qMax<int>(0, c.triggerLength)));
        }
    }
}

TEST_F(TabulaPcPageRulesTest, NumbersBeyondTheirFieldsFailWithTheirTextsOnTheirControls)
{
    struct Case {
        int control;
        const char* text;
        int failsOn;
        const char* message;
    };
    // 65535 is the largest number of 16 bits, so 65536 is the first to fail. 4294967295 fits into
    // 32 bits without a sign, but would turn into -1 in a signed number. A failsOn of 0 means that
    // the check passes and no control is named.
    const Case cases[] = {{1007, "65535", 0, ""},
                          {1007, "65536", 1007, "The length may be at most 65535."},
                          {1026, "65535", 0, ""},
                          {1026, "65536", 1026, "The cycle time may be at most 65535."},
                          {1024, "4294967295", 1024, "The value 4294967295 is too large for this field."},
                          {1014, "4294967295", 1014, "The value 4294967295 is too large for this field."}};
    for (const Case& c : cases) {
        CPagePLC___Tabula* p = open(2);
        type(c.control, QLatin1StringView(c.text));
        host.messages.clear();
        EXPECT_EQ(validate(), c.failsOn == 0 ? 1 : 0) << c.control << " " << c.text;
        EXPECT_EQ(p->focusId(), c.failsOn);
        if (c.failsOn != 0) {
            ASSERT_FALSE(host.messages.isEmpty());
            // The messages share the text id 1171; what went wrong is in the insert alone.
            EXPECT_EQ(host.messages.back().first, 1171u);
            EXPECT_EQ(str(lastError()), c.message);
        }
    }
}

TEST_F(TabulaPcPageRulesTest, ArrayBitsAreCheckedAgainstTheArrayAndStoredInTheContext)
{
    // The id matches the context's arrayPcId, so the page can fetch this array from the host; its
    // 32 bits are numbered 0 to 31.
    host.arrayPc.CommonID = 40;
    host.arrayPc.Length = 32;
    sVpcTemp context;
    context.arrayLength = 32;
    context.arrayPcId = 40;
    // An index of 0 or more opens the page as a bit of the array, -1 as a PC of its own.
    context.bitIndex = 3;
    CPagePLC___Tabula* p = open(8, context);
    // A control of a hidden window counts as not visible, so without this the checks for hidden
    // controls would pass for the wrong reason.
    page->show();
    EXPECT_EQ(p->arrayChoice(), 1);
    for (int id : {2050, 1007, 1008, 1006, 1024, 2051, 2026, 1009, 1014, 1015})
        EXPECT_FALSE(GetDlgItem(page, id)->isVisible()) << id << " hidden for a bit of the array";
    EXPECT_TRUE(GetDlgItem(page, 1027)->isVisible());

    type(1027, QStringLiteral("32"));
    EXPECT_EQ(validate(), 0);
    EXPECT_EQ(p->focusId(), 1027);
    EXPECT_EQ(str(lastError()), "The bit number may be at most 31.");
    type(1027, QStringLiteral("31"));
    EXPECT_EQ(validate(), 1);
    // Save follows a check that passed, which took the typed 31 over from the control.
    module->function<PlcSaveFn>("Save")(page, &pc, &ctx);
    EXPECT_EQ(ctx.bitIndex, 31);
    EXPECT_NE(pc.State & 0x4000, 0) << "a bit of the array";

    // An own PC of mode 8: no bit of the array, and the bit name a blank.
    sVpcTemp own;
    own.bitIndex = -1;
    // open() has deleted the first page, so p has to be set again.
    p = open(8, own);
    EXPECT_EQ(p->arrayChoice(), 0);
    ASSERT_EQ(validate(), 1);
    module->function<PlcSaveFn>("Save")(page, &pc, &ctx);
    EXPECT_EQ(ctx.bitIndex, -1);
    EXPECT_EQ(str(ctx.bitName), " ");
}

TEST_F(TabulaPcPageRulesTest, ChoosingTheArrayBitMakesTheArrayOrFallsBackToAnOwnPc)
{
    for (bool creates : {true, false}) {
        // The first round leaves an array with id 77 in the host; a fresh host keeps it out of the
        // second.
        host = FakeHost();
        host.createsArray = creates;
        sVpcTemp context;
        context.bitIndex = -1;
        CPagePLC___Tabula* p = open(8, context);
        page->show();
        auto* arrayBit = qobject_cast<QAbstractButton*>(GetDlgItem(page, 2023));
        auto* ownPc = qobject_cast<QAbstractButton*>(GetDlgItem(page, 2022));
        ASSERT_TRUE(arrayBit && ownPc);
        // click() runs the page's handler before it returns, so the array has been asked for by
        // the next line. If none came, the page sets the buttons back to the own PC.
        arrayBit->click();
        EXPECT_EQ(p->arrayChoice(), creates ? 1 : 0) << creates;
        EXPECT_EQ(arrayBit->isChecked(), creates);
        EXPECT_EQ(ownPc->isChecked(), !creates);
        if (creates) {
            EXPECT_EQ(str(qobject_cast<QLineEdit*>(GetDlgItem(page, 1027))->text()), "0");
            EXPECT_FALSE(GetDlgItem(page, 2050)->isVisible());
        }
    }
}

TEST_F(TabulaPcPageRulesTest, LoadingNeverMarksThePageModifiedTheUsersEditDoesOnce)
{
    open(2);
    // Leaves out whatever opening the page reported.
    host.modifiedCalls = 0;
    PlcPageMessage begin(PLC_MSG_BEGIN_LOAD, 0, 0);
    QCoreApplication::sendEvent(page, &begin);
    pc.Adr_Offs = 12;
    module->function<PlcLoadFn>("Load")(page, &pc, &ctx, 5);
    // Stands for a control that is filled during the load: between the begin and end messages a
    // changed text is not reported.
    type(1024, QStringLiteral("12"));
    PlcPageMessage end(PLC_MSG_END_LOAD, 0, 0);
    QCoreApplication::sendEvent(page, &end);
    EXPECT_EQ(host.modifiedCalls, 0);
    type(1024, QStringLiteral("13"));
    // The second edit changes the text again, but the page has been reported as modified already,
    // so the count stays at 1.
    type(1024, QStringLiteral("14"));
    EXPECT_EQ(host.modifiedCalls, 1);
}

TEST_F(TabulaPcPageRulesTest, TheFormatListCountsEveryAt)
{
    open(2);
    auto* format = qobject_cast<QComboBox*>(GetDlgItem(page, 2051));
    ASSERT_TRUE(format);
    QStringList texts;
    QList<int> data;
    for (int i = 0; i < format->count(); ++i) {
        texts.append(format->itemText(i));
        data.append(format->itemData(i).toInt());
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("8-bit"), QStringLiteral("16-bit"), QStringLiteral("32-bit")}));
    // The numbers are positions between the @ signs. 8-bit is 0 and 16-bit is 1; the empty entry
    // between the two @ takes number 2 without being listed, so 32-bit gets 3.
    EXPECT_EQ(data, (QList<int>{0, 1, 3}));
}

TEST_F(TabulaPcPageRulesTest, AnArrayPageShowsTheStationTheSheetNamesOnActivation)
{
    open(16);
    // Set after the page is open, so the station can only arrive with the activation message.
    host.sheetNamesStation = true;
    PlcPageMessage active(PLC_PAGE_SETACTIVE, 0, 0);
    QCoreApplication::sendEvent(page, &active);
    EXPECT_EQ(str(qobject_cast<QLineEdit*>(GetDlgItem(page, 1016))->text()), "7");
    EXPECT_EQ(str(qobject_cast<QComboBox*>(GetDlgItem(page, 1206))->currentText()), "S7");
}

}  // namespace

namespace {

TEST_F(TabulaPcPageRulesTest, AnswerMinus5CopiesThePagesRecord)
{
    open(2);
    type(1024, QStringLiteral("321"));
    svPC copy;
    sPlcPageRecord data{page, &copy};
    auto answer = module->function<PlcGetPlcAnswerFn>("GetPlcAnswer");
    // The typed offset has not been saved at this point, so the answer has to read the controls
    // before it copies the record.
    EXPECT_EQ(answer(-5, &data), 1007);
    EXPECT_EQ(copy.Adr_Offs, 321) << "the check took the typed offset into the copy";
    EXPECT_EQ(copy.StationID, 4);
    // A plain widget is no page of this plug-in: the answer is 0, as it is for a null pointer.
    QWidget other;
    sPlcPageRecord foreign{&other, &copy};
    EXPECT_EQ(answer(-5, &foreign), 0);
    EXPECT_EQ(answer(-5, nullptr), 0);
}

}  // namespace

namespace {

// The host loads the next bit of a series as the same address with the bit one higher; the
// profile's NextMsgBit rules carry bit 16 over to the next offset, and leave other loads alone.
TEST_F(TabulaPcPageRulesTest, NextMessageBitRunsTheProfilesRulesOnlyForTheNextBitOfASeries)
{
    struct Case {
        qint32 bit, nextBit;
        qint32 offsAfter, bitAfter;
    };
    // From 15 to 16 is one step, so the rules run, and 16 lies beyond 15: offset 10 becomes 11 and
    // the bit 0. From 3 to 4 they run too, but 4 is in range and stays. From 3 to 5 is no single
    // step.
    const Case cases[] = {{15, 16, 11, 0}, {3, 4, 10, 4}, {3, 5, 10, 5}};
    for (const Case& c : cases) {
        sVpcTemp context;
        context.bitIndex = -1;
        CPagePLC___Tabula* p = open(8, context);
        // Sets offset and bit anew each time, so the two loads of a case differ in nothing but the
        // bit.
        auto load = [&](qint32 bit) {
            pc.Adr_Offs = 10;
            pc.Adr_Bit = bit;
            ctx.bitIndex = -1;
            module->function<PlcLoadFn>("Load")(page, &pc, &ctx, 5);
        };
        // The page compares the second load with this one to recognise the next bit of a series.
        load(c.bit);
        EXPECT_EQ(str(qobject_cast<QLineEdit*>(GetDlgItem(page, 2050))->text()), "M10");
        load(c.nextBit);
        // Read from the page's own record, since the rules work on that one.
        EXPECT_EQ(p->recordCopy().Adr_Offs, c.offsAfter) << c.bit << " -> " << c.nextBit;
        EXPECT_EQ(p->recordCopy().Adr_Bit, c.bitAfter) << c.bit << " -> " << c.nextBit;
    }
}

}  // namespace

TEST_F(TabulaPcPageRulesTest, TheProgramsTitlesCaptionTheSharedControlsAndFieldsWithoutAProfileCaption)
{
    // Reads the caption by the kind of control. A missing control and one of another kind both
    // give the marker text, so a comparison fails instead of crashing.
    auto text = [this](int id) {
        QWidget* w = GetDlgItem(page, id);
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        auto* box = qobject_cast<QGroupBox*>(w);
        return box ? box->title() : QStringLiteral("<missing>");
    };
    struct Case {
        bool offered;
        int answer;
        QString name, cycle, ownPc, arrayBit, comment, addressBox, station, length;
    };
    // The first two cases differ in the length caption alone: once the host offers the function,
    // text 121 is used even if the answer is 0. In the third the titles apply, counted from 1, so
    // the cycle's T4 is titles[3]. The station takes text 21005 there.
    const Case cases[] = {
        {false, 1, loadText(81429), loadText(81404), loadText(81426), loadText(81427), loadText(81405),
         loadText(81425), loadText(81423), loadText(81431)},
        {true, 0, loadText(81429), loadText(81404), loadText(81426), loadText(81427), loadText(81405),
         loadText(81425), loadText(81423), loadText(121)},
        {true, 1, "T1", "T4", "T6", "T7", "T8", "T9", loadText(21005), loadText(121)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offered << " " << c.answer);
        // Both switches are set before open(), because the captions are chosen while the page is
        // set up.
        host.offersTitles = c.offered;
        host.titlesAnswer = c.answer;
        open(8);
        EXPECT_EQ(str(text(2348)), str(c.name));
        EXPECT_EQ(str(text(1286)), str(c.cycle));
        EXPECT_EQ(str(text(2022)), str(c.ownPc));
        EXPECT_EQ(str(text(2023)), str(c.arrayBit));
        EXPECT_EQ(str(text(1437)), str(c.comment));
        EXPECT_EQ(str(text(2040)), str(c.addressBox));
        EXPECT_EQ(str(text(2025)), str(c.station));
        EXPECT_EQ(str(text(2007)), str(c.length));
        EXPECT_EQ(str(text(2024)), "Data register") << "the profile's caption wins";
    }
}
