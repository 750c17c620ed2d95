// The termios port layer on a pseudo-terminal pair.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ComPortMap.h"
#include "LineSettings.h"
#include "SerialPort.h"

using namespace serialport;

namespace {

// Covers the parser alone, without a device. Key names and values are matched without case, and
// speed and frame may be left out: "ASYNC/COM:1" gives 9600 and 8N1. One unknown or malformed part
// rejects the whole text.
TEST(LineSettings, ConnectionTexts)
{
    const struct {
        const char* text;
        bool ok;
        // The defaults let rejected rows stop after false; their numbers are never compared.
        int com = 0, speed = 0, bits = 0;
        char parity = 0;
        int stop = 0;
    } cases[] = {
        {"ASYNC/COM:3,speed=19200,frame=8E1,flow=NONE", true, 3, 19200, 8, 'E', 1},
        {"async/com:12,SPEED=300,Frame=7o2,FLOW=none", true, 12, 300, 7, 'O', 2},
        {"ASYNC/COM:1", true, 1, 9600, 8, 'N', 1},
        {"ASYNC/COM:0,speed=9600", false},
        {"ASYNC/COM:x", false},
        {"SYNC/COM:1", false},
        {"ASYNC/COM:1,speed=14400", false},
        {"ASYNC/COM:1,frame=9N1", false},
        {"ASYNC/COM:1,frame=8X1", false},
        {"ASYNC/COM:1,frame=8N3", false},
        {"ASYNC/COM:1,flow=RTSCTS", false},
        {"ASYNC/COM:1,parity=E", false},
        {"ASYNC/COM:1,speed", false},
    };
    for (const auto& c : cases) {
        const auto parsed = parseConnection(c.text);
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->comNumber, c.com) << c.text;
        EXPECT_EQ(parsed->speed, c.speed) << c.text;
        EXPECT_EQ(parsed->frame.dataBits, c.bits) << c.text;
        EXPECT_EQ(parsed->frame.parity, c.parity) << c.text;
        EXPECT_EQ(parsed->frame.stopBits, c.stop) << c.text;
    }
}

TEST(ComPortMap, NamedDevicesOrTheOnBoardPort)
{
    // Without a name of its own, port n is /dev/ttyS(n - 1): 1 gives ttyS0 and 5 gives ttyS4.
    // Ports count from 1, so 0 has no device.
    EXPECT_EQ(comDevice(1), "/dev/ttyS0");
    EXPECT_EQ(comDevice(0), "");
    EXPECT_TRUE(setComDevice(5, "/dev/ttyUSB1"));
    EXPECT_EQ(comDevice(5), "/dev/ttyUSB1");
    // An empty name removes the entry, and the port falls back to its on-board device.
    EXPECT_TRUE(setComDevice(5, ""));
    EXPECT_EQ(comDevice(5), "/dev/ttyS4");
    EXPECT_FALSE(setComDevice(0, "/dev/ttyUSB1"));
    // Exists and can be opened, but is not a terminal.
    EXPECT_FALSE(isUsableSerialDevice("/dev/null"));
    EXPECT_FALSE(isUsableSerialDevice("/no/such/device"));
    EXPECT_FALSE(isUsableSerialDevice(""));
}

// Gives each test a pseudo-terminal: the port opens the slave by its path, and the test plays the
// remote device on the master.
class PtyPort : public testing::Test {
protected:
    void SetUp() override
    {
        char name[256];
        termios raw{};
        // Raw from the start, so the terminal neither echoes nor holds back bytes until a line
        // end.
        cfmakeraw(&raw);
        ASSERT_EQ(::openpty(&m_master, &m_slave, name, &raw, nullptr), 0);
        ASSERT_TRUE(setComDevice(Com, name));
        EXPECT_TRUE(isUsableSerialDevice(name));
    }
    void TearDown() override
    {
        m_port.close();
        // The map outlives the fixture, so the entry must be taken out or later tests would find a
        // dead device name.
        setComDevice(Com, "");
        // A test may have closed the master itself and set it to -1; closing it again could hit a
        // descriptor number reused since.
        if (m_master >= 0)
            ::close(m_master);
        ::close(m_slave);
    }
    // Runs the owner's side of the event loop once.
    void pump(int timeoutMs = 1000)
    {
        pollfd pfd{m_port.pollFd(), POLLIN, 0};
        const int ready = pfd.fd >= 0 ? ::poll(&pfd, 1, timeoutMs) : 0;
        m_port.handleEvents(ready > 0 ? pfd.revents : 0);
    }

    static constexpr int Com = 90;
    int m_master = -1, m_slave = -1;
    SerialPort m_port;
};

