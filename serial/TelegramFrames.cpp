/*
 * Builds complete telegrams in a caller's buffer. The build functions drive a FrameWriter in wire
 * order: begin, address, fields, checks, end character. Each character passes through put, which
 * updates both checks, so the order of calls decides what the checks cover. An overflow is only
 * remembered and comes out in finish. Intel-HEX lines have their own checksum and are written
 * directly, after their length has been checked.
 */
#include "TelegramFrames.h"

#include <cstring>

namespace linvar {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

std::uint8_t bcd(int value)
{
    // 47 becomes 0x47; a value that does not fit two digits becomes 0.
    if (value < 0 || value > 99)
        return 0;
    return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10));
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The text of a 4-character frame field, only when it is terminated inside the field.
bool frameIs(const char (&frame)[4], const char* text)
{
    return frame[3] == '\0' && std::strcmp(frame, text) == 0;
}

}  // namespace

FrameWriter::FrameWriter(std::uint8_t* out, int capacity, FrameStyle style)
    : m_out(out), m_capacity(capacity), m_style(style)
{
}

void FrameWriter::store(std::uint8_t c)
{
    // Writing stops at the capacity, but the flag stays set until begin, so the builders need no
    // test after each character.
    if (m_length >= m_capacity) {
        m_overflow = true;
        return;
    }
    m_out[m_length++] = c;
}

void FrameWriter::begin()
{
    m_length = 0;
    m_overflow = false;
    // Stored directly and not through put, which would double it in BINARY.
    store(m_style.start);
    m_xor = m_style.start;
    m_sum = m_style.start;
}

void FrameWriter::put(std::uint8_t c)
{
    store(c);
    // Only the stored copy is doubled, which sets a data byte apart from the start of a telegram;
    // the checks below count it once.
    if (m_style.binary && c == m_style.start)
        store(c);
    m_xor ^= c;
    m_sum = static_cast<std::uint8_t>(m_sum + c);
}

void FrameWriter::putField(std::uint8_t b)
{
    if (m_style.binary) {
        put(b);
        return;
    }
    put(static_cast<std::uint8_t>(HexDigits[b >> 4]));
    put(static_cast<std::uint8_t>(HexDigits[b & 0x0F]));
}

void FrameWriter::putAddress(int address)
{
    const auto a = static_cast<std::uint8_t>(address);
    // The highest station address, 223, gives 0xFF, the last value that fits the byte.
    putField(m_style.binary ? static_cast<std::uint8_t>(a + 0x20) : a);
}

void FrameWriter::putChecks()
{
    const std::uint8_t x = m_xor;
    putField(x);
    // Read only after the XOR field has gone through put, because SUM covers that field too. After
    // 0x02 and 0x21 in BINARY, XOR is 0x23 and SUM is 0x23 + 0x23 = 0x46.
    const std::uint8_t s = m_sum;
    putField(s);
}

int FrameWriter::finish() const
{
    return m_overflow ? UnipErrLength : m_length;
}

FrameStyle frameStyle(std::uint8_t start, char variant)
{
    return FrameStyle{start, variant == 'B'};
}

int buildShortPoll(std::uint8_t* out, int capacity, FrameStyle style, int address)
{
    FrameWriter w(out, capacity, style);
    w.begin();
    w.putAddress(address);
    // A short poll carries no checks. For station 1 a master sends 02 21 05 in BINARY, and 02, the
    // digits "01" and 03 in ASCII.
    w.put(style.binary ? ENQ : ETX);
    return w.finish();
}

int buildReply(std::uint8_t* out, int capacity, FrameStyle style, int address, std::uint8_t control)
{
    FrameWriter w(out, capacity, style);
    w.begin();
    w.putAddress(address);
    w.put(control);
    if (!style.binary)
        w.put(ETX);
    return w.finish();
}

int buildFields(std::uint8_t* out, int capacity, FrameStyle style, int address, std::uint8_t command,
                const std::uint8_t (&fields)[9])
{
    FrameWriter w(out, capacity, style);
    w.begin();
    w.putAddress(address);
    w.putField(command);
    for (const std::uint8_t b : fields)
        w.putField(b);
    w.putChecks();
    if (!style.binary)
        w.put(ETX);
    return w.finish();
}

int buildUser(std::uint8_t* out, int capacity, FrameStyle style, char sendSubVariant, int address, int length,
              const std::uint8_t* data)
{
    // Hex pairs double the data on the line, so the limit is 127 bytes: 2 * 127 = 254 still fits
    // the one-byte length field. BINARY ignores the sub-variant.
    const bool hexData = !style.binary && sendSubVariant == 'T';
    if (length < 0 || length > (hexData ? MaxUserLengthHexPairs : MaxUserLength) || (length > 0 && !data))
        return UnipErrLength;
    FrameWriter w(out, capacity, style);
    w.begin();
    w.putAddress(address);
    w.putField(CmdUser);
    w.putField(static_cast<std::uint8_t>(hexData ? 2 * length : length));
    for (int i = 0; i < length; ++i) {
        if (style.binary || hexData)
            w.putField(data[i]);
        else
            w.put(data[i]);
    }
    w.putChecks();
    if (!style.binary)
        w.put(ETX);
    return w.finish();
}

