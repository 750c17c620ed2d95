// The g_Pc* callbacks a plug-in's PLC-variable page calls, on a page model with a host handle.
#include "PcFixture.h"

#include "Database.h"
#include "HostFunctions.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "PcCallbacks.h"
#include "PrivateProfile.h"
#include "PropertyEntries.h"
#include "SheetProtocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// Adds what the callback tests need beyond the drivers and pages of the base: counting message
// boxes, making and reading a station's symbol database, and finding the handle of the loaded
// plug-in.
class PcCallbackTest : public PcFixture {
protected:
    // Boxes showing message id with one insert.
    int messagesWith(unsigned id, const QString& insert) const
    {
        int n = 0;
        // The expected text is built from the language pack and compared whole, so a box with the
        // same message but another insert does not count.
        const QString text = formatMessage(loadText(id), {insert});
        for (const auto& p : prompts.prompts())
            n += p.text == text;
        return n;
    }
    void makeSymbolDatabase(const QString& stationName, int base)
    {
        // An ASSERT in this helper ends the helper alone, and the calling test runs on. With base
        // 1 both tables hold a row 'Sym' with Adr_Base 1 and a row with an empty name and Adr_Base
        // 5; the second shows what a conversion does with unnamed rows.
        dao::Error error;
        auto db = dao::Database::create(doc->GetProjectFolder() + QStringLiteral("Symbol_%1.mdb").arg(stationName), &error);
        ASSERT_TRUE(db);
        for (const char* table : {"Symbol_Base", "Symbol_Offs"}) {
            ASSERT_TRUE(db->execute(QByteArray("CREATE TABLE \"") + table
                                        + "\" (Symbolname TEXT, Status INTEGER, Adr_Type INTEGER, Adr_Base INTEGER,"
                                          " Adr_Offs INTEGER, Adr_Frmt INTEGER, Adr_Bit INTEGER)",
                                    &error));
            ASSERT_TRUE(db->execute(QByteArray("INSERT INTO \"") + table + "\" VALUES ('Sym', 0, 0, "
                                        + QByteArray::number(base) + ", 0, 0, 0), ('', 0, 0, 5, 0, 0, 0)",
                                    &error));
        }
    }
    QList<qint64> symbolBases(const QString& stationName)
    {
        // Read-only access lets the check read a file without write permission too. If the
        // database or the query cannot be opened the list comes back empty, which fails the
        // comparison in the test.
        dao::Error error;
        auto db = dao::Database::open(doc->GetProjectFolder() + QStringLiteral("Symbol_%1.mdb").arg(stationName), &error,
                                      dao::Database::Access::ReadOnly);
        QList<qint64> bases;
        // Row order is insertion order here, so the named symbol comes first and the unnamed row
        // second.
        auto st = db ? db->privateStatement("SELECT Adr_Base FROM \"Symbol_Base\" ORDER BY rowid", &error) : nullptr;
        while (st && st->step() == SQLITE_ROW)
            bases << st->columnInt(0);
        return bases;
    }
    void* pluginHandle()
    {
        const QByteArray path = QFile::encodeName(plugins.filePath(QStringLiteral("PLC___pcpage.so")));
        // RTLD_NOLOAD gives a handle only when the library is already in the process, otherwise
        // null. It also raises the reference count, so dlclose takes that one back; the returned
        // value stays usable because the earlier load still holds the library.
        void* handle = dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle;
    }
};

// The station sheet's side of the protocol, as the page asks it.
class StationSheetDouble final : public SheetInterface {
public:
    int OnSheetApply(int) override { return 1; }
    int OnSheetLoad(qint32, int) override { return 0; }
    QString OnGetName() override { return QStringLiteral("S"); }
    // A page that was set up with this sheet takes its station from here when the record names
    // none.
    qint32 OnGetStationId() override { return stationId; }
    int OnGetLinkNo() override { return linkNo; }
    qint32 stationId = 0;
    int linkNo = -1;
};

