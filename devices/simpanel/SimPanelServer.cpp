/*
 * Listens on a TCP port and plays the panel for each connection in a thread of its own.
 * acceptLoop() registers the socket and starts serve(), which cuts frames from the receive buffer
 * and, going by the first one, either sends files out as an upload or feeds a download to a
 * DownloadReceiver. One connection carries one session: after a refusal, a finished transfer or a
 * timeout serve() returns and the socket is closed. Open sockets and session threads are kept
 * under m_lock, so that stop() can wake and join them.
 */
#include "SimPanelServer.h"

#include "DownloadReceiver.h"
#include "PanelFrames.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace panelframes;

namespace {

bool sendAll(int socket, const Bytes& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // A send may take fewer bytes than asked, hence the loop. MSG_NOSIGNAL makes a closed peer
        // an error return instead of a SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// Appends what arrives within the time; false when the peer closed or the time ran out.
bool receiveMore(int socket, Bytes& buffer, int timeoutMs)
{
    pollfd p{socket, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return false;
    uint8_t chunk[16384];
    const ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
    if (n <= 0)
        return false;
    buffer.insert(buffer.end(), chunk, chunk + n);
    return true;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

SimPanelServer::~SimPanelServer() { stop(); }

bool SimPanelServer::start(const Options& options, std::string* error)
{
    m_options = options;
    m_failAtFrame = options.failAtFrame;
    std::error_code ec;
    fs::create_directories(options.folder, ec);
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(options.port));
    if (::inet_pton(AF_INET, options.address.c_str(), &address.sin_addr) != 1
        || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listen, 8) != 0) {
        if (error)
            *error = std::string("cannot listen on ") + options.address + ":" + std::to_string(options.port) + ": "
                     + std::strerror(errno);
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    // With port 0 the system picks a free port, so the bound address is read back and m_port holds
    // the real one.
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_stopping = false;
    m_acceptor = std::thread([this] { acceptLoop(); });
    return true;
}

void SimPanelServer::stop()
{
    // m_listen also tells whether the server runs, so a second call, such as the destructor's,
    // returns here.
    if (m_listen < 0)
        return;
    m_stopping = true;
    ::shutdown(m_listen, SHUT_RDWR);
    // No session is added once the acceptor has ended, so the lists taken below are complete.
    if (m_acceptor.joinable())
        m_acceptor.join();
    ::close(m_listen);
    m_listen = -1;
    std::vector<std::thread> sessions;
    {
        std::lock_guard lock(m_lock);
        for (int s : m_open)
            ::shutdown(s, SHUT_RDWR);
        sessions.swap(m_sessions);
    }
    // Joined without m_lock, because an ending session takes that lock to remove its socket and
    // the two would wait for each other.
    for (std::thread& t : sessions)
        t.join();
}

void SimPanelServer::acceptLoop()
{
    while (!m_stopping.load()) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int socket = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        const int yes = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        ++m_connections;
        std::lock_guard lock(m_lock);
        m_open.push_back(socket);
        m_sessions.emplace_back([this, socket] {
            serve(socket);
            {
                // The socket leaves m_open before it is closed; otherwise stop() could shut down a
                // descriptor number the system had already given to something else.
                std::lock_guard inner(m_lock);
                m_open.erase(std::remove(m_open.begin(), m_open.end(), socket), m_open.end());
            }
            ::close(socket);
        });
    }
}

void SimPanelServer::serve(int socket)
{
    const fs::path folder = m_options.folder;
    const int failAt = m_failAtFrame.load();
    DownloadReceiver download(folder);
    Bytes buffer;
    Bytes payload;
    int frames = 0;
    bool first = true;
    uint8_t seq = 0;
    // A refusal is two bare bytes, NAK and the error, without a length prefix. In a download the
    // ACKs collected so far have to go out first, so that the client can tell which frame was
    // refused: two good frames and one with a wrong sequence byte in a single read give 06 06 15
    // 04.
    auto refuse = [&](uint8_t error) {
        download.abandon();
        ++m_refusals;
        sendAll(socket, Bytes{NAK, error});
    };
    // The first frame may start the sequence anywhere; after it each one must follow the last,
    // with 0 after 0x7F.
    auto sequenceOk = [&](uint8_t got) {
        const bool ok = first || got == nextSequence(seq);
        first = false;
        seq = got;
        return ok;
    };

    for (;;) {
        Bytes replies;
        int taken = 0;
        while ((taken = takeFrame(buffer, &payload)) == 1) {
            ++frames;
            if (failAt > 0 && frames == failAt) {
                sendAll(socket, replies);
                refuse(ErrFailed);
                return;
            }
            if (payload.size() < 2) {
                sendAll(socket, replies);
                refuse(ErrLength);
                return;
            }
            if (!sequenceOk(payload[1])) {
                sendAll(socket, replies);
                refuse(ErrSequence);
                return;
            }
            if (frames == 1 && payload[0] == Request) {
                // An upload: the project, or the one item whose name matches with "." as "_".
                const std::string item = lower(std::string(payload.begin() + 2, payload.end()));
                std::vector<fs::path> files;
                std::error_code ec;
                for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
                    const std::string name = it->path().filename().string();
                    // The dots are replaced in the stored name and not in the item, so a request
                    // for "DATA_BIN" finds data.bin.
                    std::string key = lower(name);
                    std::replace(key.begin(), key.end(), '.', '_');
                    if (it->is_regular_file(ec) && safeFileName(name) && name.find(".part") == std::string::npos
                        && (item.empty() || key == item))
                        files.push_back(it->path());
                }
                // Directory order is unspecified; sorting gives an unchanged folder the same file
                // indexes at each upload.
                std::sort(files.begin(), files.end());
                // A folder that cannot be read ends up here too, since the iterator's error leaves
                // the list empty.
                if (files.empty()) {
                    refuse(ErrName);
                    return;
                }
                if (!sendAll(socket, Bytes{ACK}))
                    return;
                // Every frame sent waits for the client's ACK.
                uint8_t out = seq;
                auto sendFrame = [&](const Bytes& p) {
                    // Sent frames count on from the request: with failAtFrame 3 the request is 1,
                    // the first file's header 2, and its first data block is refused.
                    ++frames;
                    if (failAt > 0 && frames == failAt) {
                        ++m_refusals;
                        sendAll(socket, frame(Bytes{Refused, ErrFailed}));
                        return false;
                    }
                    if (!sendAll(socket, frame(p)))
                        return false;
                    // The client's answer is a single bare byte, so it is taken straight from the
                    // buffer and not through takeFrame().
                    while (buffer.empty())
                        if (!receiveMore(socket, buffer, m_options.idleTimeoutMs))
                            return false;
                    const bool acked = buffer.front() == ACK;
                    buffer.erase(buffer.begin());
                    return acked;
                };
                for (size_t index = 0; index < files.size(); ++index) {
                    const std::string name = files[index].filename().string();
                    out = nextSequence(out);
                    if (!sendFrame(uploadHeader(out, uint16_t(index), name)))
                        return;
                    std::ifstream in(files[index], std::ios::binary);
                    std::vector<char> chunk(BlockSize);
                    uint32_t offset = 0;
                    // A short last read fails the stream but leaves its bytes in gcount(), so both
                    // tests are needed: a file of 500 bytes goes out as 240, 240 and 20 at offsets
                    // 0, 240 and 480.
                    while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount() > 0) {
                        const size_t n = size_t(in.gcount());
                        out = nextSequence(out);
                        if (!sendFrame(dataBlock(out, uint16_t(index), offset,
                                                 reinterpret_cast<const uint8_t*>(chunk.data()), n)))
                            return;
                        offset += uint32_t(n);
                    }
                    out = nextSequence(out);
                    if (!sendFrame(endOfFile(out, uint16_t(index), name.substr(0, NameBytes))))
                        return;
                }
                sendFrame(panelframes::end(nextSequence(out)));
                return;
            }
            if (frames == 1 && !isStart(payload)) {
                sendAll(socket, replies);
                refuse(ErrType);
                return;
            }
            // START was checked above and is not passed to the receiver, which gets the frames
            // from the second on.
            if (frames > 1) {
                if (const uint8_t error = download.take(payload)) {
                    sendAll(socket, replies);
                    refuse(error);
                    return;
                }
            }
            // ACKs gather while whole frames remain in the buffer and go out in one send before
            // more is read.
            replies.push_back(ACK);
            if (download.finished()) {
                sendAll(socket, replies);
                return;
            }
        }
        if (!replies.empty() && !sendAll(socket, replies))
            return;
        // Without a valid length the start of the next frame is unknown, so the session ends here,
        // after the ACKs for the frames before it have gone out.
        if (taken < 0) {
            refuse(ErrLength);
            return;
        }
        if (m_stopping.load() || !receiveMore(socket, buffer, m_options.idleTimeoutMs))
            return;
    }
}
