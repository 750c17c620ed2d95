#pragma once
// The frames of our simulated panel's TCP link: a 2-byte big-endian length and one payload
// of at most 1024 bytes. The payloads of a download are the serial download session's
// telegrams (START, file header, 240-byte data blocks, end of file, END); an upload asks
// for the project or one item and gets headers, data and end frames back. The receiver
// answers every frame with ACK, or NAK and an error byte.
#include <cstdint>
#include <string>
#include <vector>

namespace panelframes {

using Bytes = std::vector<uint8_t>;

inline constexpr size_t MaxPayload = 1024;
inline constexpr size_t BlockSize = 240;
inline constexpr size_t HeadBytes = 32;  // a download file's first bytes travel in its header
inline constexpr size_t NameBytes = 10;
inline constexpr uint8_t ACK = 0x06;
inline constexpr uint8_t NAK = 0x15;

enum Type : uint8_t {
    Header = 0x9E,   // also START (file index 0xFFFF)
    Data = 0x91,
    EndOfFile = 0x9F,  // also END (file index 0xFFFF)
    Request = 0x98,  // upload: the project (no name) or one item
    UploadHeader = 0x9A,
    Refused = 0x15,  // an upload frame in place of the next one: the panel gave up
};

enum Error : uint8_t {
    ErrFailed = 1,     // the panel was told to fail here
    ErrLength = 2,     // empty or oversized frame
    ErrType = 3,       // unknown type or a frame out of place
    ErrSequence = 4,
    ErrOffset = 5,
    ErrName = 6,
    ErrStore = 7,
};

inline constexpr uint16_t ControlIndex = 0xFFFF;

// The next sequence byte: 0 … 0x7F, then 0 again.
inline uint8_t nextSequence(uint8_t seq) { return seq + 1 >= 0x80 ? 0 : uint8_t(seq + 1); }

Bytes frame(const Bytes& payload);
Bytes start(uint8_t seq, uint8_t memoryType);
Bytes end(uint8_t seq);
Bytes fileHeader(uint8_t seq, uint16_t index, const std::string& name, uint8_t fileType, const uint8_t* head);
Bytes dataBlock(uint8_t seq, uint16_t index, uint32_t offset, const uint8_t* data, size_t size);
Bytes endOfFile(uint8_t seq, uint16_t index, const std::string& name);
Bytes request(uint8_t seq, const std::string& item);
Bytes uploadHeader(uint8_t seq, uint16_t index, const std::string& name);
bool isStart(const Bytes& payload);
bool isEnd(const Bytes& payload);
uint16_t fileIndex(const Bytes& payload);
uint32_t blockOffset(const Bytes& payload);
// The zero-filled name field of a download header or end of file.
std::string nameField(const Bytes& payload, size_t at);
// A name the receiver may store as a file of its own folder: letters, digits, "_", "-"
// and "." only, not starting with ".", at most 64 characters.
bool safeFileName(const std::string& name);

// Reads a frame out of a receive buffer: 1 taken (payload filled, bytes removed), 0 more
// bytes needed, -1 the length is 0 or above MaxPayload.
int takeFrame(Bytes& buffer, Bytes* payload);

}  // namespace panelframes
