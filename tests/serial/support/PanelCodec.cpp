/*
 * Builds telegrams as byte vectors, in a binary and an ASCII form. The user telegrams lay out
 * address, 7F, length and data, then hand that body to binary or ascii, which add the start byte,
 * an XOR check and a sum check. Both checks start from the start byte, and the XOR check counts in
 * the sum, so it must go out first. Replies carry no checks.
 */
#include "PanelCodec.h"

#include <cstdio>

namespace panel {

std::string hexPair(int value)
{
    char text[3];
    // The mask keeps the result to two digits, which is what text has room for: -1 gives FF.
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

Bytes binary(std::uint8_t start, const Bytes& body)
{
    Bytes out{start};
    std::uint8_t x = start, s = start;
    auto put = [&](std::uint8_t c) {
        out.push_back(c);
        // A byte equal to start is sent twice but counts once in both checks. The check bytes pass
        // through here too.
        if (c == start)
            out.push_back(c);
        x ^= c;
        s = static_cast<std::uint8_t>(s + c);
    };
    for (const std::uint8_t c : body)
        put(c);
    const std::uint8_t xorCheck = x;
    put(xorCheck);
    const std::uint8_t sumCheck = s;
    put(sumCheck);
    return out;
}

Bytes ascii(std::uint8_t start, const std::string& body)
{
    Bytes out{start};
    std::uint8_t x = start, s = start;
    auto put = [&](char ch) {
        const auto c = static_cast<std::uint8_t>(ch);
        out.push_back(c);
        x ^= c;
        s = static_cast<std::uint8_t>(s + c);
    };
    for (const char c : body)
        put(c);
    // hexPair runs once before the loop, so the digits stay fixed while put changes x.
    for (const char c : hexPair(x))
        put(c);
    for (const char c : hexPair(s))
        put(c);
    out.push_back(ETX);
    return out;
}

Bytes binaryUser(std::uint8_t start, int address, const Bytes& data)
{
    Bytes body{static_cast<std::uint8_t>(address + 0x20), 0x7F, static_cast<std::uint8_t>(data.size())};
    body.insert(body.end(), data.begin(), data.end());
    return binary(start, body);
}

Bytes asciiUserHex(std::uint8_t start, int address, const Bytes& data)
{
    // The length counts hex characters, not bytes: 3 data bytes give 06.
    std::string body = hexPair(address) + "7F" + hexPair(static_cast<int>(2 * data.size()));
    for (const std::uint8_t b : data)
        body += hexPair(b);
    return ascii(start, body);
}

Bytes binaryReply(std::uint8_t start, int address, std::uint8_t control)
{
    return {start, static_cast<std::uint8_t>(address + 0x20), control};
}

Bytes asciiReply(std::uint8_t start, int address, std::uint8_t control)
{
    const std::string a = hexPair(address);
    return {start, static_cast<std::uint8_t>(a[0]), static_cast<std::uint8_t>(a[1]), control, ETX};
}

// Two's complement of the byte sum: 0300300002337A adds up to E2 and gives 1E. The outer mask
// turns 100 into 00 when the sum's low byte is zero.
int intelHexChecksum(const std::string& digits)
{
    int sum = 0;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        sum += std::stoi(digits.substr(i, 2), nullptr, 16);
    return (0x100 - (sum & 0xFF)) & 0xFF;
}

}  // namespace panel
