// Receiving: the data event, the receive state machine, completion, in-system
// programming answers and handing results to the caller.
#include "UnipChannel.h"

#include <algorithm>
#include <cstring>

namespace linvar {

bool sUnipChannel::isReceiving() const
{
    // A slave also listens while it waits for the master's ACK or NAK (transaction 1).
    return m_transaction == 1 || (!isMaster() && m_transaction == 0);
}

// Resets the decoder's progress only. m_header and m_receiveData stay, because evaluate() reads
// them after the telegram is complete.
void sUnipChannel::clearReceiveState()
{
    m_receiveState = 0;
    m_broadcast = false;
    m_teleResult = 0;
    m_startCandidate = 0;
    m_hexPair = false;
    m_doubling = false;
    m_receiveCount = 0;
}

// Forgets the finished result and ends the transaction, so busyState() no longer holds back a new
// telegram and a slave listens again.
void sUnipChannel::clearResult()
{
    m_header = {};
    m_lastResult = 0;
    m_transaction = 0;
    m_addressee = 0;
    m_slavePendingError = 0;
}

// Drains the port into the decoder, then runs the callbacks that completed telegrams made due.
// While isReceiving() is false, characters go only into the history ring.
void sUnipChannel::onDataWaiting()
{
    int idle = -1;
    if (!m_handlerGuard.compare_exchange_strong(idle, 0))
        return;  // another receive handler or a close holds the guard

    int count = m_port.read(m_readBuffer, BufferSize);
    if (count > 0 && !isReceiving()) {
        for (int i = 0; i < count; ++i) {
            m_history[m_historyPos] = m_readBuffer[i];
            m_historyPos = (m_historyPos + 1) % BufferSize;
        }
        count = serialport::NothingWaiting;
    } else if (count > 0) {
        killTimer(TimerKind::Character);
        while (count > 0) {
            for (int i = 0; i < count; ++i) {
                const std::uint8_t c = m_readBuffer[i];
                m_history[m_historyPos] = c;
                m_historyPos = (m_historyPos + 1) % BufferSize;
                // Checked for each character, since the one before may have completed the
                // telegram. The rest of the batch is then recorded but not decoded, which keeps
                // the result intact.
                if (!isReceiving())
                    continue;
                if (m_variant == 'I')
                    ispAnswerChar(c);
                else
                    receiveChar(c);
            }
            count = m_port.read(m_readBuffer, BufferSize);
        }
        // The character timer runs only after the line has gone quiet, and only for a telegram
        // past its address or one that is broken. Before that, a master is covered by the telegram
        // timer.
        if (count == serialport::NothingWaiting
            && ((m_teleResult < 0 && m_teleResult != UnipResOtherStation) || m_receiveState >= 2))
            startTimer(TimerKind::Character);
    }
    if (count < 0 && count != serialport::NothingWaiting)
        portFailure(count);

    // The callback may call back into the library, so it runs without the lock; the
    // guard stays claimed, and a close meanwhile is carried out below.
    while (m_callbacksDue > 0 && m_callback && m_ioLock) {
        --m_callbacksDue;
        // Copied under the lock, because setTeleReceiveProc may replace both while the callback
        // runs.
        const auto callback = m_callback;
        const intptr_t user = m_userValue;
        m_ioLock->unlock();
        callback(user, 0);
        m_ioLock->lock();
    }
    // With no callback set the count would pile up and be delivered in a burst once one is.
    m_callbacksDue = 0;

    // A close during the callback raised the guard from 0 to 1. The exchange frees the guard and
    // returns that 1, and ioMain then destroys the channel.
    if (m_handlerGuard.exchange(-1) >= 1)
        m_destroyPending = true;
}

// Two places in receiveStep change the state without using up the character: the one after a start
// character and the first one of a command. The loop hands it in again.
void sUnipChannel::receiveChar(std::uint8_t c)
{
    while (receiveStep(c)) {
    }
}

// Yields one byte from either one raw character or two hex digits, high digit first. Digits that
// hexValue turns into 7 and 15 give 7 << 4 | 15, which is 0x7F. The return value is false after
// the first digit, when byte is not set yet.
bool sUnipChannel::obtainByte(std::uint8_t c, std::uint8_t& byte)
{
    if (m_variant == 'B' || (m_receiveState == 5 && m_receiveSubVariant != 'T')) {
        byte = c;
        return true;
    }
    if (!m_hexPair) {
        m_highNibble = hexValue(c);
        m_hexPair = true;
        return false;
    }
    m_hexPair = false;
    byte = static_cast<std::uint8_t>(m_highNibble << 4 | hexValue(c));
    return true;
}

// One character in the current state; true when the same character is to be seen again.
bool sUnipChannel::receiveStep(std::uint8_t c)
{
    const bool binary = m_variant == 'B';
    if (binary && m_receiveState >= 4 && c == m_receiveStart) {
        // The sender doubles its start character: take the first, drop the second.
        m_doubling = !m_doubling;
        if (!m_doubling)
            return false;
    }
    // Holds the state before this character is handled. The last data character moves
    // m_receiveState to 6, yet the code below the switch must still fold it into both checks as
    // state 5.
    const int state = m_receiveState;
    std::uint8_t b = 0;
    switch (state) {
    case 0:
        // A telegram opens at the first character that differs from the start character before it,
        // so a run of equal ones counts as one start. The start character seeds both checks here,
        // because state 0 is not folded in below.
        if ((m_startCandidate == SlaveStart || m_startCandidate == MasterStart) && c != m_startCandidate) {
            m_receiveXor = m_receiveSum = m_startCandidate;
            m_header = {};
            m_receiveState = 1;
            return true;
        }
        m_startCandidate = c;
        return false;
    case 1:
        if (obtainByte(c, b)) {
            // Binary addresses carry an offset of 0x20, so 0x21 on the line is address 1.
            if (binary)
                b = static_cast<std::uint8_t>(b - 0x20);
            if (isMaster()) {
                if (b == m_addressee && b != 0) {
                    // The addressee is answering, so from state 2 on the character timer watches
                    // over the rest.
                    killTimer(TimerKind::Telegram);
                    m_header.address = b;
                    m_receiveState = 2;
                } else {
                    receiveError(UnipResOtherStation);
                }
            } else {
                // A telegram for another station sets neither the address nor the broadcast flag.
                // It is still decoded to its end and dropped in completeTelegram.
                if (b == m_slaveAddress)
                    m_header.address = b;
                else if (b == 0)
                    m_broadcast = true;
                m_receiveState = 2;
            }
        }
        break;
    case 2:
        // Anything above 0x20 begins a command and is seen again in state 3; lower values are
        // control characters.
        if (c > 0x20) {
            m_receiveState = 3;
            return true;
        }
        switch (c) {
        case ENQ:
        case ETX:
            m_teleResult = UnipResPoll;
            completeTelegram();
            return false;
        case ACK:
        case EOT:
        case NAK:
            m_teleResult = c == ACK ? UnipResAck : c == EOT ? UnipResEot : UnipResNak;
            // The hex variants close with ETX, which state 8 expects. A binary reply has no end
            // character and is finished here.
            if (!binary) {
                m_receiveState = 8;
                break;
            }
            if (c == NAK) {
                int sent = 0;
                // A NAK that leads to a repetition is not reported; only when the repeats are used
                // up does it become the result.
                if (repeatDecision(sent) == Outcome::Sent) {
                    clearReceiveState();
                    return false;
                }
            }
            completeTelegram();
            return false;
        default:
            receiveError(UnipResUnexpected);
            return false;
        }
        break;
    case 3:
        if (obtainByte(c, b)) {
            if (b == CmdUser) {
                m_header.command = b;
                m_receiveState = 4;
            } else {
                receiveError(UnipResUnexpected);
            }
        }
        break;
    case 4:
        if (obtainByte(c, b)) {
            // Here the length counts hex characters, two for each data byte, so 20 means 10 bytes.
            if (!binary && m_receiveSubVariant == 'T')
                b = static_cast<std::uint8_t>(b / 2);
            m_header.length = b;
            m_receiveCount = 0;
            m_receiveState = 5;
            // Without data there is no character for state 5 to wait for, so the checks follow at
            // once.
            if (b == 0) {
                m_teleResult = UnipResUser;
                m_receiveState = 6;
            }
        }
        break;
    case 5:
        if (obtainByte(c, b)) {
            if (m_receiveCount < BufferSize)
                m_receiveData[m_receiveCount++] = b;
            if (m_receiveCount >= m_header.length) {
                m_teleResult = UnipResUser;
                m_receiveState = 6;
            }
        }
        break;
    case 6:
        // The XOR characters are folded into the sum but not into the XOR itself, so m_receiveXor
        // holds still while its two digits arrive.
        if (obtainByte(c, b)) {
            if (b != m_receiveXor) {
                receiveError(UnipResCheck);
                return false;
            }
            m_receiveState = 7;
        }
        break;
    case 7:
        if (obtainByte(c, b)) {
            if (b != m_receiveSum) {
                receiveError(UnipResCheck);
                return false;
            }
            if (binary) {
                completeTelegram();
                return false;
            }
            m_receiveState = 8;
        }
        return false;  // the SUM check is not folded into itself
    case 8:
        if (c != ETX) {
            receiveError(UnipResNoEtx);
            return false;
        }
        if (m_teleResult == UnipResNak) {
            int sent = 0;
            if (repeatDecision(sent) == Outcome::Sent) {
                clearReceiveState();
                return false;
            }
        }
        completeTelegram();
        return false;
    default:
        clearReceiveState();
        return false;
    }
    // The checks run over the characters as they stand on the line.
    if (state >= 1 && state <= 5)
        m_receiveXor ^= c;
    if (state >= 1 && state <= 6)
        m_receiveSum = static_cast<std::uint8_t>(m_receiveSum + c);
    return false;
}

// Turns a decoded telegram into a result that evaluate() can fetch, and makes one callback due.
void sUnipChannel::completeTelegram()
{
    if (m_header.address == 0 && !m_broadcast) {
        // Not for this channel.
        clearReceiveState();
        clearResult();
        return;
    }
    if (m_teleResult == UnipResUser) {
        // A broadcast leaves the address at 0 and gets no ACK, as several stations would answer at
        // once.
        if (m_header.address != 0)
            sendReply(m_header.address, ACK);
    } else if (!isMaster() && m_slavePendingError != 0) {
        m_teleResult = m_slavePendingError;
        m_slavePendingError = 0;
    }
    // Taken over before clearReceiveState sets m_teleResult to 0.
    m_lastResult = m_teleResult;
    // Ends isReceiving(), so later characters cannot overwrite m_header and m_receiveData before
    // evaluate() has read them.
    m_transaction = 2;
    clearReceiveState();
    ++m_callbacksDue;
}

// Records a broken telegram without answering it. Decoding stops, and the character timer that
// onDataWaiting starts leads to onCharTimeout, which sends the NAK for a failed check and decides
// on a repetition.
void sUnipChannel::receiveError(int code)
{
    if (isMaster() && code == UnipResOtherStation) {
        // Not the answer: keep waiting for the addressee until the telegram time-out,
        // which repeats or ends with this result.
        clearReceiveState();
        m_teleResult = code;
        return;
    }
    if (m_header.address == 0 && !m_broadcast) {
        clearReceiveState();
        clearResult();
        return;
    }
    if (!isMaster())
        m_slavePendingError = code;
    clearReceiveState();
    // Set after the clearing, which would wipe it; onCharTimeout reads it from here.
    m_teleResult = code;
    m_transaction = 3;
}

// Collects an answer line without the state machine. m_receiveState and m_teleResult stay 0, so no
// character timer starts and the telegram timer alone limits the wait.
void sUnipChannel::ispAnswerChar(std::uint8_t c)
{
    if (m_receiveCount >= IspLineMax) {
        // Longer than any echo of a line: refuse it rather than overrun the buffers.
        m_lastResult = UnipResCheck;
        clearReceiveState();
        m_transaction = 3;
        return;
    }
    m_receiveData[m_receiveCount++] = c;
    m_teleResult = 0;
    if (m_receiveCount == 1 && c == 'U') {
        m_lastResult = UnipResIspU;
    } else if (c == '\n' && m_receiveCount >= 3) {
        // The echo of the line, then the status character and the line end.
        const int echo = m_receiveCount - 3;
        // With 14 characters received the echo is 11 long, index 11 is the status and 12 and 13
        // are the line end. The length test keeps the comparison within the line that was sent.
        const bool same = echo <= m_sendLength && std::memcmp(m_receiveData, m_sendBuffer, echo) == 0;
        m_lastResult = !same ? UnipResCheck : m_receiveData[echo] == '.' ? 1 : UnipResIspRefused;
    }
    if (m_lastResult > 0) {
        m_transaction = 2;
        killTimer(TimerKind::Telegram);
        clearReceiveState();
        ++m_callbacksDue;
    } else if (m_lastResult < 0) {
        clearReceiveState();
        m_transaction = 3;
    }
}

// Hands out a result once and returns to idle, so a master that asks again gets UnipResIdle. 0
// means that the port is not ready or no result has come yet. Either pointer may be null.
int sUnipChannel::evaluate(std::uint8_t* data, sUnipTeleInfo* info)
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return UnipErrChannel;
    if (m_errorState < 0)
        return m_errorState;
    if (m_errorState > 0)
        return 0;
    if (isMaster() && m_transaction == 0)
        return UnipResIdle;
    if (m_lastResult == 0)
        return 0;
    if (info) {
        info->address = m_header.address;
        info->command = m_header.command;
        info->reserved = 0;
        info->length = m_header.length;
    }
    // The header's length is one byte, so this never passes the caller's 255 bytes.
    if (data)
        std::memcpy(data, m_receiveData, std::min<size_t>(m_header.length, 255));
    // Kept in a local because clearResult sets m_lastResult to 0.
    const int result = m_lastResult;
    clearResult();
    // The transaction is over: no time-out may repeat it behind the caller's back.
    killTimer(TimerKind::Telegram);
    killTimer(TimerKind::Character);
    return result;
}

}  // namespace linvar
