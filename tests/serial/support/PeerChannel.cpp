/*
 * Opens a library channel on a pseudo-terminal and holds the polling waits for it. The constructor
 * maps the COM number to the device, opens it, waits for error state 0 and then sets the
 * parameters; a failed step throws. The destructor closes the channel before it removes the
 * mapping.
 */
#include "PeerChannel.h"

#include <stdexcept>
#include <thread>

PeerChannel::PeerChannel(PtyPeer& peer, int comNumber, const sUnipComParameter& parameter) : m_comNumber(comNumber)
{
    UnipSetMinTimerResolution(1);
    if (UnipSetComDevice(comNumber, peer.devicePath().c_str()) != 0)
        throw std::runtime_error("cannot map the COM number");
    m_channel = UnipOpenCom(comNumber);
    if (m_channel < 0)
        throw std::runtime_error("UnipOpenCom failed: " + std::to_string(m_channel));
    if (!waitErrorState(m_channel, 0))
        throw std::runtime_error("the port never became ready");
    const int set = UnipSetComParameter(m_channel, &parameter);
    if (set != 0)
        throw std::runtime_error("UnipSetComParameter failed: " + std::to_string(set));
}

PeerChannel::~PeerChannel()
{
    // After release() the number is -1, so a channel closed elsewhere is not closed twice; the
    // mapping is still removed.
    if (m_channel >= 0)
        UnipCloseCom(m_channel);
    UnipSetComDevice(m_comNumber, nullptr);
}

sUnipComParameter testParameter(char mode, char variant, char subVariant)
{
    sUnipComParameter p{};
    UnipDefaultComParameter(&p);
    p.mode = mode;
    p.variant = variant;
    p.sendSubVariant = subVariant;
    p.receiveSubVariant = subVariant;
    // Long enough that a loaded machine never misses an answer, short enough to repeat fast.
    p.charTimeout = 100;
    p.teleTimeout = 600;
    p.teleRepeat = 3;
    return p;
}

int waitResult(int channel, std::uint8_t* data, sUnipTeleInfo* info, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const int result = UnipEvaluate(channel, data, info);
        // The result is tested before the clock, so the channel is polled at least once and a
        // result that arrives at the deadline is still returned.
        if (result != 0 || std::chrono::steady_clock::now() >= deadline)
            return result;
        std::this_thread::sleep_for(2ms);
    }
}

bool waitErrorState(int channel, int state, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The state is read again after each sleep and before the deadline counts, so a zero time-out
    // still checks once.
    while (UnipGetErrorState(channel) != state) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}
