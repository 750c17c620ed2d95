/*
 * Checks the tables of a project's digital, analog and string variables (dmib, amib, smib) and the
 * tables of their start values. The tests add rows to doc, generate, and read elements back by
 * slot number and byte offset, so the sizes and offsets written here must match the element
 * layout. run() makes a single pass, which returns -2 when it has to be started again in bank
 * mode; GenerateProject() carries out that restart too. The last two tests check that rows read by
 * a thrown-away pass do not reach the next command.
 */
#include "GenerateProject.h"
#include "TableFixture.h"
#include "TableRows.h"

#include <QDir>

#include <cstring>
#include <map>
#include <string>

using namespace tablerows;

namespace {

constexpr int DmibSlot = 4, AmibSlot = 5, SmibSlot = 6, AurwertSlot = 39, DurwertSlot = 40;

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// A name field has 32 bytes, filled up with zeros. leftJustified() does not shorten a longer name,
// so a caller with one cuts it with left(32).
QByteArray named(const char* name) { return QByteArray(name).leftJustified(32, '\0'); }

// Signed, for limits below zero such as -500.
int32_t longAt(const QByteArray& b, int at) { return int32_t(dword(b, at)); }

class VariableTables : public TableEmitterTest {
protected:
    // Every run needs an error page, or it counts an error of its own.
    void SetUp() override
    {
        TableEmitterTest::SetUp();
        doc->add('P', page(900, QStringLiteral("Error")));
        doc->info.errorPageId = 900;
    }
};

// A row with UseCount 0 is left out unless it has a function: 50 is dropped, 51 stays because of
// its FktID 77. With 17 ordinary rows and the golden one that makes 19 elements.
TEST_F(VariableTables, DigitalStartBitsUnusedRowsAndGoldenElement)
{
    for (int i = 1; i <= 17; ++i)
        doc->add('D', digital(i, QStringLiteral("D%1").arg(i), 1, 0, i == 1 ? 1 : 0));
    doc->add('D', digital(50, QStringLiteral("Unused"), 0));
    doc->add('D', digital(51, QStringLiteral("Starter"), 0, 77));
    svDMIB golden = digital(52, QStringLiteral("Motor_On_With_A_Name_Longer_Than_32"));
    golden.FktState = 3;
    golden.Mode = 2;
    golden.VarState = 0x1234;
    doc->add('D', golden);
    doc->info.hupeId = 50;  // a reference to the unused row
    doc->info.lampeId = 52;

    // The unused hupe and the function 77 that no group holds: warnings.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(missingReferences(), 2);
    EXPECT_EQ(generator.warningCount(), 2);
    const TableReader t = tables();
    ASSERT_EQ(t.count(DmibSlot), 19);
    EXPECT_EQ(t.count(DurwertSlot), 19);
    EXPECT_EQ(t.word(464), 2);
    // 19 / 8 + 2 bytes; element 0 is the top bit of the first word.
    const QByteArray bits = t.at(t.address(DurwertSlot), t.bank(DurwertSlot), 4).value_or(QByteArray());
    // Element 0 sets 0x8000 in the first word, stored low byte first as 00 80.
    EXPECT_EQ(bits, hex("0080 0000"));
    // A row that is not stored has no position, so the header gets FFFF. Row 52 follows 17 rows
    // and the starter, which puts it at 18.
    EXPECT_EQ(word(t.header(), RunHeader::DmibHupe), 0xFFFF);
    EXPECT_EQ(word(t.header(), RunHeader::DmibLampe), 18);

    const QByteArray dmib = t.slot(DmibSlot, 46);
    EXPECT_EQ(dmib.mid(17 * 46 + 3, 32), named("Starter"));
    // The name has 35 characters and is cut to 32, which leaves no closing zero: the mode byte 02
    // follows at once. VarState 0x1234 reads 3412.
    EXPECT_EQ(dmib.mid(18 * 46, 46),
              hex("FFFF03") + named("Motor_On_With_A_Name_Longer_Than_32").left(32) + hex("02FFFFFFFF3412FFFFFFFF"));
}

// Once prepared, the variable tables tell the run what their storing steps are sure to
// store: every element and the start values, not the string texts, which may be refused.
TEST_F(VariableTables, PreparedTablesTellTheBytesTheirStoringStepsStore)
{
    for (int i = 1; i <= 17; ++i)
        doc->add('D', digital(i, QStringLiteral("D%1").arg(i)));
    doc->add('D', digital(50, QStringLiteral("Unused"), 0));
    for (int i = 1; i <= 5; ++i)
        doc->add('A', analog(100 + i, QStringLiteral("A%1").arg(i)));
    doc->add('S', text(1, QStringLiteral("Text1"), 10, QStringLiteral("abc")));
    doc->add('S', text(2, QStringLiteral("Text2"), 5, QString()));
    std::map<std::string, qint64> sure;
    // Takes the place of the StoreVTMIB step to ask from inside the run, when the variable tables
    // are prepared; sure is filled by reference and read after run() returns.
    generator.emitters().set("StoreVTMIB", [&](CCodeGenerator&) {
        for (const char* step : {"StoreVDMIB", "StoreVAMIB", "StoreVSMIB", "StoreVWINDOW"})
            sure[step] = SureBytesOfStep(*state, step);
        return 0;
    });
    EXPECT_EQ(run(), 0);
    const TableReader t = tables();
    ASSERT_EQ(t.count(DmibSlot), 17);
    ASSERT_EQ(t.count(AmibSlot), 5);
    ASSERT_EQ(t.count(SmibSlot), 2);
    // 17 elements of 46 bytes plus 17 / 8 + 2 = 4 bytes of start bits make 786; the unused row
    // adds nothing. An analog takes 58 bytes and a start value of 4, a string only its element of
    // 45.
    EXPECT_EQ(sure["StoreVDMIB"], 17 * 46 + (17 / 8 + 2));
    EXPECT_EQ(sure["StoreVAMIB"], 5 * (58 + 4));
    EXPECT_EQ(sure["StoreVSMIB"], 2 * 45);
    EXPECT_EQ(sure["StoreVWINDOW"], 0);
}

TEST_F(VariableTables, AnalogLimitsAndStartValues)
{
    struct Case {
        const char* upper;
        const char* lower;
        quint8 type;
        quint8 decimals;
        const char* start;
        int32_t upperValue;
        int32_t lowerValue;
        int state;       // bits 0 to 3
        uint32_t startBits;
    };
    const float oneAndAHalf = 1.5f;
    uint32_t floatBits = 0;
    // The start value of a float variable is stored as the bit pattern of 1.5f; memcpy takes the
    // bits without breaking the aliasing rules.
    std::memcpy(&floatBits, &oneAndAHalf, 4);
    // A limit starting with K is a constant, scaled by the decimals: 1.236 with two decimals is
    // 123.6, stored as 124. One starting with A names another analog and is stored as its
    // position: 105 is the fifth row, so 4. State bit 0x4 tells that there is an upper limit and
    // 0x8 a lower one, so K0 still counts as a limit; 0x1 marks an upper limit taken from a
    // variable.
    const Case cases[] = {
        {"K1.236", "", 3, 2, "0", 124, 0, 0x4, 0},
        {"K-1.236", "", 3, 2, "0", -124, 0, 0x4, 0},
        {"K0", "", 3, 2, "0", 0, 0, 0x4, 0},
        {"A105", "K-5", 3, 2, "0", 4, -500, 0x1 | 0x4 | 0x8, 0},
        {"", "", 11, 0, "1.5", 0, 0, 0, floatBits},
        {"K12.5", "K-0.5", 4, 1, "2.46", 125, -4, 0x4 | 0x8, 25},
    };
    int32_t id = 100;
    for (const Case& c : cases) {
        ++id;
        svAMIB row = analog(id, QStringLiteral("A%1").arg(id), c.type, c.decimals);
        row.Oplaus = QString::fromLatin1(c.upper);
        // The first character of the limit text doubles as its type.
        row.OplType = quint8(c.upper[0]);
        row.Uplaus = QString::fromLatin1(c.lower);
        row.UplType = quint8(c.lower[0]);
        row.DefVal = QString::fromLatin1(c.start);
        // All eight low bits are set, so the check below sees that the limits replace the lowest
        // four and leave F0 alone.
        row.VarState = 0x00FF;
        doc->add('A', row);
    }
    EXPECT_EQ(run(), 0);
    const TableReader t = tables();
    ASSERT_EQ(t.count(AmibSlot), std::size(cases));
    const QByteArray amib = t.slot(AmibSlot, 58);
    const QByteArray starts = t.slot(AurwertSlot, 4);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].upper);
        const QByteArray e = amib.mid(int(i) * 58, 58);
        EXPECT_EQ(longAt(e, 44), cases[i].upperValue);
        EXPECT_EQ(longAt(e, 48), cases[i].lowerValue);
        EXPECT_EQ(word(e, 40), 0xF0 | cases[i].state);
        EXPECT_EQ(dword(e, 52), cases[i].startBits);
        // A start value is stored twice: in the element at offset 52 and in the table of start
        // values.
        EXPECT_EQ(dword(starts, int(i) * 4), cases[i].startBits);
    }
    // The letter at offset 56 follows the type: 3 gives L, 11 gives F and 4 gives M.
    EXPECT_EQ(amib[56], 'L');
    EXPECT_EQ(amib[4 * 58 + 56], 'F');
    EXPECT_EQ(amib[5 * 58 + 56], 'M');
}

