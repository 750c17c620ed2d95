// simpanel: our simulated panel on a TCP port, for downloads and uploads over "Ethernet",
// or on a pseudo-terminal for downloads and uploads over a COM port.
//   simpanel [--port N] [--folder DIR] [--address A] [--fail-at N]
//   simpanel --pty [--folder DIR] [--station N] [--type N]
#include "PtyArguments.h"
#include "SerialPanel.h"
#include "SimPanelServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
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
    std::fprintf(stderr, "usage: simpanel [--port N] [--folder DIR] [--address A] [--fail-at N]\n"
                         "       simpanel --pty [--folder DIR] [--station N] [--type N]\n");
    return 2;
}

// The panel on a pseudo-terminal: the program's COM port is mapped to the printed device
// in the section [ComPorts] of its settings file (COM1=/dev/pts/N).
int runOnPty(int argc, char** argv)
{
    SerialPanel::Options options;
    options.folder = defaultFolder();
    setPanelType(&options, 0x51);
    std::string error;
    if (!parsePtyArguments(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        std::fprintf(stderr, "simpanel: %s\n", error.c_str());
        return usage();
    }
    SerialPanel panel;
    if (!panel.start(options, &error)) {
        std::fprintf(stderr, "simpanel: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", panel.devicePath().c_str());
    std::fprintf(stderr, "simpanel: %s (type 0x%02x) at station %d on %s, panel memory in %s\n",
                 options.modelName.c_str(), options.panelType, options.address, panel.devicePath().c_str(),
                 options.folder.c_str());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop)
        ::usleep(100000);
    panel.stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--pty") == 0)
            return runOnPty(argc, argv);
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
