/*
 * Carries area files to a panel over TCP, or fetches the panel's files, in numbered frames that
 * are acknowledged one by one. The factory functions only prepare a link; the first cycle
 * connects, and each cycle moves at most Window frames. A download sends a batch and then collects
 * its answers, while an upload sends a request and then acknowledges the frames it has handled.
 * Sequence number, progress count and receive buffer persist between cycles. A failure or the
 * normal end leaves its result in m_failed, which later cycles repeat.
 */
#include "TcpPanelLink.h"

#include "device_api.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using namespace panelframes;

namespace {

// Frames sent before their answers are read: the line stays full without a reply per frame.
constexpr int Window = 64;

// fileType copies a whole sMemoryArea out of a buffer of HeadBytes, so the two sizes have to
// agree.
static_assert(sizeof(sMemoryArea) == HeadBytes, "an area file starts with its area record");

// The file type of a header, as the serial session sends it: 1 for a system (driver)
// area, the memory type for every other.
uint8_t fileType(const uint8_t* head, int memoryType)
{
    // Copied rather than cast, because the byte buffer need not be aligned for the record. Bit 0
    // of the attribute decides: 5 gives type 1, while 4 with memory type 3 gives 3.
    sMemoryArea area;
    std::memcpy(&area, head, sizeof area);
    return (area.attribute & 1) != 0 ? 1 : uint8_t(memoryType);
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

TcpPanelLink::~TcpPanelLink()
{
    // A download left unfinished (cancelled) is ended toward the panel as a failed one is.
    endSession();
    if (m_socket >= 0)
        ::close(m_socket);
    // A stream still open here belongs to a received file whose end frame was not processed, so
    // its .part is removed.
    if (m_out.is_open()) {
        m_out.close();
        std::error_code ec;
        fs::remove(fs::path(m_target) / (m_name + ".part"), ec);
    }
}

std::unique_ptr<TcpPanelLink> TcpPanelLink::download(const std::string& host, int port, const std::string& projectFolder,
                                                     int memoryType, int* startResult)
{
    std::unique_ptr<TcpPanelLink> link(new TcpPanelLink);
    link->m_host = host;
    link->m_port = port;
    link->m_memoryType = memoryType;
    std::error_code ec;
    for (fs::directory_iterator it(projectFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        if (!it->is_regular_file(ec) || lower(p.extension().string()) != ".vdd")
            continue;
        const std::string area = p.stem().string();
        const uint64_t size = fs::file_size(p, ec);
        // One unsuitable file refuses the whole download before a connection exists. Each file
        // needs a complete head, and its stem has to fit in NameBytes.
        if (ec || size < HeadBytes || area.size() > NameBytes || !safeFileName(area)) {
            *startResult = FileError;
            return nullptr;
        }
        link->m_files.push_back({p.string(), area, size});
    }
    if (link->m_files.empty()) {
        *startResult = -4;  // nothing generated
        return nullptr;
    }
    // The position in this list becomes the file index in the frames, so sorting makes it
    // independent of directory order.
    std::sort(link->m_files.begin(), link->m_files.end(), [](const File& a, const File& b) { return a.area < b.area; });
    // Counts frames: START and END make 2, and each file adds a header, an end frame and its data
    // blocks, rounded up. The head travels in the header frame and is left out. A single file of
    // HeadBytes + BlockSize + 1 bytes gives 6, one of exactly HeadBytes gives 4. The count must
    // match what downloadCycle builds, which waits for this many answers.
    link->m_total = 2;
    for (const File& f : link->m_files)
        link->m_total += 2 + int((f.size - HeadBytes + BlockSize - 1) / BlockSize);
    *startResult = 0;
    return link;
}

std::unique_ptr<TcpPanelLink> TcpPanelLink::upload(const std::string& host, int port, const std::string& targetFolder,
                                                   const std::string& item)
{
    std::unique_ptr<TcpPanelLink> link(new TcpPanelLink);
    link->m_upload = true;
    link->m_host = host;
    link->m_port = port;
    link->m_target = targetFolder;
    link->m_item = item;
    return link;
}

// Tells a panel that has seen START that the download is over, as the serial session's
// END does. One try without waiting: the link is failing, and a broken line takes nothing.
void TcpPanelLink::endSession()
{
    // Applies only between START and END of a download. Setting m_ended before the send keeps a
    // failure followed by destruction from sending END twice.
    if (m_upload || m_socket < 0 || !m_started || m_ended)
        return;
    m_ended = true;
    // Numbered after the last batch sent in full, since m_seq may already count frames of a batch
    // that did not get through.
    const Bytes bytes = frame(end(nextSequence(m_sentSeq)));
    ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

int TcpPanelLink::fail(int result)
{
    m_failed = result;
    // Has to come before the close, as it sends over the same socket.
    endSession();
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    return result;
}

int TcpPanelLink::connectOnce()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(m_port));
    // Accepts a dotted IPv4 address; a host name is not resolved and ends as Refused.
    if (::inet_pton(AF_INET, m_host.c_str(), &address.sin_addr) != 1)
        return fail(Refused);
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_socket < 0)
        return fail(Broken);
    // On this non-blocking socket a pending connect reports EINPROGRESS, and poll limits the wait
    // to timeoutMs. The socket becomes writable on success and on failure alike, so SO_ERROR has
    // to tell them apart.
    if (::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS)
            return fail(Refused);
        pollfd p{m_socket, POLLOUT, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return fail(NoAnswer);
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error)
            return fail(error == ETIMEDOUT ? NoAnswer : Refused);
    }
    // Otherwise the kernel could hold back small pieces, such as a one-byte ACK, to merge them
    // with later data.
    const int yes = 1;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return 0;
}

