// A download of four memory areas, 1 MiB in all (about 4,400 data telegrams), through the
// serial session to our simulated panel on a pseudo-terminal pair, driven as the transfer
// worker drives it: a cycle call, then a wait of at most 1 ms that an answer cuts short.
#include <benchmark/benchmark.h>

#include "CSerialDownload.h"
#include "SerialDownloadExports.h"
#include "SerialPanel.h"

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

namespace fs = std::filesystem;

// Times a complete download through the serial session to a simulated panel in the same process.
// This class stands in for the program around the session: it supplies the settings path, the
// delays and the list of memory areas, and answers questions without waiting for a user. The
// benchmark writes the area files, registers the environment, starts the panel and maps port 1 to
// its device, and then calls the cycle function until the session is done. Between cycles it
// sleeps on a shared wake flag that the session's callback sets.
class BenchEnvironment final : public serialdownload::Environment {
public:
    std::string settings;
    serialdownload::ProjectAreas project;
    std::string settingsPath() override { return settings; }
    int readSetting(const char*, const char* key) override
    {
        if (!std::strcmp(key, "ConfigDelay"))
            return 20;
        if (!std::strcmp(key, "ConfigRepeat"))
            return 1;
        return 0;  // FlashWriteTimeout and ExtractTimeout
    }
    void writeSetting(const char*, const char*, int) override {}
    bool activeProject(serialdownload::ProjectAreas* out) override
    {
        *out = project;
        return true;
    }
    std::string firstDriverName(const std::string&) override { return {}; }
    std::string text(unsigned, const std::string&) override { return {}; }
    int ask(unsigned, bool, const std::string&, const std::string&) override { return 6; }
};

// The flag woken is read and written under the lock. It remembers an answer that arrives between a
// cycle call and the wait, when a bare notification would be lost.
struct Wake {
    std::mutex lock;
    std::condition_variable changed;
    bool woken = false;
};
Wake g_wake;

// Passed to the session as its callback. The lock is released before notifying, so the woken
// thread does not block on it at once.
void answered(void*)
{
    {
        std::lock_guard lock(g_wake.lock);
        g_wake.woken = true;
    }
    g_wake.changed.notify_one();
}

void SerialDownloadOfOneMiB(benchmark::State& state)
{
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char pattern[] = "/tmp/serialbench-XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
    BenchEnvironment env;
    env.settings = (root / "vistrel.ini").string();
    std::ofstream(env.settings) << "[UnipChannel1]\r\nCharTimeout=100\r\nTeleTimeout=500\r\nTeleRepeat=2\r\n";
    for (int i = 0; i < 4; ++i) {
        sMemoryArea a{};
        a.number = std::uint16_t(0x1000 * (i + 1));
        a.size = 1 << 20;
        a.attribute = 2;
        a.state = 1;
        std::snprintf(a.name, sizeof a.name, "AREA%d", i);
        env.project.areas.push_back(a);
        // Each file is 256 KiB, so four make up the 1 MiB. The size in the descriptor is a
        // separate value, 1 << 20.
        std::vector<char> bytes(256 * 1024);
        for (size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = char(k * 13 + i);
        // The first 32 bytes of the pattern are replaced by the area's descriptor, so the file
        // begins with the same data as the project's list.
        std::memcpy(bytes.data(), &a, 32);
        std::ofstream(root / (std::string(a.name) + ".VDD"), std::ios::binary).write(bytes.data(), long(bytes.size()));
    }
    // A zeroed entry follows the four real ones, so the list has five entries for four files.
    env.project.areas.push_back(sMemoryArea{});
    serialdownload::setEnvironment(&env);
    serialdownload::setTimerResolution(1);

    SerialPanel panel;
    SerialPanel::Options options;
    options.folder = (root / "Panel").string();
    panel.start(options);
    // The number must match params.pcPort below. The path is asked for only after the panel has
    // started.
    UnipSetComDevice(1, panel.devicePath().c_str());

    sDownloadParams params{};
    params.pcPort = 1;
    params.downloadBaud = 115200;
    params.stationNo = 1;
    params.panelBaud = 19200;
    // Four bytes, to include the terminating zero.
    std::memcpy(params.lineFrame, "8E1", 4);
    params.one = 1;
    int telegrams = 0;
    for (auto _ : state) {
        const int handle = ProjectDownloadStart(&params, root.string().c_str(), nullptr, &answered);
        if (handle < 0) {
            state.SkipWithError("the session did not start");
            break;
        }
        int total = 0, position = 0, result = 0;
        char status[256];
        do {
            result = ProjectDownloadCycle(handle, &total, status, sizeof status, &position, 0);
            std::unique_lock lock(g_wake.lock);
            // Returns at once if an answer has already come, otherwise after 1 ms at the latest.
            // The flag is then cleared under the same lock, ready for the next cycle.
            g_wake.changed.wait_for(lock, std::chrono::milliseconds(1), [] { return g_wake.woken; });
            g_wake.woken = false;
        } while (result >= 0 && (result == 0 || result < total));
        // The session is ended after success and failure alike, before the result is judged.
        ProjectDownloadEnd(handle);
        telegrams = total;
        if (result < 0)
            state.SkipWithError("the download failed");
    }
    state.counters["telegrams"] = telegrams;
    // The panel, the port mapping and the environment are released before the files are deleted;
    // env is a local, so the session must not keep its address.
    panel.stop();
    UnipSetComDevice(1, nullptr);
    serialdownload::setEnvironment(nullptr);
    fs::remove_all(root);
}
BENCHMARK(SerialDownloadOfOneMiB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
