#pragma once
// One serial port in raw mode (no flow control), opened from a connection text.
// The port has no thread of its own: its owner polls pollFd() and hands what it saw to
// handleEvents(), which calls the registered event handlers on the owner's thread.
// Every call returns 0 or more on success and a negative code on failure.
#include <cstdint>
#include <string_view>

#include "LineSettings.h"

namespace serialport {

enum Result : int {
    ErrorBadConnection = -10001,  // connection text not understood
    ErrorNoDevice = -10002,       // device missing, held by someone else or not a terminal
    ErrorNotOpen = -10003,
    ErrorBadParameter = -10004,   // parameter text, speed or frame not understood
    ErrorBadOption = -10005,
    ErrorIo = -10006,
    ErrorPortLost = -10007,
    ErrorWriteTimeout = -10008,
    ErrorBadCounter = -10009,
    ErrorBadEvent = -10010,
    NothingWaiting = -10017,      // read: no character is waiting
};

// Event bits; each can have one handler.
enum Event : unsigned {
    EventReady = 1,         // the port is open and events flow
    EventReceived = 2,      // characters are waiting
    EventSent = 4,
    EventModemStatus = 8,
    EventLost = 16,         // the device went away (hang-up, unplugged)
    EventLineError = 32,    // an overrun, parity or framing counter rose
    EventBreak = 64,
};

enum Option : int {
    OptionReadInterval = 0x202011,  // kept for callers; reads never block here
    OptionReadTotal = 0x202012,     // kept for callers; reads never block here
    OptionWriteTimeout = 0x202013,  // ms a write may wait for room in the output queue
    OptionEvents = 0x202014,        // 1: deliver events, 0: hold them back
};

class SerialPort {
public:
    using EventHandler = void (*)(int handle, void* user);

    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // "ASYNC/COM:3,speed=19200,frame=8E1,flow=NONE"; the device comes from comDevice().
    // The port is held exclusively while open. Result: the handle (0 or more).
    int open(std::string_view connection);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int handle() const { return m_fd; }

    // Up to size characters; NothingWaiting when none are there.
    int read(std::uint8_t* buffer, int size);
    // The number of characters the port took, which is less than length only when the
    // write time-out ran out; ErrorWriteTimeout when it took none.
    int write(const std::uint8_t* data, int length);
    // "ERR_OVERRUN", "ERR_PARITY", "ERR_FRAMING", "ERR_BREAK": the driver's count, or 0
    // on a device that keeps none (a pseudo-terminal).
    int counter(std::string_view name);
    // "COM.speed=<baud>" or "COM.frame=<frame>".
    int setParameter(std::string_view text);
    int setOption(int option, int value);
    int registerEventHandler(unsigned event, EventHandler handler, void* user);

    // The descriptor to poll for input, or -1 when there is nothing to watch (closed,
    // lost, or events held back).
    int pollFd() const;
    // revents from poll() for pollFd(), or 0 when the owner woke for another reason.
    void handleEvents(short revents);

    const Connection& settings() const { return m_settings; }

private:
    struct Counts {
        int overrun = 0, parity = 0, framing = 0, brk = 0;
        bool operator==(const Counts&) const = default;
    };
    int applySettings(const Connection& settings);
    bool readCounts(Counts& counts) const;
    void fire(unsigned event);

    int m_fd = -1;
    Connection m_settings;
    bool m_eventsOn = false;
    bool m_readyPending = false;
    bool m_lost = false;
    bool m_pseudoTerminal = false;
    bool m_hasCounts = false;
    Counts m_counts;
    int m_writeTimeout = 1000;
    int m_readInterval = 0;
    int m_readTotal = 0;
    struct Handler {
        EventHandler fn = nullptr;
        void* user = nullptr;
    };
    Handler m_handlers[7];
};

}  // namespace serialport
