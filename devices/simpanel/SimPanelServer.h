#pragma once
// Our simulated panel on a TCP port: it takes downloads into its memory folder and hands
// its files back on upload requests. One thread per connection; a frame it cannot take
// (oversized, of unknown type, out of sequence, at an unexpected offset) gets NAK and an
// error byte and the connection is closed. It can be told to fail at a given frame.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SimPanelServer {
public:
    struct Options {
        std::string folder;       // the panel's memory
        std::string address = "127.0.0.1";
        int port = 0;             // 0: any free port
        int failAtFrame = 0;      // the n-th frame of a connection is refused (0: never)
        int idleTimeoutMs = 30000;
    };

    SimPanelServer() = default;
    ~SimPanelServer();
    SimPanelServer(const SimPanelServer&) = delete;
    SimPanelServer& operator=(const SimPanelServer&) = delete;

    // Listens; false with the reason when it cannot.
    bool start(const Options& options, std::string* error = nullptr);
    void stop();
    int port() const { return m_port; }
    // Connections taken so far, and those that ended with a refused frame.
    int connections() const { return m_connections.load(); }
    int refusals() const { return m_refusals.load(); }
    // Changes the failure for later connections.
    void setFailAtFrame(int frame) { m_failAtFrame = frame; }

private:
    void acceptLoop();
    void serve(int socket);

    Options m_options;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_failAtFrame{0};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_refusals{0};
    std::thread m_acceptor;
    std::mutex m_lock;
    std::vector<std::thread> m_sessions;
    std::vector<int> m_open;
};
