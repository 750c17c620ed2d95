/*
 * Checks the packing of date, time and program version into numbers, and the reading of numbers
 * from project texts under a foreign locale.
 */
#include "ProjectNumber.h"
#include "RunStamp.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(RunStamp, DateAndTimeWords)
{
    // 2026 is year 126 since 1900: 126 * 512 + 12 * 32 + 13 = 0xFD8D.
    EXPECT_EQ(RunDateWord(QDate(2026, 12, 13)), 0xFD8D);
    // Seconds count in steps of four: 45 gives 11, so 6 * 2048 + 30 * 32 + 11 = 0x33CB.
    EXPECT_EQ(RunTimeWord(QTime(6, 30, 45)), 0x33CB);
    // Seven bits of years since 1900: 2028 wraps to 0.
    EXPECT_EQ(RunDateWord(QDate(2028, 1, 1)), (1 << 5) | 1);
    EXPECT_EQ(RunTimeWord(QTime(23, 59, 59)), 23 * 2048 + 59 * 32 + 14);
}

TEST(RunStamp, ProgramVersionNumber)
{
    struct Case {
        const char* text;
        uint32_t number;
    };
    // A number fills one byte and a trailing letter the lowest, 'a' being 0x61. In "1.2.3" the
    // second pair of places is ".3", which gives 0, and the third is empty.
    const Case cases[] = {
        {"03.12.07a", 0x030C0761},
        {"03.12.07", 0x030C0700},
        {"1.2.3", (1u << 24)},  // each number is read from its own two places
        {"10-05-99", (10u << 24) | (5u << 16) | (99u << 8)},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramVersionNumber(QString::fromLatin1(c.text)), c.number) << c.text;
}

TEST(ProjectNumber, ReadsWithAPointWhateverTheLocale)
{
    // German numbers use a decimal comma, so a parser that followed the locale would misread 12.5.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const SourceValue k = ParseSourceValue(u"K12.5");
    EXPECT_EQ(k.source, 'K');
    EXPECT_TRUE(k.valid);
    EXPECT_DOUBLE_EQ(k.value, 12.5);
    const SourceValue a = ParseSourceValue(u" A1045 ");
    EXPECT_EQ(a.source, 'A');
    EXPECT_DOUBLE_EQ(a.value, 1045);
    EXPECT_FALSE(ParseSourceValue(u"K12,5").valid);
    EXPECT_FALSE(ParseSourceValue(u"K").valid);
    double v = 0;
    EXPECT_TRUE(ParseCNumber(u"-3e2", &v));
    EXPECT_DOUBLE_EQ(v, -300);
    // The locale belongs to the whole process, so it is put back for later tests.
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
