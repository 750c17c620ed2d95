// Downloads and uploads over TCP between our device libraries and the simulated panel,
// run in-process on a free loopback port, and what either side does with bad frames.
#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "EventWait.h"
#include "HostFunctions.h"
#include "PanelFrames.h"
#include "SimPanelServer.h"
#include "TcpPanelLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <thread>

namespace {

using panelframes::Bytes;

// The panel's port goes through a global because registerHostFunction takes a bare function
// address, which cannot carry a captured value. SetUp stores the port of the server it has just
// started.
int g_port = 0;
int currentPort() { return g_port; }

// The shift by 8 keeps the bytes from repeating every 256: with seed 1, byte 0 is 1 but byte 256
// is 0. The pattern repeats only after 65536 bytes, so a block written at the wrong offset shows
// up in a comparison. The seed tells the files of one test apart.
QByteArray pattern(int size, int seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 31 + seed) ^ (i >> 8));
    return data;
}

// ASSERT_TRUE returns from this helper alone, so the calling test goes on after a failed open. The
// file is closed when the function returns, so the bytes are on disk before the next transfer
// reads them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Maps each file name to its whole content, so that two folders compare with one EXPECT_EQ.
// Subfolders and hidden files are not listed, and a file that cannot be opened shows as a missing
// name.
std::map<QString, QByteArray> filesOf(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
    }
    return files;
}

// A raw client: the frames given, then whatever the panel answers until it closes.
Bytes exchange(int port, const Bytes& bytes)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Stays empty when the connection fails. Each case that uses this helper expects at least one
    // byte, so a failed connection cannot pass as an answer.
    Bytes answer;
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        uint8_t chunk[256];
        pollfd p{s, POLLIN, 0};
        // The 3000 ms apply to each wait, not to the whole exchange. Silence ends the loop just as
        // a close does, and what has arrived by then is returned.
        while (::poll(&p, 1, 3000) > 0) {
            const ssize_t n = ::recv(s, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            answer.insert(answer.end(), chunk, chunk + n);
        }
    }
    ::close(s);
    return answer;
}

// Joins the frames into one buffer, so exchange() sends them in one go without waiting for an ACK
// between them.
Bytes frames(std::initializer_list<Bytes> payloads)
{
    Bytes all;
    for (const Bytes& p : payloads) {
        const Bytes f = panelframes::frame(p);
        all.insert(all.end(), f.begin(), f.end());
    }
    return all;
}

