/*
 * Tests the conversion of field values into display text and sort keys. FormatFieldText produces
 * both from a format word, a field type and a pointer to the value, and GetSortType tells from the
 * same format and type how the key bytes have to be read. The two must agree, or a column would be
 * sorted by misread bytes, so the main table checks them together. Further tests sort a text
 * column by its numeric keys and format the members of a record through its table definition.
 */
#include "FieldValueText.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "TableDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <variant>
#include <vector>

namespace {

class FieldText : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
    }
    void TearDown() override { setCurrentLanguagePack(nullptr); }
};

using Value = std::variant<qint32, quint8, qint16, float, double, QString>;

// One input with its expected results. For SortText the key is not compared, and the 0 in those
// rows is only a filler.
struct Case {
    quint16 format;
    qint16 type;
    // The alternative has to match what the formatter reads for the type, as it receives a bare
    // pointer: a Boolean is passed as a qint32, a Byte as a quint8, and text as a QString.
    Value value;
    const char* text;
    qint64 key;  // the key read as the sort type reads it
    int sortType;
};

// Gives the address of the held value, not of the variant. The lambda takes a reference because a
// by-value parameter would leave a pointer to a dead copy. The result is valid as long as the
// variant lives and keeps its alternative.
const void* pointer(const Value& v)
{
    return std::visit([](const auto& x) -> const void* { return &x; }, v);
}

// Reads from the start of the key as many bytes as the sort type uses and widens them to 64 bits,
// so that signed and unsigned readings can be told apart: the byte 0xC8 is -56 as signed and 200
// as unsigned.
qint64 readKey(int sortType, const FieldSortKey& k)
{
    // The argument serves only to carry the type; its value is not used. The bytes are copied with
    // memcpy because a cast pointer could break the alignment and aliasing rules.
    auto get = [&](auto t) {
        decltype(t) v;
        std::memcpy(&v, k.bytes, sizeof v);
        return qint64(v);
    };
    switch (sortType) {
    case SortSignedByte:
        return get(qint8());
    case SortUnsignedByte:
        return get(quint8());
    case SortSigned16:
        return get(qint16());
    case SortUnsigned16:
        return get(quint16());
    case SortUnsigned32:
        return get(quint32());
    case SortSingle:
    // The key of a Double column is read as a four-byte float as well. The conversion drops the
    // fraction, so 2.25 is expected as 2.
    case SortDouble: {
        float f;
        std::memcpy(&f, k.bytes, 4);
        return qint64(f);
    }
    // SortBoolean and SortSigned32 end here, both as four signed bytes.
    default:
        return get(qint32());
    }
}

