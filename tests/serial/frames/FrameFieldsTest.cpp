// Field coding that depends on the clock or on lookup tables, checked without a port.
#include <gtest/gtest.h>

#include <cstring>

#include "TelegramFrames.h"

using namespace linvar;

// The expected bytes show the layout: a zero, then day, month, year, hour, minute and second, then
// two zeros. The month is counted from 0 in std::tm, so 11 goes out as 0x12, and of the year only
// the last two digits are kept.
TEST(TimeFields, PacksLocalTimeAsBcd)
{
    std::tm t{};
    t.tm_year = 2003 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 58;
    std::uint8_t fields[9];
    timeFields(t, fields);
    const std::uint8_t expected[9] = {0x00, 0x31, 0x12, 0x03, 0x23, 0x59, 0x58, 0x00, 0x00};
    EXPECT_EQ(0, std::memcmp(fields, expected, 9));

    // A value that two BCD digits cannot hold goes out as 0.
    t.tm_hour = 123;
    // The hour of 123 set above must become 00 and not be cut down to 23; the year 2100 gives 00
    // too.
    t.tm_year = 2100 - 1900;
    timeFields(t, fields);
    EXPECT_EQ(fields[4], 0x00);
    EXPECT_EQ(fields[3], 0x00);
}

TEST(TimeFields, GoldenTelegram)
{
    std::tm t{};
    t.tm_year = 103;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 58;
    std::uint8_t fields[9];
    timeFields(t, fields);
    std::uint8_t out[64];
    const int n = buildFields(out, sizeof out, FrameStyle{MasterStart, true}, 1, CmdTime, fields);
    // The last two bytes are the checks. 0x5F is the XOR of all bytes before it, the start
    // character included; 0x1A is the low byte of their sum with 0x5F added, 0x21A.
    const std::uint8_t expected[] = {0x02, 0x21, 0x7E, 0x00, 0x31, 0x12, 0x03, 0x23, 0x59, 0x58, 0x00, 0x00, 0x5F, 0x1A};
    ASSERT_EQ(n, int(sizeof expected));
    EXPECT_EQ(0, std::memcmp(out, expected, sizeof expected));
}

// A baud value from 0 to 12 is taken as the code itself, larger ones must be in the table. So 9
// and 19200 both give code 9, while 13 and 14400 are refused.
TEST(ConfigFields, BaudCodes)
{
    const struct {
        int baud;
        int code;  // -1: refused
    } cases[] = {{50, 1},    {110, 2},    {300, 3},    {600, 4},     {1200, 5},  {2400, 6}, {4800, 7},
                 {9600, 8},  {19200, 9},  {38400, 10}, {57600, 11},  {115200, 12}, {0, 0},  {9, 9},
                 {12, 12},   {13, -1},    {14400, -1}, {-1, -1},     {230400, -1}};
    for (const auto& c : cases) {
        sUnipConfig7D config{1, 2, 3, c.baud, "8E1", 4};
        std::uint8_t fields[9];
        const bool ok = configFields(config, fields);
        EXPECT_EQ(ok, c.code >= 0) << c.baud;
        if (ok) {
            // The baud code is the fourth field and the frame code the fifth, with 2 standing for
            // 8E1; the last three fields stay zero.
            const std::uint8_t expected[9] = {1, 2, 3, static_cast<std::uint8_t>(c.code), 2, 4, 0, 0, 0};
            EXPECT_EQ(0, std::memcmp(fields, expected, 9)) << c.baud;
        }
    }
}

TEST(ConfigFields, FrameCodesAreExact)
{
    const struct {
        // Four characters without room to spare: the last case fills them all and has no
        // terminating null. It must be refused, although its first three characters match a valid
        // frame.
        char frame[4];
        int code;
    } cases[] = {{"7E2", 1}, {"8E1", 2}, {"8e1", -1}, {"7E1", -1}, {"", -1}, {{'8', 'E', '1', 'X'}, -1}};
    for (const auto& c : cases) {
        sUnipConfig7D config{0, 0, 0, 9600, {}, 0};
        // Copies all four bytes as they are; a string copy would run past the end of the
        // unterminated case.
        std::memcpy(config.frame, c.frame, 4);
        std::uint8_t fields[9];
        const bool ok = configFields(config, fields);
        EXPECT_EQ(ok, c.code > 0) << c.frame;
        if (ok) {
            EXPECT_EQ(fields[4], c.code);
        }
    }
}

// Lower-case digits count here, unlike the letters of the frame text above.
TEST(HexDigits, LowerCaseIsAccepted)
{
    EXPECT_EQ(hexValue('0'), 0);
    EXPECT_EQ(hexValue('9'), 9);
    EXPECT_EQ(hexValue('A'), 10);
    EXPECT_EQ(hexValue('f'), 15);
    EXPECT_EQ(hexValue('c'), 12);
}

TEST(UserTelegram, DoubledBinaryLengthIsCountedBeforeItIsSent)
{
    // 254 start characters double to 508 and overflow the 512-byte send buffer.
    std::uint8_t data[254];
    std::memset(data, 0x02, sizeof data);
    // Larger than the send buffer, so the first call can build the whole telegram and show its
    // true length: start, address, command and length, 508 data bytes and two checks make 514.
    std::uint8_t out[1024];
    const int n = buildUser(out, sizeof out, FrameStyle{MasterStart, true}, 'T', 1, 254, data);
    EXPECT_GT(n, SendBufferSize);
    // The same array with a smaller stated size: the limit passed in decides, and 514 bytes do not
    // fit into 512.
    EXPECT_EQ(buildUser(out, SendBufferSize, FrameStyle{MasterStart, true}, 'T', 1, 254, data), UnipErrLength);
}
