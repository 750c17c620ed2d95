// Building telegrams into the send buffer, writing them, repetition and time-outs.
#include "UnipChannel.h"

#include <cstring>

namespace linvar {

namespace {

// Room for the longest telegram before it is checked against the send buffer.
constexpr int ScratchSize = 1024;

bool validAddress(int address)
{
    return address >= 0 && address <= 223;
}

}  // namespace

int sUnipChannel::busyState() const
{
    if (m_closed)
        return UnipErrChannel;
    return m_errorState != 0 || m_transaction != 0 ? 1 : 0;
}

int sUnipChannel::takeTelegram(const std::uint8_t* telegram, int length, int address, bool newTelegram)
{
    if (length < 0)
        return length;
    if (length > BufferSize)
        return UnipErrLength;
    std::memset(m_sendBuffer, 0, sizeof m_sendBuffer);
    std::memcpy(m_sendBuffer, telegram, static_cast<size_t>(length));
    m_sendLength = length;
    m_addressee = static_cast<std::uint8_t>(address);
    if (newTelegram)
        m_repeatCount = 0;
    return 0;
}

int sUnipChannel::sendShortPoll(int address)
{
    std::lock_guard lock(m_mutex);
    if (const int busy = busyState())
        return busy;
    if (!isMaster())
        return UnipErrSlavePoll;
    if (!validAddress(address))
        return UnipErrValue;
    std::uint8_t telegram[ScratchSize];
    const int length = buildShortPoll(telegram, ScratchSize, frameStyle(m_sendStart, m_variant), address);
    const int result = takeTelegram(telegram, length, address, true);
    return result < 0 ? result : send(0);
}

int sUnipChannel::sendConfig7D(int address, const sUnipConfig7D& config)
{
    std::lock_guard lock(m_mutex);
    if (const int busy = busyState())
        return busy;
    std::uint8_t fields[9];
    if (!validAddress(address) || !configFields(config, fields))
        return UnipErrValue;
    std::uint8_t telegram[ScratchSize];
    const int length =
        buildFields(telegram, ScratchSize, frameStyle(m_sendStart, m_variant), address, CmdConfig, fields);
    const int result = takeTelegram(telegram, length, address, true);
    return result < 0 ? result : send(0);
}

int sUnipChannel::sendTimeSync(int address, const std::tm& localTime)
{
    std::lock_guard lock(m_mutex);
    if (const int busy = busyState())
        return busy;
    if (!validAddress(address))
        return UnipErrValue;
    std::uint8_t fields[9];
    timeFields(localTime, fields);
    std::uint8_t telegram[ScratchSize];
    const int length = buildFields(telegram, ScratchSize, frameStyle(m_sendStart, m_variant), address, CmdTime, fields);
    const int result = takeTelegram(telegram, length, address, true);
    return result < 0 ? result : send(0);
}

int sUnipChannel::sendUser7F(int address, int length, const std::uint8_t* data)
{
    std::lock_guard lock(m_mutex);
    if (const int busy = busyState())
        return busy;
    if (!validAddress(address))
        return UnipErrValue;
    std::uint8_t telegram[ScratchSize];
    // A BINARY telegram full of start characters can outgrow the send buffer once
    // doubled; takeTelegram refuses it then, leaving the previous telegram in place.
    const int built = buildUser(telegram, ScratchSize, frameStyle(m_sendStart, m_variant), m_sendSubVariant, address,
                                length, data);
    const int result = takeTelegram(telegram, built, address, true);
    return result < 0 ? result : send(0);
}

int sUnipChannel::ispSendU()
{
    std::lock_guard lock(m_mutex);
    if (const int busy = busyState())
        return busy;
    const std::uint8_t u = 'U';
    const int result = takeTelegram(&u, 1, 1, true);
    return result < 0 ? result : send(0);
}

int sUnipChannel::ispSendHex(int recordType, int address, const char* dataText)
{
    std::lock_guard lock(m_mutex);
    if (const int busy = busyState())
        return busy;
    std::uint8_t line[ScratchSize];
    const int length = buildIspHex(line, ScratchSize, recordType, address, dataText);
    const int result = takeTelegram(line, length, 1, true);
    return result < 0 ? result : send(0);
}

// mode 0: a telegram that expects an answer (or its repetition); mode 2: ACK or NAK.
int sUnipChannel::send(int mode)
{
    const bool isp = m_variant == 'I';
    if (isp) {
        startTimer(TimerKind::Telegram);
        ++m_repeatCount;
        m_transaction = 1;
        clearReceiveState();
    }
    const int written = m_port.write(m_sendBuffer, m_sendLength);
    if (written < 0)
        return portFailure(written);
    if (written < m_sendLength) {
        setErrorState(UnipErrShortWrite);
        return UnipErrShortWrite;
    }
    if (isp)
        return 0;
    if (m_addressee == 0) {
        clearReceiveState();
        clearResult();
        return 0;
    }
    // A slave's telegram is answered by the master's ACK or NAK, so a slave waits for
    // it like a master waits for its answer.
    if (mode == 0)
        startTimer(TimerKind::Telegram);
    if (mode == 2)
        return 0;
    ++m_repeatCount;
    m_transaction = 1;
    clearReceiveState();
    return 0;
}

sUnipChannel::Outcome sUnipChannel::repeatDecision(int& sendResult)
{
    if (m_repeatCount > m_teleRepeat || !isMaster())
        return Outcome::GaveUp;
    sendResult = send(0);
    return Outcome::Sent;
}

void sUnipChannel::sendReply(int address, std::uint8_t control)
{
    std::uint8_t telegram[ScratchSize];
    const int length = buildReply(telegram, ScratchSize, frameStyle(m_sendStart, m_variant), address, control);
    if (takeTelegram(telegram, length, address, control != NAK) == 0)
        send(2);
}

void sUnipChannel::onTelegramTimeout()
{
    int sent = 0;
    if (repeatDecision(sent) == Outcome::GaveUp)
        m_lastResult = m_teleResult != 0 ? m_teleResult : UnipResTimeout;
}

void sUnipChannel::onCharTimeout()
{
    // The timer only runs while a telegram is unfinished or broken, so a result that is
    // not an error yet (a length or an ACK seen, the end missing) is a broken telegram.
    if (m_teleResult >= 0)
        m_teleResult = UnipResBroken;
    if (m_teleResult == UnipResCheck && m_header.address != 0) {
        // Keep the own telegram for its repetition.
        std::uint8_t saved[BufferSize];
        std::memcpy(saved, m_sendBuffer, sizeof saved);
        const int savedLength = m_sendLength;
        const std::uint8_t savedAddressee = m_addressee;
        sendReply(m_header.address, NAK);
        std::memcpy(m_sendBuffer, saved, sizeof saved);
        m_sendLength = savedLength;
        m_addressee = savedAddressee;
    }
    int sent = 0;
    if (repeatDecision(sent) == Outcome::GaveUp) {
        m_lastResult = m_teleResult;
        // The broken telegram is given up: the next one starts from a clean decoder.
        clearReceiveState();
    }
}

}  // namespace linvar
