// The exported functions: argument checks, then the channel table or the channel.
#include "Linvar.h"

#include "ChannelTable.h"
#include "ComPortMap.h"
#include "UnipChannel.h"
#include "UnipSection.h"

#include <ctime>

using linvar::ChannelTable;

namespace {

// Finds the channel and runs fn on it; an empty slot or a number outside the table gives
// UnipErrChannel without calling fn. The local shared pointer holds the channel until fn returns,
// even when another thread closes it meanwhile.
template <typename Fn>
int withChannel(int channel, Fn&& fn)
{
    const auto ch = ChannelTable::instance().find(channel);
    return ch ? fn(*ch) : UnipErrChannel;
}

}  // namespace

extern "C" {

// Goes by the device path the number maps to, not by the channel table, so a port this process has
// already opened is not looked up here.
LINVAR_API int UnipIsComAvailable(int comNumber)
{
    return serialport::isUsableSerialDevice(serialport::comDevice(comNumber)) ? 1 : 0;
}

LINVAR_API void UnipDefaultComParameter(sUnipComParameter* parameter)
{
    // A null pointer is ignored, since the function has no result to report it with.
    if (parameter)
        linvar::defaultComParameter(*parameter);
}

LINVAR_API int UnipReadIniUnipSection(int section, sUnipComParameter* parameter, const char* settingsPath)
{
    // The section is tested before the pointer: section 33 with a null parameter gives
    // UnipErrSection, not UnipErrValue.
    if (section < 1 || section > 32)
        return UnipErrSection;
    return parameter ? linvar::readUnipSection(section, *parameter, settingsPath) : UnipErrValue;
}

LINVAR_API int UnipWriteIniUnipSection(int section, const sUnipComParameter* parameter, const char* settingsPath)
{
    if (section < 1 || section > 32)
        return UnipErrSection;
    return parameter ? linvar::writeUnipSection(section, *parameter, settingsPath) : UnipErrValue;
}

LINVAR_API int UnipOpenCom(int comNumber)
{
    return ChannelTable::instance().open(comNumber);
}

LINVAR_API int UnipCloseCom(int channel)
{
    return ChannelTable::instance().close(channel);
}

LINVAR_API int UnipGetErrorState(int channel)
{
    return withChannel(channel, [](auto& ch) { return ch.errorState(); });
}

LINVAR_API int UnipGetComParameter(int channel, sUnipComParameter* parameter)
{
    // The pointer is tested inside the lambda, so a bad channel number is reported ahead of a null
    // parameter.
    return withChannel(channel, [&](auto& ch) { return parameter ? ch.getComParameter(*parameter) : UnipErrValue; });
}

LINVAR_API int UnipSetComParameter(int channel, const sUnipComParameter* parameter)
{
    return withChannel(channel, [&](auto& ch) { return parameter ? ch.setComParameter(*parameter) : UnipErrValue; });
}

LINVAR_API int UnipSendShortPoll(int channel, int address)
{
    return withChannel(channel, [&](auto& ch) { return ch.sendShortPoll(address); });
}

LINVAR_API int UnipSendConfig7D(int channel, int address, const sUnipConfig7D* config)
{
    return withChannel(channel, [&](auto& ch) { return config ? ch.sendConfig7D(address, *config) : UnipErrValue; });
}

LINVAR_API int UnipSendTimeSync(int channel, int address)
{
    return withChannel(channel, [&](auto& ch) {
        // The clock is read only once the channel is found, so the telegram carries the local time
        // of this call. localtime_r fills the caller's own record; localtime would share one
        // static buffer between threads that serve different channels.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return ch.sendTimeSync(address, local);
    });
}

LINVAR_API int UnipSendUser7F(int channel, int address, int length, const uint8_t* data)
{
    // Length and data pass on as they come; this level checks only the channel.
    return withChannel(channel, [&](auto& ch) { return ch.sendUser7F(address, length, data); });
}

LINVAR_API int ISPSendU(int channel)
{
    return withChannel(channel, [](auto& ch) { return ch.ispSendU(); });
}

LINVAR_API int ISPSendHex(int channel, int recordType, int address, const char* dataText)
{
    return withChannel(channel, [&](auto& ch) { return ch.ispSendHex(recordType, address, dataText); });
}

LINVAR_API int UnipEvaluate(int channel, uint8_t* data, sUnipTeleInfo* info)
{
    return withChannel(channel, [&](auto& ch) { return ch.evaluate(data, info); });
}

LINVAR_API int UnipSetTeleReceiveProc(int channel, intptr_t userValue, UnipTeleReceiveProc callback)
{
    return withChannel(channel, [&](auto& ch) { return ch.setTeleReceiveProc(userValue, callback); });
}

LINVAR_API int UnipSetComDevice(int comNumber, const char* devicePath)
{
    // Null turns into an empty text first, because a C++ string must not be built from a null
    // pointer. Both mean the default device.
    return serialport::setComDevice(comNumber, devicePath ? devicePath : "") ? 0 : UnipErrValue;
}

LINVAR_API int UnipReadComDevices(const char* settingsPath)
{
    return linvar::readComDevices(settingsPath);
}

LINVAR_API void UnipSetMinTimerResolution(int milliseconds)
{
    linvar::setMinTimerResolution(milliseconds);
}

LINVAR_API const char* ModuleVersion(void)
{
    // A literal with static lifetime: callers may keep the pointer but must not free it.
    return "1.0.0";
}

}  // extern "C"
