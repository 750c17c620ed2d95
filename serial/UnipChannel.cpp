/*
 * Runs a channel's life: opening the port, the poll loop, the two deadlines, error and parameter
 * state, and closing. Calls from other threads change state under m_mutex and, where the loop must
 * notice, write to an eventfd, so that ioMain leaves its poll and reads the port descriptor and
 * deadlines afresh. Teardown has two routes: close() stops and joins the thread from outside,
 * while a close during the receive handler leaves the work to destroyFromHandler on the I/O
 * thread. ioMain holds a shared pointer, so the object outlives its release from the channel table
 * until the loop has ended.
 */
#include "UnipChannel.h"

#include "ChannelTable.h"
#include "ComPortMap.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>

namespace linvar {

namespace {

std::atomic<int> g_minTimerResolution{20};

constexpr auto ReadyWait = std::chrono::milliseconds(2000);

}  // namespace

// The value is pulled into 1 to 1000 ms, so 0 becomes 1 and startTimer has no zero divisor.
void setMinTimerResolution(int milliseconds)
{
    g_minTimerResolution = std::clamp(milliseconds, 1, 1000);
}

sUnipChannel::sUnipChannel(int slot) : m_slot(slot)
{
    m_timerResolution = std::clamp(g_minTimerResolution.load(), m_minPeriod, m_maxPeriod);
}

// The last reference may be the one ioMain holds, so this can run on the I/O thread itself. A
// std::thread must not be destroyed while joinable and a thread cannot join itself, hence the
// detach.
sUnipChannel::~sUnipChannel()
{
    if (m_thread.joinable())
        m_thread.detach();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void sUnipChannel::start(const std::shared_ptr<sUnipChannel>& self)
{
    std::lock_guard lock(m_mutex);
    // Non-blocking, so a wake-up sent with the lock held cannot stall.
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        m_errorState = UnipErrTimer;
        return;
    }
    try {
        // The thread's first step takes the lock, so it sees m_thread assigned.
        m_thread = std::thread(&sUnipChannel::ioMain, this, self);
    } catch (const std::system_error&) {
        m_errorState = UnipErrTimer;
    }
}

int sUnipChannel::openPort(int comNumber)
{
    std::unique_lock lock(m_mutex);
    if (!serialport::isUsableSerialDevice(serialport::comDevice(comNumber)))
        return UnipErrNoComPort;
    const std::string connection = "ASYNC/COM:" + std::to_string(comNumber) + ",speed=" + std::to_string(m_baudRate)
                                   + ",frame=" + m_frame + ",flow=NONE";
    int result = m_port.open(connection);
    if (result < 0) {
        m_errorState = result;
        return result;
    }
    if ((result = attachTo(m_port)) < 0) {
        m_errorState = result;
        return result;
    }
    m_port.setOption(serialport::OptionReadInterval, 1000);
    m_port.setOption(serialport::OptionReadTotal, 1000);
    m_port.setOption(serialport::OptionWriteTimeout, 1000);

    // The ready signal is due again once events flow.
    m_readySignalled = false;
    for (const auto& [option, value] : {std::pair{serialport::OptionEvents, 1},
                                        std::pair{serialport::OptionReadTotal, 1},
                                        std::pair{serialport::OptionReadInterval, 1}}) {
        result = m_port.setOption(option, value);
        if (result < 0) {
            // With events refused no ready signal is due, so close() must not wait for one.
            if (option == serialport::OptionEvents)
                m_readySignalled = true;
            m_errorState = result;
            return result;
        }
    }
    m_channelNumber = m_slot;
    // The loop may be blocked in a poll without the port's descriptor; waking it makes it ask
    // pollFd() again.
    wake();
    return m_slot;
}

int sUnipChannel::close()
{
    std::unique_lock lock(m_mutex);
    if (m_closed)
        return UnipErrChannel;
    // With no handler running the guard goes from -1 to 0, and holding it keeps onDataWaiting from
    // starting a callback. A running handler has it at 0 already, so this makes 1, which the
    // handler finds at its end.
    if (++m_handlerGuard != 0)
        return 0;  // the receive handler runs and destroys the channel when it ends
    if (m_ioLock && m_thread.get_id() == std::this_thread::get_id()) {
        m_destroyPending = true;
        return 0;
    }
    if (m_thread.joinable()) {
        wake();
        // The wait releases the lock, so the I/O thread can deliver the ready or lost signal.
        // After 2000 ms closing goes on without it.
        m_readyChanged.wait_for(lock, ReadyWait, [this] { return m_readySignalled; });
    }
    m_stopping = true;
    m_closed = true;
    killTimer(TimerKind::Character);
    killTimer(TimerKind::Telegram);
    wake();
    // The I/O thread needs the lock to see m_stopping, so joining with it held would deadlock.
    lock.unlock();

    ChannelTable::instance().release(m_slot, this);
    if (m_thread.joinable())
        m_thread.join();
    lock.lock();
    // Comes after the join, when the I/O thread can no longer be polling the descriptor.
    m_port.close();
    return 0;
}

// Teardown on the I/O thread, called by ioMain once the handler has returned. It detaches where
// close() joins, and takes the lock again at the end because ioMain unlocks it afterwards.
void sUnipChannel::destroyFromHandler(std::unique_lock<std::mutex>& lock)
{
    m_stopping = true;
    m_closed = true;
    killTimer(TimerKind::Character);
    killTimer(TimerKind::Telegram);
    m_port.close();
    if (m_thread.joinable())
        m_thread.detach();
    lock.unlock();
    ChannelTable::instance().release(m_slot, this);
    lock.lock();
}

// Adds to the eventfd counter, which ends the poll in ioMain. Several wake-ups before the read
// merge into one, as the read sets the counter back to zero.
void sUnipChannel::wake()
{
    if (m_wakeFd < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

// Each pass takes the descriptor and the earlier deadline under the lock, polls without it, then
// handles events and due timers with it held again.
void sUnipChannel::ioMain(std::shared_ptr<sUnipChannel> self)
{
    std::unique_lock lock(m_mutex);
    // Lets onDataWaiting release this very lock around the callback.
    m_ioLock = &lock;
    while (!m_stopping) {
        const int portFd = m_port.pollFd();
        std::optional<Clock::time_point> deadline = m_teleTimer;
        if (m_charTimer && (!deadline || *m_charTimer < *deadline))
            deadline = m_charTimer;
        lock.unlock();

        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {portFd, POLLIN, 0}};
        timespec timeout{};
        timespec* wait = nullptr;
        if (deadline) {
            // A deadline already past gives a zero wait, so ppoll returns at once. Without a
            // deadline the null pointer makes it wait without limit.
            const auto left = std::max(Clock::duration::zero(), *deadline - Clock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            timeout.tv_sec = static_cast<time_t>(ns / 1000000000);
            timeout.tv_nsec = static_cast<long>(ns % 1000000000);
            wait = &timeout;
        }
        const int ready = ::ppoll(fds, portFd >= 0 ? 2 : 1, wait, nullptr);
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
        }

        lock.lock();
        // close() may have run while the lock was free, so this is checked before the port is
        // touched.
        if (m_stopping)
            break;
        // Characters first: an answer that came in time is not lost to a late wake-up.
        m_port.handleEvents(ready > 0 && portFd >= 0 ? fds[1].revents : 0);
        if (!m_destroyPending)
            runDueTimers();
        if (m_destroyPending) {
            destroyFromHandler(lock);
            break;
        }
    }
    m_ioLock = nullptr;
    lock.unlock();
    // This may be the last reference, so the lock is released before it and no member is used
    // after it.
    self.reset();
}

// Both checks use one clock reading. If the character time-out repeats the telegram, send() has
// already moved the telegram deadline past that reading, so the new attempt does not time out in
// the same pass.
void sUnipChannel::runDueTimers()
{
    const auto now = Clock::now();
    if (m_charTimer && now >= *m_charTimer) {
        m_charTimer.reset();
        onCharTimeout();
    }
    if (m_teleTimer && now >= *m_teleTimer) {
        // Cleared before the handler, because a repetition sent there sets this timer anew.
        m_teleTimer.reset();
        onTelegramTimeout();
    }
}

// With a time-out of 50 ms and a grain of 20, (50 + 19) / 20 gives 3 ticks, so 60 ms. A time-out
// of 0 or less leaves the timer off.
void sUnipChannel::startTimer(TimerKind kind)
{
    killTimer(kind);
    const int timeout = kind == TimerKind::Telegram ? m_teleTimeout : m_charTimeout;
    if (timeout <= 0)
        return;
    // Time-outs keep to the timer grain and never end early.
    const int ticks = (timeout + m_timerResolution - 1) / m_timerResolution;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ticks * m_timerResolution);
    (kind == TimerKind::Telegram ? m_teleTimer : m_charTimer) = deadline;
    // ioMain may be polling with a later deadline, or with none.
    wake();
}

void sUnipChannel::killTimer(TimerKind kind)
{
    (kind == TimerKind::Telegram ? m_teleTimer : m_charTimer).reset();
}

void sUnipChannel::setErrorState(int code)
{
    // The first failure stays until the channel is closed.
    if (m_errorState >= 0)
        m_errorState = code;
}

// A failed port call: a device that went away is the lost port, anything else is
// kept as the port layer reported it.
int sUnipChannel::portFailure(int code)
{
    if (code == serialport::ErrorPortLost) {
        onPortLost();
        return UnipErrPortLost;
    }
    setErrorState(code);
    return code;
}

// Moves only the initial 1 to 0, so an error recorded before the port became ready survives.
void sUnipChannel::onPortReady()
{
    if (m_errorState == 1)
        m_errorState = 0;
    m_readySignalled = true;
    m_readyChanged.notify_all();
}

void sUnipChannel::onPortLost()
{
    setErrorState(UnipErrPortLost);
    // Counts as the ready signal too, so close() does not wait for a port that is gone.
    m_readySignalled = true;
    m_readyChanged.notify_all();
}

// Compares the port's counters with the highest values seen, so a rise is noticed once: overruns
// going from 2 to 3 count, a second reading of 3 does not. If several rose, the table order
// decides which is reported, and a result already waiting is kept.
void sUnipChannel::onLineError()
{
    struct {
        const char* name;
        int* highest;
        int result;
    } counters[] = {{"ERR_OVERRUN", &m_overrunCount, UnipResOverrun},
                    {"ERR_PARITY", &m_parityCount, UnipResParity},
                    {"ERR_FRAMING", &m_framingCount, UnipResFraming}};
    for (auto& counter : counters) {
        const int value = m_port.counter(counter.name);
        if (value < 0) {
            setErrorState(value);
            return;
        }
        if (value > *counter.highest) {
            *counter.highest = value;
            if (m_lastResult == 0)
                m_lastResult = counter.result;
        }
    }
}

int sUnipChannel::errorState()
{
    std::lock_guard lock(m_mutex);
    return m_closed ? UnipErrChannel : m_errorState;
}

// Fills the parameters even when the channel is in error. A port that is not ready yet, error
// state 1, is returned as 0.
int sUnipChannel::getComParameter(sUnipComParameter& p)
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return UnipErrChannel;
    p.mode = m_mode;
    p.variant = m_variant;
    p.sendSubVariant = m_sendSubVariant;
    p.receiveSubVariant = m_receiveSubVariant;
    p.charTimeout = m_charTimeout;
    p.teleTimeout = m_teleTimeout;
    p.teleRepeat = m_teleRepeat;
    p.baudRate = m_baudRate;
    std::memcpy(p.frame, m_frame, sizeof p.frame);
    p.slaveAddress = m_slaveAddress;
    return m_errorState < 0 ? m_errorState : 0;
}

