// Channels on a pseudo-terminal with the test playing the panel: receiving, answers,
// callbacks, closing and the channel table.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include "PanelCodec.h"
#include "PeerChannel.h"

namespace {

// A port number for the tests only: each test ties it to a pseudo-terminal's device path. The test
// of the ninth channel also uses the eight numbers after it.
constexpr int Com = 61;
const Bytes Data1880{0x18, 0x80};

int user(int channel, int address, const Bytes& data)
{
    return UnipSendUser7F(channel, address, static_cast<int>(data.size()), data.data());
}

// The callback runs on the channel's thread and may come just after UnipEvaluate sees
// the result.
bool waitCount(const std::atomic<int>& count, int expected)
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (count != expected && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    return count == expected;
}

TEST(Channel, EveryCallChecksTheChannelNumber)
{
    sUnipComParameter p{};
    UnipDefaultComParameter(&p);
    const sUnipConfig7D config{0, 0, 0, 9600, "8E1", 0};
    std::uint8_t data[255];
    sUnipTeleInfo info{};
    // 0 and 7 are the ends of the valid range but not open here, while -1, 8 and 1000 lie outside
    // it. Both kinds must give the same error, and the check has to come before the other
    // arguments are looked at.
    for (const int channel : {-1, 0, 7, 8, 1000}) {
        EXPECT_EQ(UnipCloseCom(channel), UnipErrChannel);
        EXPECT_EQ(UnipGetErrorState(channel), UnipErrChannel);
        EXPECT_EQ(UnipGetComParameter(channel, &p), UnipErrChannel);
        EXPECT_EQ(UnipSetComParameter(channel, &p), UnipErrChannel);
        EXPECT_EQ(UnipSendShortPoll(channel, 1), UnipErrChannel);
        EXPECT_EQ(UnipSendConfig7D(channel, 1, &config), UnipErrChannel);
        EXPECT_EQ(UnipSendTimeSync(channel, 1), UnipErrChannel);
        EXPECT_EQ(UnipSendUser7F(channel, 1, 1, data), UnipErrChannel);
        EXPECT_EQ(ISPSendU(channel), UnipErrChannel);
        EXPECT_EQ(ISPSendHex(channel, 0, 0, "00"), UnipErrChannel);
        EXPECT_EQ(UnipEvaluate(channel, data, &info), UnipErrChannel);
        EXPECT_EQ(UnipSetTeleReceiveProc(channel, 0, nullptr), UnipErrChannel);
    }
}

TEST(Channel, NinthChannelIsRefused)
{
    // The peers are declared before the channels, so at the end of the test the channels go first,
    // while their terminals still exist.
    std::vector<std::unique_ptr<PtyPeer>> peers;
    std::vector<std::unique_ptr<PeerChannel>> channels;
    for (int i = 0; i < 9; ++i)
        peers.push_back(std::make_unique<PtyPeer>());
    for (int i = 0; i < 8; ++i)
        channels.push_back(std::make_unique<PeerChannel>(*peers[i], Com + i, testParameter('M', 'B')));
    // Channel numbers are handed out from 0 upwards in the order of opening.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(channels[i]->number(), i);
    UnipSetComDevice(Com + 8, peers[8]->devicePath().c_str());
    EXPECT_EQ(UnipOpenCom(Com + 8), UnipErrChannel);
    // A freed slot is the lowest one taken next.
    channels[3].reset();
    const int reopened = UnipOpenCom(Com + 8);
    EXPECT_EQ(reopened, 3);
    EXPECT_EQ(UnipCloseCom(reopened), 0);
    // Once closed, the number is invalid again, so closing it twice is an error and not a second
    // success.
    EXPECT_EQ(UnipCloseCom(reopened), UnipErrChannel);
    // The device path belongs to the port number and not to the channel, so closing doesn't remove
    // it. It is cleared here to keep it from later tests.
    UnipSetComDevice(Com + 8, nullptr);
}

TEST(Channel, MissingOrUnfitDevicesAreRefused)
{
    // /dev/null can be opened but is no terminal, while the second path doesn't exist. Both give
    // the same error, so a caller can't tell them apart.
    UnipSetComDevice(Com, "/dev/null");
    EXPECT_EQ(UnipOpenCom(Com), UnipErrNoComPort);
    UnipSetComDevice(Com, "/nonexistent/tty");
    EXPECT_EQ(UnipOpenCom(Com), UnipErrNoComPort);
    EXPECT_EQ(UnipIsComAvailable(Com), 0);
    UnipSetComDevice(Com, nullptr);
    // A failed open leaves no channel behind: all eight slots are still free.
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', 'B'));
    EXPECT_EQ(channel.number(), 0);
}

TEST(Channel, ParametersApplyToTheOpenPort)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', 'B'));
    sUnipComParameter p{};
    ASSERT_EQ(UnipGetComParameter(channel.number(), &p), 0);
    EXPECT_EQ(p.variant, 'B');
    // The current parameters are read first and only two fields changed, because
    // UnipSetComParameter takes the whole structure.
    p.baudRate = 9600;
    std::strcpy(p.frame, "7O2");
    ASSERT_EQ(UnipSetComParameter(channel.number(), &p), 0);
    sUnipComParameter back{};
    ASSERT_EQ(UnipGetComParameter(channel.number(), &back), 0);
    EXPECT_EQ(back.baudRate, 9600);
    EXPECT_STREQ(back.frame, "7O2");

