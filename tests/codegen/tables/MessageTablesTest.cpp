/*
 * Checks the tables of error, status and system messages, stored as rows under 'E', 'F' and 'I'. A
 * message refers to other objects by id, and their positions come from the run's own steps or from
 * standIn(), which must be called before run(). In the error and status sets the record with id 0
 * holds defaults, whose special objects and colours go into the header. run() returns the number
 * of errors, or -1 when it can't go on. A refused error message is left out of its table, while a
 * refused status message is reported but stays.
 */
#include "CDAOColorSet.h"
#include "TableFixture.h"
#include "TableRows.h"
#include "Transaction.h"

#include <map>

using namespace tablerows;

namespace {

constexpr int ErrorSlot = 21, StatusSlot = 20, SystemSlot = 19;
// Header offsets of two adjoining 16-byte blocks: six words for the special objects, then four
// colour bytes.
constexpr int ErrorSpecials = 574, StatusSpecials = 590;

// Serves both tables: tests add the same row under 'E' and 'F'. A pv of 0 makes the message go
// with the one before it.
svERRORMSG message(int32_t id, const QString& name, int32_t pv, int32_t bitOffset)
{
    svERRORMSG row;
    row.CommonID = id;
    row.Name = name;
    row.PVID = pv;
    row.BitOffset = bitOffset;
    return row;
}

// Base 5 and offset 10 are fixed, so variables on one station share an address and differ only by
// bit.
svPC processVariable(int32_t id, const QString& name, int32_t station, int32_t bit, qint16 length)
{
    svPC row;
    row.CommonID = id;
    row.Name = name;
    row.DriverID = 1;
    row.StationID = station;
    row.Adr_Base = 5;
    row.Adr_Offs = 10;
    row.Adr_Bit = bit;
    row.Length = length;
    return row;
}

class MessageTables : public TableEmitterTest {
protected:
    void SetUp() override
    {
        TableEmitterTest::SetUp();
        // Texts of the tests' own let them count output lines by their first word and compare the
        // names and numbers filled in.
        auto pack = std::make_shared<LanguagePack>();
        pack->setText(51613, QStringLiteral("MISSING %s id %s in %s"));
        pack->setText(51615, QStringLiteral("DUPLICATE %s in %s%s"));
        pack->setText(51651, QStringLiteral("LIMIT %s of %s: %d over %d"));
        pack->setText(1171, QStringLiteral("%s"));
        setCurrentLanguagePack(pack);

        doc->add('P', page(8, QStringLiteral("Error")));
        doc->add('P', page(9, QStringLiteral("Help")));
        doc->info.errorPageId = 8;
        doc->languages = {1, 0, 0, 0};
        // No language fonts: the fixture panel's areas hold the tables alone.
        svLNGUDEFTAB language;
        doc->set('L')->Read(1, &language);
        language.Font1 = language.Font2 = language.Font3 = language.Font4 = QString();
        doc->set('L')->Write(1, &language);
    }