// An independent panel peer on a free loopback port: answers every frame of one connection
// with ACK, or the given frame with the given reply and nothing after it, and records every
// payload until the link closes.
class RecordingPanel {
public:
    // failAt counts frames from 1, and 0 means that every frame gets its ACK.
    explicit RecordingPanel(int failAt = 0, Bytes failReply = {}) : m_failAt(failAt), m_failReply(std::move(failReply))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at 0, so the system picks a free one at bind; getsockname then reads
        // back which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, when the socket is listening and the port is known: serve() uses the
        // listening socket from its first line.
        m_thread = std::thread([this] { serve(); });
    }
    ~RecordingPanel()
    {
        // The thread must be finished before the listening socket is closed, because serve() polls
        // it and accepts on it. After a call of payloads() the thread is no longer joinable and
        // this is skipped.
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    // Once the link has closed.
    const std::vector<Bytes>& payloads()
    {
        // The join makes it correct to read the list without a lock. It blocks until the link
        // closes or has been silent for ten seconds, so tests let go of their link first.
        if (m_thread.joinable())
            m_thread.join();
        return m_payloads;
    }

private:
    void serve()
    {
        // The wait is bounded so that a test which never connects cannot hang in the join.
        pollfd waiting{m_listen, POLLIN, 0};
        if (::poll(&waiting, 1, 10000) <= 0)
            return;
        const int s = ::accept(m_listen, nullptr, nullptr);
        // Kept across reads, since TCP may split a frame or deliver several at once. The inner
        // loop takes out each complete frame, and the rest waits for more bytes.
        Bytes buffer;
        uint8_t chunk[4096];
        pollfd p{s, POLLIN, 0};
        int taken = 0;
        while (::poll(&p, 1, 10000) > 0) {
            const ssize_t n = ::recv(s, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            buffer.insert(buffer.end(), chunk, chunk + n);
            Bytes payload;
            while (panelframes::takeFrame(buffer, &payload) > 0) {
                m_payloads.push_back(payload);
                ++taken;
                // With failAt 3, frames 1 and 2 get an ACK, frame 3 gets the given reply, and
                // frame 4 onward are recorded but not answered.
                if (m_failAt == 0 || taken < m_failAt)
                    ::send(s, &panelframes::ACK, 1, MSG_NOSIGNAL);
                else if (taken == m_failAt)
                    ::send(s, m_failReply.data(), m_failReply.size(), MSG_NOSIGNAL);
            }
        }
        ::close(s);
    }

    int m_failAt;
    Bytes m_failReply;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    // Filled by the serving thread and read by the test only after the join.
    std::vector<Bytes> m_payloads;
};

// An area file: its 32-byte area record (attribute at offset 6), then its data.
QByteArray areaFile(int32_t attribute, int size)
{
    QByteArray bytes = pattern(size, attribute);
    // Lowest byte first: 0x11 becomes 11 00 00 00 at offsets 6 to 9. The size must therefore be at
    // least 10.
    for (int i = 0; i < 4; ++i)
        bytes[6 + i] = char(attribute >> (8 * i));
    return bytes;
}

// Each test gets its own simulated panel and a freshly selected device library. The library finds
// the panel through the registered port function, and both transfer parameter blocks point at the
// loopback address.
class TcpFlavour : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimPanelServer::Options options;
        options.folder = panel.path().toStdString();
        std::string error;
        ASSERT_TRUE(server.start(options, &error)) << error;
        // The port is known only after a successful start. It is stored and its function
        // registered before the library is selected, so that the library can ask for it from then
        // on.
        g_port = server.port();
        registerHostFunction("SimulatedPanelTcpPort", reinterpret_cast<void*>(&currentPort));
        list = std::make_unique<CDeviceDllList>(QStringLiteral(VISTREL_BIN_DIR));
        list->SelectDevice("dev___graphic.so", "QP-51");
        // A plain pointer obtained from the list, which the fixture keeps for the length of the
        // test.
        device = list->GetCurrentDevice();
        ASSERT_TRUE(device && device->IsInitialised());
        ASSERT_TRUE(device->SetupSimulator(panel.path(), 0, 0));
        std::memset(&download, 0, sizeof download);
        download.ethernet = 1;
        std::strcpy(download.ipAddress, "127.0.0.1");
        // Zeroing leaves projectName empty, and such an upload brings all files of the panel. A
        // test that wants one item fills the name in.
        std::memset(&upload, 0, sizeof upload);
        upload.ethernet = 1;
        std::strcpy(upload.ipAddress, "127.0.0.1");
    }
    // One test stops the server itself, so stop() is also called on a server that is already
    // stopped.
    void TearDown() override { server.stop(); }

    // Runs a transfer to its end; the last result.
    int runDownload(const QString& folder, int* totalOut = nullptr)
    {
        // A negative handle is the error itself. No transfer exists then, so neither a cycle nor
        // the end is called.
        const int handle = device->DownloadStart(&download, folder, nullptr, nullptr);
        if (handle < 0)
            return handle;
        int total = 0, sub = 0, result = 0, cycles = 0;
        // A total of 0 means that the size is not known yet, so the loop goes on instead of taking
        // 0 of 0 for finished. A negative result ends it, and the cycle limit keeps a transfer
        // without progress from hanging the test.
        do {
            QString status;
            result = device->DownloadCycle(handle, &total, &status, &sub, 0);
        } while (result >= 0 && (result < total || total == 0) && ++cycles < 100000);
        // Called after a failed cycle too, since the handle was given out.
        device->DownloadEnd(handle);
        if (totalOut)
            *totalOut = total;
        return result;
    }
    // Unlike runDownload, a result of 0 with a total of 0 ends this loop. The caller then gets 0,
    // which fails a test that expects more than 0.
    int runUpload(const QString& target)
    {
        const int handle = device->UploadStart(&upload, target, nullptr, nullptr);
        if (handle < 0)
            return handle;
        int total = 0, sub = 0, result = 0, cycles = 0;
        do {
            QString status;
            result = device->UploadCycle(handle, &total, &status, &sub, 0);
        } while (result >= 0 && result < total && ++cycles < 100000);
        device->UploadEnd(handle);
        return result;
    }

    // The panel's own files, the source of downloads, and the place where uploads arrive.
    QTemporaryDir panel, project, target;
    SimPanelServer server;
    std::unique_ptr<CDeviceDllList> list;
    CDeviceDll* device = nullptr;
    sDownloadParams download{};
    sUploadParams upload{};
};