    // A speed the port cannot take is the channel's error from then on.
    p.baudRate = 14400;
    // The negative code is compared with itself in the calls below, which avoids fixing its exact
    // value. A send then returns 1, meaning that nothing was sent, and the cause comes from
    // UnipEvaluate or UnipGetErrorState.
    const int refused = UnipSetComParameter(channel.number(), &p);
    EXPECT_LT(refused, 0);
    EXPECT_EQ(UnipGetErrorState(channel.number()), refused);
    EXPECT_EQ(UnipSendShortPoll(channel.number(), 1), 1);
    EXPECT_EQ(UnipEvaluate(channel.number(), nullptr, nullptr), refused);
}

TEST(Channel, NoChangesWhileWaitingForAnAnswer)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', 'B'));
    // The poll is never answered, which keeps the channel busy for the rest of the test.
    ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
    sUnipComParameter p = testParameter('S', 'A');
    // Refused changes must leave no trace: the mode and variant read back below are still 'M' and
    // 'B', not a mixture of old and new.
    EXPECT_EQ(UnipSetComParameter(channel.number(), &p), UnipErrBusy);
    EXPECT_EQ(UnipSendShortPoll(channel.number(), 1), 1);
    sUnipComParameter back{};
    UnipGetComParameter(channel.number(), &back);
    EXPECT_EQ(back.mode, 'M');
    EXPECT_EQ(back.variant, 'B');
    EXPECT_EQ(UnipEvaluate(channel.number(), nullptr, nullptr), 0);  // still waiting
}

TEST(Channel, BroadcastExpectsNoAnswer)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', 'B'));
    ASSERT_EQ(user(channel.number(), 0, Data1880), 0);
    // Address 0 speaks to every station, so no one answers. The channel is idle as soon as the
    // send returns, and the second send below is accepted at once.
    EXPECT_EQ(UnipEvaluate(channel.number(), nullptr, nullptr), UnipResIdle);
    EXPECT_EQ(hex(peer.readNext(200ms)), hex(panel::binaryUser(panel::Master, 0, Data1880)));
    EXPECT_EQ(user(channel.number(), 0, Data1880), 0);  // not busy
}

// One exchange with a master channel: what the panel sends back to a poll of station 1, and the
// result and data that the caller must get for it.
struct Answer {
    const char* name;
    char variant, subVariant;
    Bytes reply;
    int result;
    Bytes data;
};

class Answers : public testing::TestWithParam<Answer> {};

