/*
 * Builds the payloads of the download telegrams as byte vectors, without keeping any state: type
 * first, then the sequence number the caller passes in. START shares type 0x9E with the file
 * header, and END shares 0x9F with end of file; the index 0xFFFF marks the session-wide ones.
 */
#include "SerialDownloadTelegrams.h"

#include <algorithm>
#include <cstring>

namespace serialdownload {

namespace {

void putIndex(Bytes& b, int index)
{
    b.push_back(std::uint8_t(index >> 8));
    b.push_back(std::uint8_t(index));
}

void putName(Bytes& b, const char* name)
{
    // A null name becomes all zeros; one that fills the field has no terminator.
    const size_t length = name ? strnlen(name, NameSize) : 0;
    for (size_t i = 0; i < NameSize; ++i)
        b.push_back(i < length ? std::uint8_t(name[i]) : 0);
}

// START and END: the file index 0xFFFF and a nine-character word with its terminator.
Bytes control(std::uint8_t type, std::uint8_t seq, const char* word)
{
    Bytes b(4 + 9 + 1, 0);
    b[0] = type;
    b[1] = seq;
    b[2] = 0xFF;
    b[3] = 0xFF;
    // Copies exactly nine characters, so the word must not be shorter; the zero fill leaves the
    // terminator.
    std::copy_n(word, 9, b.begin() + 4);
    return b;
}

}  // namespace

// Stays within 0 to 0x7F: 0x7F is followed by 0.
std::uint8_t nextSequence(std::uint8_t sequence) { return sequence + 1 >= 0x80 ? 0 : std::uint8_t(sequence + 1); }

Bytes identificationRequest() { return {0x18, FirstSequence}; }

Bytes startTelegram(std::uint8_t seq, int memoryType)
{
    Bytes b = control(0x9E, seq, "--START--");
    b.push_back(std::uint8_t(memoryType));
    return b;
}

Bytes fileHeader(std::uint8_t seq, int fileIndex, const char* name, int fileType, const std::uint8_t* head)
{
    Bytes b{0x9E, seq};
    putIndex(b, fileIndex);
    putName(b, name);
    b.push_back(std::uint8_t(fileType));
    b.insert(b.end(), head, head + HeadSize);
    return b;
}

Bytes dataBlock(std::uint8_t seq, int fileIndex, std::uint32_t offset, const std::uint8_t* data, int size)
{
    Bytes b{0x91, seq};
    putIndex(b, fileIndex);
    // Three bytes, high first: offset 480 goes out as 00 01 E0. Offsets must stay below 0x1000000.
    b.push_back(std::uint8_t(offset >> 16));
    b.push_back(std::uint8_t(offset >> 8));
    b.push_back(std::uint8_t(offset));
    b.insert(b.end(), data, data + size);
    return b;
}

Bytes endOfFile(std::uint8_t seq, int fileIndex, const char* name)
{
    Bytes b{0x9F, seq};
    putIndex(b, fileIndex);
    putName(b, name);
    return b;
}

Bytes endTelegram(std::uint8_t seq) { return control(0x9F, seq, "---END---"); }

}  // namespace serialdownload
