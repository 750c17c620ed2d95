/*
 * Keeps one small record per device that links a running panel process to its memory folder. The
 * panel writes its process id and folder with announceMemory and removes the record with
 * withdrawMemory; announcedMemory reads it back and checks owner and process first. The three meet
 * at the same file because recordPath derives its name from the resolved device path.
 */
#include "PanelAnnouncement.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace panel {

namespace {

// The same device however the settings name it (a link to the pty, "/dev/./pts/5").
std::string canonicalDevice(const std::string& devicePath)
{
    std::error_code ec;
    // A path that does not resolve is used as text, so a link leads to the same record as its
    // device only while that device exists.
    const fs::path resolved = fs::canonical(devicePath, ec);
    return ec ? fs::path(devicePath).lexically_normal().string() : resolved.string();
}

fs::path recordPath(const std::string& devicePath)
{
    std::string name = canonicalDevice(devicePath);
    // "/dev/pts/5" becomes "dev_pts_5.panel", a single file name without subfolders.
    while (!name.empty() && name.front() == '/')
        name.erase(name.begin());
    for (char& c : name)
        if (c == '/')
            c = '_';
    return fs::path(announcementFolder()) / (name + ".panel");
}

bool processLives(long pid)
{
    // Signal 0 only tests for existence, and EPERM means the process exists under another user.
    // Zero and negative ids would address process groups.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

std::string announcementFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/vistrel/panels";
    return "/tmp/vistrel-" + std::to_string(::getuid()) + "/panels";
}

bool announceMemory(const std::string& devicePath, const std::string& memoryFolder)
{
    const fs::path record = recordPath(devicePath);
    std::error_code ec;
    fs::create_directories(record.parent_path(), ec);
    // The folders a user's panels use are that user's to know.
    ::chmod(record.parent_path().parent_path().c_str(), 0700);
    // Written aside and renamed, so a reader does not meet a half-written record.
    const fs::path partial = record.string() + ".part";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << ::getpid() << '\n' << fs::absolute(memoryFolder, ec).lexically_normal().string() << '\n';
        if (!out.flush())
            return false;
    }
    fs::rename(partial, record, ec);
    return !ec;
}

void withdrawMemory(const std::string& devicePath)
{
    std::error_code ec;
    fs::remove(recordPath(devicePath), ec);
}

std::string announcedMemory(const std::string& devicePath)
{
    if (devicePath.empty())
        return {};
    const fs::path record = recordPath(devicePath);
    // In /tmp someone else may have laid a record; only our own counts.
    struct stat info {};
    if (::stat(record.c_str(), &info) != 0 || info.st_uid != ::getuid())
        return {};
    std::ifstream in(record);
    long pid = 0;
    std::string folder;
    if (!(in >> pid) || !processLives(pid))
        return {};
    // Skips the newline behind the process id; otherwise getline would return an empty folder.
    in.ignore(1);
    std::getline(in, folder);
    return folder;
}

}  // namespace panel