// The storing steps take the rows their preparing steps kept; with the trace on they read
// the tables again to trace the unused rows: the elements are the same either way.
TEST_F(VariableTables, ElementsAreTheSameWithTheTraceOnOrOff)
{
    doc->add('D', digital(1, QStringLiteral("Pump")));
    doc->add('D', digital(2, QStringLiteral("Spare"), 0));
    doc->add('D', digital(3, QStringLiteral("Valve")));
    svAMIB limited = analog(101, QStringLiteral("Level"), 3, 2);
    // Both limits name a row that comes after this one, so its position, 1, must be known before
    // this element is stored.
    limited.Oplaus = QStringLiteral("A102");
    limited.OplType = 'A';
    limited.Uplaus = QStringLiteral("A102");
    limited.UplType = 'A';
    doc->add('A', limited);
    doc->add('A', analog(102, QStringLiteral("Maximum")));
    auto elements = [&] {
        EXPECT_EQ(run(), 0);
        const TableReader t = tables();
        return std::make_pair(t.slot(DmibSlot, 46), t.slot(AmibSlot, 58));
    };
    const auto untraced = elements();
    // Checked before the comparison, because two empty results would be equal as well.
    ASSERT_EQ(untraced.first.size(), 2 * 46);
    EXPECT_EQ(longAt(untraced.second, 44), 1);
    doc->codeInfo = true;
    EXPECT_EQ(elements(), untraced);
    EXPECT_TRUE(doc->read(QStringLiteral("Codeinfo.txt")).contains("UseCount < 1; VDMIB; ID: 2"));
}