bool configFields(const sUnipConfig7D& config, std::uint8_t (&fields)[9])
{
    static constexpr struct {
        int baud;
        std::uint8_t code;
    } codes[] = {{50, 1},   {110, 2},   {300, 3},    {600, 4},    {1200, 5},   {2400, 6},
                 {4800, 7}, {9600, 8}, {19200, 9}, {38400, 10}, {57600, 11}, {115200, 12}};
    int baudCode = -1;
    // Small numbers are taken as codes. They cannot be mistaken for rates, since the lowest rate
    // in the table is 50.
    if (config.baudRate >= 0 && config.baudRate <= 12)
        baudCode = config.baudRate;
    for (const auto& entry : codes)
        if (entry.baud == config.baudRate)
            baudCode = entry.code;
    if (baudCode < 0)
        return false;
    std::uint8_t frameCode = 0;
    if (frameIs(config.frame, "7E2"))
        frameCode = 1;
    else if (frameIs(config.frame, "8E1"))
        frameCode = 2;
    else
        return false;
    const std::uint8_t f[9] = {config.config1, config.config2, config.config3, static_cast<std::uint8_t>(baudCode),
                               frameCode, config.config4, 0, 0, 0};
    std::memcpy(fields, f, sizeof f);
    return true;
}

void timeFields(const std::tm& time, std::uint8_t (&fields)[9])
{
    // tm counts months from 0 and years from 1900: a tm_year of 124 gives 2024, then 24, sent as
    // 0x24.
    const std::uint8_t f[9] = {0,
                               bcd(time.tm_mday),
                               bcd(time.tm_mon + 1),
                               bcd((time.tm_year + 1900) % 100),
                               bcd(time.tm_hour),
                               bcd(time.tm_min),
                               bcd(time.tm_sec),
                               0,
                               0};
    std::memcpy(fields, f, sizeof f);
}

std::uint8_t hexValue(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    // 'A' is 0x41, less 7 is 0x3A, and the low four bits give 10; 'a' reaches 0x5A and the same
    // 10.
    return static_cast<std::uint8_t>((c - 7) & 0x0F);
}

int buildIspHex(std::uint8_t* out, int capacity, int recordType, int address, const char* dataText)
{
    if (!dataText || recordType < 0 || recordType > 0xFF || address < 0 || address > 0xFFFF)
        return UnipErrLength;
    const size_t textLength = std::strlen(dataText);
    if (textLength > 2 * MaxIspDataBytes || textLength % 2 != 0)
        return UnipErrLength;
    for (size_t i = 0; i < textLength; ++i)
        if (!isHexDigit(dataText[i]))
            return UnipErrLength;
    const int count = static_cast<int>(textLength / 2);
    // Colon, count, address, type, data and checksum; 16 data bytes make 43 characters. The writes
    // below are not bounds-checked, so this test must come before them.
    const int length = 1 + 2 + 4 + 2 + static_cast<int>(textLength) + 2;
    if (length > capacity)
        return UnipErrLength;

    int n = 0;
    auto hex = [&](unsigned value, int digits) {
        for (int d = digits - 1; d >= 0; --d)
            out[n++] = static_cast<std::uint8_t>(HexDigits[(value >> (4 * d)) & 0x0F]);
    };
    out[n++] = ':';
    hex(static_cast<unsigned>(count), 2);
    hex(static_cast<unsigned>(address), 4);
    hex(static_cast<unsigned>(recordType), 2);
    std::memcpy(out + n, dataText, textLength);
    n += static_cast<int>(textLength);
    // The checksum runs over the digits as they stand on the line: count, address,
    // type and data, two digits a byte.
    unsigned sum = 0;
    // Pair i stands at 1 + 2 * i, behind the colon; the 4 extra bytes are count, two of address,
    // and type.
    for (int i = 0; i < count + 4; ++i)
        sum += static_cast<unsigned>(hexValue(out[1 + 2 * i]) << 4 | hexValue(out[2 + 2 * i]));
    // Brings the sum of all bytes to 0 modulo 256. Count 01, address 0010, type 00 and data FF add
    // up to 0x110, so the checksum is F0. The outer mask turns 0x100 into 00 when the low byte of
    // the sum is already 0.
    hex((0x100u - (sum & 0xFF)) & 0xFF, 2);
    return n;
}

}  // namespace linvar
