#pragma once
// The user telegrams of the serial download, as the payload of 7F telegrams. The sequence
// byte is 0x80 in the identification request; every later telegram takes the next one,
// running 0 ... 0x7F, 0.
#include <cstdint>
#include <string>
#include <vector>

namespace serialdownload {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int BlockSize = 240;
inline constexpr int HeadSize = 32;   // a file's first bytes travel in its header
inline constexpr int NameSize = 10;
inline constexpr std::uint8_t FirstSequence = 0x80;

std::uint8_t nextSequence(std::uint8_t sequence);

Bytes identificationRequest();
Bytes startTelegram(std::uint8_t seq, int memoryType);
// name: the area name, its first ten characters zero-filled; head: the file's first 32 bytes.
Bytes fileHeader(std::uint8_t seq, int fileIndex, const char* name, int fileType, const std::uint8_t* head);
// offset: bytes of this file already sent after its first 32.
Bytes dataBlock(std::uint8_t seq, int fileIndex, std::uint32_t offset, const std::uint8_t* data, int size);
Bytes endOfFile(std::uint8_t seq, int fileIndex, const char* name);
Bytes endTelegram(std::uint8_t seq);

}  // namespace serialdownload