TEST_F(TcpFlavour, EveryVddArrivesByteIdentical)
{
    // 32 bytes only, a header and two full blocks, one byte more, and a large file.
    writeFile(project.filePath("HEAD.VDD"), pattern(32, 1));
    writeFile(project.filePath("TWO.VDD"), pattern(32 + 480, 2));
    // 481 bytes after the 32-byte header need three blocks of 240, the last holding a single byte.
    // The lower-case extension checks that such a file is found too.
    writeFile(project.filePath("THREE.vdd"), pattern(32 + 481, 3));
    writeFile(project.filePath("APPL.VDD"), pattern(300000, 4));
    writeFile(project.filePath("Project.ini"), "not for the panel");
    int total = 0;
    const int result = runDownload(project.path(), &total);
    // START, END, and per file a header, its blocks and an end of file.
    EXPECT_EQ(total, 2 + (2 + 0) + (2 + 2) + (2 + 3) + (2 + (300000 - 32 + 239) / 240));
    // Results count frames, and the last one equals the total of a finished download: 2 + 2 + 4 +
    // 5 + 1252 = 1265.
    EXPECT_EQ(result, total);
    std::map<QString, QByteArray> expected = filesOf(project.path());
    expected.erase("Project.ini");
    // The panel stores the file under an upper-case extension, so the expected name changes while
    // the content stays.
    expected["THREE.VDD"] = expected["THREE.vdd"];
    expected.erase("THREE.vdd");
    EXPECT_EQ(filesOf(panel.path()), expected);
}

TEST_F(TcpFlavour, AnUploadBringsThePanelsFilesOrOneItemBack)
{
    writeFile(panel.filePath("proj.pin"), pattern(5000, 5));
    writeFile(panel.filePath("PASSWORD.DAT"), pattern(70, 6));
    writeFile(panel.filePath("APPL.VDD"), pattern(1000, 7));
    EXPECT_GT(runUpload(target.path()), 0);
    EXPECT_EQ(filesOf(target.path()), filesOf(panel.path()));

    // A separate folder, because the first upload has already put PASSWORD.DAT into target.
    QTemporaryDir item;
    // The item name has an underscore where the file name has its dot.
    std::strcpy(upload.projectName, "PASSWORD_DAT");
    EXPECT_GT(runUpload(item.path()), 0);
    EXPECT_EQ(QDir(item.path()).entryList(QDir::Files), QStringList{"PASSWORD.DAT"});
}

