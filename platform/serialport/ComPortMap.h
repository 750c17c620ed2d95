#pragma once
// Which device a COM number stands for. Settings name the device of a COM number;
// one that is not named is the n-th on-board port (COM1 is /dev/ttyS0).
#include <string>

namespace serialport {

// An empty path forgets the COM number's own device. False for a COM number below 1.
bool setComDevice(int comNumber, const std::string& devicePath);
// "" for a COM number below 1.
std::string comDevice(int comNumber);

// A device opened for a moment, without reading or writing: true when it is a terminal
// that takes line settings and no one holds it exclusively.
bool isUsableSerialDevice(const std::string& devicePath);

}  // namespace serialport
