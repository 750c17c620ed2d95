/*
 * Keeps the devices assigned to COM numbers in a process-wide map behind a mutex. setComDevice()
 * changes it, and comDevice() reads it or works out a default name. isUsableSerialDevice() tests a
 * path without using the map.
 */
#include "ComPortMap.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace serialport {

namespace {

std::mutex g_mutex;
std::map<int, std::string> g_devices;

}  // namespace

bool setComDevice(int comNumber, const std::string& devicePath)
{
    if (comNumber < 1)
        return false;
    std::lock_guard lock(g_mutex);
    if (devicePath.empty())
        g_devices.erase(comNumber);
    else
        g_devices[comNumber] = devicePath;
    return true;
}

std::string comDevice(int comNumber)
{
    if (comNumber < 1)
        return {};
    std::lock_guard lock(g_mutex);
    const auto it = g_devices.find(comNumber);
    if (it != g_devices.end())
        return it->second;
    return "/dev/ttyS" + std::to_string(comNumber - 1);
}

bool isUsableSerialDevice(const std::string& devicePath)
{
    if (devicePath.empty())
        return false;
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port
    // from becoming the controlling terminal.
    const int fd = ::open(devicePath.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios settings{};
    const bool usable = ::isatty(fd) && ::tcgetattr(fd, &settings) == 0;
    ::close(fd);
    return usable;
}

}  // namespace serialport