// Refused during a transaction, since variant, start characters and time-outs must not change
// under a telegram in progress. The port settings go first, so a refused speed or frame leaves the
// parameters below them as they were.
int sUnipChannel::setComParameter(const sUnipComParameter& p)
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return UnipErrChannel;
    if (m_errorState < 0)
        return m_errorState;
    if (m_transaction != 0)
        return UnipErrBusy;
    if (p.baudRate != m_baudRate) {
        const int result = m_port.setParameter("COM.speed=" + std::to_string(p.baudRate));
        if (result < 0) {
            setErrorState(result);
            return result;
        }
        // Stored at once, so it still matches the port if the frame is refused next.
        m_baudRate = p.baudRate;
    }
    const std::string frame(p.frame, strnlen(p.frame, sizeof p.frame));
    if (frame != m_frame) {
        const int result = m_port.setParameter("COM.frame=" + frame);
        if (result < 0) {
            setErrorState(result);
            return result;
        }
        std::memset(m_frame, 0, sizeof m_frame);
        std::memcpy(m_frame, frame.data(), std::min(frame.size(), sizeof m_frame - 1));
    }
    if (p.mode != m_mode) {
        // Must come before the start characters, because isMaster() reads it.
        m_mode = p.mode;
        m_sendStart = isMaster() ? MasterStart : SlaveStart;
        m_receiveStart = isMaster() ? SlaveStart : MasterStart;
    }
    m_variant = p.variant;
    m_sendSubVariant = p.sendSubVariant;
    m_receiveSubVariant = p.receiveSubVariant;
    m_charTimeout = p.charTimeout;
    m_teleTimeout = p.teleTimeout;
    m_teleRepeat = p.teleRepeat;
    m_slaveAddress = p.slaveAddress;
    return 0;
}

int sUnipChannel::setTeleReceiveProc(intptr_t userValue, UnipTeleReceiveProc callback)
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return UnipErrChannel;
    m_userValue = userValue;
    // A null callback keeps the one set before, while the user value is replaced all the same.
    if (callback)
        m_callback = callback;
    return 0;
}

}  // namespace linvar
