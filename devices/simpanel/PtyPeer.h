#pragma once
// The panel's end of a pseudo-terminal pair: the program opens the slave side as its
// COM port, the simulated panel (or a test) reads and writes the master side.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

class PtyPeer {
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& devicePath() const { return m_path; }
    void write(const Bytes& bytes);
    void write(std::string_view text);
    // What fits now, without waiting for room.
    size_t writeSome(const Bytes& bytes);
    // Up to n bytes; fewer when the time runs out first.
    Bytes read(size_t n, std::chrono::milliseconds timeout = 5000ms);
    // Everything that arrives until nothing more comes for `quiet`.
    Bytes readUntilQuiet(std::chrono::milliseconds quiet = 150ms, std::chrono::milliseconds total = 10000ms);
    // What the other side sends next, however late its thread comes to it: waits up to
    // `first` for the first byte, then reads until nothing more comes for `quiet`.
    Bytes readNext(std::chrono::milliseconds quiet = 150ms, std::chrono::milliseconds first = 60000ms);
    // The panel goes away.
    void hangUp();
    // The master side, for poll() and for the line settings the program set on the slave.
    int masterFd() const { return m_master; }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

// Prints byte arrays as hex in test failures.
std::string hex(const Bytes& bytes);
Bytes bytesOf(std::string_view text);
