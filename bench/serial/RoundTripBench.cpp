// Request/answer round trips of short telegrams over a pseudo-terminal pair whose far
// end answers at once: what a download of thousands of telegrams pays per telegram.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Linvar.h"

namespace {

// Measures one short poll at a time, from sending it to evaluating its answer, while a thread
// plays the panel on the master side of the pseudo-terminal. The receive callback sets ready in a
// Done under its mutex, and the benchmark loop sleeps on changed until that happens. The loop
// clears ready before each send, and the Done must stay alive until the channel is closed.
struct Done {
    std::mutex mutex;
    std::condition_variable changed;
    bool ready = false;
};

void signal(intptr_t user, int32_t)
{
    auto* done = reinterpret_cast<Done*>(user);
    std::lock_guard lock(done->mutex);
    done->ready = true;
    done->changed.notify_one();
}

void ShortPollRoundTrip(benchmark::State& state)
{
    int master = -1, slave = -1;
    char name[256];
    termios raw{};
    // Raw mode from the start: a terminal in its usual mode would echo bytes and hold input back
    // until a line end.
    cfmakeraw(&raw);
    if (::openpty(&master, &slave, name, &raw, nullptr) != 0) {
        state.SkipWithError("openpty failed");
        return;
    }
    constexpr int Com = 99;
    // Ties the port number to the slave's path, so that the library can open the pseudo-terminal
    // by number; the tie is undone after the channel is closed.
    UnipSetComDevice(Com, name);
    const int channel = UnipOpenCom(Com);
    while (UnipGetErrorState(channel) == 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sUnipComParameter p{};
    UnipDefaultComParameter(&p);
    p.variant = 'B';
    UnipSetComParameter(channel, &p);
    Done done;
    UnipSetTeleReceiveProc(channel, reinterpret_cast<intptr_t>(&done), signal);

    // The panel: every short poll to station 1 is answered with ACK straight away.
    std::atomic<bool> stop{false};
    std::thread panel([&] {
        unsigned char buffer[64];
        size_t have = 0;
        while (!stop) {
            // The 50 ms timeout limits how long the thread needs to notice stop when no request
            // arrives.
            pollfd pfd{master, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0)
                continue;
            const ssize_t n = ::read(master, buffer + have, sizeof buffer - have);
            if (n <= 0)
                continue;
            have += static_cast<size_t>(n);
            // Three bytes count as one request. If five have arrived, one answer goes out and the
            // other two move to the front to wait for the rest.
            while (have >= 3) {
                const unsigned char ack[] = {0x01, 0x21, 0x06};
                [[maybe_unused]] const ssize_t w = ::write(master, ack, sizeof ack);
                std::copy(buffer + 3, buffer + have, buffer);
                have -= 3;
            }
        }
    });

    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            // Cleared before the send: cleared afterwards, it could wipe out an answer already
            // signalled, and the wait would time out.
            std::lock_guard lock(done.mutex);
            done.ready = false;
        }
        if (UnipSendShortPoll(channel, 1) != 0) {
            state.SkipWithError("send failed");
            break;
        }
        std::unique_lock lock(done.mutex);
        if (!done.changed.wait_for(lock, std::chrono::seconds(5), [&] { return done.ready; })) {
            state.SkipWithError("no answer");
            break;
        }
        lock.unlock();
        if (UnipEvaluate(channel, nullptr, nullptr) != UnipResAck) {
            state.SkipWithError("wrong result");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // The thread reads and writes master, so it is joined before the descriptors are closed.
    stop = true;
    panel.join();
    UnipCloseCom(channel);
    UnipSetComDevice(Com, nullptr);
    ::close(master);
    ::close(slave);

    if (!micros.empty()) {
        // The counters index the sorted samples: with 1000 of them the median is at 500 and p99 at
        // 990.
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["max_us"] = micros.back();
    }
}

// Real time is reported because the loop mostly sleeps until the answer comes, which its CPU time
// would not show.
BENCHMARK(ShortPollRoundTrip)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