TEST_P(Answers, CompleteTheTransaction)
{
    const Answer& a = GetParam();
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', a.variant, a.subVariant));
    ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
    // Taking the poll off the line first makes sure that the reply comes while the channel is
    // waiting for it. Characters that arrive earlier would be dropped.
    peer.readNext(50ms);
    peer.write(a.reply);
    std::uint8_t data[255] = {};
    sUnipTeleInfo info{};
    EXPECT_EQ(waitResult(channel.number(), data, &info), a.result);
    EXPECT_EQ(info.address, 1);
    EXPECT_EQ(info.length, static_cast<int>(a.data.size()));
    EXPECT_EQ(Bytes(data, data + a.data.size()), a.data);
    // A result is handed out once. Asking again finds the channel idle, ready for the next send.
    EXPECT_EQ(UnipEvaluate(channel.number(), data, &info), UnipResIdle);
}

// The binary payload 01 02 01 repeats the start characters of both directions and must still
// arrive as three bytes. In the ASCII forms the length counts characters: 04 stands for the two
// bytes AB 00 written as hex digits, 03 for three raw characters. The raw case has 0x03 in its
// middle, so the length has to decide where the data ends, not that character.
INSTANTIATE_TEST_SUITE_P(
    Replies, Answers,
    testing::Values(Answer{"BinaryAck", 'B', 'T', panel::binaryReply(panel::Slave, 1, panel::ACK), UnipResAck, {}},
                    Answer{"BinaryEot", 'B', 'T', panel::binaryReply(panel::Slave, 1, panel::EOT), UnipResEot, {}},
                    Answer{"AsciiAck", 'A', 'T', panel::asciiReply(panel::Slave, 1, panel::ACK), UnipResAck, {}},
                    Answer{"AsciiEot", 'A', 'T', panel::asciiReply(panel::Slave, 1, panel::EOT), UnipResEot, {}},
                    Answer{"BinaryUser", 'B', 'T', panel::binaryUser(panel::Slave, 1, {0x01, 0x02, 0x01}), UnipResUser,
                           {0x01, 0x02, 0x01}},
                    Answer{"BinaryUserEmpty", 'B', 'T', panel::binaryUser(panel::Slave, 1, {}), UnipResUser, {}},
                    Answer{"AsciiUserHex", 'A', 'T', panel::asciiUserHex(panel::Slave, 1, {0xAB, 0x00}), UnipResUser,
                           {0xAB, 0x00}},
                    Answer{"AsciiUserHexLowerCase", 'A', 'T', panel::ascii(panel::Slave, "017f04ab00"), UnipResUser,
                           {0xAB, 0x00}},
                    Answer{"AsciiUserRaw", 'A', 'A', panel::ascii(panel::Slave, std::string("017F03") + "x\x03y"),
                           UnipResUser, {'x', 0x03, 'y'}},
                    // Another station's telegram is not the answer; the addressee's that follows is.
                    Answer{"OtherStationFirst", 'B', 'T',
                           [] {
                               // Both telegrams go out in a single write, so the receiver must
                               // skip the one from station 2 and carry on with the bytes behind
                               // it.
                               Bytes b = panel::binaryReply(panel::Slave, 2, panel::ACK);
                               const Bytes ok = panel::binaryUser(panel::Slave, 1, Data1880);
                               b.insert(b.end(), ok.begin(), ok.end());
                               return b;
                           }(),
                           UnipResUser, Data1880}),
    [](const testing::TestParamInfo<Answer>& info) { return info.param.name; });

TEST(Channel, FragmentedAnswerIsJoined)
{
    for (const char variant : {'B', 'A'}) {
        PtyPeer peer;
        sUnipComParameter p = testParameter('M', variant);
        // Raised so that the 3 ms pauses below, and any delay of a loaded machine, don't count as
        // the end of the telegram.
        p.charTimeout = 1000;
        PeerChannel channel(peer, Com, p);
        ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
        peer.readNext(50ms);
        const Bytes reply = variant == 'B' ? panel::binaryUser(panel::Slave, 1, {0x10, 0x01, 0x20})
                                           : panel::asciiUserHex(panel::Slave, 1, {0x10, 0x01, 0x20});
        // With one byte per write, every possible split of the telegram occurs, including those
        // inside the header and between two hex digits.
        for (const std::uint8_t b : reply) {
            peer.write(Bytes{b});
            std::this_thread::sleep_for(3ms);
        }
        std::uint8_t data[255] = {};
        EXPECT_EQ(waitResult(channel.number(), data), UnipResUser) << variant;
        EXPECT_EQ(Bytes(data, data + 3), (Bytes{0x10, 0x01, 0x20})) << variant;
    }
}

