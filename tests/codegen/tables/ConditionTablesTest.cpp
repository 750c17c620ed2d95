/*
 * Checks the generated tables for conditions, multiplex entries, function keys and windows byte by
 * byte against hand-written hex. Each test adds rows to the project, runs the generator and finds
 * the table in the output through the run header. The variables that SetUp adds give object
 * references known positions, which is why 0200 and 0100 recur in the expected bytes. Where an
 * entry refers to a table outside the test's scope, fillMap puts the needed positions into that
 * table's map instead of real rows.
 */
#include "MapNames.h"
#include "TableFixture.h"
#include "TableRows.h"

#include <QFile>

using namespace tablerows;

namespace {

constexpr int ConditionSize = 18, MultiplexSize = 6, KeySize = 18, WindowSize = 28;

// The type byte of an operand is the first character of its text, so "K12.5" gets type 'K' and the
// two fields cannot disagree. The group goes into ParentID: rows with the same group form one
// condition list.
svCondition condition(int32_t group, quint8 kind, int32_t object, const char* first, const char* second = "K0",
                      quint8 op = 1)
{
    svCondition row;
    row.ParentID = group;
    row.MibType = kind;
    row.MibID = object;
    row.Mib1 = QString::fromLatin1(first);
    row.MibType1 = quint8(first[0]);
    row.Mib2 = QString::fromLatin1(second);
    row.MibType2 = quint8(second[0]);
    row.Condition = op;
    return row;
}

class ConditionTables : public TableEmitterTest {
protected:
    void SetUp() override
    {
        TableEmitterTest::SetUp();
        // A run needs a page and an error page.
        doc->add('P', page(8, QStringLiteral("Error")));
        doc->info.errorPageId = 8;
        // This replaces the pack of the base fixture. 51613 keeps the word that
        // missingReferences() counts, and 51621 supplies the "Table VMULTIPLEX, element 404" text
        // that the multiplex test expects.
        auto pack = std::make_shared<LanguagePack>();
        pack->setText(51613, QStringLiteral("MISSING %s id %s in %s"));
        pack->setText(51621, QStringLiteral("Table %s, element %s"));
        setCurrentLanguagePack(pack);
        // Analog 57 at amib position 2, digital 9 at dmib position 1.
        for (const int32_t id : {55, 56, 57})
            doc->add('A', analog(id, QStringLiteral("A%1").arg(id)));
        for (const int32_t id : {8, 9})
            doc->add('D', digital(id, QStringLiteral("D%1").arg(id)));
    }
    void compress(bool on)
    {
        QFile ini(doc->path(QStringLiteral("Project.ini")));
        // The generator reads the setting during the run, so this comes before run(). The file is
        // closed when ini leaves scope.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(on ? "[Flags]\r\nCompressFunCon=1\r\n" : "[Flags]\r\nCompressFunCon=0\r\n");
    }
    // Replaces another table's step by one that fills its position map as that table would.
    void fillMap(const char* step, const char* map, int code, std::vector<std::array<long, 3>> entries)
    {
        // The step runs later, inside run(), so the arguments are captured by value. For map only
        // the pointer is copied, so it has to be a string that lives on, such as the mapname
        // constants. The map is bound without a record set, and an id not listed in entries has no
        // position.
        generator.emitters().set(step, [this, map, code, entries](CCodeGenerator& g) {
            CID2Pos& m = state->maps.bind(map, nullptr, code, &g.errorCount(), 0);
            for (const auto& [id, position, value1] : entries)
                m.Store1(id, position, value1);
            return 0;
        });
    }
    QByteArray table(const char* name, int size) { return tables().slot(name, size); }
};

TEST_F(ConditionTables, GroupsEndWithAnEndEntryOrTheLastEntrysBit)
{
    struct Case {
        bool compressed;
        int entries;
        int secondGroup;
        std::vector<uint8_t> conditionBytes;   // byte 3 of every entry
    };
    // Uncompressed, group 301 takes entries 0 and 1 and an end entry at 2, so group 300 starts at
    // 3 and the total is 5. Compressed, the last condition of a group carries bit 0x80 instead: 2
    // becomes 0x82, there are no end entries, and group 300 starts at 2 of 3.
    const Case cases[] = {
        {false, 5, 3, {1, 2, 0xFF, 3, 0xFF}},
        {true, 3, 2, {1, 2 | 0x80, 3 | 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compressed);
        // Each case needs a project without the rows and positions of the case before.
        use(QStringLiteral("dev___cgmode2.so"));
        SetUp();
        compress(c.compressed);
        // The groups come in the order of their first row, not of their ids.
        doc->add(133, condition(301, 'A', 57, "K1", "K0", 1));
        // This row lies between the two of group 301, which still have to come out next to each
        // other.
        doc->add(133, condition(300, 'A', 57, "K3", "K0", 3));
        doc->add(133, condition(301, 'D', 9, "K2", "K0", 2));
        EXPECT_EQ(run(), 0);
        const QByteArray bytes = table("extattribute", ConditionSize);
        ASSERT_EQ(bytes.size(), c.entries * ConditionSize);
        for (int i = 0; i < c.entries; ++i)
            EXPECT_EQ(uint8_t(bytes[i * ConditionSize + 3]), c.conditionBytes[size_t(i)]) << "entry " << i;
        // An end entry is all zero but its byte 3.
        if (!c.compressed) {
            EXPECT_EQ(bytes.mid(2 * ConditionSize, ConditionSize), QByteArray::fromHex("000000FF") + QByteArray(14, 0));
        }
        // The map holds the position of a group's first entry, which is what references to the
        // group use.
        EXPECT_EQ(state->maps.find(mapname::Conditions, 301), 0);
        EXPECT_EQ(state->maps.find(mapname::Conditions, 300), c.secondGroup);
    }
}

TEST_F(ConditionTables, OperandsColoursAndState)
{
    svColor colour;
    colour.ParentID = 700;
    colour.Attrib = 3;
    colour.FgColor = 12;
    colour.BgColor = 4;
    doc->add(134, colour);
    struct Case {
        svCondition row;
        const char* entry;
    };
    svCondition analog = condition(310, 'A', 57, "K12.5", "D9", 5);
    analog.ColorID = 700;
    analog.State = 1;
    // A constant as operand 0: operand 1 is written after it and covers its upper half.
    svCondition constant = condition(311, 'K', 3, "K12.3", "A4711", 2);
    // Kinds that store nothing, and a colour group that does not exist.
    svCondition other = condition(312, ' ', 57, "X5", "K0", 0);
    other.ColorID = 999;
    // Bytes 0 to 3 are the three kinds and the operator, then come operand 0 at byte 4, operand 1
    // at 6, operand 2 at 10, the colours at 14 and the state at 17. Constants are floats, low byte
    // first: 12.5 is 00004841. In the second case 3.0 is 00004040 at byte 4, and 12.3, CDCC4441,
    // then overwrites its last two bytes, which leaves 0000 in front.
    const Case cases[] = {
        {analog, "414B4405 0200 00004841 01000000 030C04 01"},
        {constant, "4B4B4102 0000 CDCC4441 FFFF0000 000000 00"},
        {other, "20584B00 0000 00000000 00000000 000000 00"},
    };
    for (const Case& c : cases)
        doc->add(133, c.row);
    EXPECT_EQ(run(), 0) << "analog 4711 is a missing reference: a warning";
    // Only the variable is reported. The absent colour group 999 just leaves its three colour
    // bytes zero.
    EXPECT_EQ(missingReferences(), 1);
    EXPECT_EQ(generator.warningCount(), 1);
    const QByteArray bytes = table("extattribute", ConditionSize);
    ASSERT_EQ(bytes.size(), 6 * ConditionSize);
    // Every group here is one condition and its end entry, so case i stands at entry 2 * i.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bytes.mid(2 * i * ConditionSize, ConditionSize).toHex(), QByteArray::fromHex(cases[i].entry).toHex())
            << "case " << i;
}

TEST_F(ConditionTables, MultiplexEntriesFollowTheUseMap)
{
    // Object lists 600 and 601 at positions 7 and 9 with 3 and 2 objects.
    fillMap("StoreVMIBLIST", mapname::MibLists, 130, {{600, 7, 3}, {601, 9, 2}});
    svCOLLECTION collection;
    collection.CommonID = 800;
    collection.Name = QStringLiteral("Readings");
    collection.MIBListID = 601;
    {
        // Opened in a block of its own, so that the set is gone before the generator runs.
        CDaoUserRecordset collections(VCOLLECTION_Def, doc->db.get());
        ASSERT_EQ(collections.Open(QString(), 2), 0);
        ASSERT_EQ(collections.Write(0, &collection), 0);
    }
    // With state 0 the list id names an object list, with state 1 a collection that in turn names
    // the list.
    auto mux = [](int32_t key, quint8 kind, int32_t object, quint8 state, int32_t list) {
        svMULTIPLEX row;
        row.ParentID = key;
        row.MibType = kind;
        row.MibID = object;
        row.State = state;
        row.MuxTabID = list;
        return row;
    };
    doc->add(132, mux(400, 'A', 57, 0, 600));
    doc->add(132, mux(401, 'A', 57, 0, 600));   // referenced nowhere
    doc->add(132, mux(402, 'A', 57, 0, 600));   // in the use map without uses
    doc->add(132, mux(403, 'D', 9, 1, 800));    // through the collection
    doc->add(132, mux(404, 'K', 57, 1, 999));   // a collection that is not there
    doc->add(132, mux(405, 'A', 56, 0, 600));   // behind the end of the use map
    // The order here, not that of the rows, decides the positions: 404 gets 0, 402 has no uses and
    // is skipped, 400 gets 1 and 403 gets 2. The pair of zeros ends the map, so 405 is not
    // reached.
    doc->owners[132] = {{404, 1}, {402, 0}, {400, 2}, {403, 1}, {0, 0}, {405, 1}};
    EXPECT_EQ(run(), 1) << "the missing collection's list is an error";
    EXPECT_EQ(generator.warningCount(), 1) << "the missing collection";

    const QByteArray bytes = table("multiplex", MultiplexSize);
    // An entry is the object count of its list, the kind, the variable's position and the list's
    // position. Key 400 gives 3, 'A', 2 and 7. Key 404 has neither a variable nor a list, hence
    // count 0 and twice 0xFFFF.
    EXPECT_EQ(bytes.toHex(), QByteArray::fromHex("004BFFFFFFFF 034102000700 024401000900").toHex());
    EXPECT_EQ(state->maps.find(mapname::Multiplex, 404), 0);
    EXPECT_EQ(state->maps.find(mapname::Multiplex, 400), 1);
    EXPECT_EQ(state->maps.find(mapname::Multiplex, 403), 2);
    EXPECT_EQ(state->maps.find(mapname::Multiplex, 401), -1);
    EXPECT_EQ(state->maps.find(mapname::Multiplex, 405), -1);

    const auto missing = messages.withId(51613);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].caption, 51554u);
    EXPECT_EQ(missing[0].inserts, (QStringList{QStringLiteral("Table VMULTIPLEX, element 404"), QStringLiteral("999"),
                                                QStringLiteral("VCOLLECTION")}));
    ASSERT_EQ(messages.withId(41890).size(), 1u);
    EXPECT_EQ(messages.withId(41890)[0].caption, 51553u);
}