// The same record and context go through all the calls. Since the callback writes the station it
// finds back into the record, StationID is set to 0 before a step that is to search again;
// otherwise the station of the step before would simply be used.
TEST_F(PcCallbackTest, ContextFindsTheStation)
{
    const qint32 s1 = addStation(driverA, QStringLiteral("S1"), 4);
    const qint32 s2 = addStation(driverA, QStringLiteral("S2"), 9);
    const qint32 single = addStation(driverB, QStringLiteral("Only"), 6);
    const qint32 id = addPc(QStringLiteral("Saved"), driverA, s1);
    PcPageModel& m = page(2);
    ASSERT_EQ(m.LoadPc(id, -1), 0);
    QWidget* host = m.hostPage();
    sVpcTemp context;

    svPC record = m.record;
    record.StationID = 0;  // the ids the page loaded stand in
    ASSERT_EQ(g_PcSetVpcTempStructure(host, &record, &context), 1);
    EXPECT_EQ(record.StationID, s1);
    EXPECT_EQ(context.stationNo, 4);
    EXPECT_EQ(str(context.stationName), "S1");

    // The page behind this host still holds s1, a station of driverA, but the expected station is
    // the one of driverB: the driver in the record passed in decides.
    record.DriverID = driverB;  // a driver with one station gives it
    record.StationID = 0;
    g_PcSetVpcTempStructure(host, &record, &context);
    EXPECT_EQ(record.StationID, single);
    EXPECT_EQ(context.stationNo, 6);

    record.DriverID = driverA;  // two stations: none chosen, defaults stay
    record.StationID = 0;
    m.record.DriverID = 0;
    // A new connection has no saved station to fall back on, and driverA has both S1 and S2, so
    // the search ends without a result. The name is then a single blank, not an empty text.
    PcPageModel& fresh = page(2, 32898);
    ASSERT_EQ(fresh.LoadPc(0, 0), 0);
    g_PcSetVpcTempStructure(fresh.hostPage(), &record, &context);
    EXPECT_EQ(record.StationID, 0);
    EXPECT_EQ(context.stationNo, -1);
    EXPECT_EQ(str(context.stationName), " ");

    StationSheetDouble sheet;  // inside the station sheet its station counts
    sheet.stationId = s2;
    PcPageModel& inStation = page(16, 32898);
    // page() has already run Setup without a sheet; this second call attaches the double. With two
    // stations on driverA it is the sheet's id that settles the choice.
    inStation.Setup(doc.get(), &sheet, 16, 0, 0, 1, QStringLiteral("S2"), 1);
    ASSERT_EQ(inStation.LoadPc(0, driverA), 0);
    record.StationID = 0;
    g_PcSetVpcTempStructure(inStation.hostPage(), &record, &context);
    EXPECT_EQ(record.StationID, s2);
    EXPECT_EQ(context.stationNo, 9);

    record.StationID = 123456;  // a station that is gone leaves the defaults
    g_PcSetVpcTempStructure(host, &record, &context);
    // The context still held number 9 from the call before, so -1 shows that the defaults are
    // written again on a failed search and old values do not remain.
    EXPECT_EQ(context.stationNo, -1);
    EXPECT_EQ(context.arrayPcId, 0);

    // Without a host there is no page model to ask, and the result is 0 instead of 1.
    EXPECT_EQ(g_PcSetVpcTempStructure(nullptr, &record, &context), 0);
}

TEST_F(PcCallbackTest, StationNumberMatchesTheExactNameWithinTheDriver)
{
    const qint32 press = addStation(driverA, QStringLiteral("Press"), 3);
    addStation(driverA, QStringLiteral("press"), 4);
    addStation(driverB, QStringLiteral("Oven"), 5);
    PcPageModel& m = page(2);
    ASSERT_EQ(m.LoadPc(addPc(QStringLiteral("P"), driverA), -1), 0);
    // The near misses are a shortened name, a name with a trailing blank and a station that
    // belongs to driverB. The station "press" of the same driver differs from the wanted one in
    // case alone.
    const QString names[] = {QStringLiteral("Press"), QStringLiteral("Pres"), QStringLiteral("Press "),
                             QStringLiteral("Oven")};
    // A hit packs two values into one int: the station id plus the station number times 65536, so
    // number 3 adds 196608. A miss gives -1.
    const int expected[] = {press + 3 * 65536, -1, -1, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g_PcGetStationNo(m.hostPage(), &names[i], driverA), expected[i]) << str(names[i]);
    // The connection was stored without a station, so this id was set by the first lookup, and the
    // three misses after it did not clear it.
    EXPECT_EQ(m.record.StationID, press);
}

