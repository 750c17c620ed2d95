// Fetching 256 MB from a loopback server through the version-list fetch: the body is
// streamed to the file, so the peak memory may grow by less than 16 MB (counter
// peak_growth_MB; the kernel's peak mark is reset before each run).
#include "CHttpFetch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Measures both the speed of a large HTTP download and how far it raises the memory of the
// process. A thread in the same process serves one connection per iteration from a listening
// socket that stays open throughout, so the server's own memory counts too and is kept small.
// Around each fetch the kernel's peak mark is reset and then compared with the memory in use at
// the start. The largest growth of all iterations is reported.
constexpr long long BodySize = 256LL * 1024 * 1024;

// The key must include the colon. For a line such as VmRSS: 1234 kB, stol skips the blanks, stops
// at the unit and gives 1234. A missing key gives 0.
long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::strlen(key)));
    return 0;
}

// One connection: reads the request head, answers 200 with BodySize bytes.
void serveOnce(int listener)
{
    const int client = ::accept(listener, nullptr, nullptr);
    if (client < 0)
        return;
    char head[4096];
    std::string request;
    // The head can arrive in pieces, so the search covers everything received so far and finds an
    // end mark split over two reads.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::read(client, head, sizeof head);
        if (got <= 0)
            break;
        request.append(head, size_t(got));
    }
    const std::string answer =
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(BodySize) + "\r\nConnection: close\r\n\r\n";
    ::write(client, answer.data(), answer.size());
    // One 64 KiB buffer is sent again and again, 4,096 times if each write takes it whole, so the
    // 256 MiB body never exists in memory.
    static char piece[64 * 1024];
    std::memset(piece, 'k', sizeof piece);
    for (long long sent = 0; sent < BodySize;) {
        const ssize_t put = ::write(client, piece, size_t(std::min<long long>(sizeof piece, BodySize - sent)));
        if (put <= 0)
            break;
        // A write may take less than was offered, so only the bytes accepted are counted.
        sent += put;
    }
    ::close(client);
}

void BM_FetchLargeFileFromLoopback(benchmark::State& state)
{
    // QCoreApplication keeps references to these, and the benchmark function may be called more
    // than once, so they are static like the application.
    static int argc = 1;
    static char name[] = "update_fetch_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 4);
    // The port was left at 0, so the kernel picked a free one at bind; it is read back here for
    // the URL.
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const QString url = QStringLiteral("http://127.0.0.1:%1/big.kvx").arg(ntohs(address.sin_port));

    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("big.kvx"));
    double growth = 0;
    for (auto _ : state) {
        // The socket is already listening, so the fetch can connect even before the thread reaches
        // accept.
        std::thread server(serveOnce, listener);
        // Writing 5 resets the peak mark VmHWM to the present memory use. The temporary stream is
        // flushed and closed at the end of the statement, before the next reading.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKb("VmRSS:");
        CHttpFetch fetch(url, local, QString(), QString(), QString());
        const long peak = statusKb("VmHWM:");
        // Joined before the check, because leaving the loop with a joinable thread would terminate
        // the program.
        server.join();
        if (fetch.status() != CHttpFetch::Fetched || QFile(local).size() != BodySize) {
            state.SkipWithError("fetch failed");
            break;
        }
        // Both values are in kB: 30,000 before and a peak of 40,240 give 10 MB.
        growth = std::max(growth, (peak - before) / 1024.0);
        QFile::remove(local);
    }
    ::close(listener);
    state.counters["peak_growth_MB"] = growth;
    state.SetBytesProcessed(state.iterations() * BodySize);
}

}  // namespace

BENCHMARK(BM_FetchLargeFileFromLoopback)->Unit(benchmark::kMillisecond)->Iterations(3);
