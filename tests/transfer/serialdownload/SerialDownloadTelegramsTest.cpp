// The download's user telegrams, byte for byte.
#include "SerialDownloadTelegrams.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace serialdownload;

namespace {

// Leaves out the terminating zero, so that zero bytes in an expected telegram have to be written
// out where they belong.
Bytes text(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(SerialDownloadTelegrams, EachPayloadAsTheTableHasIt)
{
    // Thirty-two different values, 0x40 to 0x5F, so that a record copied from a wrong offset or
    // cut short does not compare equal.
    Bytes head(32);
    std::iota(head.begin(), head.end(), std::uint8_t(0x40));
    const Bytes block = {0xAA, 0x02, 0x01};
    struct Case {
        const char* what;
        Bytes got, expected;
    } cases[] = {
        {"identification", identificationRequest(), {0x18, 0x80}},
        {"START, memory type last", startTelegram(0, 1),
         join({{0x9E, 0x00, 0xFF, 0xFF}, text("--START--"), {0x00, 0x01}})},
        {"header: index high first, name zero-filled to 10, type", fileHeader(5, 0x0102, "APPL", 1, head.data()),
         join({{0x9E, 0x05, 0x01, 0x02}, text("APPL"), Bytes(6, 0), {0x01}, head})},
        {"header: a long name keeps ten characters", fileHeader(6, 0, "ABCDEFGHIJKL", 0, head.data()),
         join({{0x9E, 0x06, 0x00, 0x00}, text("ABCDEFGHIJ"), {0x00}, head})},
        {"data block: offset in three bytes, high first", dataBlock(7, 3, 0x0102F0, block.data(), 3),
         join({{0x91, 0x07, 0x00, 0x03, 0x01, 0x02, 0xF0}, block})},
        {"end of file", endOfFile(0x7F, 2, "COPY"), join({{0x9F, 0x7F, 0x00, 0x02}, text("COPY"), Bytes(6, 0)})},
        {"END", endTelegram(9), join({{0x9F, 0x09, 0xFF, 0xFF}, text("---END---"), {0x00}})},
        {"END to address 0", endTelegram(0x80), join({{0x9F, 0x80, 0xFF, 0xFF}, text("---END---"), {0x00}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    // Four bytes lead in all three. START adds its text and two bytes, 4 + 9 + 2 = 15; a header
    // adds the padded name, the type and the record, 4 + 10 + 1 + 32 = 47; END adds its text and
    // one byte, 4 + 9 + 1 = 14.
    EXPECT_EQ(startTelegram(0, 0).size(), 15u);
    EXPECT_EQ(fileHeader(0, 0, "A", 0, head.data()).size(), 47u);
    EXPECT_EQ(endTelegram(0).size(), 14u);
}

TEST(SerialDownloadTelegrams, TheSequenceRunsFrom0x80ToZeroAndWrapsAfter0x7F)
{
    // From 0x80 the count goes to 0 and then stays within 0 to 0x7F, so it does not come back to
    // 0x80 by itself.
    EXPECT_EQ(nextSequence(0x80), 0);
    EXPECT_EQ(nextSequence(0), 1);
    EXPECT_EQ(nextSequence(0x7E), 0x7F);
    EXPECT_EQ(nextSequence(0x7F), 0);
}

}  // namespace
