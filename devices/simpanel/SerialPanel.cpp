/*
 * Plays a panel on the master side of a pseudo-terminal from one thread. run() collects bytes,
 * cuts telegrams out of them and passes them to handle(), which records an event and decides
 * whether to answer; user telegrams go on to answerUser() and, unless they are one of its two
 * queries, to downloadTelegram(). Events and errors are shared with callers under m_lock and the
 * counters are atomic. The options and the download state have no lock, so start() and stop()
 * touch them while the thread is not running.
 */
#include "SerialPanel.h"

#include "DownloadReceiver.h"
#include "PanelAnnouncement.h"
#include "PanelCodec.h"
#include "PanelFrames.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

using namespace std::chrono_literals;

// A type of its own at global scope lets the header declare handle() without including
// PanelCodec.h.
struct PanelTelegram : panel::Telegram {};

namespace {

constexpr int IdentificationSize = 21;
constexpr auto QuietBeforeDrop = 300ms;  // an unfinished telegram older than this is line noise

// The termios speed codes need not equal the baud numbers, hence the table; a speed outside it
// gives 0.
int speedOf(speed_t s)
{
    static const struct {
        speed_t code;
        int baud;
    } table[] = {{B300, 300},     {B600, 600},     {B1200, 1200},   {B2400, 2400},     {B4800, 4800},
                 {B9600, 9600},   {B19200, 19200}, {B38400, 38400}, {B57600, 57600},   {B115200, 115200},
                 {B230400, 230400}};
    for (const auto& entry : table)
        if (entry.code == s)
            return entry.baud;
    return 0;
}

bool isDetectionRequest(const Bytes& data) { return data == Bytes{'1', '8', '8', '0'}; }
bool isIdentificationRequest(const Bytes& data) { return data.size() == 2 && data[0] == 0x18 && data[1] == 0x80; }

}  // namespace

SerialPanel::SerialPanel() = default;

SerialPanel::~SerialPanel() { stop(); }

