#pragma once
// Our simulated panel on the master side of a pseudo-terminal pair: the program opens the
// slave side as a COM port. It answers the short poll to its address with ACK, the
// identification request 18 80 with its type, version and drivers, the detection request
// "1880" with its model name, acknowledges every user telegram and takes a download's
// files into its memory folder, checking sequence bytes and offsets. Configuration
// telegrams to address 0 get no answer. It can be told to stay silent, to stay silent until
// it is configured anew, to answer identification with ACK only, and to take its time
// over an end of file (flash writing). While it runs with a memory folder it announces that
// folder for its device (PanelAnnouncement), where an upload over the COM port reads it.
#include "PtyPeer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DownloadReceiver;

class SerialPanel {
public:
    struct Options {
        std::string folder;  // the panel's memory
        int address = 1;
        int panelType = 0;                       // byte 5 of the identification answer
        std::uint8_t version[4] = {1, 2, 3, 0};  // bytes 9 to 12
        std::vector<std::uint8_t> drivers;       // byte 20 counts them, one every four bytes from 21
        int reportedDriverCount = -1;            // byte 20 when not the list's size
        bool silent = false;
        bool silentAtFirstSettings = false;      // answers only after a configuration that followed an ignored poll
        bool identificationAckOnly = false;
        int endOfFileDelayMs = 0;
        std::string modelName = "QP-51";         // the answer to "1880"
        int family = 2;                          // 1 text panel (name at 5), else graphic (at 6)
    };
    // What reached the panel, in order.
    struct Event {
        enum Kind { Poll, Config, User, Reply } kind = Poll;
        int address = 0;
        int baud = 0;      // the line speed the program had set when it was read
        Bytes data;
    };

    SerialPanel();
    ~SerialPanel();
    SerialPanel(const SerialPanel&) = delete;
    SerialPanel& operator=(const SerialPanel&) = delete;

    // Opens the pseudo-terminal and starts serving; false with the reason when it cannot.
    bool start(const Options& options, std::string* error = nullptr);
    void stop();
    // The slave side, for the program's COM-port map.
    std::string devicePath() const;

    std::vector<Event> events() const;
    std::vector<std::string> errors() const;
    int downloadsCompleted() const { return m_completed.load(); }
    int memoryType() const { return m_memoryType.load(); }

private:
    void run();
    void handle(const struct PanelTelegram& t);
    void answerUser(int address, bool ascii, const Bytes& data);
    void reply(int address, bool ascii, std::uint8_t control);
    void downloadTelegram(int address, bool ascii, const Bytes& data);
    void note(Event event);
    void fail(const std::string& error);
    int lineBaud() const;

    Options m_options;
    std::unique_ptr<PtyPeer> m_pty;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_completed{0};
    std::atomic<int> m_memoryType{-1};
    mutable std::mutex m_lock;
    std::vector<Event> m_events;
    std::vector<std::string> m_errors;

    // Panel thread only.
    bool m_ignoredPoll = false;
    bool m_reconfigured = false;
    std::unique_ptr<DownloadReceiver> m_download;
    std::uint8_t m_sequence = 0x80;
    Bytes m_lastTaken;
};
