// Repetition and time-outs: what goes on the line and what the caller finally gets
// when the panel stays silent, answers wrongly or refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "PanelCodec.h"
#include "PeerChannel.h"

namespace {

constexpr int Com = 71;
const Bytes Data1880{0x18, 0x80};

// Takes the length from the vector, so the count handed to the library matches the bytes behind
// the pointer.
int user(int channel, int address, const Bytes& data)
{
    return UnipSendUser7F(channel, address, static_cast<int>(data.size()), data.data());
}

// Builds the expected line traffic for several transmissions by joining copies without a gap; with
// times 0 the result is empty.
Bytes repeated(const Bytes& part, int times)
{
    Bytes all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One send plus three repetitions make the four transmissions, in the binary and in the ASCII
// variant alike.
TEST(Repeat, SilentStationGetsFourTransmissionsThenTimeout)
{
    for (const char variant : {'B', 'A'}) {
        PtyPeer peer;
        sUnipComParameter p = testParameter('M', variant);
        p.teleTimeout = 150;
        PeerChannel channel(peer, Com, p);
        // The clock is read before the send. Read afterwards, it could miss the beginning of the
        // first wait, and the measured span could fall short of 600 ms.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(user(channel.number(), 1, Data1880), 0);
        EXPECT_EQ(waitResult(channel.number()), UnipResTimeout) << variant;
        // Time-outs never end early: four waits lie between the send and the result.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 4 * 150ms);
        const Bytes telegram = variant == 'B' ? panel::binaryUser(panel::Master, 1, Data1880)
                                              : panel::asciiUserHex(panel::Master, 1, Data1880);
        // The peer reads nothing until the result is in, so all transmissions have queued up by
        // now. The quiet time of 300 ms is twice the time-out, so a fifth transmission would show
        // up here.
        EXPECT_EQ(hex(peer.readUntilQuiet(300ms)), hex(repeated(telegram, 4))) << variant;
        // A result is handed out once; the next evaluation finds the channel idle again.
        EXPECT_EQ(UnipEvaluate(channel.number(), nullptr, nullptr), UnipResIdle);
    }
}

TEST(Repeat, NoRepeatsMeansOneTransmission)
{
    PtyPeer peer;
    sUnipComParameter p = testParameter('M', 'B');
    p.teleTimeout = 100;
    // Counts the repetitions after the first transmission, so 0 still sends the telegram once.
    p.teleRepeat = 0;
    PeerChannel channel(peer, Com, p);
    ASSERT_EQ(UnipSendShortPoll(channel.number(), 9), 0);
    EXPECT_EQ(waitResult(channel.number()), UnipResTimeout);
    // A binary address goes out as 0x20 plus the station number: station 9 gives 0x29. The 250 ms
    // of silence outlast the 100 ms time-out, so an unwanted repetition would be caught.
    EXPECT_EQ(hex(peer.readUntilQuiet(250ms)), hex(Bytes{0x02, 0x29, 0x05}));
}

TEST(Repeat, WrongCheckIsAnsweredWithNakAndRepeated)
{
    for (const char variant : {'B', 'A'}) {
        PtyPeer peer;
        PeerChannel channel(peer, Com, testParameter('M', variant));
        ASSERT_EQ(user(channel.number(), 1, Data1880), 0);
        const Bytes telegram = variant == 'B' ? panel::binaryUser(panel::Master, 1, Data1880)
                                              : panel::asciiUserHex(panel::Master, 1, Data1880);
        // The answer comes from the addressed station and carries a user command, so the damaged
        // check is all that the master can object to.
        Bytes answer = variant == 'B' ? panel::binaryUser(panel::Slave, 1, {0x44})
                                      : panel::asciiUserHex(panel::Slave, 1, {0x44});
        // In binary the SUM is the last byte. In ASCII it is two hex digits followed by ETX, so
        // the second byte from the end is its low digit: here the text 13 becomes 12, which is
        // still a valid pair of digits.
        answer[answer.size() - (variant == 'B' ? 1 : 2)] ^= 0x01;  // the SUM check
        const Bytes nak = variant == 'B' ? panel::binaryReply(panel::Master, 1, panel::NAK)
                                         : panel::asciiReply(panel::Master, 1, panel::NAK);
        // Reading the telegram and then the NAK fixes their order on the line: each NAK must be
        // out before the next repetition, and the fourth bad answer gets one as well.
        for (int attempt = 1; attempt <= 4; ++attempt) {
            EXPECT_EQ(hex(peer.read(telegram.size())), hex(telegram)) << variant << attempt;
            peer.write(answer);
            EXPECT_EQ(hex(peer.read(nak.size())), hex(nak)) << variant << attempt;
        }
        EXPECT_EQ(waitResult(channel.number()), UnipResCheck) << variant;
        // After the fourth NAK the repetitions are used up, so no further telegram may follow.
        EXPECT_EQ(hex(peer.readUntilQuiet(200ms)), "");
    }
}

TEST(Repeat, NakMakesTheMasterRepeatAtOnce)
{
    for (const char variant : {'B', 'A'}) {
        PtyPeer peer;
        sUnipComParameter p = testParameter('M', variant);
        p.teleTimeout = 60000;  // a repetition that waited for the time-out would never come
        PeerChannel channel(peer, Com, p);
        ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
        // The same poll of station 1 in both codings: binary sends 0x20 + 1 as one byte, ASCII
        // sends the digits 01 and closes with ETX.
        const Bytes poll = variant == 'B' ? Bytes{0x02, 0x21, 0x05} : Bytes{0x02, 0x30, 0x31, 0x03};
        const Bytes nak = variant == 'B' ? panel::binaryReply(panel::Slave, 1, panel::NAK)
                                         : panel::asciiReply(panel::Slave, 1, panel::NAK);
        for (int attempt = 1; attempt <= 4; ++attempt) {
            ASSERT_EQ(hex(peer.read(poll.size())), hex(poll)) << variant << attempt;
            peer.write(nak);
        }
        // The fourth NAK has to end the transaction by itself, since the time-out of a minute is
        // no help here.
        EXPECT_EQ(waitResult(channel.number()), UnipResNak) << variant;
    }
}

TEST(Repeat, AsciiAnswerWithoutEtx)
{
    struct Case {
        const char* name;
        std::uint8_t last;  // what stands where ETX belongs; 0: nothing at all
        // The code expected after the last attempt. A wrong character in the place of ETX and a
        // telegram that just stops are told apart.
        int result;
    } cases[] = {{"OtherCharacter", 'X', UnipResNoEtx}, {"Nothing", 0, UnipResBroken}};
    for (const auto& c : cases) {
        PtyPeer peer;
        PeerChannel channel(peer, Com, testParameter('M', 'A'));
        ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
        Bytes answer = panel::asciiUserHex(panel::Slave, 1, Data1880);
        // Takes off the ETX; the checks before it stay correct, so the end of the telegram is its
        // only flaw.
        answer.pop_back();
        if (c.last)
            answer.push_back(c.last);
        for (int attempt = 1; attempt <= 4; ++attempt) {
            // Only the size is compared. A NAK sent between two polls would shift these reads and
            // leave bytes over, which the silence check after the loop would find.
            EXPECT_EQ(peer.read(4).size(), 4u) << c.name << attempt;
            peer.write(answer);
        }
        EXPECT_EQ(waitResult(channel.number()), c.result) << c.name;
        // A broken answer is never acknowledged.
        EXPECT_EQ(hex(peer.readUntilQuiet(200ms)), "") << c.name;
    }
}

TEST(Repeat, OnlyAnotherStationAnswers)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', 'B'));
    ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        EXPECT_EQ(hex(peer.read(3)), "02 21 05") << attempt;
        // A complete telegram with correct checks, wrong only in its station number. The master
        // must not reply to it: a NAK would turn up in the next three bytes instead of the poll.
        peer.write(panel::binaryUser(panel::Slave, 2, Data1880));
    }
    EXPECT_EQ(waitResult(channel.number()), UnipResOtherStation);
}