TEST_F(VariableTables, AnalogGoldenElement)
{
    svAMIB row = analog(7, QStringLiteral("Level"), 3, 2);
    row.FktState = 1;
    row.Mode = 4;
    row.VarState = 0x00F3;
    row.Oplaus = QStringLiteral("K1.236");
    row.OplType = 'K';
    row.Uplaus = QStringLiteral("K-5");
    row.UplType = 'K';
    row.DefVal = QStringLiteral("12.5");
    doc->add('A', row);
    EXPECT_EQ(run(), 0);
    // VarState 0x00F3 loses its two lowest bits and gains both limit bits, giving FC. The limits
    // are 124 (7C) and -500, the start value 12.5 becomes 1250 (E204), and 4C is the letter L.
    EXPECT_EQ(tables().slot(AmibSlot, 58),
              hex("FFFF01") + named("Level") + hex("04FFFFFFFF FC00 00 02 7C000000 0CFEFFFF E2040000 4C 00"));
}

// A string's place is the sum of the lengths before it: 0, 10, and 10 again because the second
// string has length 0. That length counts an error, yet the row is stored, and the total is 10 + 0
// + 5 = 15. In the text block three offsets take 6 bytes, "abc" starts at 6, the string without a
// text gets FFFF and "x" starts at 10.
TEST_F(VariableTables, StringIndexesTextsAndEmptyLength)
{
    svSMIB first = text(1, QStringLiteral("Text1"), 10, QStringLiteral("abc"));
    first.Mode = 1;
    first.VarState = 7;
    doc->add('S', first);
    doc->add('S', text(2, QStringLiteral("Text2"), 0, QString()));
    doc->add('S', text(3, QStringLiteral("Text3"), 5, QStringLiteral("x")));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(messages.withId(51742).size(), 1u);
    const TableReader t = tables();
    ASSERT_EQ(t.count(SmibSlot), 3);
    const QByteArray smib = t.slot(SmibSlot, 45);
    EXPECT_EQ(smib.left(45), hex("FFFF00") + named("Text1") + hex("01FFFFFFFF 0700 0000 0A"));
    EXPECT_EQ(word(smib, 45 + 42), 10);
    EXPECT_EQ(word(smib, 90 + 42), 10);
    EXPECT_EQ(t.word(RunHeader::StringObjectsLength), 15);
    EXPECT_EQ(t.smibTexts(), hex("0600FFFF0A00 61626300 7800"));
}

