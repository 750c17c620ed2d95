/*
 * Checks the driver side of the output: the line, connection, station and recipe tables and the
 * line codes in the document's trailer. Two plain tests cover the helper functions alone, and the
 * others write project rows, run the generator and compare table bytes. The tables depend on each
 * other by position: connections name their line, stations name their connections, and recipes
 * name connections, function groups and lists. The ids in the rows are therefore chosen so that
 * each reference has a known position.
 */
#include "DriverLines.h"
#include "MapNames.h"
#include "TableEmitter.h"
#include "TableFixture.h"
#include "TableRows.h"

#include <QFile>

#include <optional>

using namespace tablerows;

namespace {

TEST(EffectiveProtocolType, GenericTypesTakeTheFirstNumberAboveHundredOutsideTheAngleBrackets)
{
    struct Case {
        int type;
        const char* comment;
        int effective;
    };
    // In the first case the bracketed part with 1990 goes, and 1200 is the first number left that
    // is above 100. A number has to exceed 100, so "100 and 0101" skips 100 and yields 101, and
    // "S7-315/2DP" skips 7 and yields 315. With no such number the type stays as it is.
    const Case cases[] = {
        {1100, "<server 1990 port 2> speaks 1200 on line 3", 1200},
        {1100, "7", 1100},
        {100, "", 100},
        {100, "100 and 0101", 101},
        {100, "<a> 150 <b>", 100},        // all from the first "<" to the last ">" goes
        {100, "a> 1990 <b", 1990},        // no bracketed part when ">" comes first
        {100, "S7-315/2DP", 315},
        {1101, "1200", 1101},             // other types keep their own
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectiveProtocolType(c.type, QString::fromLatin1(c.comment)), c.effective) << c.comment;
}

TEST(DriverLineCodes, SpecialCodesMoveBehindTheNextOrdinaryLine)
{
    struct Case {
        std::vector<int> codes;
        std::array<int, 4> entries;
        std::vector<int> previous;  // per line
    };
    // Here 19 and 119 are the special codes. With 5, 19, 7 the 7 takes the second entry and pushes
    // 19 to the third. The previous value of a line is the last ordinary code added before it, or
    // the line's own code while there is none: 19 and 119 at the start return themselves.
    const Case cases[] = {
        {{5, 19, 7}, {5, 7, 19, 0}, {5, 5, 5}},
        {{19, 119, 5}, {5, 19, 119, 0}, {19, 119, 5}},
        {{5, 6, 7, 8}, {5, 6, 7, 8}, {5, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        AreaTrailer trailer;
        // The filling shows which bytes are written: an entry without a line must turn to 0 in its
        // first byte, while the byte after it keeps 0xEE.
        trailer.fill(0xEE);
        DriverLineCodes codes(trailer);
        std::vector<int> previous;
        for (size_t i = 0; i < c.codes.size(); ++i)
            previous.push_back(codes.add(int(i), c.codes[i]).previous);
        SCOPED_TRACE(::testing::PrintToString(c.codes));
        EXPECT_EQ(trailer[16], c.codes.size());
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(trailer[size_t(17 + 4 * k)], c.entries[size_t(k)]) << k;
            EXPECT_EQ(trailer[size_t(18 + 4 * k)], 0xEE) << "the other bytes of an entry stay";
        }
        EXPECT_EQ(previous, c.previous);
    }
}

class DriverTables : public TableEmitterTest {
protected:
    void SetUp() override
    {
        TableEmitterTest::SetUp();
        // Without an error page the run counts an error of its own.
        doc->add('P', page(8, QStringLiteral("Error")));
        doc->info.errorPageId = 8;
    }
    // A driver in use on its own port; its station list is its own id.
    svDRIVER driver(int32_t id, int type)
    {
        svDRIVER d;
        d.CommonID = id;
        d.Name = QStringLiteral("Driver%1").arg(id);
        d.UseCount = 1;
        d.StationID = id;
        d.ProtocolType = qint16(type);
        d.PortID = id + 1;
        return d;
    }
    // Adds the port along with the driver, since a driver without its port row gets no line. The
    // port refers back to the driver.
    void add(const svDRIVER& d, int32_t portType = 600)
    {
        doc->add('V', d);
        svPORT port;
        port.CommonID = d.PortID;
        port.Name = QStringLiteral("Port%1").arg(d.PortID);
        port.PortType = portType;
        port.DriverID = d.CommonID;
        doc->add('O', port);
    }
    void addDrivers(const std::vector<int>& types)
    {
        int32_t id = 500;
        for (const int type : types) {
            add(driver(id, type));
            id += 10;
        }
    }
    int32_t station(int32_t list, qint16 number, qint16 line = 0, qint16 link = 0)
    {
        svSTATION s;
        s.ParentID = list;
        s.Name = QStringLiteral("Station%1").arg(number);
        s.StationNo = number;
        s.LineNo = line;
        s.LinkNo = link;
        // Written through the set itself and not through add(), because Write puts the new row's
        // id into s and the caller needs it for its connections.
        EXPECT_EQ(doc->set(146)->Write(0, &s), 0);
        return s.ID;
    }
    svPC connection(int32_t id, int32_t driverId, int32_t stationId, qint16 type = 2)
    {
        svPC pc;
        pc.CommonID = id;
        pc.Name = QStringLiteral("PC%1").arg(id);
        pc.UseCount = 1;
        pc.DriverID = driverId;
        pc.StationID = stationId;
        pc.PcType = type;
        return pc;
    }
    QByteArray trailerLines() const
    {
        // Byte 16 is the number of lines, followed by four entries of four bytes, 17 bytes in all.
        return QByteArray(reinterpret_cast<const char*>(doc->trailer.data()) + 16, 17);
    }
};

TEST_F(DriverTables, LineElementWithItsParametersAndEffectiveType)
{
    // A16 takes position 0, so the reference to A17 shows up as 1 and cannot be mistaken for an
    // empty field.
    doc->add('A', analog(16, QStringLiteral("A16")));
    doc->add('A', analog(17, QStringLiteral("Baud")));
    svDRIVER d = driver(500, 1100);
    d.Comment = QStringLiteral("<server 1990> speaks 1200 on line 3");
    d.StationCount = 2;
    d.CycleTime = 7;
    d.Baudrate = QStringLiteral("A17");
    d.Databits = QStringLiteral("K8");
    d.Stopbits = QStringLiteral("K1.9");
    d.Parity = QStringLiteral("X2");
    d.Retry = QStringLiteral("K3");
    d.Timeout = QStringLiteral("K500");
    d.StationNo = QStringLiteral("K1");
    d.MaxStationNo = QStringLiteral("A16");  // a variable, but station numbers have no flag
    add(d, 600);
    svDRIVER tcp = driver(510, 1007);
    tcp.Baudrate = QStringLiteral("K-1062731766");  // 192.168.0.10 packed
    add(tcp, 602);
    station(500, 1);

    EXPECT_EQ(run(), 0);
    const QByteArray linepar = tables().slot("linepar", 53);
    ASSERT_EQ(linepar.size(), 2 * 53);
    // 58020000 is port type 600. The baud rate field holds position 1 of A17, and the flag word
    // 0400 marks it as a variable. K1.9 is cut to 1, X2 stores 0, and the last word B004 is 1200,
    // taken from the comment. The station count 2 is copied from the row, although only one
    // station is in the list.
    EXPECT_EQ(linepar.left(53).toHex(' '), QByteArray::fromHex("0000 02 0700 00000000 00000000 58020000"
                                                               "01000000 08000000 01000000 00000000 03000000 F4010000"
                                                               "0400 01000000 00000000 B004")
                                                .toHex(' '));
    // The second line's list has its number though no station is in it.
    EXPECT_EQ(linepar.mid(53, 2), QByteArray::fromHex("0100"));
    EXPECT_EQ(linepar.mid(53 + 13, 8), QByteArray::fromHex("5A020000 0A00A8C0"));
    EXPECT_EQ(word(linepar, 53 + 51), 1007);
    EXPECT_EQ(tables().word(496), 1);  // groups word of "linepar"
    EXPECT_EQ(missingReferences(), 0);
}

TEST_F(DriverTables, TrailerCodesOfTheLines)
{
    struct Case {
        std::vector<int> types;
        const char* lines;  // trailer bytes 16 to 32
        uint8_t copy;
    };
    // A line's code is its type divided by ten: 50, 190, 70 give 5, 19, 7, and 19 (hex 13) moves
    // behind 7. The copy equals the code in the first entry after that move, so 190, 1190, 50 give
    // 5 and not 19.
    const Case cases[] = {
        {{50, 190, 70}, "03 05000000 07000000 13000000 00000000", 5},
        {{190, 1190, 50}, "03 05000000 13000000 77000000 00000000", 5},
        {{1990}, "01 C7000000 00000000 00000000 00000000", 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.types));
        use(QStringLiteral("dev___cgmode2.so"));
        SetUp();
        // The bytes of an entry behind its code are left as they are, so they have to be zero
        // beforehand to match the expected text. The 0xEE shows whether the copy was written at
        // all.
        doc->trailer.fill(0);
        doc->driverLineCopy = 0xEE;
        addDrivers(c.types);
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(trailerLines().toHex(' '), QByteArray::fromHex(c.lines).toHex(' '));
        EXPECT_EQ(doc->driverLineCopy, c.copy);
        EXPECT_EQ(tables().count(RunHeader::slotOf("linepar")), c.types.size());
    }
}

TEST_F(DriverTables, AMixThePluginDoesNotAcceptIsWarnedUnlessSwitchedOff)
{
    struct Case {
        std::vector<int> types;
        std::optional<int> answer;  // none: no plug-in serves the type
        bool switchedOff;
        int warnings;
    };
    // Only the pair 500 and 600 draws the warning, when the plug-in answers 0 or none serves the
    // type. The answer 2 accepts it, and the other pairs pass even with the answer 0.
    const Case cases[] = {
        {{500, 600}, 0, false, 1},       {{500, 600}, std::nullopt, false, 1}, {{500, 600}, 2, false, 0},
        {{500, 600}, 0, true, 0},        {{500, 800}, 0, false, 0},            {{500, 1000}, 0, false, 0},
        {{50, 600}, 0, false, 0},        {{500, 500}, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.types) + " answer " + std::to_string(c.answer.value_or(-1)));
        use(QStringLiteral("dev___cgmode2.so"));
        SetUp();
        // The recorder belongs to the fixture and not to the document, so the warnings of earlier
        // cases would still be in it.
        messages.messages.clear();
        std::vector<int> asked;
        if (c.answer) {
            // asked is captured by reference and lives for one pass of the loop. The next pass
            // replaces the hook before it runs the generator again.
            generator.hooks().plcAnswer = [&asked, answer = *c.answer](int type, int question, void* data) {
                EXPECT_EQ(question, -15);
                asked.push_back(type);
                *static_cast<int32_t*>(data) = answer;
                return 1;
            };
        } else {
            generator.hooks().plcAnswer = nullptr;
        }
        if (c.switchedOff)
            doc->suppressed = {41860};
        addDrivers(c.types);
        EXPECT_EQ(run(), 0);
        const auto warned = messages.withId(41860);
        ASSERT_EQ(int(warned.size()), c.warnings);
        EXPECT_EQ(generator.warningCount(), c.warnings);
        if (c.warnings) {
            EXPECT_EQ(warned[0].caption, 51554u);
            // The warning names the second driver of the pair.
            EXPECT_EQ(warned[0].inserts.value(0), QStringLiteral("Driver510"));
        }
        if (c.answer) {
            // Both lines are asked about in their order, also where no warning follows. The
            // expected type is rounded down to its ten.
            EXPECT_EQ(asked, (std::vector<int>{c.types[0] / 10 * 10, c.types[1] / 10 * 10}));
        }
    }
}