// A send may take just part of the data, so the loop goes on from the first unsent byte. The
// timeout limits each wait for buffer space, not the whole call. MSG_NOSIGNAL turns a closed peer
// into an error instead of a SIGPIPE.
bool TcpPanelLink::sendBytes(const Bytes& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{m_socket, POLLOUT, 0};
            if (::poll(&p, 1, timeoutMs) > 0)
                continue;
        }
        return false;
    }
    return true;
}

// Waits for more bytes: 0 when some came, else the failure.
static int receiveInto(int socket, Bytes& buffer, int timeoutMs)
{
    pollfd p{socket, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready == 0)
        return TcpPanelLink::NoAnswer;
    uint8_t chunk[16384];
    const ssize_t n = ready > 0 ? ::recv(socket, chunk, sizeof chunk, 0) : -1;
    // Zero bytes after a successful poll mean that the peer has closed the connection.
    if (n <= 0)
        return TcpPanelLink::Broken;
    buffer.insert(buffer.end(), chunk, chunk + n);
    return 0;
}

// Takes one answer byte per frame. Further bytes stay in m_buffer for readFrame, as the first
// upload frames may arrive together with the ACK of the request.
int TcpPanelLink::readAnswers(int count)
{
    for (int i = 0; i < count; ++i) {
        while (m_buffer.empty())
            if (const int r = receiveInto(m_socket, m_buffer, timeoutMs))
                return fail(r);
        const uint8_t answer = m_buffer.front();
        m_buffer.erase(m_buffer.begin());
        if (answer == NAK)
            return fail(Rejected);
        if (answer != ACK)
            return fail(Garbled);
        ++m_progress;
    }
    return 0;
}

int TcpPanelLink::readFrame(Bytes* payload)
{
    for (;;) {
        // Tried before receiving, because one read can bring several frames. Zero means that the
        // frame is still incomplete.
        const int taken = takeFrame(m_buffer, payload);
        if (taken > 0)
            return 0;
        if (taken < 0)
            return fail(Garbled);
        if (const int r = receiveInto(m_socket, m_buffer, timeoutMs))
            return fail(r);
    }
}

int TcpPanelLink::cycle(int* total, std::string* status, int* subPosition)
{
    const auto report = [&](int r) {
        // An upload does not know its length, so its total stays one ahead of the progress until
        // END arrives: 1 of 2 after the request, then equal values at the end.
        if (total)
            *total = m_upload ? (m_done ? m_progress : m_progress + 1) : m_total;
        return r;
    };
    // This also keeps a finished link, whose socket is closed, from connecting again.
    if (m_failed)
        return report(m_failed);
    if (m_socket < 0)
        if (const int r = connectOnce())
            return report(r);
    return report(m_upload ? uploadCycle(status, subPosition) : downloadCycle(status, subPosition));
}

