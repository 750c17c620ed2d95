/*
 * Turns a connection text into a Connection and refuses the whole text at the first part it does
 * not accept. parseConnection() strips the prefix, takes the COM number and then walks the
 * key=value parts, handing the values to parseNumber(), isSupportedSpeed() and parseFrame(). No
 * state is kept between calls.
 */
#include "LineSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace serialport {

namespace {

bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::toupper is undefined for negative values, hence the casts to unsigned char.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::optional<int> parseNumber(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "9600x", " 9600", "+9600", "" and a value too large for
    // int all fail. A minus sign is accepted, so callers check the range.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<Frame> parseFrame(std::string_view text)
{
    if (text.size() != 3)
        return std::nullopt;
    Frame frame;
    if (text[0] != '7' && text[0] != '8')
        return std::nullopt;
    frame.dataBits = text[0] - '0';
    frame.parity = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    if (frame.parity != 'N' && frame.parity != 'E' && frame.parity != 'O')
        return std::nullopt;
    if (text[2] != '1' && text[2] != '2')
        return std::nullopt;
    frame.stopBits = text[2] - '0';
    return frame;
}

bool isSupportedSpeed(int speed)
{
    static constexpr int speeds[] = {50,   75,   110,  134,   150,   200,   300,    600,   1200,
                                     1800, 2400, 4800, 9600,  19200, 38400, 57600, 115200, 230400};
    return std::find(std::begin(speeds), std::end(speeds), speed) != std::end(speeds);
}

std::optional<Connection> parseConnection(std::string_view text)
{
    constexpr std::string_view prefix = "ASYNC/COM:";
    if (text.size() < prefix.size() || !sameText(text.substr(0, prefix.size()), prefix))
        return std::nullopt;
    text.remove_prefix(prefix.size());
    Connection connection;
    bool first = true;
    // The test of first forces one pass on an empty rest, so that "ASYNC/COM:" fails for want of a
    // number instead of returning COM 0.
    while (!text.empty() || first) {
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        // A comma at the very end leaves nothing to read and is accepted; an empty part between
        // two commas has no '=' and is refused.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (first) {
            const auto com = parseNumber(part);
            if (!com || *com < 1)
                return std::nullopt;
            connection.comNumber = *com;
            first = false;
            continue;
        }
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = part.substr(0, eq);
        const std::string_view value = part.substr(eq + 1);
        if (sameText(key, "speed")) {
            const auto speed = parseNumber(value);
            if (!speed || !isSupportedSpeed(*speed))
                return std::nullopt;
            // A repeated key overwrites the earlier value: "speed=9600,speed=1200" gives 1200.
            connection.speed = *speed;
        } else if (sameText(key, "frame")) {
            const auto frame = parseFrame(value);
            if (!frame)
                return std::nullopt;
            connection.frame = *frame;
        } else if (sameText(key, "flow")) {
            // Flow is only checked, not stored, as a Connection has no field for it.
            if (!sameText(value, "NONE"))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return connection;
}

}  // namespace serialport
