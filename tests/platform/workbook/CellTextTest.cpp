/*
 * Checks the conversions from stored cell values to text and from number formats to a kind of
 * value. Each test walks a table of inputs and expected results with EXPECT, so a failing row
 * doesn't hide the ones after it. The streamed value or code names the row that failed.
 */
#include "CellText.h"

#include <gtest/gtest.h>

TEST(CellText, NumbersAreWholeOrShortest)
{
    // Whole numbers print as plain digits at 1e15 but with an exponent at 1e21, and negative zero
    // loses its sign. Fractions get the fewest digits that give the same double back: 0.1 needs
    // one, 0.1 + 0.2 needs seventeen.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {42, "42"},
        {-0.0, "0"},
        {-12345678901, "-12345678901"},
        {1e15, "1000000000000000"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-7.25, "-7.25"},
        {1.5e-7, "1.5e-07"},
        {1e21, "1e+21"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberCellText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(CellText, DateSerials)
{
    // The whole part counts days and the fraction is the time: .5732638889 of 86400 s is 49530 s,
    // or 13:45:30. Serials 59 and 61 are neighbouring days because Excel gives 60 to a 29 February
    // 1900 that did not exist.
    const struct {
        double serial;
        NumberFormatKind kind;
        bool date1904;
        const char* text;
    } cases[] = {
        {45366, NumberFormatKind::Date, false, "2024-03-15"},
        {45291.5732638889, NumberFormatKind::DateTime, false, "2023-12-31 13:45:30"},
        {0.295138888888889, NumberFormatKind::Time, false, "07:05:00"},
        {1, NumberFormatKind::Date, false, "1900-01-01"},
        {59, NumberFormatKind::Date, false, "1900-02-28"},
        {61, NumberFormatKind::Date, false, "1900-03-01"},
        {0, NumberFormatKind::Date, true, "1904-01-01"},
        {43903.99999999, NumberFormatKind::DateTime, false, "2020-03-14 00:00:00"}, // rounds into the next day
        {-1, NumberFormatKind::Date, false, "-1"},                                 // no day: stays a number
    };
    for (const auto& c : cases)
        EXPECT_EQ(serialDateCellText(c.serial, c.kind, c.date1904), QString::fromLatin1(c.text)) << c.serial;
}

TEST(CellText, NumberFormatKinds)
{
    // Letters in quotes, colour names or currency brackets must not count as date letters, though
    // [h] does. An m beside hours means minutes, alone it means month.
    const struct {
        const char* code;
        NumberFormatKind kind;
    } cases[] = {
        {"General", NumberFormatKind::Number},
        {"0.00E+00", NumberFormatKind::Number},
        {"#,##0 \"days\"", NumberFormatKind::Number},
        {"[$USD] #,##0.00", NumberFormatKind::Number},
        {"[Red]0.00;[Blue]-0.00", NumberFormatKind::Number},
        {"yyyy\\-mm\\-dd", NumberFormatKind::Date},
        {"d/m/yy", NumberFormatKind::Date},
        {"mmm", NumberFormatKind::Date},
        {"hh:mm:ss", NumberFormatKind::Time},
        {"[h]:mm", NumberFormatKind::Time},
        {"h:mm AM/PM", NumberFormatKind::Time},
        {"yyyy-mm-dd hh:mm:ss", NumberFormatKind::DateTime},
        {"[$-407]dd.mm.yyyy", NumberFormatKind::Date},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberFormatCodeKind(QString::fromLatin1(c.code)), c.kind) << c.code;
    EXPECT_EQ(builtinNumberFormatKind(14), NumberFormatKind::Date);
    EXPECT_EQ(builtinNumberFormatKind(20), NumberFormatKind::Time);
    EXPECT_EQ(builtinNumberFormatKind(22), NumberFormatKind::DateTime);
    EXPECT_EQ(builtinNumberFormatKind(2), NumberFormatKind::Number);
}