TEST_F(TcpFlavour, FailuresGiveTheirOwnCycleResults)
{
    writeFile(project.filePath("APPL.VDD"), pattern(5000, 4));
    writeFile(panel.filePath("proj.pin"), pattern(5000, 5));
    // The panel now refuses a frame in either direction. Neither side may then leave a finished
    // file or its .part behind.
    server.setFailAtFrame(5);
    EXPECT_EQ(runDownload(project.path()), TcpPanelLink::Rejected);
    EXPECT_FALSE(QFileInfo::exists(panel.filePath("APPL.VDD")));
    EXPECT_FALSE(QFileInfo::exists(panel.filePath("APPL.VDD.part")));
    EXPECT_EQ(runUpload(target.path()), TcpPanelLink::Rejected);
    EXPECT_FALSE(QFileInfo::exists(target.filePath("proj.pin")));
    EXPECT_FALSE(QFileInfo::exists(target.filePath("proj.pin.part")));
    // Switched off again, so that the next result comes from the connection and not from a refused
    // frame.
    server.setFailAtFrame(0);

    // Nobody listens any more.
    server.stop();
    // currentPort() still gives the old port, so the connection is tried and turned down.
    EXPECT_EQ(runDownload(project.path()), TcpPanelLink::Refused);

    // A panel that takes the connection and never answers.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Nobody calls accept, but the system completes the connection from the backlog. The link thus
    // connects and then waits for an ACK that does not come.
    ASSERT_EQ(::listen(silent, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    int startResult = 0;
    // Built directly and not through the device library, because the test has to shorten
    // timeoutMs.
    auto link = TcpPanelLink::download("127.0.0.1", ntohs(address.sin_port), project.path().toStdString(), 0,
                                       &startResult);
    ASSERT_TRUE(link);
    link->timeoutMs = 200;
    int total = 0, sub = 0;
    std::string status;
    EXPECT_EQ(link->cycle(&total, &status, &sub), TcpPanelLink::NoAnswer);
    ::close(silent);
}

TEST_F(TcpFlavour, ThePanelRefusesBadFramesAndServesTheNextConnection)
{
    using namespace panelframes;
    const uint8_t head[HeadBytes] = {};
    const uint8_t data[4] = {1, 2, 3, 4};
    // Sends the bytes over a raw connection and compares everything that comes back until the
    // close. Each accepted frame gives one ACK, and the refused one gives NAK and a reason.
    struct Case {
        const char* what;
        Bytes bytes;
        Bytes answer;
    };
    // A frame starts with its length in two bytes, high byte first. The oversized case announces
    // 0x0401, or 1025 bytes, but sends only one, so the panel must refuse on the length alone. The
    // sequence gap jumps from 0 to 2, and the offset gap puts the first block at 8 instead of 0.
    const Case cases[] = {
        {"oversized", Bytes{0x04, 0x01, 0x9E}, Bytes{NAK, ErrLength}},
        {"empty", Bytes{0x00, 0x00}, Bytes{NAK, ErrLength}},
        {"unknown type", frames({start(0, 0), Bytes{0x42, 1, 0, 0}}), Bytes{ACK, NAK, ErrType}},
        {"no start", frames({fileHeader(0, 0, "APPL", 0, head)}), Bytes{NAK, ErrType}},
        {"sequence gap", frames({start(0, 0), fileHeader(2, 0, "APPL", 0, head)}), Bytes{ACK, NAK, ErrSequence}},
        {"offset gap", frames({start(0, 0), fileHeader(1, 0, "APPL", 0, head), dataBlock(2, 0, 8, data, 4)}),
         Bytes{ACK, ACK, NAK, ErrOffset}},
        {"path in the name", frames({start(0, 0), fileHeader(1, 0, "../x", 0, head)}), Bytes{ACK, NAK, ErrName}},
        {"unknown item", frames({request(0, "NOTHING")}), Bytes{NAK, ErrName}},
    };
    // All cases run against the same server, so each one after the first also shows that a refusal
    // did not stop it from accepting.
    for (const Case& c : cases)
        EXPECT_EQ(exchange(server.port(), c.bytes), c.answer) << c.what;
    // Also covers the offset case, where the file header had already been accepted.
    EXPECT_TRUE(QDir(panel.path()).entryList(QDir::Files).isEmpty());
    // The name with the extension added would have landed beside the panel's folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(panel.path()).filePath("../x.VDD")));
    writeFile(project.filePath("APPL.VDD"), pattern(1000, 4));
    EXPECT_GT(runDownload(project.path()), 0);
}

TEST_F(TcpFlavour, TheLinkRefusesGarbageFromThePanel)
{
    // A fake panel that answers the request with junk.
    const int fake = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fake, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fake, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(fake, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    // Except for the first, each reply begins with a valid ACK, so the link gets as far as reading
    // the frame behind it. In the last one the length 0x0006 matches its six payload bytes, so
    // only the name is wrong.
    const Bytes replies[] = {
        Bytes{0x07},                                  // neither ACK nor NAK
        Bytes{panelframes::ACK, 0xFF, 0xFF, 0x9E},    // an oversized frame
        Bytes{panelframes::ACK, 0x00, 0x03, 0x42, 0x01, 0x00},  // an unknown type
        Bytes{panelframes::ACK, 0x00, 0x06, 0x9A, 0x01, 0, 0, '.', '.'},  // a name leaving the folder
    };
    // Serves one connection per reply, in order. It uses the socket and the replies by reference,
    // so it is joined before either goes away.
    std::thread panelSide([&] {
        for (const Bytes& reply : replies) {
            const int s = ::accept(fake, nullptr, nullptr);
            uint8_t buffer[64];
            ::recv(s, buffer, sizeof buffer, 0);
            ::send(s, reply.data(), reply.size(), MSG_NOSIGNAL);
            // Closed only once the link has gone: closed earlier, with the link's data unread,
            // the socket would reset the connection before the link read the reply.
            while (::recv(s, buffer, sizeof buffer, 0) > 0) {
            }
            ::close(s);
        }
    });
    for (size_t i = 0; i < std::size(replies); ++i) {
        // The link ends with each pass of the loop. That closes its connection and frees the panel
        // thread for the next accept.
        auto link = TcpPanelLink::upload("127.0.0.1", port, target.path().toStdString(), "");
        link->timeoutMs = EventWaitMs;
        int total = 0, sub = 0, result = 0;
        std::string status;
        // The bad bytes need not show in the first cycle, so a few are allowed; the first negative
        // result stops the loop.
        for (int n = 0; n < 5 && result >= 0; ++n)
            result = link->cycle(&total, &status, &sub);
        EXPECT_EQ(result, TcpPanelLink::Garbled) << i;
    }
    panelSide.join();
    ::close(fake);
    // Hidden files are listed as well, so a leftover temporary file would be noticed.
    EXPECT_TRUE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The file types of the serial session: 1 for the system (driver) area, the memory type
// for the others.
TEST_F(TcpFlavour, HeadersCarryTheSerialSessionsFileTypes)
{
    writeFile(project.filePath("APPL.VDD"), areaFile(0x10, 600));
    writeFile(project.filePath("DRIVER.VDD"), areaFile(0x11, 600));
    RecordingPanel peer;
    int startResult = 0;
    // The 2 is the memory type. It must come back as the file type of APPL, while DRIVER gets 1
    // whatever is passed here.
    auto link = TcpPanelLink::download("127.0.0.1", peer.port(), project.path().toStdString(), 2, &startResult);
    ASSERT_TRUE(link);
    int total = 0, sub = 0, result = 0;
    std::string status;
    for (int n = 0; n < 100 && result >= 0 && (result < total || total == 0); ++n)
        result = link->cycle(&total, &status, &sub);
    EXPECT_EQ(result, total);
    // Closes the connection, which lets payloads() return without waiting out its ten seconds.
    link.reset();
    std::map<std::string, int> types;
    // The type is byte 14 of a header, hence the size check, and the name starts at byte 4.
    // Headers with the control index do not belong to a file and are passed over.
    for (const Bytes& p : peer.payloads())
        if (p.size() > 14 && p[0] == panelframes::Header && panelframes::fileIndex(p) != panelframes::ControlIndex)
            types[panelframes::nameField(p, 4)] = p[14];
    EXPECT_EQ(types, (std::map<std::string, int>{{"APPL", 2}, {"DRIVER", 1}}));
}

// However the download stops once the panel has its START, the panel hears END last.
TEST_F(TcpFlavour, EveryStoppedDownloadEndsTowardThePanel)
{
    struct Case {
        const char* what;
        int failAt;
        Bytes reply;
        int result;  // 0: the link is let go in the middle
    };
    // Frame 3 follows the START and the first file's header, so the first two cases stop inside a
    // file. The other two let the panel acknowledge everything and stop on the link's side.
    const Case cases[] = {
        {"refused frame", 3, Bytes{panelframes::NAK, panelframes::ErrFailed}, TcpPanelLink::Rejected},
        {"garbled answer", 3, Bytes{0x07}, TcpPanelLink::Garbled},
        {"file gone", 0, {}, TcpPanelLink::FileError},
        {"cancelled", 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, because one of them deletes B.VDD.
        writeFile(project.filePath("A.VDD"), areaFile(0, 50000));
        writeFile(project.filePath("B.VDD"), areaFile(0, 1000));
        RecordingPanel peer(c.failAt, c.reply);
        int startResult = 0;
        auto link = TcpPanelLink::download("127.0.0.1", peer.port(), project.path().toStdString(), 0, &startResult);
        ASSERT_TRUE(link);
        link->timeoutMs = EventWaitMs;
        int total = 0, sub = 0;
        std::string status;
        int result = link->cycle(&total, &status, &sub);
        // The file is removed only after a first good cycle, when the download is already under
        // way.
        if (c.result == TcpPanelLink::FileError) {
            ASSERT_GT(result, 0);
            QFile::remove(project.filePath("B.VDD"));
        }
        // Skipped for the cancelled case, whose link is dropped after a single cycle.
        for (int n = 0; c.result != 0 && n < 100 && result >= 0 && result < total; ++n)
            result = link->cycle(&total, &status, &sub);
        if (c.result != 0) {
            EXPECT_EQ(result, c.result);
        }
        // In the cancelled case this is the only point at which END can still be sent. It also
        // closes the connection that payloads() waits for.
        link.reset();
        const std::vector<Bytes>& got = peer.payloads();
        ASSERT_FALSE(got.empty());
        EXPECT_TRUE(panelframes::isStart(got.front()));
        EXPECT_TRUE(panelframes::isEnd(got.back()));
        // A link that has sent END after a failure must not send it again when it is destroyed.
        EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const Bytes& p) { return panelframes::isEnd(p); }), 1);
    }
}

}  // namespace