TEST_F(VariableTables, StringTextsPast64KBAreRefusedNotWrapped)
{
    // Two offsets and both texts with their zeros would need 4 + 2 * 40001 = 80006 bytes. The
    // message names the string that passes the limit; both elements are stored, but no texts at
    // all, not even the first.
    doc->add('S', text(1, QStringLiteral("Big1"), 10, QString(40000, u'a')));
    doc->add('S', text(2, QStringLiteral("Big2"), 10, QString(40000, u'b')));
    EXPECT_EQ(run(), 1);
    const auto refused = messages.withId(53730);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].inserts, QStringList{"Big2"});
    const TableReader t = tables();
    EXPECT_EQ(t.count(SmibSlot), 2);
    EXPECT_TRUE(t.smibTexts().isEmpty());
}

// The strings' places and their total are 16-bit words on the panel: a project whose
// strings need more room gets an error naming the table and the limit, and no table.
TEST_F(VariableTables, StringSpacePast16BitsIsAnErrorNotAWrap)
{
    // 257 strings of 255 would fill exactly 65535; 260 need 66300.
    for (int32_t id = 1; id <= 260; ++id)
        doc->add('S', text(id, QStringLiteral("S%1").arg(id), 255, QString()));
    EXPECT_GE(run(), 1);
    const auto refused = messages.withId(53731);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].inserts, (QStringList{QStringLiteral("smib"), QStringLiteral("65535")}));
    const TableReader t = tables();
    EXPECT_EQ(t.count(SmibSlot), 0);
    EXPECT_EQ(t.word(RunHeader::StringObjectsLength), 0);
}

TEST_F(VariableTables, TablesWithOnlyTheirDefaultRowWriteNothing)
{
    doc->set('D');
    doc->set('A');
    doc->set('S');
    EXPECT_EQ(run(), 0);
    const TableReader t = tables();
    for (int slot : {DmibSlot, AmibSlot, SmibSlot, AurwertSlot, DurwertSlot}) {
        EXPECT_EQ(t.address(slot), 0u) << slot;
        EXPECT_EQ(t.count(slot), 0) << slot;
    }
    EXPECT_EQ(t.word(464), 0);
    EXPECT_EQ(t.word(RunHeader::StringObjectsLength), 0);
}

