/*
 * Checks the tables whose rows belong to an owner, namely variable lists, softkey bars and scale
 * limits, and the print records that refer to pages and variables. The fixture fills a document
 * with a few variables and an error page, and the tests add owned rows plus the owner list that
 * says which owners are in use. After run() the stored bytes are compared with expected ones, and
 * the position maps are asked where an owner's rows begin. Other tables refer to these rows by
 * such positions, so order and end records matter as much as the values.
 */
#include "TableFixture.h"
#include "TableRows.h"

#include "CID2Pos.h"

#include <cstring>

using namespace tablerows;

namespace {

class OwnerTables : public TableEmitterTest {
protected:
    // Analog and digital variables come in pairs so that a looked-up position can be told from a
    // default of 0: A6 and D8 both get position 1. Page 900 exists because the document info names
    // it as the error page.
    void SetUp() override
    {
        TableEmitterTest::SetUp();
        doc->add('P', page(900, QStringLiteral("Error")));
        doc->info.errorPageId = 900;
        doc->add('A', analog(5, QStringLiteral("A5")));
        doc->add('A', analog(6, QStringLiteral("A6")));
        doc->add('D', digital(7, QStringLiteral("D7")));
        doc->add('D', digital(8, QStringLiteral("D8")));
        doc->add('S', text(9, QStringLiteral("S9"), 8, QString()));
        // Stands in for the picture store. It logs the size asked for and answers 7 for ok.png and
        // -1, the failure value, for other names.
        state->storePicture = [this](CCodeGenerator&, const QString& name, int& width, int& height, int pictureState) {
            asked.push_back({name, width, height, pictureState});
            return name == QStringLiteral("ok.png") ? 7 : -1;
        };
    }
    void addListEntry(int32_t list, qint16 index, int32_t mib, char type, quint8 entryState = 0)
    {
        svMibList row;
        row.ParentID = list;
        row.Index = index;
        row.MibID = mib;
        row.MibType = quint8(type);
        row.State = entryState;
        doc->add(130, row);
    }
    void addSoftkey(int32_t bar, qint16 index, const QString& picture = {}, quint8 keyPos = 0)
    {
        svSOFTKEY row;
        row.ParentID = bar;
        row.Index = index;
        row.Grafic = picture;
        row.KeyPos = keyPos;
        doc->add(136, row);
    }
    svPRINTRECORD printRecord(int32_t id, qint16 uses, quint8 recordState)
    {
        svPRINTRECORD row;
        row.CommonID = id;
        row.Name = QStringLiteral("R%1").arg(id);
        row.UseCount = uses;
        row.State = recordState;
        return row;
    }

    struct Asked {
        QString name;
        int width;
        int height;
        int state;
    };
    std::vector<Asked> asked;
};

TEST_F(OwnerTables, VariableListsInIndexOrderForReferencedOwners)
{
    addListEntry(40, 3, 7, 'D');
    addListEntry(40, 1, 5, 'A', 2);
    addListEntry(40, 2, 70000, 'K');
    addListEntry(40, 2, 9, 'S');   // same [Index]: after the one stored before it
    addListEntry(41, 0, 6, 'A');   // nobody refers to it
    addListEntry(42, 0, 6, 'X');
    addListEntry(43, 0, 6, 'A');   // behind the end of the owner list
    // A pair is an owner id and its reference count. List 41 has count 0 and is skipped, and {0,
    // 0} ends the owner list, so 43 is not reached although its count is 1.
    doc->owners[130] = {{40, 2}, {41, 0}, {42, 1}, {0, 0}, {43, 1}};
    EXPECT_EQ(run(), 0);

    const TableReader t = tables();
    ASSERT_EQ(t.count(18), 7);
    // A record is a 16-bit position, the type and the state. A 'K' entry keeps the low half of its
    // number: 70000 is 0x11170, stored as 70 11. The unknown type 'X' gives FFFF without an error.
    // FFFF 0000 closes a list, so list 40 fills positions 0 to 4 and list 42 starts at 5.
    EXPECT_EQ(t.slot("miblist", 4), QByteArray::fromHex("0000 4102  7011 4B00  0000 5300  0000 4400  FFFF 0000"
                                                        "FFFF 5800  FFFF 0000"));
    CID2Pos* map = state->maps.map("VMIBLIST");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Find(40), 0);
    // Get1 reads the record the preceding Find landed on, here the entry count without the end
    // record, so the order of these calls matters.
    EXPECT_EQ(map->Get1(), 4);
    EXPECT_EQ(map->Find(42), 5);
    EXPECT_EQ(map->Get1(), 1);
}

TEST_F(OwnerTables, SoftkeyBarsKeyCodesAndPictures)
{
    addSoftkey(50, qint16(0x4005), QStringLiteral("ok.png"), 3);
    addSoftkey(50, qint16(0x8020));
    addSoftkey(50, qint16(0x6001), QStringLiteral("broken.png"));
    addSoftkey(51, qint16(0x2001));
    doc->owners[136] = {{51, 1}, {50, 1}};
    EXPECT_EQ(run(), 0);

    const TableReader t = tables();
    ASSERT_EQ(t.count(22), 6);
    // Bars follow the owner list, so bar 51 comes before bar 50. Index 0x2001 becomes key code
    // 0x81 and 0x4005 becomes 0x45. Rows without a picture and the refused broken.png store FFFF,
    // and the run still succeeds. A bar ends with a record of zeros whose key code is FF, which
    // puts bar 50 at position 2.
    EXPECT_EQ(t.slot("softk", 8), QByteArray::fromHex("FFFF FFFF 00 00 81 00"
                                                      "0000 0000 00 00 FF 00"
                                                      "0700 FFFF 00 03 45 00"
                                                      "FFFF FFFF 00 00 E0 00"
                                                      "FFFF FFFF 00 00 01 00"
                                                      "0000 0000 00 00 FF 00"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].name, QStringLiteral("ok.png"));
    EXPECT_EQ(asked[0].width, 32);
    EXPECT_EQ(asked[0].height, 32);
    EXPECT_EQ(asked[0].state, 0);
    EXPECT_EQ(state->maps.find("VSOFTKEY", 50), 2);
}