TEST(Channel, LongestAnswerFitsTheCallersBuffer)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', 'B'));
    ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
    peer.readNext(50ms);
    Bytes data(255);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i);
    // 255 bytes is more than the library ever sends but a length byte can say so.
    peer.write(panel::binaryUser(panel::Slave, 1, data));
    // One byte more than the longest telegram. The last one, filled with 0xEE, is a guard that
    // shows any write past the 255 bytes a caller has to provide.
    std::uint8_t buffer[256];
    std::memset(buffer, 0xEE, sizeof buffer);
    sUnipTeleInfo info{};
    EXPECT_EQ(waitResult(channel.number(), buffer, &info), UnipResUser);
    EXPECT_EQ(info.length, 255);
    EXPECT_EQ(Bytes(buffer, buffer + 255), data);
    EXPECT_EQ(buffer[255], 0xEE);
}

TEST(Channel, CharactersWhileIdleAreDropped)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', 'B'));
    // A complete acknowledgement from station 1, followed by a lone start character. If that last
    // byte were kept, it would run into the beginning of the real answer.
    peer.write(Bytes{0x01, 0x21, 0x06, 0x01});
    // Gives the channel's thread time to read and drop the bytes. Without the pause they could
    // still be under way when the poll makes the channel listen.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(UnipEvaluate(channel.number(), nullptr, nullptr), UnipResIdle);
    ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
    peer.readNext(50ms);
    peer.write(panel::binaryUser(panel::Slave, 1, Data1880));
    EXPECT_EQ(waitResult(channel.number()), UnipResUser);
}

TEST(Channel, PortLostIsTheChannelsError)
{
    auto peer = std::make_unique<PtyPeer>();
    PeerChannel channel(*peer, Com, testParameter('M', 'B'));
    peer->hangUp();
    // The loss is noticed on the channel's own thread, so the test waits for the error instead of
    // expecting it right after the hang-up.
    EXPECT_TRUE(waitErrorState(channel.number(), UnipErrPortLost));
    EXPECT_EQ(UnipEvaluate(channel.number(), nullptr, nullptr), UnipErrPortLost);
    EXPECT_EQ(UnipSendShortPoll(channel.number(), 1), 1);
}

// Slave channels.

TEST(Slave, DoubledStartBeginsNothing)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('S', 'B'));
    // One start character too many comes before the poll of station 1, which is 0x21 with the
    // enquiry 0x05. The poll must still be recognised, with its address and as a single result.
    peer.write(Bytes{0x02, 0x02, 0x21, 0x05});
    sUnipTeleInfo info{};
    EXPECT_EQ(waitResult(channel.number(), nullptr, &info), UnipResPoll);
    EXPECT_EQ(info.address, 1);
    EXPECT_EQ(info.command, 0);
}

TEST(Slave, OtherStationsAreIgnored)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('S', 'B'));
    // 0x22 is the poll of station 2, and the telegram after it is for station 3. The channel
    // itself is station 1.
    peer.write(Bytes{0x02, 0x22, 0x05});
    peer.write(panel::binaryUser(panel::Master, 3, Data1880));
    // Silence can only be shown by waiting: the pause gives both telegrams time to be read before
    // the test checks that there is no result and no reply.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(UnipEvaluate(channel.number(), nullptr, nullptr), 0);
    EXPECT_EQ(hex(peer.readUntilQuiet(50ms)), "");  // no ACK for another station
    peer.write(Bytes{0x02, 0x21, 0x05});
    EXPECT_EQ(waitResult(channel.number()), UnipResPoll);
}

