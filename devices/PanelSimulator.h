#pragma once
// The simulated panel our device libraries transfer to: its memory is a folder. A download
// carries the project's download files (MemoryAreas.sys and the .VDD area files) into it
// chunk by chunk over several cycles; an upload brings them back. A requested failure is
// answered as that result code at the requested cycle, so every error path can be tried.
#include "device_api.h"
#include "TcpPanelLink.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class PanelSimulator {
public:
    static PanelSimulator& instance();

    void setup(const std::string& panelFolder, int failCode, int failAtCycle);
    // Tests: every folder transfer stands still once it has sent this many chunks, answering
    // its position without sending more, until the hold is lifted (a negative count). A test
    // then knows a transfer is running, and cannot end before the test has acted on it.
    void hold(int afterChunks);
    // The host's functions; "SimulatedPanelTcpPort" names the port of the TCP flavour.
    void setHost(DeviceHostLookupFn lookup);
    int tcpPort() const;
    std::string panelFolder() const;
    // A memory folder was set up (tests); serial downloads then stay in the folder.
    bool hasOwnFolder() const;

    int startDownload(const sDownloadParams* params, const char* projectFolder, void* progressWindow,
                      DeviceProgressFn progress);
    int startUpload(const sUploadParams* params, const char* targetFolder, void* progressWindow,
                    DeviceProgressFn progress);
    int cycle(int handle, int* total, char* statusText, int statusSize, int* subPosition);
    void end(int handle);

    // Bytes copied per cycle.
    static constexpr int64_t ChunkSize = 16 * 1024;

private:
    struct FileJob {
        std::string source;
        std::string target;
        int64_t size = 0;
    };
    struct Transfer {
        std::vector<FileJob> files;
        size_t current = 0;
        int64_t doneInFile = 0;
        int64_t position = 0;
        int64_t total = 0;
        int cycles = 0;
        int chunks = 0;
        bool download = true;
        void* progressWindow = nullptr;
        DeviceProgressFn progress = nullptr;
        std::string status;
        // With the Ethernet flag the transfer goes to simpanel over TCP.
        std::shared_ptr<TcpPanelLink> tcp;
    };

    int start(Transfer transfer);
    // Where an upload over a COM port (or any port but Ethernet) finds the panel's memory:
    // the folder a test set up, the folder the simulated panel on that port announced, or
    // the default one. Empty, with the reason, when there is none.
    std::string uploadMemory(const sUploadParams& params, std::string* reason) const;
    std::string comDevice(int comNumber) const;
    // Tells the host why a start failed, for the message that reports it.
    void reportFailure(void* progressWindow, const std::string& reason) const;
    bool copyChunk(Transfer& t, std::string* error);

    mutable std::mutex m_mutex;
    std::string m_panelFolder;
    int m_failCode = 0;
    int m_failAtCycle = 0;
    int m_holdAfterChunks = -1;
    int m_nextHandle = 0;
    DeviceHostLookupFn m_host = nullptr;
    std::map<int, Transfer> m_transfers;
};
