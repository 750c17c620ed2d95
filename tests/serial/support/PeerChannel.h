#pragma once
// A Linvar channel on the slave side of a pseudo-terminal pair, and the waits the serial
// tests share.
#include "Linvar.h"
#include "PtyPeer.h"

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
               std::chrono::milliseconds timeout = 60000ms);
// Polls UnipGetErrorState until it equals `state`; false when the time runs out.
bool waitErrorState(int channel, int state, std::chrono::milliseconds timeout = 60000ms);