TEST(Slave, UserTelegramIsAcknowledgedAndAnswerWaitsForTheMastersAck)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('S', 'B'));
    peer.write(panel::binaryUser(panel::Master, 1, Data1880));
    // The channel acknowledges by itself as soon as the telegram is in, before the program has
    // collected the result. The program sends only its own answer.
    EXPECT_EQ(hex(peer.read(3)), hex(panel::binaryReply(panel::Slave, 1, panel::ACK)));
    std::uint8_t data[255] = {};
    EXPECT_EQ(waitResult(channel.number(), data), UnipResUser);
    EXPECT_EQ(Bytes(data, data + 2), Data1880);

    ASSERT_EQ(user(channel.number(), 1, {0x33}), 0);
    EXPECT_EQ(hex(peer.readNext(50ms)), hex(panel::binaryUser(panel::Slave, 1, {0x33})));
    EXPECT_EQ(user(channel.number(), 1, {0x33}), 1);  // waits for the master's reply
    peer.write(panel::binaryReply(panel::Master, 1, panel::ACK));
    // The master's acknowledgement ends the slave's send. It is reported as a result, like an
    // answer to a master channel.
    EXPECT_EQ(waitResult(channel.number()), UnipResAck);
}

TEST(Slave, BroadcastIsTakenWithoutReply)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('S', 'A'));
    peer.write(panel::asciiUserHex(panel::Master, 0, Data1880));
    sUnipTeleInfo info{};
    EXPECT_EQ(waitResult(channel.number(), nullptr, &info), UnipResUser);
    // Address 0 in the info is how the program can tell a broadcast from a telegram meant for its
    // station alone. A reply would collide with those of the other stations.
    EXPECT_EQ(info.address, 0);
    EXPECT_EQ(hex(peer.readUntilQuiet(50ms)), "");
}

// Callbacks and closing.

struct CallbackLog {
    std::atomic<int> calls{0};
    std::atomic<int> value{-1};
    std::atomic<int> channel{-1};
    std::atomic<int> closeResult{1};
};

TEST(Callback, CalledOncePerTelegramWithTheUserValue)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', 'B'));
    CallbackLog log;
    ASSERT_EQ(UnipSetTeleReceiveProc(channel.number(), reinterpret_cast<intptr_t>(&log),
                                     [](intptr_t user, int32_t value) {
                                         auto* l = reinterpret_cast<CallbackLog*>(user);
                                         // The value is stored before the count goes up. The test
                                         // waits for the count and can then rely on the value
                                         // belonging to that call.
                                         l->value = value;
                                         ++l->calls;
                                     }),
              0);
    for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
        peer.readNext(50ms);
        peer.write(panel::binaryReply(panel::Slave, 1, panel::ACK));
        EXPECT_EQ(waitResult(channel.number()), UnipResAck);
        // The count runs on across the rounds, so a second call for one telegram would show in the
        // next round. Waiting here also keeps the log alive until the handler has made its last
        // access.
        EXPECT_TRUE(waitCount(log.calls, round));
        EXPECT_EQ(log.value, 0);
    }
    // A null callback keeps the one set before.
    EXPECT_EQ(UnipSetTeleReceiveProc(channel.number(), reinterpret_cast<intptr_t>(&log), nullptr), 0);
    ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
    peer.readNext(50ms);
    peer.write(panel::binaryReply(panel::Slave, 1, panel::ACK));
    EXPECT_EQ(waitResult(channel.number()), UnipResAck);
    EXPECT_TRUE(waitCount(log.calls, 3));
}

TEST(Callback, ClosingFromInsideIsSafe)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', 'B'));
    CallbackLog log;
    // Set before the callback is registered, because the handler takes the number of the channel
    // to close from here.
    log.channel = channel.number();
    UnipSetTeleReceiveProc(channel.number(), reinterpret_cast<intptr_t>(&log), [](intptr_t user, int32_t) {
        auto* l = reinterpret_cast<CallbackLog*>(user);
        // This runs on the channel's own thread. A close that waited for that thread to end would
        // wait for itself and never return.
        l->closeResult = UnipCloseCom(l->channel);
        // Still callable while the handler runs.
        UnipEvaluate(l->channel, nullptr, nullptr);
        ++l->calls;
    });
    ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
    peer.readNext(50ms);
    peer.write(panel::binaryReply(panel::Slave, 1, panel::ACK));
    EXPECT_TRUE(waitErrorState(channel.number(), UnipErrChannel));
    // The close inside the handler shows before the handler has returned.
    EXPECT_TRUE(waitCount(log.calls, 1));
    // The channel was closed through its number and not through the wrapper, so the wrapper has to
    // let go of it.
    channel.release();
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.closeResult, 0);
    // The port is free again.
    PeerChannel again(peer, Com, testParameter('M', 'B'));
    EXPECT_EQ(again.number(), 0);
}

