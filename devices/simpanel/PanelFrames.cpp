/*
 * Builds and parses the byte payloads of the panel link, without state of its own. The builders
 * put their fields in wire order, high byte first, and return a payload that still needs frame()
 * to get its length prefix before it goes over TCP. On the receiving side takeFrame() strips that
 * prefix again, and isStart(), fileIndex(), blockOffset() and nameField() then read the payload.
 */
#include "PanelFrames.h"

#include <algorithm>
#include <cstring>

namespace panelframes {

namespace {

void put16(Bytes& b, uint16_t v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

// Writes exactly size bytes: "ABC" in a ten-byte field is followed by seven zeros, and a longer
// name is cut at ten without a closing zero.
void putName(Bytes& b, const std::string& name, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        b.push_back(i < name.size() ? uint8_t(name[i]) : 0);
}

// Type, sequence, the control index, nine characters of text and a zero, sized at once.
Bytes control(uint8_t type, uint8_t seq, const char* text)
{
    Bytes b(4 + 9 + 1, 0);
    b[0] = type;
    b[1] = seq;
    b[2] = uint8_t(ControlIndex >> 8);
    b[3] = uint8_t(ControlIndex);
    std::copy_n(text, 9, b.begin() + 4);
    return b;
}

}  // namespace

Bytes frame(const Bytes& payload)
{
    Bytes b;
    b.reserve(payload.size() + 2);
    put16(b, uint16_t(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

Bytes start(uint8_t seq, uint8_t memoryType)
{
    Bytes b = control(Header, seq, "--START--");
    b.push_back(memoryType);
    return b;
}

Bytes end(uint8_t seq) { return control(EndOfFile, seq, "---END---"); }

Bytes fileHeader(uint8_t seq, uint16_t index, const std::string& name, uint8_t fileType, const uint8_t* head)
{
    Bytes b{Header, seq};
    put16(b, index);
    putName(b, name, NameBytes);
    b.push_back(fileType);
    b.insert(b.end(), head, head + HeadBytes);
    return b;
}

// The offset has three bytes on the wire, so 0x012345 goes out as 01 23 45 and the range ends at
// 0xFFFFFF.
Bytes dataBlock(uint8_t seq, uint16_t index, uint32_t offset, const uint8_t* data, size_t size)
{
    Bytes b{Data, seq};
    put16(b, index);
    b.push_back(uint8_t(offset >> 16));
    b.push_back(uint8_t(offset >> 8));
    b.push_back(uint8_t(offset));
    b.insert(b.end(), data, data + size);
    return b;
}

Bytes endOfFile(uint8_t seq, uint16_t index, const std::string& name)
{
    Bytes b{EndOfFile, seq};
    put16(b, index);
    putName(b, name, NameBytes);
    return b;
}

Bytes request(uint8_t seq, const std::string& item)
{
    Bytes b{Request, seq};
    b.insert(b.end(), item.begin(), item.end());
    return b;
}

Bytes uploadHeader(uint8_t seq, uint16_t index, const std::string& name)
{
    Bytes b{UploadHeader, seq};
    put16(b, index);
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

bool isStart(const Bytes& p)
{
    return p.size() == 15 && p[0] == Header && fileIndex(p) == ControlIndex && std::memcmp(&p[4], "--START--", 9) == 0;
}

bool isEnd(const Bytes& p)
{
    return p.size() == 14 && p[0] == EndOfFile && fileIndex(p) == ControlIndex && std::memcmp(&p[4], "---END---", 9) == 0;
}

// A payload under four bytes gives 0, which is a valid index too, so isStart() and isEnd() test
// the size first.
uint16_t fileIndex(const Bytes& p) { return p.size() >= 4 ? uint16_t((p[2] << 8) | p[3]) : 0; }

uint32_t blockOffset(const Bytes& p) { return p.size() >= 7 ? (uint32_t(p[4]) << 16) | (uint32_t(p[5]) << 8) | p[6] : 0; }

std::string nameField(const Bytes& p, size_t at)
{
    std::string name;
    for (size_t i = at; i < p.size() && i < at + NameBytes && p[i]; ++i)
        name.push_back(char(p[i]));
    return name;
}

bool safeFileName(const std::string& name)
{
    if (name.empty() || name.size() > 64 || name[0] == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == '.';
    });
}

// Neither 0 nor -1 changes the buffer, so a caller that gets -1 would get it again on the next
// call. With 00 02 9F 05 00 the length is 2, four bytes are removed and the last 00 stays as the
// start of the next frame.
int takeFrame(Bytes& buffer, Bytes* payload)
{
    if (buffer.size() < 2)
        return 0;
    const size_t length = (size_t(buffer[0]) << 8) | buffer[1];
    if (length == 0 || length > MaxPayload)
        return -1;
    if (buffer.size() < length + 2)
        return 0;
    payload->assign(buffer.begin() + 2, buffer.begin() + 2 + long(length));
    buffer.erase(buffer.begin(), buffer.begin() + 2 + long(length));
    return 1;
}

}  // namespace panelframes