TEST_F(PcCallbackTest, LinkNumberAndPortType)
{
    svPORT port;
    doc->recordset(TabPort)->Read(0, &port);
    port.CommonID = doc->GetNewMasterID();
    port.PortType = 601;
    ASSERT_EQ(doc->recordset(TabPort)->Write(port.CommonID, &port), 0);
    svDRIVER d;
    ASSERT_EQ(doc->recordset(TabDriver)->Read(driverA, &d), 0);
    // The port is reached through the driver: record, driver, PortID, port row. Without this link
    // the type 601 would not be found.
    d.PortID = port.CommonID;
    ASSERT_EQ(doc->recordset(TabDriver)->Write(driverA, &d), 0);
    svSTATION s = station(addStation(driverA, QStringLiteral("L"), 2, 7));
    s.LineNo = 3;
    writeStation(s);

    PcPageModel& m = page(2);
    ASSERT_EQ(m.LoadPc(addPc(QStringLiteral("P"), driverA, s.ID), -1), 0);
    doc->setCurrentObjectType(0);
    EXPECT_EQ(g_PcGetPortType(m.hostPage()), 601);
    // Port 600-603 and a plug-in without station links: link and line number together.
    EXPECT_EQ(g_PcGetStationLinkNo(m.hostPage()), 7 * 65536 + 3);
    // The variable switches the test plug-in to station links. It runs in this process, so a
    // change here takes effect on the next call, and the link number then comes back alone.
    qputenv("PCPAGE_LINK", "1");
    EXPECT_EQ(g_PcGetStationLinkNo(m.hostPage()), 7);
    qunsetenv("PCPAGE_LINK");
    // Without a station (the driver has two, none chosen): no link, and 0 on such a port.
    addStation(driverA, QStringLiteral("M"), 5);
    PcPageModel& none = page(2);
    ASSERT_EQ(none.LoadPc(addPc(QStringLiteral("Q"), driverA), -1), 0);
    EXPECT_EQ(g_PcGetStationLinkNo(none.hostPage()), 0);
    // Removing the driver removes the way to the port as well. The port type becomes 0, and a
    // missing station now gives -1 where it gave 0 on port 601.
    none.record.DriverID = 0;
    EXPECT_EQ(g_PcGetPortType(none.hostPage()), 0);
    EXPECT_EQ(g_PcGetStationLinkNo(none.hostPage()), -1);
}