TEST_F(VariableTables, SegmentAddressesAndBankTablesReadBack)
{
    for (const char* library : {"dev___cgmode1.so", "dev___cgmode3.so"}) {
        SCOPED_TRACE(library);
        use(QString::fromLatin1(library));
        // Called again by hand, since the project for this device needs its error page too.
        SetUp();
        doc->bank = true;
        for (int i = 1; i <= 40; ++i)
            doc->add('D', digital(i, QStringLiteral("D%1").arg(i), 1, 0, i == 40 ? 1 : 0));
        EXPECT_EQ(run(), 0);
        const TableReader t = tables();
        EXPECT_EQ(t.bank(DmibSlot), 3);
        const QByteArray dmib = t.slot(DmibSlot, 46);
        ASSERT_EQ(dmib.size(), 40 * 46);
        EXPECT_EQ(dmib.mid(39 * 46 + 3, 32), named("D40"));
        // 40 / 8 + 2 = 7 bytes. Element 39 is the eighth bit from the top of the third word,
        // 0x0100, so with the low byte first the 01 stands in byte 5.
        EXPECT_EQ(t.at(t.address(DurwertSlot), t.bank(DurwertSlot), 7).value_or(QByteArray()),
                  hex("0000 0000 0001 00"));
    }
}

// The pass thrown away for the restart in bank mode leaves what it read to the restart;
// the next command reads the project again and sees what changed in between.
TEST_F(VariableTables, ARunAfterARestartedOneReadsTheRowsAgain)
{
    use(QStringLiteral("dev___cgmode1.so"));
    SetUp();
    // Beside the header the analog table does not fit the application area: bank mode.
    doc->applications = {makeArea(0x2000, 2000, 0, 0, "APPL"), sMemoryArea{}};
    // 40 elements of 58 bytes need 2320, more than the 2000 given to the area above.
    for (int i = 1; i <= 40; ++i) {
        svAMIB row = analog(100 + i, QStringLiteral("A%1").arg(i));
        row.DefVal = QStringLiteral("5");
        doc->add('A', row);
    }
    ASSERT_EQ(GenerateProject(generator, *doc), 0);
    // Proves that the first command did restart; without a restart the rest would say nothing
    // about kept rows.
    ASSERT_TRUE(doc->bank);
    ASSERT_EQ(messages.withId(51736).size(), 1u);
    EXPECT_EQ(dword(tables().slot(AurwertSlot, 4), 0), 5u);

    // Changes one row between the two commands. A 5 at index 0 afterwards would mean that rows
    // read by the first command were used again; the second row is unchanged and still gives 5.
    svAMIB first;
    ASSERT_EQ(doc->set('A')->Read(101, &first), 0);
    first.DefVal = QStringLiteral("7");
    ASSERT_EQ(doc->set('A')->Write(101, &first), 0);
    ASSERT_EQ(GenerateProject(generator, *doc), 0);
    const QByteArray starts = tables().slot(AurwertSlot, 4);
    EXPECT_EQ(dword(starts, 0), 7u);
    EXPECT_EQ(dword(starts, 4), 5u);
}

// A restart that cannot start (the area index cannot be written) ends its command: the
// next command does not take the rows its thrown-away pass read.
TEST_F(VariableTables, ARestartThatCannotStartLeavesNoRowsToTheNextRun)
{
    use(QStringLiteral("dev___cgmode1.so"));
    SetUp();
    doc->applications = {makeArea(0x2000, 2000, 0, 0, "APPL"), sMemoryArea{}};
    for (int i = 1; i <= 40; ++i)
        doc->add('A', analog(100 + i, QStringLiteral("A%1").arg(i)));
    // A single pass stops with -2, which shows that this project does need the restart.
    ASSERT_EQ(run(), -2);
    const QString index = doc->path(QStringLiteral("MemoryAreas.sys"));
    // A directory with the name of the index file keeps that file from being written, so the
    // restart fails and the command returns -1. It is removed again so that the last command can
    // succeed.
    ASSERT_TRUE(QDir().mkpath(index));
    EXPECT_EQ(GenerateProject(generator, *doc), -1);
    ASSERT_TRUE(QDir().rmdir(index));

    svAMIB first;
    ASSERT_EQ(doc->set('A')->Read(101, &first), 0);
    // analog() gave the rows start value 0, so a 7 in the table can only come from reading the
    // project after this change.
    first.DefVal = QStringLiteral("7");
    ASSERT_EQ(doc->set('A')->Write(101, &first), 0);
    ASSERT_EQ(GenerateProject(generator, *doc), 0);
    EXPECT_EQ(dword(tables().slot(AurwertSlot, 4), 0), 7u);
}

}  // namespace
