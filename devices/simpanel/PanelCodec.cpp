/*
 * Builds panel telegrams and takes them apart again, in a BINARY and an ASCII variant. binary()
 * and ascii() keep a running XOR and SUM while they append characters, and the SUM also covers the
 * XOR check. takeTelegram works on a buffer that its caller keeps filling: it finds a start
 * character, lets Reader try both variants and removes what was consumed. Reader hands 1, 0 or -1
 * up from its character reads, so an incomplete telegram stays in the buffer and is parsed afresh
 * next time.
 */
#include "PanelCodec.h"

#include <algorithm>
#include <cstdio>

namespace panel {

std::string hexPair(int value)
{
    char text[3];
    // The mask keeps the text to two digits, which with the terminator fill the buffer: 0x123
    // gives "23".
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

Bytes binary(std::uint8_t start, const Bytes& body)
{
    Bytes out{start};
    std::uint8_t x = start, s = start;
    auto put = [&](std::uint8_t c) {
        out.push_back(c);
        // A doubled character counts once in the checks, and a check byte equal to the start
        // character is doubled too.
        if (c == start)
            out.push_back(c);
        x ^= c;
        s = static_cast<std::uint8_t>(s + c);
    };
    for (const std::uint8_t c : body)
        put(c);
    // Copied because put() changes both checks. With start 02 and body 21 the XOR is 23 and the
    // SUM 02+21+23 = 46, so 02 21 23 46 goes out.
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
    // The digits are made once before the loop starts, so the XOR stays fixed while they enter the
    // SUM.
    for (const char c : hexPair(x))
        put(c);
    for (const char c : hexPair(s))
        put(c);
    out.push_back(ETX);
    return out;
}

Bytes binaryUser(std::uint8_t start, int address, const Bytes& data)
{
    // Sized at once: growing a three-byte vector here trips a false -Warray-bounds in GCC 12.
    Bytes body(3 + data.size());
    body[0] = static_cast<std::uint8_t>(address + 0x20);
    body[1] = 0x7F;
    body[2] = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), body.begin() + 3);
    return binary(start, body);
}