TEST(Repeat, UnexpectedCommandAndControl)
{
    struct Case {
        const char* name;
        // The first answer is a well-formed telegram whose command does not fit a poll; the second
        // has a control character where a reply to the poll should stand. Both make the master
        // poll again without a NAK.
        Bytes answer;
    } cases[] = {{"Command7E", panel::binary(panel::Slave, {0x21, 0x7E, 0x00})},
                 {"ControlCharacter", Bytes{0x01, 0x21, 0x10}}};
    for (const auto& c : cases) {
        PtyPeer peer;
        PeerChannel channel(peer, Com, testParameter('M', 'B'));
        ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
        for (int attempt = 1; attempt <= 4; ++attempt) {
            EXPECT_EQ(hex(peer.read(3)), "02 21 05") << c.name << attempt;
            peer.write(c.answer);
        }
        EXPECT_EQ(waitResult(channel.number()), UnipResUnexpected) << c.name;
    }
}

TEST(Repeat, SilentDeviceGetsTheLineFourTimes)
{
    PtyPeer peer;
    sUnipComParameter p = testParameter('M', 'I');
    p.teleTimeout = 150;
    PeerChannel channel(peer, Com, p);
    ASSERT_EQ(ISPSendHex(channel.number(), 0, 0x0100, "0102"), 0);
    EXPECT_EQ(waitResult(channel.number()), UnipResTimeout);
    // The Intel-HEX line holds length 02, address 0100, type 00, the data and a checksum that
    // brings the byte sum to zero: 02 + 01 + 00 + 00 + 01 + 02 = 06, hence FA. The copies follow
    // each other without a line end.
    EXPECT_EQ(peer.readUntilQuiet(300ms), repeated(bytesOf(":020100000102FA"), 4));
}