// The phases are 0 START, 1 open a file and add its header, 2 data, 3 end of file, 4 END and 5 all
// queued. They live in members, so a large file can span cycles and one batch can hold several
// small files.
int TcpPanelLink::downloadCycle(std::string* status, int* subPosition)
{
    Bytes batch;
    int frames = 0;
    auto add = [&](const Bytes& payload) {
        m_seq = nextSequence(m_seq);
        Bytes framed = frame(payload);
        batch.insert(batch.end(), framed.begin(), framed.end());
        ++frames;
    };
    // Payloads carry the sequence byte at position 1; it is set as the frame is added.
    while (frames < Window && m_phase < 5) {
        // add advances m_seq to this same value, so a pass may add no more than one frame.
        const uint8_t seq = nextSequence(m_seq);
        if (m_phase == 0) {
            add(start(seq, uint8_t(m_memoryType)));
            m_phase = 1;
        } else if (m_phase == 1) {
            if (m_file >= m_files.size()) {
                m_phase = 4;
                continue;
            }
            const File& f = m_files[m_file];
            m_in = std::ifstream(f.path, std::ios::binary);
            uint8_t head[HeadBytes];
            if (!m_in.read(reinterpret_cast<char*>(head), HeadBytes))
                return fail(FileError);
            add(fileHeader(seq, uint16_t(m_file), f.area, fileType(head, m_memoryType), head));
            m_offset = 0;
            m_phase = 2;
        } else if (m_phase == 2) {
            uint8_t block[BlockSize];
            m_in.read(reinterpret_cast<char*>(block), BlockSize);
            const size_t n = size_t(m_in.gcount());
            if (n > 0) {
                add(dataBlock(seq, uint16_t(m_file), m_offset, block, n));
                m_offset += uint32_t(n);
            }
            // A short read marks the end of the file. If the data is an exact multiple of
            // BlockSize, the next pass reads nothing and adds no frame, which keeps the count in
            // step with m_total.
            if (n < BlockSize) {
                if (m_in.bad())
                    return fail(FileError);
                m_phase = 3;
            }
        } else if (m_phase == 3) {
            add(endOfFile(seq, uint16_t(m_file), m_files[m_file].area));
            m_in.close();
            ++m_file;
            m_phase = 1;
        } else if (m_phase == 4) {
            add(end(seq));
            m_phase = 5;
        }
    }
    if (m_file < m_files.size()) {
        *status = "Sending " + m_files[m_file].area + ".VDD";
        *subPosition = int(uint64_t(m_offset) * 50000 / std::max<uint64_t>(m_files[m_file].size, 1));
    } else {
        status->clear();
        *subPosition = 50000;
    }
    if (frames > 0) {
        if (!sendBytes(batch))
            return fail(Broken);
        m_started = true;
        m_sentSeq = m_seq;
        m_ended = m_phase == 5;
    }
    if (const int r = readAnswers(frames))
        return r;
    if (m_phase == 5 && m_progress >= m_total) {
        ::close(m_socket);
        m_socket = -1;
        m_failed = m_total;  // every later cycle answers the end
    }
    return m_progress;
}

int TcpPanelLink::uploadCycle(std::string* status, int* subPosition)
{
    // The first cycle ends with the ACK of the request; frames are read from the next cycle on,
    // and their sequence numbers continue from the request's.
    if (!m_requested) {
        m_seq = nextSequence(m_seq);
        if (!sendBytes(frame(request(m_seq, m_item))))
            return fail(Broken);
        if (const int r = readAnswers(1))
            return r;
        m_requested = true;
        return m_progress;
    }
    for (int i = 0; i < Window && !m_done; ++i) {
        Bytes p;
        if (const int r = readFrame(&p))
            return r;
        const uint8_t type = p.size() >= 2 ? p[0] : 0;
        // The panel gave up in place of the next frame.
        if (type == panelframes::Refused)
            return fail(Rejected);
        if (p.size() < 2 || p[1] != nextSequence(m_seq))
            return fail(Garbled);
        m_seq = p[1];
        if (isEnd(p)) {
            if (m_out.is_open())
                return fail(Garbled);
            m_done = true;
        } else if (type == UploadHeader && p.size() > 4) {
            const std::string name(p.begin() + 4, p.end());
            if (m_out.is_open() || !safeFileName(name))
                return fail(Garbled);
            m_name = name;
            m_out.open(fs::path(m_target) / (m_name + ".part"), std::ios::binary | std::ios::trunc);
            if (!m_out)
                return fail(FileError);
            m_received = 0;
            *status = "Receiving " + m_name;
        } else if (type == Data && p.size() >= 8 && m_out.is_open()) {
            // Blocks must follow without gap or repeat: after 100 received bytes the next one has
            // to state offset 100. Its data starts at byte 7.
            if (blockOffset(p) != m_received)
                return fail(Garbled);
            m_out.write(reinterpret_cast<const char*>(&p[7]), std::streamsize(p.size() - 7));
            m_received += uint32_t(p.size() - 7);
            if (!m_out)
                return fail(FileError);
        } else if (type == EndOfFile && p.size() == 4 + NameBytes && m_out.is_open()) {
            m_out.close();
            std::error_code ec;
            fs::rename(fs::path(m_target) / (m_name + ".part"), fs::path(m_target) / m_name, ec);
            if (ec)
                return fail(FileError);
        } else {
            return fail(Garbled);
        }
        // Acknowledged only after handling, so a block or rename that failed gets no ACK.
        if (!sendBytes(Bytes{ACK}))
            return fail(Broken);
        // No file size is known here, so the sub-position wraps within 0 to 50000: 60000 received
        // bytes show as 9999.
        ++m_progress;
        *subPosition = int(m_received % 50001);
    }
    if (m_done) {
        ::close(m_socket);
        m_socket = -1;
        m_failed = m_progress;
    }
    return m_progress;
}
