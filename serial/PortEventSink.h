#pragma once
// Receiver of a serial port's seven events; every handler does nothing until overridden.
#include "SerialPort.h"

namespace linvar {

class PortEventSink {
public:
    virtual ~PortEventSink() = default;

    virtual void onPortReady() {}    // 1
    virtual void onDataWaiting() {}  // 2
    virtual void onSent() {}         // 4
    virtual void onModemStatus() {}  // 8
    virtual void onPortLost() {}     // 16
    virtual void onLineError() {}    // 32
    virtual void onBreak() {}        // 64

    // Registers all seven handlers on the port with this sink as the user value.
    int attachTo(serialport::SerialPort& port);
};

}  // namespace linvar