TEST_F(ConditionTables, WithoutUsedMultiplexNothingIsStored)
{
    doc->add(132, svMULTIPLEX{401, 57, 'A', 0, 10, 1, 600});
    // No owner map is set for table 132, so the row counts as unused.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(tables().count(RunHeader::slotOf("multiplex")), 0);
}

TEST_F(ConditionTables, FastKeyEntry)
{
    fillMap("StoreVPC", mapname::ProcessVariables, 'U', {{900, 5, 0}});
    doc->add(131, call(700, 0));
    doc->add(131, call(701, 0));
    doc->groups = {700, 701};
    svFASTKEY key;
    key.CommonID = 20;
    key.Name = QStringLiteral("F1");
    key.FktID = 701;
    key.FktState = 1;
    key.KeyFkt = 2;
    key.FKeyID = 900;
    key.LedID = 0;
    key.LedID2 = 900;
    key.KeyPos = 3;
    key.Key = 4;
    doc->add('M', key);
    doc->codeInfo = true;
    EXPECT_EQ(run(), 0);
    // Group 700 takes one call and its end entry, so group 701 starts at 2. Variable 900 is at 5
    // in a field of four bytes whose upper half is FFFF, and the LED id 0 gives FFFFFFFF.
    EXPECT_EQ(table("keytab", KeySize).toHex(), QByteArray::fromHex("0200 01 02 0500FFFF FFFFFFFF 0500FFFF 03 04").toHex());
    const QString log = QString::fromLatin1(doc->read(QStringLiteral("Codeinfo.txt")));
    EXPECT_TRUE(log.contains(QStringLiteral("\tKey:  0; funct:   2; keyfunct:  2; key:   4;\n")));
}