TEST_F(DriverTables, AFifthDriverIsLeftOutAndNoDriverIsAnError)
{
    // The table and the trailer have room for four lines. The fifth, with id 540, is reported and
    // counted as one error, and the first four are still written.
    addDrivers({10, 20, 30, 40, 50});
    EXPECT_EQ(run(), 1);
    const auto extra = messages.withId(84300);
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(extra[0].inserts, (QStringList{QStringLiteral("Driver540"), QStringLiteral("4")}));
    EXPECT_EQ(tables().count(RunHeader::slotOf("linepar")), 4);
    EXPECT_EQ(doc->trailer[16], 4);

    // Drivers not in use, or on no port, are no lines.
    use(QStringLiteral("dev___cgmode2.so"));
    SetUp();
    // The first driver has a port but no use; the second, added without add(), is in use but has
    // no port row. With neither a line, the run reports an error and leaves the table and the line
    // count at 0.
    svDRIVER idle = driver(500, 50);
    idle.UseCount = 0;
    add(idle);
    doc->add('V', driver(600, 60));
    EXPECT_EQ(run(), 1);
    const auto none = messages.withId(7445);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].type, RecordedMessage::TextLine);
    EXPECT_EQ(none[0].caption, 2u);  // an error line
    EXPECT_EQ(tables().count(RunHeader::slotOf("linepar")), 0);
    EXPECT_EQ(doc->trailer[16], 0);
}