Bytes asciiUserHex(std::uint8_t start, int address, const Bytes& data)
{
    // The length counts characters, not bytes: three data bytes are announced as "06".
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

namespace {

bool isStart(std::uint8_t c) { return c == Master || c == Slave; }

bool isHexDigit(std::uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Expects a checked hex digit; setting bit 0x20 makes 'B' and 'b' both give 11.
int hexDigit(std::uint8_t c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Reads one telegram from the start of `b`: 1 with `used` set, 0 incomplete, -1 invalid.
class Reader {
public:
    Reader(const Bytes& b, bool ascii) : m_b(b), m_ascii(ascii), m_start(b[0]), m_x(b[0]), m_s(b[0]) {}

    int parse(Telegram* t, size_t* used)
    {
        t->ascii = m_ascii;
        t->start = m_start;
        t->data.clear();
        std::uint8_t a = 0;
        if (int r = field(a, true); r <= 0)
            return r;
        t->address = m_ascii ? a : a - 0x20;
        if (!m_ascii && a < 0x20)
            return -1;
        std::uint8_t c = 0;
        if (int r = raw(c, true); r <= 0)
            return r;
        const std::uint8_t poll = m_ascii ? ETX : ENQ;
        // A poll has no checks, and in ASCII this character is already the closing ETX, hence
        // done() and not finish().
        if (c == poll) {
            t->kind = Telegram::Poll;
            return done(used);
        }
        if (c == ACK || c == NAK || c == EOT) {
            t->kind = c == ACK ? Telegram::Ack : c == NAK ? Telegram::Nak : Telegram::Eot;
            return finish(used);
        }
        std::uint8_t command = c;
        if (m_ascii) {
            // The command travels as a hex pair like any field.
            std::uint8_t low = 0;
            if (!isHexDigit(c))
                return -1;
            if (int r = raw(low, true); r <= 0)
                return r;
            if (!isHexDigit(low))
                return -1;
            command = std::uint8_t(hexDigit(c) << 4 | hexDigit(low));
        }
        // 7D and 7E carry nine fields without a length, while 7F states its own count, which may
        // be 0.
        int count = 9;
        if (command == 0x7D || command == 0x7E) {
            t->kind = command == 0x7D ? Telegram::Config : Telegram::Time;
        } else if (command == 0x7F) {
            t->kind = Telegram::User;
            std::uint8_t n = 0;
            if (int r = field(n, true); r <= 0)
                return r;
            count = n;
        } else {
            return -1;
        }
        for (int i = 0; i < count; ++i) {
            std::uint8_t v = 0;
            // ASCII user data come raw (sub-variant ASCII), fields as hex pairs.
            const int r = (m_ascii && t->kind == Telegram::User) ? raw(v, true) : field(v, true);
            if (r <= 0)
                return r;
            t->data.push_back(v);
        }
        // Saved before the check itself is read. The received XOR then joins the SUM, which covers
        // it; the received SUM joins neither.
        const std::uint8_t x = m_x;
        std::uint8_t got = 0;
        if (int r = field(got, false, true); r <= 0)
            return r;
        if (got != x)
            return -1;
        const std::uint8_t s = m_s;
        if (int r = field(got, false); r <= 0)
            return r;
        if (got != s)
            return -1;
        return finish(used);
    }

private:
    // An ASCII telegram ends with ETX.
    int finish(size_t* used)
    {
        if (m_ascii) {
            std::uint8_t etx = 0;
            if (int r = raw(etx, false); r <= 0)
                return r;
            if (etx != ETX)
                return -1;
        }
        return done(used);
    }
    int done(size_t* used)
    {
        *used = m_i;
        return 1;
    }
    // One character as it stands on the line (a doubled start character once in BINARY);
    // `fold` adds it to both checks, `sumOnly` to the SUM alone.
    int raw(std::uint8_t& c, bool fold, bool sumOnly = false)
    {
        if (m_i >= m_b.size())
            return 0;
        c = m_b[m_i++];
        if (!m_ascii && c == m_start) {
            // At the end of the buffer the second half of a doubled start character may still
            // arrive, so this waits. A single one inside a telegram makes it invalid.
            if (m_i >= m_b.size())
                return 0;
            if (m_b[m_i] != m_start)
                return -1;
            ++m_i;
        }
        if (fold && !sumOnly)
            m_x ^= c;
        if (fold || sumOnly)
            m_s = std::uint8_t(m_s + c);
        return 1;
    }
    int field(std::uint8_t& v, bool fold, bool sumOnly = false)
    {
        if (!m_ascii)
            return raw(v, fold, sumOnly);
        std::uint8_t hi = 0, lo = 0;
        if (int r = raw(hi, fold, sumOnly); r <= 0)
            return r;
        if (int r = raw(lo, fold, sumOnly); r <= 0)
            return r;
        if (!isHexDigit(hi) || !isHexDigit(lo))
            return -1;
        v = std::uint8_t(hexDigit(hi) << 4 | hexDigit(lo));
        return 1;
    }

    const Bytes& m_b;
    bool m_ascii;
    std::uint8_t m_start;
    std::uint8_t m_x, m_s;
    size_t m_i = 1;
};

}  // namespace

int takeTelegram(Bytes& buffer, Telegram* telegram)
{
    size_t skip = 0;
    while (skip < buffer.size() && !isStart(buffer[skip]))
        ++skip;
    // Noise is reported by itself, even when a full telegram follows it; the next call takes that
    // one.
    if (skip > 0) {
        buffer.erase(buffer.begin(), buffer.begin() + long(skip));
        return -1;
    }
    if (buffer.size() < 2)
        return 0;
    bool incomplete = false;
    // For 02 30 31 06 03, BINARY fails because 31 is no command, and ASCII reads an Ack from
    // address 1. While the final 03 is missing, ASCII reports incomplete and nothing is dropped.
    for (const bool ascii : {false, true}) {
        size_t used = 0;
        Telegram t;
        const int r = Reader(buffer, ascii).parse(&t, &used);
        if (r == 1) {
            *telegram = std::move(t);
            buffer.erase(buffer.begin(), buffer.begin() + long(used));
            return 1;
        }
        incomplete = incomplete || r == 0;
    }
    if (incomplete)
        return 0;
    // More characters cannot help either variant, so the start character goes and the next call
    // searches on behind it.
    buffer.erase(buffer.begin());
    return -1;
}

int intelHexChecksum(const std::string& digits)
{
    int sum = 0;
    // Sums whole pairs; an odd last digit is left out.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        sum += std::stoi(digits.substr(i, 2), nullptr, 16);
    // Line and checksum add up to 0 modulo 256: "02000004" sums to 06 and gives FA. The outer mask
    // turns 0x100 into 0 when the sum is 0.
    return (0x100 - (sum & 0xFF)) & 0xFF;
}

}  // namespace panel
