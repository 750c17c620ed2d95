/*
 * Drives one terminal device through termios and turns what poll() reports into handler calls.
 * m_fd links it all: 0 or more means open, and reading, writing, counters, parameters and options
 * are refused without it. Both open() and setParameter() configure the line through
 * applySettings(), which records the settings in m_settings once the driver has taken them. Events
 * start held back after open(); switching on OptionEvents makes pollFd() give out the descriptor,
 * and handleEvents() then compares the driver's error counters with the last ones seen.
 */
#include "SerialPort.h"

#include "ComPortMap.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace serialport {

namespace {

speed_t speedConstant(int speed)
{
    switch (speed) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    // B0 marks an unsupported speed. To termios it means hang up, so applySettings() must refuse
    // it before it reaches cfsetospeed().
    default: return B0;
    }
}

// Turns an event bit into its slot in m_handlers: 16 gives 4. Zero, a higher bit or a combination
// such as 3 gives -1.
int eventIndex(unsigned event)
{
    for (int i = 0; i < 7; ++i)
        if (event == (1u << i))
            return i;
    return -1;
}

// Slaves of pseudo-terminals (Unix 98 and the older BSD kind).
bool isPseudoTerminal(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    const unsigned m = major(info.st_rdev);
    return (m >= 136 && m <= 143) || m == 3;
}

// Tells a vanished device from other failures. Only the return value carries this; m_lost is set
// by handleEvents() alone.
int ioError(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV ? ErrorPortLost : ErrorIo;
}

}  // namespace

SerialPort::~SerialPort()
{
    close();
}

int SerialPort::open(std::string_view connection)
{
    // Refusing a second open keeps the descriptor already in m_fd from being overwritten and
    // leaked.
    if (m_fd >= 0)
        return ErrorBadConnection;
    const auto parsed = parseConnection(connection);
    if (!parsed)
        return ErrorBadConnection;
    const std::string path = comDevice(parsed->comNumber);
    // O_NOCTTY keeps the line from becoming the process's controlling terminal. O_NONBLOCK avoids
    // waiting for a carrier here and gives read() and write() the EAGAIN they rely on. O_CLOEXEC
    // keeps the port out of programs started later.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return ErrorNoDevice;
    if (!::isatty(fd) || ::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return ErrorNoDevice;
    }
    // Both members must be set before applySettings(), which works on m_fd and picks the character
    // format by m_pseudoTerminal. From here on close() does the clean-up.
    m_fd = fd;
    m_pseudoTerminal = isPseudoTerminal(fd);
    const int result = applySettings(*parsed);
    if (result < 0) {
        close();
        return result;
    }
    ::tcflush(m_fd, TCIOFLUSH);
    // The driver's counts may already be above zero, so the present values become the baseline and
    // only later rises raise events.
    m_hasCounts = readCounts(m_counts);
    m_eventsOn = false;
    m_readyPending = false;
    m_lost = false;
    return m_fd;
}

// Does nothing on a closed port, so the destructor can call it at any time. Handlers, time-outs
// and m_settings survive for the next open().
void SerialPort::close()
{
    if (m_fd < 0)
        return;
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
    m_eventsOn = false;
    m_readyPending = false;
}

// Changes the device's present termios state rather than building one from nothing. On failure
// m_settings keeps its old value, so a refused setParameter() does not alter the record.
int SerialPort::applySettings(const Connection& settings)
{
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0)
        return ErrorNoDevice;
    const speed_t speed = speedConstant(settings.speed);
    if (speed == B0)
        return ErrorBadParameter;
    ::cfmakeraw(&tio);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNPAR | PARMRK);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD;
    // 8E1 becomes CS8 with PARENB, and 7O2 becomes CS7 with PARENB, PARODD and CSTOPB. Parity
    // other than 'N' or 'O' counts as even.
    tio.c_cflag |= settings.frame.dataBits == 7 ? CS7 : CS8;
    if (settings.frame.parity != 'N')
        tio.c_cflag |= PARENB;
    if (settings.frame.parity == 'O')
        tio.c_cflag |= PARODD;
    if (settings.frame.stopBits == 2)
        tio.c_cflag |= CSTOPB;
    if (m_pseudoTerminal) {
        // A pseudo-terminal carries bytes, not a line: it holds no parity or character
        // size and refuses to be given one.
        tio.c_cflag &= ~(CSIZE | PARENB | PARODD);
        tio.c_cflag |= CS8;
    }
    // With both at zero a read returns at once, and a result of 0 means an empty queue; read()
    // depends on that.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0)
        return ErrorBadParameter;
    m_settings = settings;
    return 0;
}

int SerialPort::read(std::uint8_t* buffer, int size)
{
    if (m_fd < 0)
        return ErrorNotOpen;
    // A zero-size read would return 0 and be mistaken for an empty queue.
    if (size <= 0)
        return ErrorBadParameter;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, static_cast<size_t>(size));
        if (n > 0)
            return static_cast<int>(n);
        if (n == 0)
            return NothingWaiting;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return NothingWaiting;
        return ioError(errno);
    }
}

