#pragma once
// The panel's own telegrams, written from the protocol's byte tables and apart from the
// serial line library, so that a fault shared by its encoder and decoder still shows.
#include <string>

#include "PtyPeer.h"

namespace panel {

constexpr std::uint8_t Master = 0x02, Slave = 0x01;
constexpr std::uint8_t ETX = 0x03, EOT = 0x04, ENQ = 0x05, ACK = 0x06, NAK = 0x15;

// BINARY: start, then the body (address + 0x20 first), XOR and SUM; every byte equal to
// the start character goes out twice.
Bytes binary(std::uint8_t start, const Bytes& body);
// ASCII: start, the body characters as given, XOR and SUM as hex pairs, ETX.
Bytes ascii(std::uint8_t start, const std::string& body);
// "7F" user telegram bodies.
Bytes binaryUser(std::uint8_t start, int address, const Bytes& data);
Bytes asciiUserHex(std::uint8_t start, int address, const Bytes& data);  // T_ASCII
// A reply without checks: start, address, control (and ETX in ASCII).
Bytes binaryReply(std::uint8_t start, int address, std::uint8_t control);
Bytes asciiReply(std::uint8_t start, int address, std::uint8_t control);

std::string hexPair(int value);

// One telegram as the panel reads it off the line.
struct Telegram {
    enum Kind { Poll, Ack, Nak, Eot, Config, Time, User };
    Kind kind = Poll;
    bool ascii = false;
    std::uint8_t start = Master;
    int address = 0;
    Bytes data;  // the nine fields of 7D and 7E, the data of 7F
};
// Takes the first telegram off the front of what arrived, in either variant (ASCII user
// data raw): 1 taken, 0 more characters needed, -1 characters that begin no valid
// telegram (bad checks included) were dropped up to the next start character.
int takeTelegram(Bytes& buffer, Telegram* telegram);
// The Intel-HEX checksum of a line's digits after the colon (without a checksum).
int intelHexChecksum(const std::string& digits);

}  // namespace panel