bool SerialPanel::start(const Options& options, std::string* error)
{
    // A running panel is ended while m_options still holds the old folder, because stop() uses it
    // to decide whether to withdraw the announcement.
    stop();
    m_options = options;
    try {
        m_pty = std::make_unique<PtyPeer>();
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
    std::error_code ec;
    if (!options.folder.empty()) {
        std::filesystem::create_directories(options.folder, ec);
        panel::announceMemory(m_pty->devicePath(), options.folder);
    }
    // stop() above has set this flag, and run() would return at once if the thread started before
    // it was cleared.
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void SerialPanel::stop()
{
    m_stopping = true;
    // The thread uses m_pty and m_download, so it has to end before either is released. m_pty goes
    // last because withdrawing still needs its path.
    if (m_thread.joinable())
        m_thread.join();
    m_download.reset();
    if (m_pty && !m_options.folder.empty())
        panel::withdrawMemory(m_pty->devicePath());
    m_pty.reset();
}

std::string SerialPanel::devicePath() const { return m_pty ? m_pty->devicePath() : std::string(); }

std::vector<SerialPanel::Event> SerialPanel::events() const
{
    std::lock_guard lock(m_lock);
    return m_events;
}

std::vector<std::string> SerialPanel::errors() const
{
    std::lock_guard lock(m_lock);
    return m_errors;
}

void SerialPanel::note(Event event)
{
    std::lock_guard lock(m_lock);
    m_events.push_back(std::move(event));
}

void SerialPanel::fail(const std::string& error)
{
    std::lock_guard lock(m_lock);
    m_errors.push_back(error);
}

int SerialPanel::lineBaud() const
{
    // On a pseudo-terminal the master sees the settings the program made on the slave.
    termios t{};
    if (::tcgetattr(m_pty->masterFd(), &t) != 0)
        return 0;
    return speedOf(cfgetospeed(&t));
}

void SerialPanel::run()
{
    Bytes buffer;
    auto lastArrival = std::chrono::steady_clock::now();
    while (!m_stopping.load()) {
        // The 20 ms limit lets the loop notice m_stopping and the age of an unfinished telegram
        // while nothing arrives.
        pollfd p{m_pty->masterFd(), POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
            std::uint8_t chunk[4096];
            const ssize_t n = ::read(m_pty->masterFd(), chunk, sizeof chunk);
            if (n > 0) {
                buffer.insert(buffer.end(), chunk, chunk + n);
                lastArrival = std::chrono::steady_clock::now();
            } else {
                // No slave open (yet, or any more).
                std::this_thread::sleep_for(5ms);
            }
        }
        PanelTelegram t;
        int r = 0;
        // One read can bring several telegrams or part of one. A result of 1 is handled, 0 ends
        // the loop and keeps the rest for the next read, and other results go round again without
        // handling.
        while (!buffer.empty() && (r = panel::takeTelegram(buffer, &t)) != 0)
            if (r == 1)
                handle(t);
        if (!buffer.empty() && std::chrono::steady_clock::now() - lastArrival > QuietBeforeDrop)
            buffer.clear();
    }
}

void SerialPanel::handle(const PanelTelegram& t)
{
    if (t.start != panel::Master)
        return;
    Event event;
    event.address = t.address;
    event.baud = lineBaud();
    event.data = t.data;
    switch (t.kind) {
    case panel::Telegram::Poll:
        event.kind = Event::Poll;
        // Noted before the silence and address checks, so events() also shows the polls that got
        // no answer.
        note(event);
        // Two flags work in turn: an ignored poll sets m_ignoredPoll, a configuration after it
        // sets m_reconfigured, and from then on polls are answered. A configuration that comes
        // before an ignored poll does not count.
        if (m_options.silentAtFirstSettings && !m_reconfigured) {
            m_ignoredPoll = true;
            return;
        }
        if (m_options.silent || t.address != m_options.address)
            return;
        reply(t.address, t.ascii, panel::ACK);
        return;
    case panel::Telegram::Config:
    case panel::Telegram::Time:
        event.kind = Event::Config;
        note(event);
        if (m_ignoredPoll)
            m_reconfigured = true;
        if (!m_options.silent && t.address == m_options.address)
            reply(t.address, t.ascii, panel::ACK);
        return;
    case panel::Telegram::User:
        event.kind = Event::User;
        note(event);
        if (t.address == 0) {
            // The END to every panel: nothing is answered.
            return;
        }
        if (m_options.silent || t.address != m_options.address)
            return;
        answerUser(t.address, t.ascii, t.data);
        return;
    default:
        event.kind = Event::Reply;
        note(event);
        return;
    }
}

void SerialPanel::reply(int address, bool ascii, std::uint8_t control)
{
    m_pty->write(ascii ? panel::asciiReply(panel::Slave, address, control)
                       : panel::binaryReply(panel::Slave, address, control));
}

void SerialPanel::answerUser(int address, bool ascii, const Bytes& data)
{
    if (isDetectionRequest(data)) {
        // The model name stands in blanks, as a panel pads its name field.
        std::string text(20, ' ');
        // "QP-51" with family 2 gives six blanks, the name and nine blanks, 20 characters in all.
        const size_t at = m_options.family == 1 ? 5 : 6;
        text.replace(at, std::min(m_options.modelName.size(), text.size() - at), m_options.modelName);
        const Bytes answer(text.begin(), text.end());
        if (ascii)
            m_pty->write(panel::ascii(panel::Slave, panel::hexPair(address) + "7F" + panel::hexPair(int(answer.size()))
                                                        + text));
        else
            m_pty->write(panel::binaryUser(panel::Slave, address, answer));
        return;
    }
    if (isIdentificationRequest(data)) {
        // 0x80 lies outside the sequence range and nextSequence() turns it into 0, so the first
        // download telegram must carry 0. Forgetting the last telegram keeps an identical first
        // one of a new session from passing as a repeat.
        m_sequence = 0x80;
        m_lastTaken.clear();
        if (m_options.identificationAckOnly) {
            reply(address, ascii, panel::ACK);
            return;
        }
        // Two drivers make 29 bytes, with their codes at 21 and 25; the three bytes after each
        // code stay zero.
        Bytes answer(IdentificationSize + 4 * m_options.drivers.size(), 0);
        answer[4] = 3;
        answer[5] = std::uint8_t(m_options.panelType);
        for (int i = 0; i < 4; ++i)
            answer[size_t(9 + i)] = m_options.version[i];
        answer[20] = std::uint8_t(m_options.reportedDriverCount >= 0 ? m_options.reportedDriverCount
                                                                     : int(m_options.drivers.size()));
        for (size_t i = 0; i < m_options.drivers.size(); ++i)
            answer[21 + 4 * i] = m_options.drivers[i];
        m_pty->write(panel::binaryUser(panel::Slave, address, answer));
        return;
    }
    downloadTelegram(address, ascii, data);
}

void SerialPanel::downloadTelegram(int address, bool ascii, const Bytes& data)
{
    using namespace panelframes;
    if (data.size() < 2) {
        fail("a user telegram too short for the download");
        reply(address, ascii, panel::NAK);
        return;
    }
    // A repeat of the telegram taken last (its ACK went missing) is acknowledged again.
    if (data == m_lastTaken) {
        // This comes before the sequence check, which would refuse the repeat because its sequence
        // byte is no longer the one due.
        reply(address, ascii, panel::ACK);
        return;
    }
    const std::uint8_t expected = nextSequence(m_sequence);
    if (data[1] != expected) {
        fail("sequence byte " + std::to_string(data[1]) + " where " + std::to_string(expected) + " was due");
        reply(address, ascii, panel::NAK);
        return;
    }
    uint8_t error = 0;
    if (isStart(data)) {
        if (data.size() != 15) {
            error = ErrLength;
        } else {
            m_memoryType = data[14];
            m_download = std::make_unique<DownloadReceiver>(m_options.folder);
        }
    } else if (!m_download) {
        // An END without a download: the program broke off before it began.
        error = isEnd(data) ? 0 : ErrType;
    } else {
        error = m_download->take(data);
        if (!error && m_download->finished()) {
            m_download.reset();
            ++m_completed;
        }
    }
    if (error) {
        fail("download telegram " + std::to_string(data[0]) + " refused with error " + std::to_string(error));
        reply(address, ascii, panel::NAK);
        return;
    }
    // Reached by accepted telegrams alone: when 5 was due and the telegram got a NAK, 5 is still
    // due and can be sent again.
    m_sequence = data[1];
    m_lastTaken = data;
    // END has the same type byte as an end of file, so isEnd() exempts it. The sleep holds the
    // panel thread, so besides the late ACK, polls wait as well.
    if (data[0] == EndOfFile && !isEnd(data) && m_options.endOfFileDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_options.endOfFileDelayMs));
    reply(address, ascii, panel::ACK);
}