TEST_F(PcCallbackTest, LengthChecksOfTheArrays)
{
    // Limits of the demo panel: error bits 16 to 512, status bits 16 to 256, family 2.
    const qint32 stationId = addStation(driverA, QStringLiteral("S1"), 1);
    svPC faults = pc(addPc(QStringLiteral("Faults"), driverA, stationId, 16));
    svERRORMSG msg;
    doc->recordset(TabErrorMsg)->Read(0, &msg);
    // The higher offset sets the shortest length that still holds all messages: bit 40 does not
    // fit into 32 bits but does into 48.
    for (auto [name, offset] : {std::pair{"Low", 3}, std::pair{"Overheat", 40}}) {
        msg.CommonID = doc->GetNewMasterID();
        msg.Name = QString::fromLatin1(name);
        msg.PVID = faults.CommonID;
        msg.BitOffset = offset;
        ASSERT_EQ(doc->recordset(TabErrorMsg)->Write(msg.CommonID, &msg), 0);
    }
    struct Case {
        int kind;
        int length;
        int accepted;
        const char* message;
    };
    // Kind 1 is refused at 32 because "Overheat" would be cut off, and at 600 because it is above
    // 512. Kind 3 is refused at 300, above 256, while length 0 passes. Kind 5 takes even 9999, so
    // no length check applies to it.
    const Case cases[] = {{1, 32, 0, "Overheat"}, {1, 48, 1, nullptr}, {1, 600, 0, "16"}, {3, 300, 0, "256"},
                          {3, 0, 1, nullptr},    {19, 24, 0, "64"},   {19, 48, 1, nullptr}, {5, 9999, 1, nullptr}};
    for (const Case& c : cases) {
        // Boxes pile up over the loop; clearing them makes the count below belong to this case.
        prompts.clear();
        faults.Length = qint16(c.length);
        EXPECT_EQ(PcDataExchangeHelper(faults, c.kind, doc.get()), c.accepted) << c.kind << " " << c.length;
        if (c.message) {
            // ASSERT rather than EXPECT, because the next statement reads element 0 and the list
            // must not be empty there.
            ASSERT_EQ(prompts.prompts().size(), 1);
            EXPECT_TRUE(prompts.prompts()[0].text.contains(QString::fromLatin1(c.message)))
                << str(prompts.prompts()[0].text);
        } else {
            EXPECT_TRUE(prompts.prompts().isEmpty());
        }
    }
    // A result of 0 means the length is accepted, which holds for 0 itself and for 16. The refused
    // length 8 gives one number when the second and third arguments are equal and another when
    // they differ.
    EXPECT_EQ(PcLengthRefusal(8, 16, 16), 8956u);
    EXPECT_EQ(PcLengthRefusal(8, 16, 512), 9000u);
    EXPECT_EQ(PcLengthRefusal(0, 16, 16), 0u);
    EXPECT_EQ(PcLengthRefusal(16, 16, 16), 0u);
}

TEST_F(PcCallbackTest, BitArrayThatExistsIsOpenedNotMadeAgain)
{
    const qint32 stationId = addStation(driverA, QStringLiteral("S1"), 1);
    svPC array = pc(addPc(QStringLiteral("Errors_S1"), driverA, stationId, 16, 1));
    array.Length = 32;
    array.Adr_Base = 70;
    writePc(array);
    svSTATION s = station(stationId);
    // The station row is what ties the array to its station; array kind 1 on the page looks at
    // this field.
    s.FaultBitArrayPCID = array.CommonID;
    writeStation(s);
    // Starts at -1 so that a stub that was never called cannot be mistaken for one that was given
    // an id.
    qint32 opened = -1;
    propertyEntries().OnPropertyPC = [&](CVisuDoc* d, int, int) {
        // Object id and command are read from the document during the call, since this is how the
        // callback tells the sheet what to open.
        opened = d->currentObjectId();
        EXPECT_EQ(d->currentCommand(), 32785);
        return opened;
    };
    PcPageModel& m = page(8);
    m.SetArrayKind(1);
    ASSERT_EQ(m.LoadPc(addPc(QStringLiteral("Bit"), driverA, stationId, 8), -1), 0);
    // Counted after the bit's own record was added, so any difference later would be a newly made
    // array.
    const int before = doc->recordset(TabPc)->GetRecordCount();
    sVpcTemp context;
    // The context has to be filled first: the create call receives it together with the record and
    // works for the station found here.
    g_PcSetVpcTempStructure(m.hostPage(), &m.record, &context);
    g_PcCreateBitarrayPc(m.hostPage(), &m.record, &context);
    EXPECT_EQ(messagesWith(85, loadText(51586)), 1);
    EXPECT_EQ(opened, array.CommonID);
    EXPECT_EQ(doc->recordset(TabPc)->GetRecordCount(), before);
    // The bit takes over the address of the array it lies on: 70 from the array record, where its
    // own record had none set.
    EXPECT_EQ(m.record.Adr_Base, 70);
    EXPECT_EQ(context.arrayLength, 32);
    EXPECT_EQ(doc->currentCommand(), 32785);
}

