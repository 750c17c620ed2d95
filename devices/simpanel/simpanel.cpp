// simpanel: our simulated panel on a TCP port, for downloads and uploads over "Ethernet".
//   simpanel [--port N] [--folder DIR] [--address A] [--fail-at N]
#include "SimPanelServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

std::string defaultFolder()
{
    if (const char* dir = std::getenv("VISTREL_PANEL_DIR"); dir && *dir)
        return dir;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/vistrel/panel";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/tmp") + "/.local/share/vistrel/panel";
}

int usage()
{
    std::fprintf(stderr, "usage: simpanel [--port N] [--folder DIR] [--address A] [--fail-at N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    SimPanelServer::Options options;
    options.folder = defaultFolder();
    options.port = 47110;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        if (arg == "--port")
            options.port = std::atoi(value);
        else if (arg == "--folder")
            options.folder = value;
        else if (arg == "--address")
            options.address = value;
        else if (arg == "--fail-at")
            options.failAtFrame = std::atoi(value);
        else
            return usage();
    }
    SimPanelServer server;
    std::string error;
    if (!server.start(options, &error)) {
        std::fprintf(stderr, "simpanel: %s\n", error.c_str());
        return 1;
    }
    std::printf("simpanel: listening on %s:%d, panel memory in %s\n", options.address.c_str(), server.port(),
                options.folder.c_str());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop)
        ::usleep(100000);
    server.stop();
    return 0;
}
