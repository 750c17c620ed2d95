// Every telegram the library sends, byte for byte on the far end of a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <functional>

#include "PanelCodec.h"
#include "PeerChannel.h"

namespace {

constexpr int Com = 41;

// One telegram: the parameters of the channel, the call that sends it, and the exact bytes
// expected on the line. The call receives the channel number and returns the library's result,
// where 0 means accepted.
struct Golden {
    const char* name;
    char mode, variant, subVariant;
    std::function<int(int)> send;
    Bytes wire;
};

const Bytes Data1880{0x18, 0x80};

int user(int channel, int address, const Bytes& data)
{
    return UnipSendUser7F(channel, address, static_cast<int>(data.size()), data.data());
}

sUnipConfig7D config(int baud, const char* frame)
{
    sUnipConfig7D c{0x11, 0x22, 0x33, baud, {}, 0x44};
    // A frame text of three characters leaves the fourth byte to be filled with the terminating
    // null.
    std::strncpy(c.frame, frame, sizeof c.frame);
    return c;
}

class GoldenFrames : public testing::TestWithParam<Golden> {};

TEST_P(GoldenFrames, GoOutByteForByte)
{
    const Golden& g = GetParam();
    // The peer is declared before the channel, so the channel is destroyed first, while the far
    // end still exists.
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter(g.mode, g.variant, g.subVariant));
    ASSERT_EQ(g.send(channel.number()), 0);
    EXPECT_EQ(hex(peer.read(g.wire.size())), hex(g.wire));
    // Nothing follows: no line end after an Intel-HEX line, no stray repetition.
    EXPECT_EQ(hex(peer.readUntilQuiet(100ms)), "");
}

// In binary, a byte equal to the sender's own start character is doubled after the start, in the
// length and checks too, but enters the checks once. BinaryUser shows it: length 02 goes out as 02
// 02, the XOR is C6, and the sum 0x13C + 0xC6 = 0x202 gives 02, doubled again. A slave starts with
// 01 and so doubles 01 instead.
INSTANTIATE_TEST_SUITE_P(
    Telegrams, GoldenFrames,
    testing::Values(
        Golden{"BinaryUser", 'M', 'B', 'T', [](int ch) { return user(ch, 1, Data1880); },
               {0x02, 0x21, 0x7F, 0x02, 0x02, 0x18, 0x80, 0xC6, 0x02, 0x02}},
        Golden{"AsciiUserHexPairs", 'M', 'A', 'T', [](int ch) { return user(ch, 1, Data1880); },
               {0x02, 0x30, 0x31, 0x37, 0x46, 0x30, 0x34, 0x31, 0x38, 0x38, 0x30, 0x37, 0x37, 0x38, 0x33, 0x03}},
        Golden{"AsciiUserRaw", 'M', 'A', 'A', [](int ch) { return user(ch, 1, Data1880); },
               {0x02, 0x30, 0x31, 0x37, 0x46, 0x30, 0x32, 0x18, 0x80, 0x45, 0x38, 0x35, 0x37, 0x03}},
        Golden{"BinaryUserDoublesOnlyTheStart", 'M', 'B', 'T', [](int ch) { return user(ch, 1, {0x01, 0x02}); },
               {0x02, 0x21, 0x7F, 0x02, 0x02, 0x01, 0x02, 0x02, 0x5D, 0x04}},
        Golden{"SlaveBinaryUser", 'S', 'B', 'T', [](int ch) { return user(ch, 1, {0x01, 0x80}); },
               {0x01, 0x21, 0x7F, 0x02, 0x01, 0x01, 0x80, 0xDC, 0x00}},
        Golden{"BinaryUserEmpty", 'M', 'B', 'T', [](int ch) { return user(ch, 5, {}); },
               panel::binaryUser(panel::Master, 5, {})},
        Golden{"BinaryShortPoll", 'M', 'B', 'T', [](int ch) { return UnipSendShortPoll(ch, 1); }, {0x02, 0x21, 0x05}},
        Golden{"AsciiShortPoll", 'M', 'A', 'T', [](int ch) { return UnipSendShortPoll(ch, 1); },
               {0x02, 0x30, 0x31, 0x03}},
        Golden{"BinaryConfig", 'M', 'B', 'T',
               [](int ch) {
                   // 9600 baud becomes code 08 and 8E1 becomes 02. That 02 equals the master's
                   // start character, so it appears twice on the wire.
                   const auto c = config(9600, "8E1");
                   return UnipSendConfig7D(ch, 1, &c);
               },
               {0x02, 0x21, 0x7D, 0x11, 0x22, 0x33, 0x08, 0x02, 0x02, 0x44, 0x00, 0x00, 0x00, 0x10, 0x64}},
        Golden{"AsciiConfig", 'M', 'A', 'T',
               [](int ch) {
                   // The same configuration as hex pairs: the frame code goes out as the
                   // characters 0 and 2, so nothing needs doubling. The checks 7A and D4 are
                   // computed over the characters sent, not over the values they stand for.
                   const auto c = config(9600, "8E1");
                   return UnipSendConfig7D(ch, 1, &c);
               },
               {0x02, 0x30, 0x31, 0x37, 0x44, 0x31, 0x31, 0x32, 0x32, 0x33, 0x33, 0x30, 0x38, 0x30,
                0x32, 0x34, 0x34, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x37, 0x41, 0x44, 0x34, 0x03}},
        Golden{"ConfigBaudCode", 'M', 'B', 'T',
               [](int ch) {
                   // 9 is already a baud code and goes out unchanged. The frame code 01 for 7E2
                   // stays single, because the master doubles only 02.
                   const auto c = config(9, "7E2");
                   return UnipSendConfig7D(ch, 1, &c);
               },
               panel::binary(panel::Master, {0x21, 0x7D, 0x11, 0x22, 0x33, 0x09, 0x01, 0x44, 0, 0, 0})},
        Golden{"IspHexLine", 'M', 'I', 'T', [](int ch) { return ISPSendHex(ch, 0, 0x0100, "0102"); },
               bytesOf(":020100000102FA")},
        Golden{"IspHexLineFull", 'M', 'I', 'T',
               [](int ch) { return ISPSendHex(ch, 0, 0x0100, "214601360121470136007EFE09D21901"); },
               bytesOf(":10010000214601360121470136007EFE09D2190140")},
        Golden{"IspEndOfFile", 'M', 'I', 'T', [](int ch) { return ISPSendHex(ch, 1, 0, ""); },
               bytesOf(":00000001FF")},
        Golden{"IspU", 'M', 'I', 'T', [](int ch) { return ISPSendU(ch); }, bytesOf("U")}),
    [](const testing::TestParamInfo<Golden>& info) { return info.param.name; });

