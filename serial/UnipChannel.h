#pragma once
// One open channel: a serial port, its telegram being sent and repeated, the receive
// decoder and the time-outs. Each channel runs one I/O thread that polls the port and the
// two time-out deadlines, so port events and time-outs never overlap; every public call
// takes the channel's lock, and the telegram callback runs with the lock released.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "Linvar.h"
#include "PortEventSink.h"
#include "SerialPort.h"
#include "TelegramFrames.h"

namespace linvar {

// Finest timer grain for channels opened from now on.
void setMinTimerResolution(int milliseconds);

class sUnipChannel final : public PortEventSink {
public:
    explicit sUnipChannel(int slot);
    ~sUnipChannel() override;

    // Starts the I/O thread; a failure leaves the error state at UnipErrTimer.
    void start(const std::shared_ptr<sUnipChannel>& self);
    // Opens the port of a COM number; negative on failure (the caller then closes).
    int openPort(int comNumber);
    // 0, or UnipErrChannel when the channel is closed already. Destroys the channel now,
    // or leaves that to the running receive handler.
    int close();

    int errorState();
    int getComParameter(sUnipComParameter& parameter);
    int setComParameter(const sUnipComParameter& parameter);
    int setTeleReceiveProc(intptr_t userValue, UnipTeleReceiveProc callback);

    int sendShortPoll(int address);
    int sendConfig7D(int address, const sUnipConfig7D& config);
    int sendTimeSync(int address, const std::tm& localTime);
    int sendUser7F(int address, int length, const std::uint8_t* data);
    int ispSendU();
    int ispSendHex(int recordType, int address, const char* dataText);
    int evaluate(std::uint8_t* data, sUnipTeleInfo* info);

private:
    using Clock = std::chrono::steady_clock;
    enum class TimerKind { Telegram, Character };
    enum class Outcome { Sent, GaveUp };
    static constexpr int BufferSize = 512;
    static constexpr int IspLineMax = 255;  // what a caller's answer buffer holds

    // Port events (I/O thread, lock held).
    void onPortReady() override;
    void onDataWaiting() override;
    void onPortLost() override;
    void onLineError() override;

    // I/O thread.
    void ioMain(std::shared_ptr<sUnipChannel> self);
    void runDueTimers();
    void destroyFromHandler(std::unique_lock<std::mutex>& lock);
    void wake();

    // Timers.
    void startTimer(TimerKind kind);
    void killTimer(TimerKind kind);

    // Sending (lock held).
    bool isMaster() const { return m_mode != 'S'; }
    int busyState() const;
    int takeTelegram(const std::uint8_t* telegram, int length, int address, bool newTelegram);
    int send(int mode);
    Outcome repeatDecision(int& sendResult);
    void sendReply(int address, std::uint8_t control);
    void onTelegramTimeout();
    void onCharTimeout();
    void setErrorState(int code);
    int portFailure(int code);

    // Receiving (lock held).
    bool isReceiving() const;
    void clearReceiveState();
    void clearResult();
    bool obtainByte(std::uint8_t c, std::uint8_t& byte);
    bool receiveStep(std::uint8_t c);
    void receiveChar(std::uint8_t c);
    void ispAnswerChar(std::uint8_t c);
    void completeTelegram();
    void receiveError(int code);

    std::mutex m_mutex;
    std::unique_lock<std::mutex>* m_ioLock = nullptr;  // the I/O thread's hold on m_mutex
    std::thread m_thread;
    int m_wakeFd = -1;
    bool m_stopping = false;
    bool m_closed = false;
    bool m_destroyPending = false;
    std::condition_variable m_readyChanged;
    bool m_readySignalled = true;

    serialport::SerialPort m_port;
    const int m_slot;
    int m_channelNumber = -1;
    std::atomic<int> m_handlerGuard{-1};  // -1 idle, 0 receive handler or close runs, 1 closed meanwhile

    // Parameters.
    char m_mode = 'M';
    char m_variant = 'A';
    char m_sendSubVariant = 'T';
    char m_receiveSubVariant = 'T';
    int m_charTimeout = 60;
    int m_teleTimeout = 300;
    int m_teleRepeat = 3;
    int m_baudRate = 19200;
    char m_frame[4] = {'8', 'E', '1', '\0'};
    int m_slaveAddress = 1;

    std::uint8_t m_sendBuffer[BufferSize] = {};
    int m_sendLength = 0;
    std::uint8_t m_readBuffer[BufferSize] = {};
    std::uint8_t m_receiveData[BufferSize] = {};
    int m_receiveCount = 0;
    std::uint8_t m_history[BufferSize] = {};
    int m_historyPos = 0;

    std::uint8_t m_sendStart = MasterStart;
    std::uint8_t m_receiveStart = SlaveStart;
    std::uint8_t m_receiveXor = 0, m_receiveSum = 0;

    int m_receiveState = 0;
    int m_lastResult = 0;
    bool m_broadcast = false;
    struct {
        std::uint8_t address = 0, command = 0, reserved = 0, length = 0;
    } m_header;
    std::uint8_t m_addressee = 0;
    int m_repeatCount = 0;

    int m_timerResolution = 20;
    int m_minPeriod = 1, m_maxPeriod = 1000;
    std::optional<Clock::time_point> m_teleTimer, m_charTimer;

    int m_teleResult = 0;
    std::uint8_t m_startCandidate = 0;
    bool m_hexPair = false;
    std::uint8_t m_highNibble = 0;
    bool m_doubling = false;

    int m_overrunCount = 0, m_parityCount = 0, m_framingCount = 0;
    int m_transaction = 0;  // 0 idle, 1 waiting, 2 answer complete, 3 answer failed
    int m_slavePendingError = 0;
    int m_errorState = 1;   // 1 until the port is ready, 0 ready, or negative

    intptr_t m_userValue = 0;
    UnipTeleReceiveProc m_callback = nullptr;
    int m_callbacksDue = 0;
};

}  // namespace linvar