TEST_F(PcCallbackTest, MissingBitArrayIsMadeAfterTheQuestion)
{
    const qint32 stationId = addStation(driverA, QStringLiteral("S1"), 1);
    // The stub returns 0, so the test needs no real sheet when the new array is opened for
    // editing.
    propertyEntries().OnPropertyPC = [](CVisuDoc*, int, int) { return 0; };
    PcPageModel& m = page(8);
    m.SetArrayKind(3);
    ASSERT_EQ(m.LoadPc(addPc(QStringLiteral("Bit"), driverA, stationId, 8), -1), 0);
    sVpcTemp context;
    g_PcSetVpcTempStructure(m.hostPage(), &m.record, &context);
    // 7 and 6 are the usual Windows box results for No and Yes. The answer is set before the call
    // that asks the question.
    prompts.answer(7);  // No: nothing is made
    g_PcCreateBitarrayPc(m.hostPage(), &m.record, &context);
    EXPECT_EQ(station(stationId).OperationBitArrayPCID, 0);
    prompts.answer(6);
    g_PcCreateBitarrayPc(m.hostPage(), &m.record, &context);
    // Array kind 3 belongs to this station field; its id shows both that the record was made and
    // that the station was linked to it.
    const qint32 made = station(stationId).OperationBitArrayPCID;
    ASSERT_GT(made, 0);
    const svPC array = pc(made);
    EXPECT_EQ(str(array.Name), str(loadText(32) + QStringLiteral("S1")));
    EXPECT_EQ(array.PcType, 16);
    // The one use is that of the station that now refers to the array.
    EXPECT_EQ(array.UseCount, 1);
    EXPECT_EQ(array.Length, 16);  // the panel's smallest status array
    EXPECT_TRUE(array.State & 0x4000);
}