TEST(LongUserTelegram, RawAsciiAndBinaryTake128Bytes)
{
    Bytes data(128);
    // Values from 0x40 to 0x5F keep control characters out of the data, so no byte is doubled and
    // no ETX appears inside the raw text.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(0x40 + i % 32);
    {
        PtyPeer peer;
        PeerChannel channel(peer, Com, testParameter('M', 'A', 'A'));
        ASSERT_EQ(user(channel.number(), 3, data), 0);
        // Address 03, command 7F and length 80, which is 128 in hex. Raw ASCII counts the data
        // bytes themselves, so this length still fits its two digits.
        std::string body = "037F80";
        body.append(data.begin(), data.end());
        const Bytes expected = panel::ascii(panel::Master, body);
        EXPECT_EQ(hex(peer.read(expected.size())), hex(expected));
    }
    {
        PtyPeer peer;
        PeerChannel channel(peer, Com, testParameter('M', 'B', 'T'));
        ASSERT_EQ(user(channel.number(), 3, data), 0);
        const Bytes expected = panel::binaryUser(panel::Master, 3, data);
        EXPECT_EQ(hex(peer.read(expected.size())), hex(expected));
    }
}

TEST(TimeSync, CarriesTheLocalTime)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', 'A', 'T'));
    auto fieldsAt = [](std::time_t when) {
        std::tm t{};
        localtime_r(&when, &t);
        // Puts the tens into the high half of the byte: 59 becomes 5 * 16 + 9 = 0x59, sent as the
        // characters 5 and 9.
        auto bcd = [](int v) { return panel::hexPair(v / 10 * 16 + v % 10); };
        return "7E00" + bcd(t.tm_mday) + bcd(t.tm_mon + 1) + bcd((t.tm_year + 1900) % 100) + bcd(t.tm_hour)
               + bcd(t.tm_min) + bcd(t.tm_sec) + "0000";
    };
    // The library reads the clock itself, so the time is taken before and after the call; if the
    // second changes in between, one of the two expected telegrams still matches.
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(UnipSendTimeSync(channel.number(), 7), 0);
    const std::time_t after = std::time(nullptr);
    // Start, two address digits, two command digits, 18 digits for the nine fields, four check
    // digits and ETX make 28 characters.
    const Bytes wire = peer.read(28);
    // Whichever second the telegram was built in, its checks must hold.
    EXPECT_TRUE(wire == panel::ascii(panel::Master, "07" + fieldsAt(before))
                || wire == panel::ascii(panel::Master, "07" + fieldsAt(after)))
        << hex(wire);
}