std::vector<unsigned> g_events;
// The handler is a plain function, so the event number travels in the user pointer and the result
// goes to a global list.
void record(int, void* user)
{
    g_events.push_back(static_cast<unsigned>(reinterpret_cast<intptr_t>(user)));
}

TEST_F(PtyPort, ReadsWritesAndReportsEvents)
{
    ASSERT_GE(m_port.open("ASYNC/COM:90,speed=19200,frame=8E1,flow=NONE"), 0);
    EXPECT_EQ(m_port.open("ASYNC/COM:90"), ErrorBadConnection);  // already open
    for (const unsigned event : {1u, 2u, 4u, 8u, 16u, 32u, 64u})
        ASSERT_EQ(m_port.registerEventHandler(event, record, reinterpret_cast<void*>(intptr_t(event))), 0);
    // Events are single bits; 3 would be two of them at once.
    EXPECT_EQ(m_port.registerEventHandler(3, record, nullptr), ErrorBadEvent);
    EXPECT_EQ(m_port.setOption(0x202099, 1), ErrorBadOption);

    // Events are held back until they are switched on; then the port reports ready first.
    std::uint8_t buffer[16];
    EXPECT_EQ(m_port.read(buffer, sizeof buffer), NothingWaiting);
    // The port is open, but with events off it offers no descriptor, so the owner's loop does not
    // wake for it.
    EXPECT_EQ(m_port.pollFd(), -1);
    g_events.clear();
    ASSERT_EQ(m_port.setOption(OptionEvents, 1), 0);
    ASSERT_EQ(::write(m_master, "ab", 2), 2);
    pump();
    // One pass delivers both, in this order: 1 for ready, then 2 for the waiting bytes.
    EXPECT_EQ(g_events, (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(m_port.read(buffer, sizeof buffer), 2);
    EXPECT_EQ(m_port.read(buffer, sizeof buffer), NothingWaiting);

    // Control bytes on purpose: they must arrive unchanged and not be taken as terminal commands.
    const std::uint8_t out[] = {0x02, 0x21, 0x05};
    EXPECT_EQ(m_port.write(out, 3), 3);
    std::uint8_t got[3] = {};
    EXPECT_EQ(::read(m_master, got, 3), 3);
    EXPECT_EQ(got[2], 0x05);

    // A pseudo-terminal keeps no error counters: nothing counted, not a failure.
    for (const char* name : {"ERR_OVERRUN", "ERR_PARITY", "ERR_FRAMING", "ERR_BREAK"})
        EXPECT_EQ(m_port.counter(name), 0) << name;
    EXPECT_EQ(m_port.counter("ERR_OTHER"), ErrorBadCounter);

    g_events.clear();
    ::close(m_master);
    m_master = -1;
    pump();
    EXPECT_EQ(g_events, (std::vector<unsigned>{16}));
    // A hang-up stays signalled for as long as the descriptor is polled, so the port withdraws it
    // after one report; otherwise the owner's loop would spin.
    EXPECT_EQ(m_port.pollFd(), -1);
}

TEST_F(PtyPort, ParametersAreChecked)
{
    ASSERT_GE(m_port.open("ASYNC/COM:90,speed=9600,frame=7E2"), 0);
    EXPECT_EQ(m_port.setParameter("COM.speed=115200"), 0);
    EXPECT_EQ(m_port.settings().speed, 115200);
    EXPECT_EQ(m_port.setParameter("COM.frame=8N1"), 0);
    EXPECT_EQ(m_port.settings().frame.parity, 'N');
    termios tio{};
    // The fixture's own slave descriptor belongs to the same terminal, so it shows what the port
    // really set there.
    ASSERT_EQ(::tcgetattr(m_slave, &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), B115200);
    EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    for (const char* text : {"COM.speed=14400", "COM.speed=", "COM.speed=-9600", "COM.frame=8N", "COM.parity=E", "x"})
        EXPECT_EQ(m_port.setParameter(text), ErrorBadParameter) << text;
    // Rejected texts leave the last good settings in force.
    EXPECT_EQ(m_port.settings().speed, 115200);
}

TEST_F(PtyPort, UnknownDevicesDoNotOpen)
{
    // The map takes the name unchecked; it is open() that turns the device down.
    setComDevice(Com, "/dev/null");
    EXPECT_EQ(m_port.open("ASYNC/COM:90"), ErrorNoDevice);
    setComDevice(Com, "/no/such/tty");
    EXPECT_EQ(m_port.open("ASYNC/COM:90"), ErrorNoDevice);
    EXPECT_FALSE(m_port.isOpen());
    std::uint8_t b = 0;
    EXPECT_EQ(m_port.read(&b, 1), ErrorNotOpen);
    EXPECT_EQ(m_port.write(&b, 1), ErrorNotOpen);
}

}  // namespace