TEST_F(OwnerTables, ScaleLimits)
{
    auto floatBits = [](float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        return bits;
    };
    struct Case {
        quint8 upperKind;
        const char* upper;
        quint8 lowerKind;
        const char* lower;
        quint8 decimals;
        uint32_t upperValue;
        uint32_t lowerValue;
    };
    // With DecimalSet 1 the constants are stored as float bits; with 0 they are cut towards zero,
    // so -3.7 becomes -3. A limit of kind ' ' or 0 stores all ones, and a variable stores its
    // position, 1 for A6. The unknown kind 'X' gives 0, and 1e12 is held at the largest signed
    // 32-bit value.
    const Case cases[] = {
        {'K', "K12.5", 'K', "K-3", 1, floatBits(12.5f), floatBits(-3.0f)},
        {'K', "K12.5", 'K', "K-3.7", 0, 12, uint32_t(-3)},
        {'K', "K100", ' ', "K5", 0, 100, 0xFFFFFFFFu},
        {'A', "A6", 0, "", 0, 1, 0xFFFFFFFFu},
        {'X', "X5", 'K', "K1e12", 0, 0, 0x7FFFFFFFu},
    };
    int32_t owner = 60;
    for (const Case& c : cases) {
        svSCAL row;
        row.ParentID = owner;
        row.ScalID = quint8(owner - 59);
        row.ScalOplType = c.upperKind;
        row.ScalOpl = QString::fromLatin1(c.upper);
        row.ScalUplType = c.lowerKind;
        row.ScalUpl = QString::fromLatin1(c.lower);
        row.DecimalSet = c.decimals;
        row.ScalColor = 9;
        doc->add(135, row);
        doc->owners[135].push_back({owner, 1});
        ++owner;
    }
    EXPECT_EQ(run(), 0);

    const TableReader t = tables();
    ASSERT_EQ(t.count(26), int(std::size(cases)));
    const QByteArray scale = t.slot("scale", 12);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        const int at = int(12 * i);
        EXPECT_EQ(uint8_t(scale[at]), c.upperKind);
        EXPECT_EQ(uint8_t(scale[at + 1]), c.lowerKind);
        EXPECT_EQ(dword(scale, at + 2), c.upperValue);
        EXPECT_EQ(dword(scale, at + 6), c.lowerValue);
        EXPECT_EQ(uint8_t(scale[at + 10]), c.decimals);
        EXPECT_EQ(uint8_t(scale[at + 11]), 9);
    }
    // Found by owner and [ScalID].
    EXPECT_EQ(state->maps.map("VSCAL")->Find(62, 3), 2);
}

TEST_F(OwnerTables, PrintRecordsTakePartByUseAndState)
{
    doc->add('P', page(901, QStringLiteral("Head")));
    svFTAST foot = page(902, QStringLiteral("Foot"));
    foot.Lines = 3;
    doc->add('P', foot);
    doc->add('Z', printRecord(90, 0, 1));   // unused and marked: left out
    svPRINTRECORD record = printRecord(91, 0, 0x10);
    record.HeadPageID = 901;
    record.FeetPageID = 902;
    record.TabPageID = 4711;            // no such page
    record.Columns = 80;
    record.Lines = 60;
    record.Border = 2;
    record.PagenumMibID = 6;
    record.ProtoOnID = 8;
    record.ProtoTrgID = 7;
    record.FileNameID = 9;
    record.CycleTime = 5;               // an analog variable, by [State] 0x10
    doc->add('Z', record);
    svPRINTRECORD cycled = printRecord(92, 1, 1);
    cycled.CycleTime = 0x12345;
    doc->add('Z', cycled);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(missingReferences(), 1);

    const int head = state->maps.find("VFTAST", 901);
    const int feet = state->maps.find("VFTAST", 902);
    // Words in little-endian order: 5000 is 80 columns, 3C00 is 60 lines, and 0300 is the line
    // count of the foot page. The FFFF in the second word is the missing page 4711, the one error
    // of this run. The last byte is the record's State.
    QByteArray golden = QByteArray::fromHex("0000 FFFF 0000 5000 3C00 0000 0000 0300 FFFF 0100 0200"
                                            "0100 0000 FFFF FFFF FFFF FFFF 0000 0000 10");
    // Page positions come from the run itself, so they are patched in. Just the low byte is
    // written, which holds as long as the positions stay below 256.
    golden[0] = char(head);
    golden[4] = char(feet);
    const TableReader t = tables();
    ASSERT_EQ(t.count(37), 2);
    const QByteArray drupro = t.slot("drupro", 39);
    EXPECT_EQ(drupro.left(39), golden);
    // Without State 0x10 the cycle time is a plain number cut to 16 bits, so 0x12345 is stored as
    // 0x2345.
    EXPECT_EQ(word(drupro, 39 + 36), 0x2345);
    EXPECT_EQ(uint8_t(drupro[39 + 38]), 1);
    EXPECT_EQ(state->maps.find("VPRINTRECORD", 92), 1);
}

}  // namespace