TEST_F(PcCallbackTest, SwitchPcModeConvertsPcsSymbolsAndBitOffsets)
{
    void* module = pluginHandle();
    ASSERT_TRUE(module);
    // A driver without stations changes nothing.
    svPC lone = pc(addPc(QStringLiteral("Lone"), driverB));
    lone.Adr_Base = 10;
    writePc(lone);
    EXPECT_EQ(g_PcSwitchPcMode(doc.get(), 1, module, driverB), 0);
    EXPECT_EQ(pc(lone.CommonID).Adr_Base, 10);
    // Only an open document of the program is taken.
    int notADocument = 0;
    EXPECT_EQ(g_PcSwitchPcMode(&notADocument, 1, module, driverA), 0);

    const qint32 s1 = addStation(driverA, QStringLiteral("S1"), 1);
    const qint32 s2 = addStation(driverA, QStringLiteral("S2"), 2);
    // This name contains a path separator and cannot become a symbol file name in the project
    // folder. The switch is expected to report it in one output line and still succeed.
    addStation(driverA, QStringLiteral("../Evil"), 3);
    svPC plain = pc(addPc(QStringLiteral("Plain"), driverA, s1));
    plain.Adr_Base = 20;
    writePc(plain);
    svPC bit = pc(addPc(QStringLiteral("Bit"), driverA, s1, 8));
    bit.Adr_Base = 30;
    writePc(bit);
    const qint32 faults = addPc(QStringLiteral("Faults"), driverA, s1, 16, 1);
    // The message's bit offset is reached from the station by way of this array: station, fault
    // array, then the messages whose PVID is the array's id.
    svSTATION st = station(s1);
    st.FaultBitArrayPCID = faults;
    writeStation(st);
    svERRORMSG msg;
    doc->recordset(TabErrorMsg)->Read(0, &msg);
    msg.CommonID = doc->GetNewMasterID();
    msg.Name = QStringLiteral("Overheat");
    msg.PVID = faults;
    msg.BitOffset = 5;
    ASSERT_EQ(doc->recordset(TabErrorMsg)->Write(msg.CommonID, &msg), 0);
    makeSymbolDatabase(QStringLiteral("S1"), 1);
    makeSymbolDatabase(QStringLiteral("S2"), 2);
    const QString readOnly = doc->GetProjectFolder() + QStringLiteral("Symbol_S2.mdb");
    // S2 loses its write permission after its tables are filled. The switch leaves its symbols
    // alone and still returns 1.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    {
        // The braces end the profile object before the switch runs. With the flag at 1 the message
        // offset is converted too, from 5 to 10 below.
        PrivateProfile ini(doc->GetProjectFolder() + QStringLiteral("Project.ini"));
        ini.writeString(QStringLiteral("Flags"), QStringLiteral("SwitchOffsetBit"), QStringLiteral("1"));
    }
    // Root may write regardless of the permission bits, and then the file is converted after all,
    // so the check on S2 is left out in that case.
    const bool root = QFileInfo(readOnly).isWritable();

    EXPECT_EQ(g_PcSwitchPcMode(doc.get(), 1, module, driverA), 1);
    // The test plug-in moves a connection address by 1 (20 to 21) and a named symbol by 100 (1 to
    // 101). The unnamed symbol row keeps its 5.
    EXPECT_EQ(pc(plain.CommonID).Adr_Base, 21);
    EXPECT_EQ(pc(bit.CommonID).Adr_Base, 30);  // bits on an array are not converted
    EXPECT_EQ(symbolBases(QStringLiteral("S1")), (QList<qint64>{101, 5}));
    if (!root) {
        EXPECT_EQ(symbolBases(QStringLiteral("S2")), (QList<qint64>{2, 5}));
    }
    svERRORMSG converted;
    ASSERT_EQ(doc->recordset(TabErrorMsg)->Read(msg.CommonID, &converted), 0);
    EXPECT_EQ(converted.BitOffset, 10);
    EXPECT_EQ(linesWith(QStringLiteral("../Evil")), 1);
    EXPECT_FALSE(QFile::exists(QDir(doc->GetProjectFolder()).filePath(QStringLiteral("../Symbol_Evil.mdb"))));

    // One failing conversion fails the switch; the others are still converted.
    svPC failing = pc(plain.CommonID);
    // 999 is an address the test plug-in refuses to convert.
    failing.Adr_Base = 999;
    writePc(failing);
    EXPECT_EQ(g_PcSwitchPcMode(doc.get(), 1, module, driverA), 0);
    // The array was moved once by each of the two switches, so 2 shows it was converted even
    // though the second switch returned 0.
    EXPECT_EQ(pc(faults).Adr_Base, 2);
    EXPECT_EQ(symbolBases(QStringLiteral("S1")), (QList<qint64>{101, 5}));
    Q_UNUSED(s2);
}

TEST_F(PcCallbackTest, CallbacksAreInTheHostTable)
{
    registerPcPageCallbacks();
    // Plug-ins look these functions up by their text name, so renaming one compiles but breaks the
    // lookup.
    for (const char* name : {"g_PcSetVpcTempStructure", "g_PcOnInitDialog", "g_PcOnSelchangeVDriverName",
                             "g_PcGetStationNo", "g_PcCreateBitarrayPc", "g_PcSwitchPcMode", "g_DisplayUserMessage",
                             "g_SetActivePage", "g_PcGetDefaultPcTitles", "g_PcOnLButtonDblClk", "g_PcOnRButtonDown",
                             "g_PcOnKeyDown", "g_PcSetNewCCBObjektName"})
        EXPECT_TRUE(hostFunction(name)) << name;
    // The callback fills ten titles, so the caller's array must have ten elements. It takes a null
    // host because the titles do not depend on a page.
    QString titles[10];
    ASSERT_EQ(g_PcGetDefaultPcTitles(nullptr, titles), 1);
    EXPECT_EQ(str(titles[0]), str(loadText(51494)));
    EXPECT_EQ(str(titles[9]), str(loadText(51791)));
}

}  // namespace
