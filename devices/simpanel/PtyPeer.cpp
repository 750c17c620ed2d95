/*
 * Opens a pseudo-terminal pair and drives its master side with poll() and non-blocking calls. The
 * reading methods differ in when they stop: read() at a byte count or a deadline, readUntilQuiet()
 * at a pause, and readNext() waits for a first byte before it hands over to readUntilQuiet().
 * Running out of time returns what has come so far, while a failed open or write throws.
 */
#include "PtyPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <thread>

PtyPeer::PtyPeer()
{
    char name[256] = {};
    // Raw mode keeps the terminal layer from echoing or translating bytes, which would spoil
    // binary telegrams, for example by turning 0x0D into 0x0A.
    termios raw{};
    cfmakeraw(&raw);
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    m_path = name;
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyPeer::~PtyPeer()
{
    hangUp();
}

void PtyPeer::hangUp()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    // With -1 in both, a second call, such as the destructor's after an explicit hangUp(), closes
    // nothing.
    m_master = m_slave = -1;
}

void PtyPeer::write(const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The master is non-blocking, so a full buffer is waited out here for up to 100 ms
            // before the rest is tried again.
            pollfd pfd{m_master, POLLOUT, 0};
            ::poll(&pfd, 1, 100);
        } else {
            throw std::runtime_error("write to the pseudo-terminal failed");
        }
    }
}

size_t PtyPeer::writeSome(const Bytes& bytes)
{
    const ssize_t n = ::write(m_master, bytes.data(), bytes.size());
    return n > 0 ? static_cast<size_t>(n) : 0;
}

void PtyPeer::write(std::string_view text)
{
    write(bytesOf(text));
}

Bytes PtyPeer::read(size_t n, std::chrono::milliseconds timeout)
{
    Bytes result;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (result.size() < n) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd pfd{m_master, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(left)) <= 0)
            continue;
        std::uint8_t buffer[1024];
        // Asking for no more than is still missing leaves later bytes for the next call: with n =
        // 10 and 7 read, at most 3 are taken.
        const ssize_t got = ::read(m_master, buffer, std::min(sizeof buffer, n - result.size()));
        if (got > 0)
            result.insert(result.end(), buffer, buffer + got);
        else if (got < 0 && errno != EAGAIN && errno != EINTR)
            std::this_thread::sleep_for(5ms);  // no slave open yet
    }
    return result;
}

Bytes PtyPeer::readUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds total)
{
    Bytes result;
    const auto end = std::chrono::steady_clock::now() + total;
    // The quiet time starts anew with each poll, so total is what ends the loop for a sender that
    // does not pause.
    while (std::chrono::steady_clock::now() < end) {
        pollfd pfd{m_master, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(quiet.count())) <= 0)
            break;
        std::uint8_t buffer[1024];
        const ssize_t got = ::read(m_master, buffer, sizeof buffer);
        if (got > 0)
            result.insert(result.end(), buffer, buffer + got);
        else
            std::this_thread::sleep_for(5ms);
    }
    return result;
}

Bytes PtyPeer::readNext(std::chrono::milliseconds quiet, std::chrono::milliseconds first)
{
    pollfd pfd{m_master, POLLIN, 0};
    if (::poll(&pfd, 1, static_cast<int>(first.count())) <= 0)
        return {};
    return readUntilQuiet(quiet);
}

std::string hex(const Bytes& bytes)
{
    std::string text;
    for (const std::uint8_t b : bytes) {
        // Two digits, a blank and the closing zero fill the four bytes.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X ", b);
        text += digits;
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}