// The key follows the text rather than the raw value where the format changes the number: a hidden
// negative has key 0, and a cut sign bit leaves the reduced number. The marks "X" and "!" keep the
// original value as key, so 200 shown as "!" still sorts as 200.
TEST_F(FieldText, FormatsByDisplayFormatAndType)
{
    // 0x6000 clears the top bit of the type's own width: byte 200 is 0xC8 and becomes 0x48 = 72,
    // while Integer -1 becomes 0x7FFF = 32767. 0x4000 shows the low byte as a character, so 0x1241
    // gives 0x41, "A". 0xF000 writes the low byte first and within each byte the lowest bit first:
    // 0x0102 starts with byte 0x02 as 01000000, then 0x01 as 10000000.
    const std::vector<Case> cases = {
        // Boolean
        {0x0000, dbBoolean, qint32(0), "False", 0, SortBoolean},
        {0x0000, dbBoolean, qint32(-1), "True", -1, SortBoolean},
        {0x2000, dbBoolean, qint32(1), "Yes", 1, SortBoolean},
        {0x3000, dbBoolean, qint32(0), "", 0, SortBoolean},
        {0xE000, dbBoolean, qint32(1), "True", 1, SortBoolean},
        // Byte: signed in plain display
        {0x0000, dbByte, quint8(200), "-56", -56, SortSignedByte},
        {0x9000, dbByte, quint8(7), "7", 7, SortSignedByte},
        {0x1000, dbByte, quint8(3), "True", 3, SortUnsignedByte},
        {0x2000, dbByte, quint8(0), "No", 0, SortUnsignedByte},
        {0x3000, dbByte, quint8(9), "X", 9, SortUnsignedByte},
        {0x4000, dbByte, quint8(65), "A", 65, SortSignedByte},
        {0x4000, dbByte, quint8(0), "", 0, SortSignedByte},
        {0x5000, dbByte, quint8(200), "", 0, SortUnsignedByte},
        // Hiding negatives and cutting the sign bit show a number, whatever the width.
        {0x5000, dbByte, quint8(66), "66", 66, SortUnsignedByte},
        {0x6000, dbByte, quint8(200), "72", 72, SortUnsignedByte},
        {0x7000, dbByte, quint8(200), "!", 200, SortUnsignedByte},
        {0x7000, dbByte, quint8(100), "", 100, SortUnsignedByte},
        {0xD000, dbByte, quint8(200), "200", 200, SortUnsignedByte},
        {0xE000, dbByte, quint8(200), "C8", 200, SortUnsignedByte},
        {0xF000, dbByte, quint8(0x81), "10000001", 0x81, SortUnsignedByte},
        // Integer
        {0x0000, dbInteger, qint16(-300), "-300", -300, SortSigned16},
        {0x4000, dbInteger, qint16(0x1241), "A", 0x41, SortSigned16},
        {0x5000, dbInteger, qint16(-3), "", 0, SortUnsigned16},
        {0x5000, dbInteger, qint16(12), "12", 12, SortUnsigned16},
        {0x6000, dbInteger, qint16(-1), "32767", 32767, SortUnsigned16},
        {0x7000, dbInteger, qint16(-2), "!", 65534, SortUnsigned16},
        {0xD000, dbInteger, qint16(-1), "65535", 65535, SortUnsigned16},
        {0xE000, dbInteger, qint16(-1), "FFFF", 65535, SortUnsigned16},
        {0xF000, dbInteger, qint16(0x0102), "01000000 10000000", 0x0102, SortUnsigned16},
        // Long
        {0x0000, dbLong, qint32(-70000), "-70000", -70000, SortSigned32},
        {0x4000, dbLong, qint32(0x10042), "B", 0x42, SortSigned32},
        {0x5000, dbLong, qint32(-1), "", 0, SortUnsigned32},
        {0x6000, dbLong, qint32(-1), "2147483647", 2147483647, SortUnsigned32},
        {0x7000, dbLong, qint32(-5), "!", 0xFFFFFFFBll, SortUnsigned32},
        {0xD000, dbLong, qint32(-1), "4294967295", 0xFFFFFFFFll, SortUnsigned32},
        {0xE000, dbLong, qint32(-1), "FFFFFFFF", 0xFFFFFFFFll, SortUnsigned32},
        {0xF000, dbLong, qint32(5), "10100000 00000000 00000000 00000000", 5, SortUnsigned32},
        // Single, Double
        {0x0000, dbSingle, 2.5f, "2.500000", 2, SortSingle},
        {0x0000, dbDouble, 2.25, "2.250000", 2, SortDouble},
        // Text and Memo
        {0x0000, dbText, QStringLiteral("Motor"), "Motor", 0, SortText},
        {0x0000, dbMemo, QStringLiteral("\x01Hidden"), "Hidden", 0, SortText},
        {0x8000, dbText, QStringLiteral("12.7"), "12.7", 12, SortSingle},
        // Text kinds
        {0x0300, dbText, QString(), "", 0, SortText},
        {0x0300, dbText, QStringLiteral(" shown"), "shown", 0, SortText},
        {0x0300, dbText, QStringLiteral("\tshown"), "shown", 0, SortText},
        {0x0300, dbText, QStringLiteral("abc"), "X", 0, SortText},
        {0x0100, dbText, QStringLiteral("abc"), "X", 0, SortText},
        {0x0100, dbText, QString(), "", 0, SortText},
        // Types the lists do not show
        {0x0000, dbCurrency, qint32(5), "Default", 0, SortText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "format 0x" << c.format << std::dec << " type " << c.type);
        FieldSortKey key;
        // The fill pattern makes a key that was not fully written show up as a wrong number
        // instead of passing by chance as zero.
        std::memset(key.bytes, 0xAA, sizeof key.bytes);
        EXPECT_EQ(FormatFieldText(c.format, c.type, pointer(c.value), &key).toStdString(), c.text);
        EXPECT_EQ(GetSortType(c.format, c.type), c.sortType);
        if (c.sortType != SortText) {
            EXPECT_EQ(readKey(c.sortType, key), c.key);
        }
    }
}