TEST_F(DriverTables, ConnectionsAndStations)
{
    add(driver(500, 50));
    add(driver(510, 60));
    const int32_t first = station(500, 2, 3, 4);
    const int32_t second = station(510, 9);
    station(999, 7);  // a list of no driver in use

    // Type 16 makes Length a number of bits. Its 13 goes into the word that holds Adr_Ext1 for
    // other types, and the last word becomes the bytes needed, 2. Connection 601 has the same
    // Length and Adr_Ext1 but type 2, and keeps 9 in that word and 13 in the last.
    svPC bits = connection(600, 500, first, 16);
    bits.CycleTime = 0x12345;
    bits.Length = 13;
    bits.Adr_Type = 3;
    bits.Adr_Base = 4;
    bits.Adr_Offs = 305;
    bits.Adr_Ext1 = 9;
    bits.Adr_Frmt = 5;
    bits.Adr_Bit = 6;
    bits.Adr_Trig_Bit = 7;
    doc->add('U', bits);
    svPC words = connection(601, 510, second);
    words.Length = 13;
    words.Adr_Ext1 = 9;
    doc->add('U', words);
    svPC unused = connection(602, 500, first);
    unused.UseCount = 0;
    doc->add('U', unused);
    doc->add('U', connection(603, 500, 4711));  // no such station
    doc->add('U', connection(604, 0, first));   // no driver

    svSTATION s;
    // Stations and connections refer to each other by id, so the station was written first and is
    // now read back, completed and written again under its own id.
    ASSERT_EQ(doc->set(146)->Find(dao::Filter::equals(u"[ID]", first), &s), 0);
    s.DataMaster = 1;
    s.SndMaPCID = 600;
    s.MsgRegArrayPCID = 601;
    s.FuncKeyBitArrayPCID = 600;
    s.LedBitArrayPCID = 602;  // not generated: reported, 0xFFFF
    ASSERT_EQ(doc->set(146)->Write(first, &s), 0);

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(missingReferences(), 1);
    EXPECT_EQ(generator.warningCount(), 1);
    const QByteArray pv = tables().slot("pv", 28);
    // Connections 600, 601 and 604 remain. The unused 602 and the one whose station does not exist
    // are left out, and only the station's reference to 602 is reported.
    ASSERT_EQ(pv.size(), 3 * 28);
    EXPECT_EQ(pv.left(28).toHex(' '),
              QByteArray::fromHex("0000 1000 4523 0200 0300 0400 0300 0400 3101 0D00 0500 0600 0700 0200").toHex(' '));
    EXPECT_EQ(pv.mid(28, 28).toHex(' '),
              QByteArray::fromHex("0100 0200 0000 0900 0000 0000 0000 0000 0000 0900 0000 0000 0000 0D00").toHex(' '));
    EXPECT_EQ(word(pv, 56), 0xFFFF);  // the connection without driver
    EXPECT_EQ(tables().word(494), 1);

    const QByteArray stationpar = tables().slot("stationpar", 116);
    // The station of list 999 is left out, as no driver uses that list.
    ASSERT_EQ(stationpar.size(), 2 * 116);
    // Eight bytes of station data are followed by 18 slots of six bytes, a connection position and
    // four zero bytes: 8 + 18 * 6 = 116. 0xFFFF marks a slot without a connection, and the last
    // slot holds 1, the position of connection 601.
    QByteArray expected = QByteArray::fromHex("0100 0200 0300 0400 0000 00000000");
    for (int slot = 1; slot < 17; ++slot)
        expected += QByteArray::fromHex("FFFF 00000000");
    expected += QByteArray::fromHex("0100 00000000");
    EXPECT_EQ(stationpar.left(116).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(word(stationpar, 116 + 2), 9);
    // The lines name their station lists by driver number.
    const QByteArray linepar = tables().slot("linepar", 53);
    EXPECT_EQ(word(linepar, 0), 0);
    EXPECT_EQ(word(linepar, 53), 1);
}

TEST_F(DriverTables, RecipeElements)
{
    add(driver(500, 50));
    const int32_t s = station(500, 1);
    doc->add('U', connection(600, 500, s));
    doc->add('D', digital(20, QStringLiteral("Ack")));
    doc->add('S', text(30, QStringLiteral("RecipeName"), 16, QString()));
    svRECIPE full;
    full.CommonID = 700;
    // Exactly 32 characters fill the name field to its end without a closing zero. The shorter
    // name of the second recipe is padded with zeros.
    full.Name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    full.FktState = 3;
    full.DemandBitPCID = 600;
    full.AcknowledgeID = 20;
    full.RecipeNameID = 30;
    full.Number = 5;
    full.Head = 6;
    full.Count = 7;
    full.Date = 0x1234;
    full.Time = 0x5678;
    full.BitOffset = 0x10009;
    doc->add('R', full);
    svRECIPE unused;
    unused.CommonID = 701;
    unused.Name = QStringLiteral("Short");
    doc->add('R', unused);

    EXPECT_EQ(run(), 0);
    const QByteArray datgrp = tables().slot("datgrp", 57);
    ASSERT_EQ(datgrp.size(), 2 * 57);
    // The ids left unset, the function group and the two lists, give FFFF. The three zero words
    // are position 0 of the connection, the digital and the text. Time stands before date, so
    // 0x5678 and 0x1234 read 78563412, and the bit offset 0x10009 is cut to 0x0009.
    EXPECT_EQ(datgrp.left(57).toHex(' '), (QByteArray::fromHex("FFFF 03") + full.Name.toLatin1()
                                           + QByteArray::fromHex("FFFF FFFF 0000 0000 0000 0500 0600 0700 78563412 0900"))
                                              .toHex(' '));
    EXPECT_EQ(datgrp.mid(57 + 3, 32), QByteArray("Short").leftJustified(32, '\0'));
}

TEST_F(DriverTables, RecipesFindTheFunctionGroupsNumberedLater)
{
    struct Case {
        bool compressed;
        int position;
    };
    // Group 800 has two calls. Uncompressed an end entry follows them, so group 801 starts at 3;
    // compressed it starts at 2.
    for (const Case c : {Case{false, 3}, Case{true, 2}}) {
        SCOPED_TRACE(c.compressed);
        use(QStringLiteral("dev___cgmode2.so"));
        SetUp();
        QFile ini(doc->path(QStringLiteral("Project.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(c.compressed ? "[Flags]\r\nCompressFunCon=1\r\n" : "[Flags]\r\nCompressFunCon=0\r\n");
        // Closed by hand, as ini is still in scope when the generator reads the file.
        ini.close();
        doc->add(131, call(800, 0, QStringLiteral("K1;")));
        doc->add(131, call(800, 1, QStringLiteral("K2;")));
        // Function number 9 marks this call, so that it can be recognised in the function table
        // below.
        doc->add(131, call(801, 0, QStringLiteral("K3;"), 9));
        doc->groups = {800, 801};
        svRECIPE recipe;
        recipe.CommonID = 700;
        recipe.Name = QStringLiteral("Batch");
        recipe.FktID = 801;
        doc->add('R', recipe);
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(word(tables().slot("datgrp", 57), 0), c.position);
        // The function table puts the group where the recipe expects it.
        const QByteArray funct = tables().slot("funct", 12);
        EXPECT_EQ(word(funct, 12 * c.position), 9);
        EXPECT_EQ(missingReferences(), 0);
    }
}

TEST_F(DriverTables, RecipeListsTheListTableLacksAreErrors)
{
    // The list table's step as the list emitter leaves its map: list 90 at position 4.
    generator.emitters().set("StoreVMIBLIST", [this](CCodeGenerator& g) {
        CID2Pos& lists = state->maps.bind(mapname::MibLists, OwnSet(g, *state, 130), 130, &g.errorCount(), 0);
        lists.Store(90, 4);
        return 0;
    });
    svRECIPE recipe;
    recipe.CommonID = 700;
    recipe.Name = QStringLiteral("Batch");
    recipe.MIBListID = 90;
    recipe.RecipeListID = 91;
    doc->add('R', recipe);
    svRECIPE none;
    none.CommonID = 701;
    none.Name = QStringLiteral("NoLists");
    doc->add('R', none);
    // List 91 is not in the map, which gives both a missing-reference warning and an error naming
    // the recipe.
    EXPECT_EQ(run(), 1);  // the list error; the missing reference is a warning
    EXPECT_EQ(missingReferences(), 1);
    EXPECT_EQ(generator.warningCount(), 1);
    const auto errors = messages.withId(41890);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].caption, 51553u);
    EXPECT_EQ(errors[0].inserts.value(0), QStringLiteral("Batch"));
    const QByteArray datgrp = tables().slot("datgrp", 57);
    // Bytes 35 to 38 are the two list positions: 4 for list 90 and 0xFFFF for the one not found.
    // The second recipe names no lists and gets 0xFFFF twice without any message.
    EXPECT_EQ(datgrp.mid(35, 4), QByteArray::fromHex("0400 FFFF"));
    EXPECT_EQ(datgrp.mid(57 + 35, 4), QByteArray::fromHex("FFFF FFFF"));
}

}  // namespace
