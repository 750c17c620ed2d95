/*
 * Checks the small text and number rules behind the generated tables: names cut to a byte limit in
 * a code page, numbers read from the front of a text, double-byte characters walked and collected
 * into sets, and the limit on elements in one table. The first tests call plain functions and the
 * character classes directly. The last one needs the emitter fixture, because it stores through a
 * TableEmitter and then reads the messages and the error count left behind.
 */
#include "TableEmitter.h"

#include <gtest/gtest.h>

namespace {

TEST(TableEmitterText, NamesAreCutWithoutSplittingADoubleByteCharacter)
{
    struct Case {
        QString name;
        int codePage;
        int bytes;
    };
    const Case cases[] = {
        {QString(40, u'x'), 1252, 32},
        {QStringLiteral("Kessel\u00e4"), 1252, 7},
        // 16 kanji are 32 bytes; a leading 'a' leaves room for 15 of them.
        {QString(16, QChar(0x65E5)), 932, 32},
        {QStringLiteral("a") + QString(16, QChar(0x65E5)), 932, 31},
    };
    for (const Case& c : cases) {
        const QByteArray cut = PanelName(c.name, c.codePage);
        EXPECT_EQ(cut.size(), c.bytes) << c.name.toStdString();
    }
}

TEST(TableEmitterText, LeadingNumbersAsTheCLibraryReadsThem)
{
    const std::pair<const char*, double> cases[] = {
        {"1.236", 1.236}, {" -5", -5.0}, {"+2.5x", 2.5}, {"abc", 0.0}, {"", 0.0}, {"--1", 0.0}, {"12,5", 12.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(text)), value) << text;
}

}  // namespace

#include "CDBCSCharSet.h"

namespace {

TEST(DoubleByteCharacters, PairsByTheLeadAndTrailRule)
{
    struct Case {
        const char* bytes;
        std::vector<uint16_t> codes;  // in string order
    };
    const Case cases[] = {
        {"812F", {0x81, 0x2F}},
        {"8130", {0x8130}},
        {"FF40", {0xFF, 0x40}},
        {"FE30", {0xFE30}},
        {"4181", {0x41, 0x81}},  // a lone lead byte at the end
        {"93FA967B", {0x93FA, 0x967B}},
    };
    for (const Case& c : cases) {
        const QByteArray text = QByteArray::fromHex(c.bytes);
        CDbcsCursor cursor(text);
        std::vector<uint16_t> walked;
        // The walk ends when width() is no longer positive, not on a particular code. 81 30 comes
        // out as the single code 0x8130, while 81 2F stays two codes because 0x2F is no trail
        // byte.
        for (uint16_t code = cursor.GetFirst(); cursor.width() > 0; code = cursor.GetNext())
            walked.push_back(code);
        EXPECT_EQ(walked, c.codes) << c.bytes;
        QByteArray rebuilt;
        for (uint16_t code : walked)
            rebuilt += SetDbcsChar(code);
        EXPECT_EQ(rebuilt, text) << c.bytes;
    }
}

TEST(DoubleByteCharacters, SetsStaySortedUnsignedWithoutDuplicates)
{
    CDBCSCharSet set;
    // The result counts codes new to the set: 8130 occurs twice in the text but counts once, which
    // gives 4.
    EXPECT_EQ(set.AddString(QByteArray::fromHex("8130 41 FF 8130 20")), 4);
    EXPECT_EQ(set.AddCode(0x41), 0);
    EXPECT_EQ(set.AddCode(0xFEFF), 1);
    std::vector<uint16_t> codes;
    for (uint16_t code = set.FirstCode(); code != 0; code = set.NextCode())
        codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<uint16_t>{0x20, 0x41, 0xFF, 0x8130, 0xFEFF}));
}

}  // namespace

#include "SchemaVariables.h"
#include "TableFixture.h"

namespace {

using TableEmitterStore = TableEmitterTest;

TEST_F(TableEmitterStore, MoreThan65535ElementsAreAnErrorNotAWrap)
{
    TableEmitter table(generator, *state, VDMIB_Def, 'D');
    const std::vector<uint8_t> elements(65536, 0);
    // 65536 is one above the limit and would become 0 in 16 bits. The store returns 0, names the
    // table in its message and adds one error.
    EXPECT_EQ(table.store("dmib", elements.data(), 1, 65536, 0), 0);
    const auto refused = messages.withId(53731);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].inserts.value(0), "dmib");
    EXPECT_EQ(generator.errorCount(), 1);
}

}  // namespace
