#pragma once
// Wire format of the telegrams: start characters, address and field coding in BINARY
// and ASCII, doubling of the start character, XOR and SUM checks, Intel-HEX lines.
// Builders write into a caller's buffer and return the length, or UnipErrLength when
// the telegram does not fit.
#include <cstdint>
#include <ctime>

#include "Linvar.h"

namespace linvar {

inline constexpr int SendBufferSize = 512;
inline constexpr int MaxUserLength = 254;
inline constexpr int MaxUserLengthHexPairs = 127;
inline constexpr int MaxIspDataBytes = 16;

inline constexpr std::uint8_t MasterStart = 0x02;
inline constexpr std::uint8_t SlaveStart = 0x01;
inline constexpr std::uint8_t ETX = 0x03;
inline constexpr std::uint8_t EOT = 0x04;
inline constexpr std::uint8_t ENQ = 0x05;
inline constexpr std::uint8_t ACK = 0x06;
inline constexpr std::uint8_t NAK = 0x15;
inline constexpr std::uint8_t CmdConfig = 0x7D;
inline constexpr std::uint8_t CmdTime = 0x7E;
inline constexpr std::uint8_t CmdUser = 0x7F;

struct FrameStyle {
    std::uint8_t start = MasterStart;  // the sender's start character
    bool binary = false;               // BINARY, else ASCII
};

// Appends characters the way every telegram is built: stores each one, a second time in
// BINARY when it equals the start character, and folds it once into both checks.
class FrameWriter {
public:
    FrameWriter(std::uint8_t* out, int capacity, FrameStyle style);

    void begin();                    // the start character; both checks start from it
    void put(std::uint8_t c);        // one character as it goes on the line
    void putField(std::uint8_t b);   // BINARY: the byte; ASCII: two upper-case hex digits
    void putAddress(int address);    // BINARY: address + 0x20; ASCII: hex pair
    void putChecks();                // XOR, then SUM over everything before and the XOR
    int finish() const;              // the length, or UnipErrLength when it overflowed

    std::uint8_t xorCheck() const { return m_xor; }
    std::uint8_t sumCheck() const { return m_sum; }

private:
    void store(std::uint8_t c);
    std::uint8_t* m_out;
    int m_capacity;
    FrameStyle m_style;
    int m_length = 0;
    bool m_overflow = false;
    std::uint8_t m_xor = 0;
    std::uint8_t m_sum = 0;
};

// 'A', 'B' or anything else (taken as ASCII) from a channel's variant.
FrameStyle frameStyle(std::uint8_t start, char variant);

int buildShortPoll(std::uint8_t* out, int capacity, FrameStyle style, int address);
// ACK or NAK (an ASCII one ends with ETX).
int buildReply(std::uint8_t* out, int capacity, FrameStyle style, int address, std::uint8_t control);
// 7D and 7E: command and nine field bytes.
int buildFields(std::uint8_t* out, int capacity, FrameStyle style, int address, std::uint8_t command,
                const std::uint8_t (&fields)[9]);
// sendSubVariant 'T' sends the data as hex pairs and doubles the length field.
int buildUser(std::uint8_t* out, int capacity, FrameStyle style, char sendSubVariant, int address, int length,
              const std::uint8_t* data);

// Field bytes of the 7D telegram; false for a baud rate or frame without a code.
bool configFields(const sUnipConfig7D& config, std::uint8_t (&fields)[9]);
// Field bytes of the 7E telegram: packed BCD day, month, year, hour, minute, second.
void timeFields(const std::tm& time, std::uint8_t (&fields)[9]);

// ":" count address type data checksum, no line end; UnipErrLength for more than 16
// data bytes or a field that does not fit its digits.
int buildIspHex(std::uint8_t* out, int capacity, int recordType, int address, const char* dataText);

// '0'..'9' are 0..9, everything else (c - 7) & 0x0F, so lower-case digits work too.
std::uint8_t hexValue(std::uint8_t c);

}  // namespace linvar