TEST(Replies, MasterAcknowledgesAUserTelegram)
{
    for (const char variant : {'B', 'A'}) {
        PtyPeer peer;
        PeerChannel channel(peer, Com, testParameter('M', variant, 'T'));
        ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
        // Takes the poll off the line first, so that the next bytes read are the acknowledgement.
        peer.readNext(50ms);
        peer.write(variant == 'B' ? panel::binaryUser(panel::Slave, 1, Data1880)
                                  : panel::asciiUserHex(panel::Slave, 1, Data1880));
        const Bytes ack = variant == 'B' ? Bytes{0x02, 0x21, 0x06} : Bytes{0x02, 0x30, 0x31, 0x06, 0x03};
        // The acknowledgement is read before anything is evaluated, so it has to go out without
        // the caller's help. It carries no checks in either variant.
        EXPECT_EQ(hex(peer.read(ack.size())), hex(ack)) << variant;
        std::uint8_t data[255] = {};
        sUnipTeleInfo info{};
        EXPECT_EQ(waitResult(channel.number(), data, &info), UnipResUser);
        EXPECT_EQ(info.address, 1);
        EXPECT_EQ(info.command, 0x7F);
        // The length counts decoded bytes: 2 in both variants, although the ASCII telegram
        // announces 04 characters for them.
        EXPECT_EQ(info.length, 2);
        EXPECT_EQ(data[0], 0x18);
        EXPECT_EQ(data[1], 0x80);
    }
}

// A call with bad arguments or in the wrong mode, and the error code it must return at once
// instead of a result from the line.
struct Refusal {
    const char* name;
    char mode, variant, subVariant;
    std::function<int(int)> send;
    int result;
};

class RefusedTelegrams : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedTelegrams, SendNothing)
{
    const Refusal& r = GetParam();
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter(r.mode, r.variant, r.subVariant));
    EXPECT_EQ(r.send(channel.number()), r.result);
    // The arguments must be checked before the first byte leaves; a telegram cut off halfway would
    // show here.
    EXPECT_EQ(hex(peer.readUntilQuiet(100ms)), "");
    // The channel stays usable.
    EXPECT_EQ(UnipEvaluate(channel.number(), nullptr, nullptr), r.mode == 'M' ? UnipResIdle : 0);
}

// The cases sit just past a limit where there is one. As hex pairs, 128 bytes need 256 characters,
// more than a two-digit length can state. Address 223 gives 0x20 + 223 = 0xFF, so 224 no longer
// fits into a byte. 254 start characters stay within the length limit but double to a telegram of
// 514 bytes, too long for the send buffer.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedTelegrams,
    testing::Values(
        Refusal{"TAscii128", 'M', 'A', 'T', [](int ch) { return user(ch, 1, Bytes(128, 0x41)); }, UnipErrLength},
        Refusal{"Length255", 'M', 'B', 'T', [](int ch) { return user(ch, 1, Bytes(255, 0x41)); }, UnipErrLength},
        Refusal{"NegativeLength", 'M', 'B', 'T', [](int ch) { return UnipSendUser7F(ch, 1, -1, nullptr); },
                UnipErrLength},
        Refusal{"NoData", 'M', 'B', 'T', [](int ch) { return UnipSendUser7F(ch, 1, 3, nullptr); }, UnipErrLength},
        Refusal{"DoubledPastTheBuffer", 'M', 'B', 'T', [](int ch) { return user(ch, 1, Bytes(254, 0x02)); },
                UnipErrLength},
        Refusal{"Baud14400", 'M', 'B', 'T',
                [](int ch) {
                    // 14400 is neither a listed rate nor a code up to 12, so the call fails on the
                    // value and not on the length.
                    const auto c = config(14400, "8E1");
                    return UnipSendConfig7D(ch, 1, &c);
                },
                UnipErrValue},
        Refusal{"LowerCaseFrame", 'M', 'B', 'T',
                [](int ch) {
                    // The frame text is compared with its case, so only the upper-case spelling is
                    // accepted.
                    const auto c = config(9600, "8e1");
                    return UnipSendConfig7D(ch, 1, &c);
                },
                UnipErrValue},
        Refusal{"AddressPast223", 'M', 'B', 'T', [](int ch) { return UnipSendShortPoll(ch, 224); }, UnipErrValue},
        Refusal{"SlavePoll", 'S', 'B', 'T', [](int ch) { return UnipSendShortPoll(ch, 1); }, UnipErrSlavePoll},
        Refusal{"Hex17Bytes", 'M', 'I', 'T',
                [](int ch) { return ISPSendHex(ch, 0, 0, "0102030405060708090A0B0C0D0E0F1011"); }, UnipErrLength},
        Refusal{"HexOddDigits", 'M', 'I', 'T', [](int ch) { return ISPSendHex(ch, 0, 0, "010"); }, UnipErrLength},
        Refusal{"HexNotDigits", 'M', 'I', 'T', [](int ch) { return ISPSendHex(ch, 0, 0, "01G2"); }, UnipErrLength},
        Refusal{"HexRecordType256", 'M', 'I', 'T', [](int ch) { return ISPSendHex(ch, 256, 0, "01"); },
                UnipErrLength},
        Refusal{"HexAddressPast16Bits", 'M', 'I', 'T', [](int ch) { return ISPSendHex(ch, 0, 0x10000, "01"); },
                UnipErrLength},
        Refusal{"HexNoText", 'M', 'I', 'T', [](int ch) { return ISPSendHex(ch, 0, 0, nullptr); }, UnipErrLength}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

}  // namespace
