#pragma once
// The panel's end of a pseudo-terminal pair: the library opens the slave side as its
// COM port, the test reads and writes the master side.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Linvar.h"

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
    // The panel goes away.
    void hangUp();

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

// Prints byte arrays as hex in test failures.
std::string hex(const Bytes& bytes);
Bytes bytesOf(std::string_view text);

// A channel on a peer's device, ready to send; closed at the end of the scope.
class PeerChannel {
public:
    PeerChannel(PtyPeer& peer, int comNumber, const sUnipComParameter& parameter);
    ~PeerChannel();
    int number() const { return m_channel; }
    // Forget the channel (it was closed elsewhere).
    void release() { m_channel = -1; }

private:
    int m_channel = -1;
    int m_comNumber;
};

// Test parameters: defaults with the given mode and variant and short time-outs.
sUnipComParameter testParameter(char mode, char variant, char subVariant = 'T');

// Polls UnipEvaluate until it answers something other than 0 (or the time runs out, 0).
int waitResult(int channel, std::uint8_t* data = nullptr, sUnipTeleInfo* info = nullptr,
               std::chrono::milliseconds timeout = 10000ms);
// Polls UnipGetErrorState until it equals `state`; false when the time runs out.
bool waitErrorState(int channel, int state, std::chrono::milliseconds timeout = 5000ms);