TEST(Repeat, EvaluatedFailureIsNotRepeatedBehindTheCaller)
{
    // A refused line is handed out at once; its telegram timer must not send it again.
    PtyPeer peer;
    sUnipComParameter p = testParameter('M', 'I');
    p.teleTimeout = 1000;
    PeerChannel channel(peer, Com, p);
    ASSERT_EQ(ISPSendHex(channel.number(), 0, 0x0100, "0102"), 0);
    const Bytes line = peer.readNext(30ms);
    // The device's answer starts with an echo of the line it received; the mark for the refusal
    // comes behind it.
    Bytes answer = line;
    answer.insert(answer.end(), {'!', '\r', '\n'});
    peer.write(answer);
    EXPECT_EQ(waitResult(channel.number()), UnipResIspRefused);
    // Listening for 1500 ms goes past the telegram timer of 1000 ms, so a timer left running after
    // the evaluation would betray itself by a second line.
    EXPECT_EQ(hex(peer.readUntilQuiet(1500ms)), "");
}

TEST(Repeat, GarbageNeverCrashesAndTheChannelRecovers)
{
    // The fixed seed gives the same noise in each run, so a failing variant and round can be
    // reproduced.
    std::mt19937 random(1234);
    for (const char variant : {'B', 'A'}) {
        for (int round = 0; round < 12; ++round) {
            PtyPeer peer;
            sUnipComParameter p = testParameter('M', variant);
            p.teleTimeout = 150;
            p.charTimeout = 30;
            // Without repetitions a single burst of noise settles the transaction, and the short
            // time-outs keep the 24 rounds quick.
            p.teleRepeat = 0;
            PeerChannel channel(peer, Com, p);
            ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
            peer.readNext(20ms);
            // Lengths run from 1 to 700 bytes, well past the 255 data bytes a telegram can report.
            Bytes noise(1 + random() % 700);
            // About a quarter of the bytes are drawn from 0 to 7. That range holds the start
            // characters, ETX and ACK, so the noise reaches deeper into the receiver than evenly
            // spread bytes would.
            for (auto& b : noise)
                b = static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 8 : random());
            if (round % 3 == 0)  // a start of the addressee's telegram, then noise
                noise.insert(noise.begin(), {0x01, variant == 'B' ? std::uint8_t(0x21) : std::uint8_t('0'),
                                             variant == 'B' ? std::uint8_t(0x7F) : std::uint8_t('1')});
            peer.write(noise);
            // Sized for the longest data length a telegram can report, which the check on
            // info.length below holds the library to.
            std::uint8_t data[255];
            sUnipTeleInfo info{};
            const int result = waitResult(channel.number(), data, &info);
            EXPECT_NE(result, 0) << variant << round;
            EXPECT_LE(info.length, 255);

            // The next transaction works as if nothing had happened.
            peer.readUntilQuiet(200ms);
            // If a failure or a telegram was fetched, the channel must be idle afterwards. If the
            // result was already idle, there is nothing more to collect.
            if (result != UnipResIdle) {
                EXPECT_EQ(UnipEvaluate(channel.number(), nullptr, nullptr), UnipResIdle);
            }
            // Time-outs a loaded machine keeps for the clean transaction.
            const sUnipComParameter relaxed = testParameter('M', variant);
            // The parameters are changed on the open channel, so the clean transaction runs on the
            // same channel that has just digested the noise.
            ASSERT_EQ(UnipSetComParameter(channel.number(), &relaxed), 0);
            ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0) << variant << round;
            peer.readNext(20ms);
            peer.write(variant == 'B' ? panel::binaryUser(panel::Slave, 1, Data1880)
                                      : panel::asciiUserHex(panel::Slave, 1, Data1880));
            // Any leftover of the noise in the receiver would spoil this valid answer.
            EXPECT_EQ(waitResult(channel.number()), UnipResUser) << variant << round;
        }
    }
}

}  // namespace