    // The map of a table whose emitter is not under test, filled by the step that owns it.
    void standIn(const char* step, const char* map, int code, std::map<int32_t, long> positions)
    {
        // The step runs later, inside run(), so the positions are copied into the lambda. map is
        // captured as a bare pointer and has to outlive the run, which string literals do.
        generator.emitters().set(step, [this, map, code, positions](CCodeGenerator& g) {
            CID2Pos& m = state->maps.bind(map, nullptr, code, &g.errorCount(), 0);
            for (const auto& [id, position] : positions)
                m.Store(id, position);
            return 0;
        });
    }
    void addText(int code, int32_t id, const QString& text)
    {
        svHEADLINE_TEXT row;
        row.ParentID = id;
        row.UseCount = 1;
        row.Text_00 = text;
        doc->add(code, row);
    }
    // The keys the errormsg map holds, in position order.
    std::vector<long> errorKeys()
    {
        std::vector<long> keys;
        if (CID2Pos* map = state->maps.map("VERRORMSG"))
            for (int i = 0; i < map->GetRecordCount(); ++i)
                keys.push_back(map->GetID(i));
        return keys;
    }
    int32_t colourGroup(std::vector<svColor> colours)
    {
        CDAOColorSet set(doc->db.get());
        std::vector<svColor*> group;
        // The set takes pointers ended by a null one. They point into colours, so the ParentID
        // returned below is whatever Write left there. colours must not be empty, because front()
        // is read.
        for (svColor& c : colours)
            group.push_back(&c);
        group.push_back(nullptr);
        EXPECT_EQ(set.Write(group.data()), 0);
        return colours.front().ParentID;
    }
};

svColor colour(quint8 state, quint8 fg, quint8 bg)
{
    svColor c;
    c.State = state;
    c.FgColor = fg;
    c.BgColor = bg;
    return c;
}

TEST_F(MessageTables, ErrorMessagesOnATakenBitAreLeftOutStatusMessagesStay)
{
    doc->add('U', processVariable(300, QStringLiteral("Boiler"), 1, 0, 16));
    doc->add('U', processVariable(301, QStringLiteral("Mixer"), 2, 0, 16));
    standIn("StoreVPC", "VPC", 'U', {{300, 4}, {301, 5}});
    // Messages 2 and 6 drop out of the error table and take their followers 3 and 7 with them; 5
    // follows the accepted 4 and stays. Message 4 uses bit 3 again, but on station 2, so it is no
    // duplicate.
    const svERRORMSG rows[] = {
        message(1, QStringLiteral("First"), 300, 3),
        message(2, QStringLiteral("Second"), 300, 3),          // same bit: refused
        message(3, QStringLiteral("Follower"), 0, 0),          // follows a refused one
        message(4, QStringLiteral("OtherStation"), 301, 3),    // same address, other connection
        message(5, QStringLiteral("Plain"), 0, 0),
        message(6, QStringLiteral("NoSuchVariable"), 399, 1),  // not readable
        message(7, QStringLiteral("AfterIt"), 0, 0),
        message(8, QStringLiteral("NextBit"), 300, 4),
    };
    for (const svERRORMSG& row : rows) {
        doc->add('E', row);
        doc->add('F', row);
    }
    // One duplicate (an error) and one missing variable (a warning) in each table, checked
    // independently.
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(generator.warningCount(), 2);
    EXPECT_EQ(output.count(QStringLiteral("DUPLICATE")), 2);
    EXPECT_EQ(output.count(QStringLiteral("DUPLICATE Boiler <-> Boiler")), 2) << output.lines.join('\n').toStdString();
    EXPECT_EQ(missingReferences(), 2);

    EXPECT_EQ(errorKeys(), (std::vector<long>{1, 4, 5, 8}));
    const TableReader t = tables();
    EXPECT_EQ(t.count(ErrorSlot), 4);
    const QByteArray errors = t.slot(ErrorSlot, 22);
    const uint16_t pvs[] = {4, 5, 0xFFFF, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(word(errors, i * 22), pvs[i]) << i;
    EXPECT_EQ(t.count(StatusSlot), 8);
    // Element 1 is message 2 here, with variable position 4; in the error table element 1 is
    // message 4, with position 5.
    EXPECT_EQ(word(t.slot(StatusSlot, 22), 22 * 1), 4) << "the refused status message stays";
    // Counted in blocks of 16, rounded up, so 4 and 8 elements both give 1.
    EXPECT_EQ(t.word(492), 1);
    EXPECT_EQ(t.word(490), 1);
}

TEST_F(MessageTables, BitsAtOrBeyondTheirBoundAreRefused)
{
    struct Case {
        int32_t bitOffset, adrBit;
        qint16 length;
        bool refused;
    };
    // The bit tested is BitOffset plus the variable's own bit, and it must be below the bound: 14
    // + 3 = 17 fails against 16, 15 + 0 passes. With a length of 0 the bound is 8, so bit 7
    // passes.
    const Case cases[] = {
        {20, 0, 16, true},   // bit 20, bound 16
        {15, 0, 16, false},  // the last bit of the variable
        {3, 14, 16, true},   // bit 17
        {0, 7, 0, false},    // no offset: the variable's own bit, bound 8
    };
    std::map<int32_t, long> positions;
    int32_t id = 0;
    for (const Case& c : cases) {
        ++id;
        doc->add('U', processVariable(300 + id, QStringLiteral("PV%1").arg(id), id, c.adrBit, c.length));
        positions[300 + id] = id;
        doc->add('E', message(id, QStringLiteral("Message%1").arg(id), 300 + id, c.bitOffset));
        doc->add('F', message(id, QStringLiteral("Message%1").arg(id), 300 + id, c.bitOffset));
    }
    standIn("StoreVPC", "VPC", 'U', positions);
    // Two messages are over the limit and both tables report them, which makes 4; the status table
    // still keeps its four elements.
    EXPECT_EQ(run(), 4);
    ASSERT_EQ(output.count(QStringLiteral("LIMIT")), 4);
    EXPECT_EQ(output.count(QStringLiteral("LIMIT Message1 of VERRORMSG: 20 over 16")), 1)
        << output.lines.join('\n').toStdString();
    EXPECT_EQ(output.count(QStringLiteral("LIMIT Message1 of VSTATUSMSG: 20 over 16")), 1);
    EXPECT_EQ(output.count(QStringLiteral("LIMIT Message3 of VERRORMSG: 17 over 16")), 1);
    EXPECT_EQ(errorKeys(), (std::vector<long>{2, 4}));
    EXPECT_EQ(tables().count(StatusSlot), 4);
}

TEST_F(MessageTables, ErrorElementsTakeTheDefaultRecordsSettings)
{
    doc->add('U', processVariable(300, QStringLiteral("Boiler"), 1, 0, 16));
    standIn("StoreVPC", "VPC", 'U', {{300, 4}});
    standIn("StoreVMIBLIST", "VMIBLIST", 130, {{710, 7}});
    standIn("StoreVPRINTRECORD1", "VPRINTRECORD", 'Z', {{60, 2}});
    doc->add('D', digital(5, QStringLiteral("Horn")));
    // Group 590 takes two elements, its call and an end element, so group 600 starts at 2.
    doc->add(131, call(590, 0));
    doc->add(131, call(600, 0));
    doc->groups = {590, 600};
    addText('e', 11, QStringLiteral("Special"));
    addText('e', 12, QStringLiteral("Overheat"));

    // The special objects, element rows as the options page stores them: index 1 a text, 4 a
    // print record, 5 a digital object; 7 is no slot. A variable list under the same id is
    // not read.
    for (const auto& [index, object] : {std::pair{1, 11}, std::pair{4, 60}, std::pair{5, 5}, std::pair{7, 12}}) {
        svElementList entry;
        entry.ParentID = 700;
        entry.Index = qint16(index);
        entry.TargetID = object;
        doc->add(129, entry);
    }
    svMibList stray;
    stray.ParentID = 700;
    stray.Index = 6;
    stray.MibID = 5;
    doc->add(130, stray);
    svERRORMSG defaults;
    doc->set('E')->Read(0, &defaults);
    // In the default record TextID is the ParentID of the special objects' rows, not the id of a
    // text.
    defaults.TextID = 700;
    // Added to a message's own group: 8195 & 0x1FFF is 3, and 3 + 100 = 103 gives the 6700 in the
    // element.
    defaults.ErrorGroup = 100;
    doc->set('E')->SetDefault(&defaults);

    svERRORMSG row = message(1, QStringLiteral("Overheat"), 300, 3);
    row.TextID = 12;
    row.ErrorNumber = -2;
    row.DDIBID = 710;
    row.FktID = 600;
    row.FktState = 5;
    row.ErrorGroup = 8195;  // 0x2003: only the low 13 bits are the message's group
    row.HelpID = 9;
    row.Prio = 4;
    doc->add('E', row);

    EXPECT_EQ(run(), 0) << output.lines.join('\n').toStdString();
    const TableReader t = tables();
    // In order: variable 4, bit 3, text 1, number -2, variable list 7, function group 2 with state
    // 5, message group 103, colours 9 and 15, help page 1, priority 4. The colours are state 1's
    // foreground and the common background, as in the header block.
    EXPECT_EQ(t.slot(ErrorSlot, 22), QByteArray::fromHex("0400 0300 0100 FEFF 0700 0200 05 00 6700 09 0F 0100 04 00"));
    // Specials 1 to 6, then the colours of states 1 to 3 and the background.
    EXPECT_EQ(t.header().mid(ErrorSpecials, 16), QByteArray::fromHex("0000 FFFF FFFF 0200 0000 FFFF 09 0A 0C 0F"));
}

TEST_F(MessageTables, StatusColoursComeFromTheDefaultRecordsColourRecords)
{
    addText('s', 21, QStringLiteral("Second special"));
    addText('s', 22, QStringLiteral("Running"));
    svElementList entry;
    entry.ParentID = 800;
    entry.Index = 2;
    entry.TargetID = 21;
    doc->add(129, entry);
    svSTATUSMSG defaults;
    doc->set('F')->Read(0, &defaults);
    defaults.TextID = 800;
    // States 1 to 3 set their foreground and the common background; state 0 is no state.
    defaults.ColorID = colourGroup({colour(1, 1, 2), colour(2, 3, 4), colour(3, 5, 6), colour(0, 7, 8)});
    doc->set('F')->SetDefault(&defaults);
    svSTATUSMSG row = message(1, QStringLiteral("Running"), 0, 0);
    row.TextID = 22;
    row.ErrorGroup = 0x0108;
    doc->add('F', row);

    EXPECT_EQ(run(), 0) << output.lines.join('\n').toStdString();
    const TableReader t = tables();
    const QByteArray status = t.slot(StatusSlot, 22);
    EXPECT_EQ(word(status, 4), 1);
    EXPECT_EQ(word(status, 14), 0x0108);
    EXPECT_EQ(uint8_t(status[16]), 1);
    EXPECT_EQ(uint8_t(status[17]), 6);
    // The background is 6, from the record of state 3, which replaces the 2 and 4 of the states
    // before it; the 7 and 8 of state 0 appear nowhere. Special object 2 is the text at position
    // 0.
    EXPECT_EQ(t.header().mid(StatusSpecials, 16), QByteArray::fromHex("FFFF 0000 FFFF FFFF FFFF FFFF 01 03 05 06"));
    // The error table is missing rows: only its special objects were set.
    EXPECT_EQ(t.header().mid(ErrorSpecials, 16), QByteArray::fromHex("FFFF FFFF FFFF FFFF FFFF FFFF 00 00 00 00"));
    EXPECT_EQ(t.count(ErrorSlot), 0);
}

TEST_F(MessageTables, TablesWithOnlyTheirDefaultRecordWriteNothing)
{
    EXPECT_EQ(run(), 0);
    const TableReader t = tables();
    EXPECT_EQ(t.header().mid(ErrorSpecials, 16), QByteArray::fromHex("FFFF FFFF FFFF FFFF FFFF FFFF 00 00 00 00"));
    // The two tables differ when there are no messages: the error block gets FFFF for its special
    // objects, while the status block stays zero.
    EXPECT_EQ(t.header().mid(StatusSpecials, 16), QByteArray(16, '\0'));
    for (const int slot : {ErrorSlot, StatusSlot, SystemSlot}) {
        EXPECT_EQ(t.address(slot), 0u) << slot;
        EXPECT_EQ(t.count(slot), 0) << slot;
    }
}

TEST_F(MessageTables, AnUnreadableDefaultRecordEndsTheRun)
{
    for (const int code : {'E', 'F'}) {
        SCOPED_TRACE(code);
        use(QStringLiteral("dev___cgmode2.so"));
        // SetUp isn't called in this loop, so the emitters and the error page are put in place by
        // hand after use().
        state = InstallTableEmitters(generator);
        doc->add('P', page(8, QStringLiteral("Error")));
        doc->info.errorPageId = 8;
        doc->add(code, message(1, QStringLiteral("Alarm"), 0, 0));
        doc->add(code, message(2, QStringLiteral("Warning"), 0, 0));
        const QByteArray table = code == 'E' ? "VERRORMSG" : "VSTATUSMSG";
        // Id 0 is the record that Read(0) fetches as the default in other tests. Two ordinary
        // messages remain, so the table isn't empty when the run fails.
        ASSERT_TRUE(doc->db->execute("DELETE FROM " + table + " WHERE CommonID = 0", nullptr));
        EXPECT_EQ(run(), -1);
    }
}

// More elements than the fixed copy buffer of 393,216 bytes held: the table is built whole.
TEST_F(MessageTables, ATableLargerThanTheOldCopyBufferIsStoredWhole)
{
    constexpr int Count = 18000;  // 396,000 bytes
    // Room for the table and for the compressed copy of its area.
    doc->applications[1].size = 1 << 20;
    doc->banks[0].size = 1 << 20;
    {
        dao::Transaction transaction(*doc->db);
        for (int32_t id = 1; id <= Count; ++id) {
            svERRORMSG row = message(id, QStringLiteral("M%1").arg(id), 0, 0);
            // Numbers the elements so that the last can be recognised; 18,000 still fits qint16.
            row.ErrorNumber = qint16(id);
            doc->add('F', row);
        }
        ASSERT_TRUE(transaction.commit());
    }
    EXPECT_EQ(run(), 0) << output.lines.join('\n').toStdString();
    const TableReader t = tables();
    ASSERT_EQ(t.count(StatusSlot), Count);
    const QByteArray status = t.slot(StatusSlot, 22);
    ASSERT_EQ(status.size(), Count * 22);
    // The number is the fourth word of an element. The last element starts at 17,999 x 22 =
    // 395,978, beyond the 393,216 bytes named above.
    EXPECT_EQ(word(status, (Count - 1) * 22 + 6), Count);
    EXPECT_EQ(t.word(490), (Count + 15) / 16);
}

TEST_F(MessageTables, SystemMessagesTakeTheirOwnColourRecord)
{
    // System messages look up DDIBID in VDDIB, where error messages use VMIBLIST.
    standIn("StoreVDDIB", "VDDIB", 144, {{40, 6}});
    doc->add(131, call(600, 0));
    doc->groups = {600};
    addText('o', 31, QStringLiteral("Ready"));
    addText('o', 32, QStringLiteral("Done"));
    svSYSTEMMSG coloured;
    coloured.CommonID = 1;
    coloured.Name = QStringLiteral("Done");
    coloured.TextID = 32;
    coloured.ErrorNumber = 300;
    coloured.DDIBID = 40;
    coloured.FktID = 600;
    coloured.FktState = 2;
    coloured.ErrorGroup = 0x1234;
    // Here state 0 is the one that counts: its 2 and 14 appear as 02 0E, and state 1's 3 and 13
    // are not used.
    coloured.ColorID = colourGroup({colour(0, 2, 14), colour(1, 3, 13)});
    coloured.HelpID = 9;
    coloured.Prio = 3;
    doc->add('I', coloured);
    svSYSTEMMSG plain;
    plain.CommonID = 2;
    plain.Name = QStringLiteral("Ready");
    plain.TextID = 31;
    plain.ErrorNumber = -1;
    doc->add('I', plain);

    EXPECT_EQ(run(), 0) << output.lines.join('\n').toStdString();
    const TableReader t = tables();
    EXPECT_EQ(t.count(SystemSlot), 2);
    // 300 is 0x012C, stored as 2C01, and of the group 0x1234 only the low byte 34 is kept. In the
    // plain message the first FFFF is its number -1; the others stand for references it doesn't
    // have.
    EXPECT_EQ(t.slot(SystemSlot, 16), QByteArray::fromHex("0100 2C01 0600 0000 02 34 02 0E 0100 03 00"
                                                          "0000 FFFF FFFF FFFF 00 00 00 00 FFFF 00 00"));
    EXPECT_EQ(t.word(488), 1);
}

}  // namespace
