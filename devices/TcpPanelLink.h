#pragma once
// A download or upload to our simulated panel over TCP, driven one cycle at a time. The
// results keep the cycle entries' codes: the progress count, or negative: -100 the panel
// refused the connection, -5 it did not answer in time, -1 it refused a frame (NAK),
// -2 the connection broke, -3 it sent what the link does not know, -5000 a file to send
// cannot be read.
#include "PanelFrames.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class TcpPanelLink {
public:
    enum Result { Refused = -100, NoAnswer = -5, Rejected = -1, Broken = -2, Garbled = -3, FileError = -5000 };

    ~TcpPanelLink();
    // The project folder's .VDD files, in name order; null (with the start result) when one
    // cannot be read or none exists.
    static std::unique_ptr<TcpPanelLink> download(const std::string& host, int port, const std::string& projectFolder,
                                                  int memoryType, int* startResult);
    static std::unique_ptr<TcpPanelLink> upload(const std::string& host, int port, const std::string& targetFolder,
                                                const std::string& item);

    int cycle(int* total, std::string* status, int* subPosition);
    int timeoutMs = 5000;

private:
    struct File {
        std::string path;
        std::string area;  // the name without ".VDD"
        uint64_t size = 0;
    };

    TcpPanelLink() = default;
    int connectOnce();
    int downloadCycle(std::string* status, int* subPosition);
    int uploadCycle(std::string* status, int* subPosition);
    int readAnswers(int count);
    int readFrame(panelframes::Bytes* payload);
    bool sendBytes(const panelframes::Bytes& bytes);
    void endSession();
    int fail(int result);

    bool m_upload = false;
    std::string m_host;
    int m_port = 0;
    int m_socket = -1;
    int m_failed = 0;
    uint8_t m_seq = 0x80;  // the first frame takes 0
    int m_progress = 0;
    int m_total = 0;
    panelframes::Bytes m_buffer;

    // Download.
    std::vector<File> m_files;
    int m_memoryType = 0;
    size_t m_file = 0;
    int m_phase = 0;  // 0 START, 1 header, 2 data, 3 end of file, 4 END, 5 done
    std::ifstream m_in;
    uint32_t m_offset = 0;
    bool m_started = false;  // START reached the panel
    bool m_ended = false;    // END went to the panel
    uint8_t m_sentSeq = 0;   // the sequence of the last frame sent

    // Upload.
    std::string m_target;
    std::string m_item;
    bool m_requested = false;
    std::ofstream m_out;
    std::string m_name;
    uint32_t m_received = 0;
    bool m_done = false;
};
