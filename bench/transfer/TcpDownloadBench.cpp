// 8 MiB of .VDD files downloaded over TCP to the simulated panel on loopback, cycle by
// cycle as the progress window's worker drives it (target: under 2 s).
#include "SimPanelServer.h"
#include "TcpPanelLink.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

// Times the download of eight generated files over TCP to a panel server that runs on loopback in
// the same process. The files and the server are made once, before the loop; each iteration opens
// a new link and calls its cycle until the result reaches the total or turns negative. The server
// is stopped before the directory tree is removed.
static void BM_DownloadEightMiBOverTcp(benchmark::State& state)
{
    // The process id keeps two benchmarks running at once out of each other's files.
    const fs::path root = fs::temp_directory_path() / ("vistrel-tcp-bench-" + std::to_string(::getpid()));
    const fs::path project = root / "project";
    const fs::path panel = root / "panel";
    fs::create_directories(project);
    // A fixed seed gives the same file contents in each run, so timings can be compared.
    std::mt19937 random(7);
    // Eight areas of 1 MiB each.
    for (int i = 0; i < 8; ++i) {
        std::vector<char> bytes(1 << 20);
        for (char& b : bytes)
            b = char(random());
        std::ofstream(project / ("AREA" + std::to_string(i) + ".VDD"), std::ios::binary).write(bytes.data(),
                                                                                             std::streamsize(bytes.size()));
    }
    SimPanelServer server;
    SimPanelServer::Options options;
    options.folder = panel.string();
    if (!server.start(options)) {
        state.SkipWithError("cannot listen on loopback");
        return;
    }
    for (auto _ : state) {
        int startResult = 0;
        auto link = TcpPanelLink::download("127.0.0.1", server.port(), project.string(), 0, &startResult);
        int total = 0, sub = 0, result = 0;
        std::string status;
        do
            result = link->cycle(&total, &status, &sub);
        while (result >= 0 && result < total);
        // The loop also ends on a negative result or one above the total; only an exact match
        // counts as a complete download.
        if (result != total)
            state.SkipWithError("download failed");
    }
    server.stop();
    fs::remove_all(root);
}
BENCHMARK(BM_DownloadEightMiBOverTcp)->Unit(benchmark::kMillisecond)->Iterations(3);
