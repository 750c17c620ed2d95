/*
 * Turns a port's plain function callbacks into virtual calls on a sink. attachTo registers one
 * instance of forward for each event and passes the sink as user value; forward casts it back and
 * calls its handler.
 */
#include "PortEventSink.h"

namespace linvar {

namespace {

template <void (PortEventSink::*Handler)()>
void forward(int, void* user)
{
    (static_cast<PortEventSink*>(user)->*Handler)();
}

}  // namespace

int PortEventSink::attachTo(serialport::SerialPort& port)
{
    using serialport::SerialPort;
    const struct {
        unsigned event;
        SerialPort::EventHandler handler;
    } handlers[] = {
        {serialport::EventReady, &forward<&PortEventSink::onPortReady>},
        {serialport::EventReceived, &forward<&PortEventSink::onDataWaiting>},
        {serialport::EventSent, &forward<&PortEventSink::onSent>},
        {serialport::EventModemStatus, &forward<&PortEventSink::onModemStatus>},
        {serialport::EventLost, &forward<&PortEventSink::onPortLost>},
        {serialport::EventLineError, &forward<&PortEventSink::onLineError>},
        {serialport::EventBreak, &forward<&PortEventSink::onBreak>},
    };
    for (const auto& h : handlers) {
        // this is passed as PortEventSink*, the type forward casts back to; a derived pointer
        // could differ in address. The first failure ends the loop, and earlier registrations
        // stay.
        const int result = port.registerEventHandler(h.event, h.handler, this);
        if (result < 0)
            return result;
    }
    return 0;
}

}  // namespace linvar
