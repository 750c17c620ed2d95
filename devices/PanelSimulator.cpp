/*
 * Plays the panel's side of a transfer, either by copying files to or from a memory folder or by
 * handing the work to a TCP link. A start call checks its input, builds a transfer and returns a
 * handle of zero or more, or a negative result code. The caller then drives the transfer with
 * cycle, which answers the position reached or a negative code, and drops it with end. Settings
 * and the transfer table share one mutex that is not recursive, so host functions, progress
 * callbacks and network waits run after it is released.
 */
#include "PanelSimulator.h"

#include "PanelAnnouncement.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Result codes the progress windows turn into messages.
constexpr int NoConnection = -2;   // start: the panel cannot be reached
constexpr int NothingToSend = -4;  // start: no download files / nothing to upload
constexpr int LineBroken = -103;   // cycle: the transfer broke off
constexpr int DefaultTcpPort = 47110;
// Uploads treat port numbers from 1 up to, but not including, this one as COM ports.
constexpr int EthernetPort = 600;

// A fixed-size field filled to its last byte has no terminator, so the length is bounded by the
// field size.
std::string fieldText(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

std::string lower(std::string s)
{
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string defaultPanelFolder()
{
    // A non-empty VISTREL_PANEL_DIR is used exactly as given. The other choices are base folders
    // that get /vistrel/panel appended: with HOME=/home/u and no XDG_DATA_HOME the result is
    // /home/u/.local/share/vistrel/panel. A variable set to an empty string counts as unset.
    if (const char* dir = std::getenv("VISTREL_PANEL_DIR"); dir && *dir)
        return dir;
    std::string data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        data = std::string(home) + "/.local/share";
    else
        data = fs::temp_directory_path().string();
    return data + "/vistrel/panel";
}

bool isDownloadFile(const fs::path& p)
{
    const std::string name = lower(p.filename().string());
    return name == "memoryareas.sys" || lower(p.extension().string()) == ".vdd";
}

}  // namespace

PanelSimulator& PanelSimulator::instance()
{
    static PanelSimulator simulator;
    return simulator;
}

// The failure settings are read again in each cycle, so a change also reaches transfers already
// running. A failCode of zero or above switches the forced failure off, and an empty folder
// selects the default one.
void PanelSimulator::setup(const std::string& panelFolder, int failCode, int failAtCycle)
{
    std::lock_guard lock(m_mutex);
    m_panelFolder = panelFolder;
    m_failCode = failCode;
    m_failAtCycle = failAtCycle;
}

void PanelSimulator::hold(int afterChunks)
{
    std::lock_guard lock(m_mutex);
    m_holdAfterChunks = afterChunks;
}

void PanelSimulator::setHost(DeviceHostLookupFn lookup)
{
    std::lock_guard lock(m_mutex);
    m_host = lookup;
}

int PanelSimulator::tcpPort() const
{
    // The pointer is copied under the lock and called after its release, so a host function may
    // call back into the simulator without deadlocking. No host, or a null answer for the name,
    // gives the default port.
    DeviceHostLookupFn host = nullptr;
    {
        std::lock_guard lock(m_mutex);
        host = m_host;
    }
    using PortFn = int (*)();
    if (auto port = host ? reinterpret_cast<PortFn>(host("SimulatedPanelTcpPort")) : nullptr)
        return port();
    return DefaultTcpPort;
}

bool PanelSimulator::hasOwnFolder() const
{
    std::lock_guard lock(m_mutex);
    return !m_panelFolder.empty();
}

std::string PanelSimulator::panelFolder() const
{
    std::lock_guard lock(m_mutex);
    return m_panelFolder.empty() ? defaultPanelFolder() : m_panelFolder;
}

// Lists and measures the files but moves no data; that begins with the first cycle. The Ethernet
// flag selects a TCP link, otherwise the files go to the panel folder, which is created if needed.
int PanelSimulator::startDownload(const sDownloadParams* params, const char* projectFolder, void* progressWindow,
                                  DeviceProgressFn progress)
{
    if (!params || !projectFolder)
        return NoConnection;
    if (params->ethernet) {
        int result = 0;
        Transfer t;
        t.tcp = TcpPanelLink::download(fieldText(params->ipAddress, sizeof params->ipAddress), tcpPort(),
                                       projectFolder, params->memoryType, &result);
        // Without a link, result holds the negative code that tells why the project files were not
        // accepted. The network is first used in cycle, so an unreachable panel shows up there and
        // not as a failed start.
        if (!t.tcp)
            return result;
        t.progressWindow = params->useCallback ? progressWindow : nullptr;
        t.progress = params->useCallback ? progress : nullptr;
        return start(std::move(t));
    }
    const fs::path panel = panelFolder();
    std::error_code ec;
    fs::create_directories(panel, ec);
    if (!fs::is_directory(panel, ec))
        return NoConnection;

    Transfer t;
    t.download = true;
    std::vector<fs::path> sources;
    for (fs::directory_iterator it(projectFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && isDownloadFile(it->path()))
            sources.push_back(it->path());
    // MemoryAreas.sys last: the panel takes the areas only once the index has arrived.
    std::sort(sources.begin(), sources.end(), [](const fs::path& a, const fs::path& b) {
        const bool aIndex = lower(a.filename().string()) == "memoryareas.sys";
        const bool bIndex = lower(b.filename().string()) == "memoryareas.sys";
        // When just one of the two is the index, a goes first if b is the index. Otherwise the
        // file name decides, because directory iteration has no defined order.
        if (aIndex != bIndex)
            return bIndex;
        return a.filename() < b.filename();
    });
    for (const fs::path& source : sources) {
        const auto size = int64_t(fs::file_size(source, ec));
        if (ec)
            return NothingToSend;
        // The size taken here governs the copy: bytes appended to the source later are not sent,
        // and a source that has shrunk breaks the transfer.
        t.files.push_back({source.string(), (panel / source.filename()).string(), size});
        t.total += size;
    }
    if (t.files.empty())
        return NothingToSend;
    t.progressWindow = params->useCallback ? progressWindow : nullptr;
    t.progress = params->useCallback ? progress : nullptr;
    return start(std::move(t));
}

int PanelSimulator::startUpload(const sUploadParams* params, const char* targetFolder, void* progressWindow,
                                DeviceProgressFn progress)
{
    if (!params || !targetFolder)
        return NoConnection;
    std::error_code ec;
    fs::create_directories(targetFolder, ec);
    if (!fs::is_directory(targetFolder, ec))
        return NoConnection;
    if (params->ethernet) {
        Transfer t;
        t.download = false;
        t.tcp = TcpPanelLink::upload(fieldText(params->ipAddress, sizeof params->ipAddress), tcpPort(), targetFolder,
                                     fieldText(params->projectName, sizeof params->projectName));
        t.progressWindow = params->useCallback ? progressWindow : nullptr;
        t.progress = params->useCallback ? progress : nullptr;
        return start(std::move(t));
    }
    std::string reason;
    const fs::path panel = uploadMemory(*params, &reason);
    if (panel.empty()) {
        // The host gets the reason before the return, since the result code alone cannot name the
        // port or folder.
        reportFailure(progressWindow, reason);
        return NoConnection;
    }

    // A named upload ("PASSWORD_DAT") fetches the one file whose name matches with '.' as '_'.
    std::string wanted = lower(std::string(params->projectName, strnlen(params->projectName, sizeof params->projectName)));
    Transfer t;
    t.download = false;
    for (fs::directory_iterator it(panel, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string name = lower(it->path().filename().string());
        std::replace(name.begin(), name.end(), '.', '_');
        // An empty request matches any name. A request for PASSWORD_DAT is compared as
        // password_dat, which is also what a file Password.dat turns into.
        if (!wanted.empty() && name != wanted)
            continue;
        const auto size = int64_t(fs::file_size(it->path(), ec));
        if (ec)
            continue;
        t.files.push_back({it->path().string(), (fs::path(targetFolder) / it->path().filename()).string(), size});
        t.total += size;
    }
    if (t.files.empty()) {
        reportFailure(progressWindow, wanted.empty() ? "The panel memory " + panel.string() + " holds no files."
                                                     : "The panel memory " + panel.string() + " holds no file "
                                                           + fieldText(params->projectName, sizeof params->projectName)
                                                           + ".");
        return NothingToSend;
    }
    t.progressWindow = params->useCallback ? progressWindow : nullptr;
    t.progress = params->useCallback ? progress : nullptr;
    return start(std::move(t));
}

std::string PanelSimulator::comDevice(int comNumber) const
{
    DeviceHostLookupFn host = nullptr;
    {
        std::lock_guard lock(m_mutex);
        host = m_host;
    }
    using ComDeviceFn = int (*)(int, char*, int);
    // A host without this function, or an answer of zero or less, yields an empty string, which
    // uploadMemory takes as no known device.
    auto device = host ? reinterpret_cast<ComDeviceFn>(host("SimulatedPanelComDevice")) : nullptr;
    char path[4096] = {};
    return device && device(comNumber, path, int(sizeof path)) > 0 ? std::string(path) : std::string();
}

// Must be called without m_mutex held, because panelFolder, hasOwnFolder and comDevice each take
// it. The reason is written only when the result is empty.
std::string PanelSimulator::uploadMemory(const sUploadParams& params, std::string* reason) const
{
    std::error_code ec;
    const std::string memory = panelFolder();
    if (!hasOwnFolder() && !params.ethernet && params.pcPort >= 1 && params.pcPort < EthernetPort) {
        const std::string port = "COM" + std::to_string(params.pcPort);
        const std::string device = comDevice(params.pcPort);
        const std::string onPort = device.empty() ? port : port + " (" + device + ")";
        const std::string announced = panel::announcedMemory(device);
        if (!announced.empty()) {
            // An announced folder that does not exist is an error, not a cause to fall back to the
            // default folder, whose files would belong to another panel memory.
            if (fs::is_directory(announced, ec))
                return announced;
            *reason = "The simulated panel on " + onPort + " keeps its memory in " + announced
                      + ", but that folder does not exist.";
            return {};
        }
        if (fs::is_directory(memory, ec))
            return memory;
        *reason = "No simulated panel (simpanel --pty) is running on " + onPort + " (none announced in "
                  + panel::announcementFolder() + "), and the panel memory folder " + memory + " does not exist.";
        return {};
    }
    if (fs::is_directory(memory, ec))
        return memory;
    *reason = "The panel memory folder " + memory + " does not exist.";
    return {};
}

void PanelSimulator::reportFailure(void* progressWindow, const std::string& reason) const
{
    DeviceHostLookupFn host = nullptr;
    {
        std::lock_guard lock(m_mutex);
        host = m_host;
    }
    using FailureTextFn = void (*)(void*, const char*);
    if (auto report = host ? reinterpret_cast<FailureTextFn>(host("TransferFailureText")) : nullptr)
        report(progressWindow, reason.c_str());
}

// Takes over the transfer and files it under a new handle. Handles count up from zero, which keeps
// them apart from the negative codes of the start calls. Files of 20000 and 0 bytes total 20001,
// and their cycles answer 16384, 20000 and 20001.
int PanelSimulator::start(Transfer transfer)
{
    std::lock_guard lock(m_mutex);
    // Every file counts at least one byte, so an empty file still takes a cycle.
    for (FileJob& f : transfer.files)
        if (f.size == 0)
            transfer.total += 1;
    const int handle = m_nextHandle++;
    m_transfers.emplace(handle, std::move(transfer));
    return handle;
}

bool PanelSimulator::copyChunk(Transfer& t, std::string* error)
{
    FileJob& job = t.files[t.current];
    const std::string partial = job.target + ".part";
    std::ifstream in(job.source, std::ios::binary);
    // The first chunk truncates, which clears a .part left from before; later chunks append.
    std::ofstream out(partial, std::ios::binary | (t.doneInFile == 0 ? std::ios::trunc : std::ios::app));
    if (!in || !out) {
        *error = "cannot open " + (in ? partial : job.source);
        return false;
    }
    in.seekg(t.doneInFile);
    const int64_t n = std::min<int64_t>(ChunkSize, job.size - t.doneInFile);
    std::vector<char> buffer(size_t(std::max<int64_t>(n, 0)));
    if (n > 0 && (!in.read(buffer.data(), n) || !out.write(buffer.data(), n))) {
        *error = "cannot copy " + job.source;
        return false;
    }
    // Closing flushes the buffered bytes, so they are written out before the rename below.
    out.close();
    t.doneInFile += n;
    // An empty file advances the position by the one byte that start added for it, so position and
    // total end up equal.
    t.position += std::max<int64_t>(n, job.size == 0 ? 1 : 0);
    t.status = (t.download ? "Sending " : "Receiving ") + fs::path(job.source).filename().string();
    if (t.doneInFile >= job.size) {
        std::error_code ec;
        fs::rename(partial, job.target, ec);
        if (ec) {
            *error = "cannot store " + job.target;
            return false;
        }
        ++t.current;
        t.doneInFile = 0;
    }
    return true;
}

// Advances one transfer by a step: at most one chunk for a folder transfer, one link cycle for a
// TCP transfer. An unknown handle answers LineBroken. The output pointers may be null.
int PanelSimulator::cycle(int handle, int* total, char* statusText, int statusSize, int* subPosition)
{
    void* window = nullptr;
    DeviceProgressFn progress = nullptr;
    int result = 0;
    std::shared_ptr<TcpPanelLink> tcp;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_transfers.find(handle);
        // The count is not raised yet, hence the + 1. With a failure requested at cycle 3, the
        // third call finds cycles at 2 and passes the link by; the block further down then raises
        // the count and answers the code without touching the network.
        if (it != m_transfers.end() && it->second.tcp && !(m_failCode < 0 && it->second.cycles + 1 >= m_failAtCycle)) {
            ++it->second.cycles;
            // This shared pointer keeps the link alive through the cycle even if end erases the
            // transfer meanwhile.
            tcp = it->second.tcp;
            window = it->second.progressWindow;
            progress = it->second.progress;
        }
    }
    if (tcp) {
        // The network waits happen outside the lock; only this transfer's worker drives it.
        std::string status;
        int sub = 0;
        result = tcp->cycle(total, &status, &sub);
        if (statusText && statusSize > 0)
            std::snprintf(statusText, size_t(statusSize), "%s", status.c_str());
        if (subPosition)
            *subPosition = sub;
        if (progress)
            progress(window);
        return result;
    }
    {
        std::lock_guard lock(m_mutex);
        auto it = m_transfers.find(handle);
        if (it == m_transfers.end())
            return LineBroken;
        Transfer& t = it->second;
        ++t.cycles;
        if (total)
            *total = int(std::min<int64_t>(t.total, INT32_MAX));
        if (m_failCode < 0 && t.cycles >= m_failAtCycle)
            return m_failCode;
        if (m_holdAfterChunks >= 0 && t.chunks >= m_holdAfterChunks) {
            // Held: the same position again, and no progress call, so that the worker
            // waits between its cycles instead of spinning.
            if (statusText && statusSize > 0)
                std::snprintf(statusText, size_t(statusSize), "%s", t.status.c_str());
            return int(std::min<int64_t>(t.position, INT32_MAX));
        }
        std::string error;
        ++t.chunks;
        if (t.current < t.files.size() && !copyChunk(t, &error)) {
            t.status = error;
            result = LineBroken;
        } else {
            result = int(std::min<int64_t>(t.position, INT32_MAX));
        }
        if (statusText && statusSize > 0)
            std::snprintf(statusText, size_t(statusSize), "%s", t.status.c_str());
        // Progress within the current file on a scale of 0 to 50000: 16384 of 40000 bytes gives
        // 20480. A finished file has already moved current on, so the value is then 0 for the next
        // file, or 50000 if that one is empty or none is left.
        if (subPosition)
            *subPosition = t.current < t.files.size() && t.files[t.current].size > 0
                               ? int(t.doneInFile * 50000 / t.files[t.current].size)
                               : 50000;
        // Copied under the lock, because another thread may erase t as soon as it is released.
        window = t.progressWindow;
        progress = t.progress;
    }
    if (progress)
        progress(window);
    return result;
}

void PanelSimulator::end(int handle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_transfers.find(handle);
    if (it == m_transfers.end())
        return;
    // A transfer ended early leaves no half-written file behind.
    Transfer& t = it->second;
    // A TCP transfer lists no files and skips this. Erasing it drops its link, whose destructor
    // tidies up at once unless a running cycle still holds the link.
    if (t.current < t.files.size()) {
        std::error_code ec;
        fs::remove(t.files[t.current].target + ".part", ec);
    }
    m_transfers.erase(it);
}