TEST_F(ConditionTables, WindowsSitAtTheirKeys)
{
    auto window = [](int32_t key, qint16 left) {
        svWINDOW row;
        row.CommonID = key;
        row.Name = QStringLiteral("W%1").arg(key);
        row.Left = left;
        row.Top = 2;
        row.Right = 300;
        row.Bottom = -4;
        row.AltLeft = 5;
        row.AltTop = 6;
        row.Style = 7;
        row.ChrSet = 8;
        row.FgColor = 9;
        row.BgColor = 10;
        row.FrameColor = 11;
        row.Prio = 12;
        return row;
    };
    // A window goes to slot key - 1 whatever the order of the rows. Keys 1, 2 and 5 fill slots 0,
    // 1 and 4, slots 2 and 3 stay zero, and the highest key kept makes the count 5.
    for (const int32_t key : {5, 15, 1, 2})
        doc->add('W', window(key, qint16(key)));
    EXPECT_EQ(run(), 0);

    const TableReader reader = tables();
    // The window table has header fields of its own for count, address and bank, so it is read
    // with at() and not with slot().
    const uint16_t count = reader.word(RunHeader::WindowDefCount);
    ASSERT_EQ(count, 5) << "key 15 is left out";
    const QByteArray bytes = reader.at(dword(reader.header(), RunHeader::WindowDefAddress),
                                       int16_t(reader.word(RunHeader::WindowDefBank)), count * WindowSize)
                                 .value_or(QByteArray());
    ASSERT_EQ(bytes.size(), 5 * WindowSize);
    EXPECT_EQ(bytes.mid(0, WindowSize).toHex(),
              QByteArray::fromHex("0100 0200 2C01 FCFF 0500 0600 0700 01 08 09 0A 0B 0C 646973706C6300 00").toHex());
    // The name in the table comes from the slot, not from the row: key 1 is called "W1" in the
    // project but "displc" here. Six characters are padded with two zero bytes.
    const char* names[] = {"displc", "time  ", nullptr, nullptr, "help  "};
    for (int i = 0; i < 5; ++i) {
        const QByteArray element = bytes.mid(i * WindowSize, WindowSize);
        if (!names[i]) {
            EXPECT_EQ(element, QByteArray(WindowSize, 0)) << "slot " << i;
            continue;
        }
        EXPECT_EQ(uint8_t(element[14]), i + 1);
        EXPECT_EQ(element.mid(20, 8), QByteArray(names[i]) + QByteArray(2, 0)) << "slot " << i;
    }
}

}  // namespace
