/*
 * Checks how variables and messages are turned into the text cells of a workbook row. Each row
 * function takes a struct of values and returns its cells in the column order of the sheet, with
 * numbers as decimal text and over-long texts cut. The tests compare whole rows or slices by
 * position, so a moved column shows up here. Type names and limits of analog variables are
 * converted by functions of their own, which are tested separately from the row.
 */
#include "ExchangeRows.h"
#include "ExchangeSheets.h"

#include <gtest/gtest.h>

TEST(ExchangeRows, DigitalVariable)
{
    DmibExchangeValues v;
    v.name = "Motor";
    // 300 characters are cut to 254, one less than the 255 of the sheet's field.
    v.group1 = QString(300, u'g');
    v.mode = 200;
    v.text1 = "On";
    v.comment = QString(300, u'c');
    QStringList row = exchangeRowDMIB(v);
    ASSERT_EQ(row.size(), exchangeColumnNames(ExchangeSheet::DMIB).size());
    // Without PLC connection the five address cells stay empty, so does a missing state text.
    EXPECT_EQ(row, (QStringList{"Motor", QString(254, u'g'), "200", "", "On", "", "", "", "", "", QString(254, u'c')}));

    v.address = ExchangeAddress{12, 3, -1, 0, 7};
    row = exchangeRowDMIB(v);
    // Once an address is set, -1 and 0 are written out like other numbers; empty cells mean that
    // there is no address.
    EXPECT_EQ(row.mid(5, 5), (QStringList{"12", "3", "-1", "0", "7"}));
}

TEST(ExchangeRows, AnalogVariableTypeNamesAndLimits)
{
    // Codes 0 and 1 share a name. Codes without a name, such as 5 and 13, give an empty text and
    // no error.
    const struct {
        int code;
        const char* name;
    } types[] = {{0, "Integer"}, {1, "Integer"}, {2, "Unsigned Integer"}, {3, "Long Integer"},
                 {4, "Unsigned Long Integer"}, {5, ""}, {11, "Float"}, {12, "Double"}, {13, ""}};
    for (const auto& t : types)
        EXPECT_EQ(exchangeTypeName(t.code), t.name) << t.code;

    // Stands in for the lookup of a name by id; an unknown id gives an empty text.
    auto names = [](std::int32_t id) { return id == 7 ? QStringLiteral("Temperature") : QString(); };
    // The first letter decides: after K comes a constant that is copied, after A an id whose name
    // is looked up, so "A7" gives "Temperature". An id without a name, another letter or a missing
    // value gives an empty cell.
    const struct {
        const char* stored;
        QString cell;
    } limits[] = {{"K100", "100"}, {"K-5.5", "-5.5"}, {"A7", "Temperature"}, {"A0", ""}, {"A99", ""},
                  {"X7", ""},      {"", ""},          {"K", ""}};
    for (const auto& l : limits)
        EXPECT_EQ(exchangeLimitText(l.stored, names), l.cell) << l.stored;
    // The limit is cut to 31 characters after the K is removed.
    EXPECT_EQ(exchangeLimitText("K" + QString(40, u'9'), names), QString(31, u'9'));

    AmibExchangeValues v;
    v.name = "Level";
    v.type = 5;
    // The row takes the limit as finished cell text, already without the K.
    v.oplaus = "100";
    v.decimalSet = -2;
    const QStringList row = exchangeRowAMIB(v);
    ASSERT_EQ(row.size(), 13);
    EXPECT_EQ(row[3], "");
    EXPECT_EQ(row[4], "100");
    EXPECT_EQ(row[6], "-2");
}

TEST(ExchangeRows, StringVariable)
{
    SmibExchangeValues v;
    v.name = QString(40, u'n');
    v.defStr = QString(300, u'd');
    v.length = 20;
    const QStringList row = exchangeRowSMIB(v);
    ASSERT_EQ(row.size(), 11);
    // The name is cut at 32 characters, much earlier than the default text at 254.
    EXPECT_EQ(row[0], QString(32, u'n'));
    EXPECT_EQ(row[3], QString(254, u'd'));
    EXPECT_EQ(row[4], "20");
}

TEST(ExchangeRows, MessageFlagsAndNumbers)
{
    MessageExchangeValues v;
    v.name = "Fault";
    v.text = "Pump fault";
    v.errorNumber = -1; // stored as 16 bits
    v.prio = 255;
    // Sets bits 0 and 12. Bit 0 is Printer, as the last entry of the table below shows, so bit 12
    // is Quit.
    v.errorGroup = 0x1001;
    const QStringList error = exchangeRowERRORMSG(v);
    ASSERT_EQ(error.size(), 17);
    // The "-1" is the BitOffset that the struct starts with. The error number -1 becomes 65535,
    // its unsigned 16-bit value.
    EXPECT_EQ(error.mid(0, 6), (QStringList{"Fault", "", "Pump fault", "-1", "65535", "255"}));
    // Hupe, Lampe, Quit, Printer, Relais, Disk, Window, MsgCome, MsgGoes, MsgQuit
    EXPECT_EQ(error.mid(6, 10), (QStringList{"0", "0", "1", "1", "0", "0", "0", "0", "0", "0"}));

    // Each group value goes through both row functions. The status sheet has four of the ten flag
    // columns, so bit 1 sets Hupe in the error row and nothing in the status row.
    const struct {
        std::uint32_t group;
        QStringList errorFlags;
        QStringList statusFlags; // Printer, Window, MsgCome, MsgGoes
    } groups[] = {
        {1u << 1, {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, {"0", "0", "0", "0"}},
        {1u << 2 | 1u << 5, {"0", "1", "0", "0", "1", "0", "0", "0", "0", "0"}, {"0", "0", "0", "0"}},
        {1u << 4 | 1u << 7, {"0", "0", "0", "0", "0", "1", "0", "0", "0", "1"}, {"0", "0", "0", "0"}},
        {1u << 8 | 1u << 3 | 1u << 6, {"0", "0", "0", "0", "0", "0", "1", "1", "1", "0"}, {"0", "1", "1", "1"}},
        {1u << 0, {"0", "0", "0", "1", "0", "0", "0", "0", "0", "0"}, {"1", "0", "0", "0"}},
    };
    for (const auto& g : groups) {
        v.errorGroup = g.group;
        EXPECT_EQ(exchangeRowERRORMSG(v).mid(6, 10), g.errorFlags) << g.group;
        const QStringList status = exchangeRowSTATUSMSG(v);
        ASSERT_EQ(status.size(), 11);
        EXPECT_EQ(status.mid(6, 4), g.statusFlags) << g.group;
    }
}