TEST(Callback, CloseWhileTheHandlerRunsReturnsAtOnce)
{
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', 'B'));
    std::promise<void> entered;
    std::promise<void> release;
    // The handler has no captures, because it is passed as a plain function pointer. Everything it
    // needs goes through the user value, here a pointer to this structure.
    struct Gate {
        std::promise<void>* entered;
        std::shared_future<void> release;
    } gate{&entered, release.get_future().share()};
    UnipSetTeleReceiveProc(channel.number(), reinterpret_cast<intptr_t>(&gate), [](intptr_t user, int32_t) {
        auto* g = reinterpret_cast<Gate*>(user);
        g->entered->set_value();
        g->release.wait();
    });
    ASSERT_EQ(UnipSendShortPoll(channel.number(), 1), 0);
    peer.readNext(50ms);
    peer.write(panel::binaryReply(panel::Slave, 1, panel::ACK));
    // The close must meet a running handler, so the test goes on only when the handler has
    // reported that it is inside.
    ASSERT_EQ(entered.get_future().wait_for(10s), std::future_status::ready);

    // The close runs on another thread so that a blocking one shows as a timeout rather than
    // stopping the test here.
    auto closing = std::async(std::launch::async, [&] { return UnipCloseCom(channel.number()); });
    ASSERT_EQ(closing.wait_for(10s), std::future_status::ready) << "close waited for the handler";
    EXPECT_EQ(closing.get(), 0);
    // The channel goes when the handler ends, not before.
    EXPECT_NE(UnipGetErrorState(channel.number()), UnipErrChannel);
    release.set_value();
    EXPECT_TRUE(waitErrorState(channel.number(), UnipErrChannel));
    channel.release();
}

TEST(Callback, ClosingWhileTheOtherSideKeepsSendingIsSafe)
{
    // The I/O thread is busy receiving while the caller closes; neither may hang or crash.
    for (int round = 0; round < 20; ++round) {
        PtyPeer peer;
        PeerChannel channel(peer, Com, testParameter('S', 'B'));
        std::atomic<bool> stop{false};
        std::thread talker([&] {
            const Bytes poll{0x02, 0x21, 0x05};
            while (!stop) {
                if (peer.writeSome(poll) == 0)
                    std::this_thread::sleep_for(1ms);  // nobody reads any more
            }
        });
        // The delay goes through 0 to 4 ms, so that the closes meet the receiving thread at
        // different points of a telegram.
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 5));
        // A plain expectation on purpose: leaving the test here would destroy a thread that has
        // not been joined, which ends the whole program.
        EXPECT_EQ(UnipCloseCom(channel.number()), 0);
        channel.release();
        // The talker is stopped only after the close, so data keeps coming in throughout. It is
        // joined before the peer it writes to goes away.
        stop = true;
        talker.join();
    }
}

// In-system programming answers.

struct IspCase {
    const char* name;
    std::function<int(int)> send;
    // The answer is a function and not fixed bytes, because the device echoes the line it received
    // and the checksum in it comes from the library.
    std::function<Bytes(const Bytes&)> answer;  // from what the device received
    int result;
};

class IspAnswers : public testing::TestWithParam<IspCase> {};