// One deadline covers the whole call, not each piece. With a time-out of 0 it takes what fits now
// and does not wait.
int SerialPort::write(const std::uint8_t* data, int length)
{
    if (m_fd < 0)
        return ErrorNotOpen;
    if (length < 0 || (length > 0 && !data))
        return ErrorBadParameter;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_writeTimeout);
    int written = 0;
    while (written < length) {
        const ssize_t n = ::write(m_fd, data + written, static_cast<size_t>(length - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Characters already taken are reported before the error, so the caller knows where to
        // resume.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return written > 0 ? written : ioError(errno);
        // Rounding up makes 0.4 ms left a wait of 1 ms; rounding down would end the wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        // The result of poll() is not needed: the loop tries the write again and then checks the
        // deadline.
        pollfd pfd{m_fd, POLLOUT, 0};
        ::poll(&pfd, 1, static_cast<int>(left));
    }
    if (written == 0 && length > 0)
        return ErrorWriteTimeout;
    return written;
}

// On failure counts stays untouched and errno holds the ioctl's reason; counter() uses both.
bool SerialPort::readCounts(Counts& counts) const
{
    serial_icounter_struct icount{};
    if (m_fd < 0 || ::ioctl(m_fd, TIOCGICOUNT, &icount) != 0)
        return false;
    // Characters lost in the hardware and in the driver's buffer count together.
    counts.overrun = icount.overrun + icount.buf_overrun;
    counts.parity = icount.parity;
    counts.framing = icount.frame;
    counts.brk = icount.brk;
    return true;
}

int SerialPort::counter(std::string_view name)
{
    if (m_fd < 0)
        return ErrorNotOpen;
    Counts counts;
    if (!readCounts(counts)) {
        // A pseudo-terminal or a driver without counters: nothing counted, not a failure.
        if (errno != ENOTTY && errno != EINVAL)
            return ioError(errno);
    }
    if (name == "ERR_OVERRUN")
        return counts.overrun;
    if (name == "ERR_PARITY")
        return counts.parity;
    if (name == "ERR_FRAMING")
        return counts.framing;
    if (name == "ERR_BREAK")
        return counts.brk;
    return ErrorBadCounter;
}

int SerialPort::setParameter(std::string_view text)
{
    if (m_fd < 0)
        return ErrorNotOpen;
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return ErrorBadParameter;
    const std::string_view key = text.substr(0, eq);
    const std::string_view value = text.substr(eq + 1);
    // Starting from a copy keeps the other setting: at 19200 and 8E1, "COM.speed=9600" gives 9600
    // and 8E1.
    Connection next = m_settings;
    if (key == "COM.speed") {
        int speed = 0;
        for (const char c : value) {
            // The limit is tested before the multiplication, so speed reaches at most 100000009
            // and cannot overflow an int.
            if (c < '0' || c > '9' || speed > 10000000)
                return ErrorBadParameter;
            speed = speed * 10 + (c - '0');
        }
        if (value.empty() || !isSupportedSpeed(speed))
            return ErrorBadParameter;
        next.speed = speed;
    } else if (key == "COM.frame") {
        const auto frame = parseFrame(value);
        if (!frame)
            return ErrorBadParameter;
        next.frame = *frame;
    } else {
        return ErrorBadParameter;
    }
    return applySettings(next);
}

int SerialPort::setOption(int option, int value)
{
    if (m_fd < 0)
        return ErrorNotOpen;
    if (value < 0)
        return ErrorBadOption;
    switch (option) {
    case OptionReadInterval:
        m_readInterval = value;
        return 0;
    case OptionReadTotal:
        m_readTotal = value;
        return 0;
    case OptionWriteTimeout:
        m_writeTimeout = value;
        return 0;
    case OptionEvents:
        // Only the change from off to on queues EventReady; setting 1 again does not repeat it.
        if (value != 0 && !m_eventsOn)
            m_readyPending = true;
        m_eventsOn = value != 0;
        return 0;
    default:
        return ErrorBadOption;
    }
}

// Works on a closed port too. A new handler replaces the old one, and a null one silences the
// event, as fire() skips it.
int SerialPort::registerEventHandler(unsigned event, EventHandler handler, void* user)
{
    const int index = eventIndex(event);
    if (index < 0)
        return ErrorBadEvent;
    m_handlers[index] = Handler{handler, user};
    return 0;
}

// After a loss this gives -1, or the hang-up state would wake the owner's poll() again and again.
int SerialPort::pollFd() const
{
    return m_fd >= 0 && m_eventsOn && !m_lost ? m_fd : -1;
}

// The event must be a single known bit, since the index is used unchecked.
void SerialPort::fire(unsigned event)
{
    const Handler& handler = m_handlers[eventIndex(event)];
    if (handler.fn)
        handler.fn(m_fd, handler.user);
}

void SerialPort::handleEvents(short revents)
{
    if (m_fd < 0 || !m_eventsOn)
        return;
    if (m_readyPending) {
        // Cleared before the call so that a handler that re-enters does not get EventReady twice.
        m_readyPending = false;
        fire(EventReady);
    }
    if (m_lost)
        return;
    // A hung-up device still polls readable, but reading it only fails.
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
        m_lost = true;
        fire(EventLost);
        return;
    }
    if (revents & POLLIN) {
        fire(EventReceived);
        Counts counts;
        // The EventReceived handler may have closed the port, so m_fd is tested again.
        if (m_fd >= 0 && m_hasCounts && readCounts(counts)) {
            const bool lineError = counts.overrun > m_counts.overrun || counts.parity > m_counts.parity
                                   || counts.framing > m_counts.framing;
            const bool brk = counts.brk > m_counts.brk;
            // Stored before the handlers run, so each rise is reported once: parity going from 5
            // to 8 gives one EventLineError, not three.
            m_counts = counts;
            if (lineError)
                fire(EventLineError);
            if (brk)
                fire(EventBreak);
        }
    }
}

}  // namespace serialport
