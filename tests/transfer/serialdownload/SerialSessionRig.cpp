/*
 * Sets up a temporary project and a simulated panel, drives a download between them and gathers
 * what both sides saw. The constructor installs the environment and fills in the parameters; a
 * test then adds areas, closes the list, starts the panel and calls download. An area exists
 * twice, as a record in the environment's project and as a .VDD file in the project folder, while
 * received files are looked for in the panel's own folder. Environment, timer resolution and COM
 * mapping are shared by the whole process, so the rig built last determines them and the
 * destructor resets them.
 */
#include "SerialSessionRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace serialrig {

namespace {

// Global because countCallback ignores its argument; download sets it to zero before it starts a
// session.
std::atomic<int> g_callbacks{0};
void countCallback(void*) { ++g_callbacks; }

}  // namespace

Rig::Rig()
{
    char pattern[] = "/tmp/serialsession-XXXXXX";
    root = ::mkdtemp(pattern);
    project = root / "Project";
    memory = root / "Panel";
    fs::create_directories(project);
    env.settings = (root / "vistrel.ini").string();
    // Short time-outs; the section keeps them after the session rewrote it.
    std::ofstream(env.settings) << "[UnipChannel1]\r\nCharTimeout=50\r\nTeleTimeout=100\r\nTeleRepeat=2\r\n";
    env.values["ProjectDownload/ConfigDelay"] = 20;
    env.values["ProjectDownload/ConfigRepeat"] = 1;
    env.values["ProjectDownload/FlashWriteTimeout"] = 0;
    env.values["ProjectDownload/ExtractTimeout"] = 0;
    env.project.identification = 0x51;
    serialdownload::setEnvironment(&env);
    serialdownload::setTimerResolution(1);

    panelOptions.folder = memory.string();
    panelOptions.address = 1;
    panelOptions.panelType = 0x51;

    params.pcPort = 1;
    params.downloadBaud = 57600;
    params.memoryType = 0;
    params.stationNo = 1;
    params.panelBaud = 19200;
    std::memcpy(params.lineFrame, "8E1", 4);
    params.one = 1;
}

Rig::~Rig()
{
    // A test may stop early and leave sessions open, so they are ended while the panel, the port
    // mapping and the environment still exist.
    for (int i = 0; i < serialdownload::Slots; ++i)
        ProjectDownloadEnd(i);
    panel.stop();
    UnipSetComDevice(1, nullptr);
    serialdownload::setEnvironment(nullptr);
    serialdownload::setTimerResolution(20);
    std::error_code ec;
    fs::remove_all(root, ec);
}

void Rig::addArea(const char* name, int attribute, int state, int size, std::uint16_t flags)
{
    sMemoryArea a{};
    // Counts list ends as well: after three areas and an end record the next area gets 0x1000 * 5
    // = 0x5000. The sixteenth entry would wrap to 0 in 16 bits.
    a.number = std::uint16_t(0x1000 * (env.project.areas.size() + 1));
    a.size = 1 << 20;
    a.attribute = attribute;
    a.flags = flags;
    std::strncpy(a.name, name, sizeof a.name - 1);
    a.state = std::uint8_t(state);
    env.project.areas.push_back(a);
    if (state == 0)
        return;
    std::vector<char> bytes(static_cast<size_t>(size));
    std::memcpy(bytes.data(), &a, std::min<size_t>(32, bytes.size()));
    // The pattern depends on the position and the length of the name, so lost or shifted data
    // shows up in a comparison. For "APPL" byte 32 is 32 * 7 + 4 = 228.
    for (size_t i = 32; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + std::strlen(name)) & 0xFF);
    std::ofstream(project / (std::string(name) + ".VDD"), std::ios::binary).write(bytes.data(), long(bytes.size()));
}

// An all-zero record closes a list; areas added afterwards form a further list.
void Rig::endList() { env.project.areas.push_back(sMemoryArea{}); }

void Rig::startPanel()
{
    std::string error;
    // A fatal assertion leaves only this function, so the calling test body still runs on after a
    // failed start.
    ASSERT_TRUE(panel.start(panelOptions, &error)) << error;
    ASSERT_EQ(UnipSetComDevice(1, panel.devicePath().c_str()), 0);
}

SessionRun Rig::download(int flags, std::chrono::milliseconds limit)
{
    SessionRun run;
    g_callbacks = 0;
    const auto began = std::chrono::steady_clock::now();
    run.start = ProjectDownloadStart(&params, project.string().c_str(), nullptr, &countCallback);
    if (run.start < 0)
        return run;
    char status[256] = {};
    int position = 0;
    for (;;) {
        run.result = ProjectDownloadCycle(run.start, &run.total, status, sizeof status, &position, flags);
        run.maxPosition = std::max(run.maxPosition, position);
        if (status[0] && (run.statuses.empty() || run.statuses.back() != status))
            run.statuses.push_back(status);
        // The test for a result above 0 keeps the loop going while result and total are both still
        // 0, which would otherwise look like a finished download.
        if (run.result < 0 || (run.result > 0 && run.result >= run.total))
            break;
        if (std::chrono::steady_clock::now() - began > limit) {
            // Not a fatal failure, so the session is still ended below.
            ADD_FAILURE() << "the download did not end, state " << run.result;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ProjectDownloadEnd(run.start);
    run.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    run.callbacks = g_callbacks.load();
    // The END to address 0 has no answer: give the panel a moment to read it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return run;
}

std::vector<std::uint8_t> Rig::fileBytes(const fs::path& path) const
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Rig::configurations() const
{
    int count = 0;
    for (const auto& e : panel.events())
        count += e.kind == SerialPanel::Event::Config;
    return count;
}

int Rig::configurationsSeen(int expected) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int count = configurations();
    while (count < expected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        count = configurations();
    }
    return count;
}

std::vector<int> Rig::pollAddresses() const
{
    std::vector<int> addresses;
    for (const auto& e : panel.events())
        if (e.kind == SerialPanel::Event::Poll)
            addresses.push_back(e.address);
    return addresses;
}

}  // namespace serialrig