TEST_P(IspAnswers, AreJudged)
{
    const IspCase& c = GetParam();
    PtyPeer peer;
    PeerChannel channel(peer, Com, testParameter('M', 'I'));
    std::atomic<int> calls{0};
    UnipSetTeleReceiveProc(channel.number(), reinterpret_cast<intptr_t>(&calls),
                           [](intptr_t user, int32_t) { ++*reinterpret_cast<std::atomic<int>*>(user); });
    ASSERT_EQ(c.send(channel.number()), 0);
    const Bytes line = peer.readNext(50ms);
    peer.write(c.answer(line));
    std::uint8_t data[256];
    std::memset(data, 0xEE, sizeof data);
    EXPECT_EQ(waitResult(channel.number(), data), c.result);
    // Only results above 0 call the handler. For the others UnipEvaluate is the one way to learn
    // the outcome.
    if (c.result > 0) {
        EXPECT_TRUE(waitCount(calls, 1));
    } else {
        // No callback for a refusal.
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(data[255], 0xEE);
}

// The device as the test plays it: it checks the line's checksum and record type itself.
Bytes device(const Bytes& received)
{
    const std::string line(received.begin(), received.end());
    // Leaves out the colon in front and the two checksum digits at the end. For two bytes at
    // 0x0100 the line is ":020100000102FA": the digits add up to 06, and FA brings the sum to 0
    // modulo 256.
    const std::string digits = line.substr(1, line.size() - 3);
    const bool checksumOk = panel::intelHexChecksum(digits) == std::stoi(line.substr(line.size() - 2), nullptr, 16);
    // The record type follows the colon, two length digits and four address digits, so it starts
    // at index 7. Intel HEX defines types 0 to 5.
    const bool typeOk = std::stoi(line.substr(7, 2), nullptr, 16) <= 5;
    return bytesOf(line + (checksumOk && typeOk ? ".\r\n" : "!\r\n"));
}

// The full line puts 16 bytes at 0xFFF0, so its last byte lands on 0xFFFF, the end of the 16-bit
// range. The end-of-file record has no data at all. One over-long answer is 600 characters without
// a line end, so the channel must give up on the length alone.
INSTANTIATE_TEST_SUITE_P(
    Programming, IspAnswers,
    testing::Values(
        IspCase{"U", [](int ch) { return ISPSendU(ch); }, [](const Bytes&) { return bytesOf("U"); }, UnipResIspU},
        IspCase{"DataLine", [](int ch) { return ISPSendHex(ch, 0, 0x0100, "0102"); }, device, 1},
        IspCase{"FullLine", [](int ch) { return ISPSendHex(ch, 0, 0xFFF0, "00112233445566778899aabbccddeeff"); },
                device, 1},
        IspCase{"EndOfFile", [](int ch) { return ISPSendHex(ch, 1, 0, ""); }, device, 1},
        IspCase{"BadRecordType", [](int ch) { return ISPSendHex(ch, 7, 0, "01"); }, device, UnipResIspRefused},
        // A digit damaged on the way: the device finds the checksum wrong and echoes
        // what it got, which differs from the line sent.
        IspCase{"DamagedChecksum", [](int ch) { return ISPSendHex(ch, 0, 0x0100, "0102"); },
                [](const Bytes& line) {
                    Bytes damaged = line;
                    // Index 10 is the second digit of the first data byte. It turns from '1' to
                    // '0', which makes the sum 05 instead of 06, so the checksum FA no longer
                    // fits. The device says "!", but the result is UnipResCheck and not a refusal,
                    // because the echo differs.
                    damaged[10] ^= 0x01;
                    return device(damaged);
                },
                UnipResCheck},
        IspCase{"OverLongAnswer", [](int ch) { return ISPSendHex(ch, 0, 0x0100, "0102"); },
                [](const Bytes&) { return Bytes(600, 'A'); }, UnipResCheck},
        IspCase{"OverLongAfterEcho", [](int ch) { return ISPSendHex(ch, 0, 0x0100, "0102"); },
                [](const Bytes& line) {
                    Bytes b = line;
                    // The echo is correct here, so only what follows it is too long: 15 + 300 + 1
                    // characters, more than the caller's buffer holds. The guard byte at its end
                    // must stay untouched.
                    b.insert(b.end(), 300, '.');
                    b.push_back('\n');
                    return b;
                },
                UnipResCheck}),
    [](const testing::TestParamInfo<IspCase>& info) { return info.param.name; });

}  // namespace