TEST_F(FieldText, NumericTextColumnSortsWordsBeforeNumbers)
{
    const QStringList texts = {QStringLiteral("12"), QStringLiteral("abc"), QStringLiteral("-3")};
    std::vector<std::pair<FieldSortKey, QString>> cells;
    for (const QString& t : texts) {
        FieldSortKey key;
        // Text that is a number gets its value as a float key. "abc" has none and gets a fixed,
        // hugely negative float instead, about -8.4e37, which puts words ahead of ordinary
        // negative numbers such as -3.
        FormatFieldText(0x8000, dbText, &t, &key);
        cells.push_back({key, t});
    }
    const int type = GetSortType(0x8000, dbText);
    ASSERT_EQ(type, SortSingle);
    std::sort(cells.begin(), cells.end(),
              [&](const auto& a, const auto& b) { return CompareSortKeys(type, a.first, b.first) < 0; });
    EXPECT_EQ(cells[0].second, QStringLiteral("abc"));
    EXPECT_EQ(cells[1].second, QStringLiteral("-3"));
    EXPECT_EQ(cells[2].second, QStringLiteral("12"));
    quint32 bits;
    std::memcpy(&bits, cells[0].first.bytes, 4);
    EXPECT_EQ(bits, 0xFE7DAE5Cu);
    // Only exactly 0x8000 in the low byte range makes a text column numeric.
    EXPECT_EQ(GetSortType(0x8100, dbText), SortText);
    EXPECT_EQ(GetSortType(0x9000, dbMemo), SortText);
}

// Members here are stored differently from the bare values above: Flag is a one-byte bool and Code
// a fixed array, so the formatter has to go by the field definition to read them.
struct svCell {
    qint32 ID = 0;
    bool Flag = false;
    FixedText<8> Code;
    QString Name;
    quint8 Kind = 0;
};

// The test below picks fields by position, from 0 for ID to 4 for Kind, so the order of this list
// matters.
const TableDefinition VCELL_Def = TableDefinition::of<svCell>(
    "VCELL", {
                 field<&svCell::ID>("[ID]", dbLong, 4, dbFixedField, "0"),
                 field<&svCell::Flag>("[Flag]", dbBoolean, 1, dbFixedField, "0"),
                 field<&svCell::Code>("[Code]", dbText, 8, dbVariableField, ""),
                 field<&svCell::Name>("[Name]", dbText, 31, dbVariableField, ""),
                 field<&svCell::Kind>("[Kind]", dbByte, 1, dbFixedField, "0"),
             });

TEST_F(FieldText, RecordFieldsOfEveryMemberKind)
{
    svCell cell;
    cell.ID = -4;
    cell.Flag = true;
    cell.Code = u"AB12CD34";  // full length, no terminator
    cell.Name = QStringLiteral("Pump");
    cell.Kind = 255;
    FieldSortKey key;
    // The overload for a field takes the address of the whole record, not of the member, and finds
    // the member through the definition.
    EXPECT_EQ(FormatFieldText(0, VCELL_Def.field(0), &cell, &key), QStringLiteral("-4"));
    EXPECT_EQ(FormatFieldText(0x2000, VCELL_Def.field(1), &cell, &key), QStringLiteral("Yes"));
    EXPECT_EQ(FormatFieldText(0, VCELL_Def.field(2), &cell, &key), QStringLiteral("AB12CD34"));
    EXPECT_EQ(FormatFieldText(0x0200, VCELL_Def.field(3), &cell, &key), QStringLiteral("X"));
    EXPECT_EQ(FormatFieldText(0xD000, VCELL_Def.field(4), &cell, &key), QStringLiteral("255"));
    EXPECT_EQ(FormatFieldText(0x0200, VCELL_Def.field(4), &cell, &key), QStringLiteral("X"));
    // Format 0x0200 marks a filled value with "X", for numbers as well as text; a zero byte counts
    // as empty and gives no text.
    cell.Kind = 0;
    EXPECT_EQ(FormatFieldText(0x0200, VCELL_Def.field(4), &cell, &key), QString());
}

}  // namespace
