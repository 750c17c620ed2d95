#pragma once
// Line settings as text: the connection text "ASYNC/COM:<n>,speed=<baud>,frame=<bits><parity><stop>,flow=NONE"
// and its parts, turned into values a termios port can take.
#include <optional>
#include <string_view>

namespace serialport {

struct Frame {
    int dataBits = 8;    // 7 or 8
    char parity = 'N';   // 'N', 'E' or 'O'
    int stopBits = 1;    // 1 or 2
};

struct Connection {
    int comNumber = 0;
    int speed = 9600;
    Frame frame;
};

// "8E1", "7n2": data bits 7 or 8, parity N/E/O (any case), stop bits 1 or 2.
std::optional<Frame> parseFrame(std::string_view text);
// Only the speeds termios names; anything else is refused.
bool isSupportedSpeed(int speed);
// Keys are case-blind; speed and frame are optional, flow may only be NONE.
std::optional<Connection> parseConnection(std::string_view text);

}  // namespace serialport
