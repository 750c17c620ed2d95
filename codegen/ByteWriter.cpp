/*
 * Appends little-endian values to a growing buffer, or reads and writes them in place at a pointer
 * whose bounds the caller must ensure.
 */
#include "ByteWriter.h"

#include <algorithm>

void ByteWriter::u16(uint16_t v)
{
    // Low byte first: 0x1234 is stored as 34 12.
    m_data.push_back(uint8_t(v));
    m_data.push_back(uint8_t(v >> 8));
}

void ByteWriter::u32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m_data.push_back(uint8_t(v >> (8 * i)));
}

void ByteWriter::bytes(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_data.insert(m_data.end(), p, p + size);
}

void ByteWriter::fixedText(const QByteArray& text, size_t size)
{
    // n is at most size, so the unsigned size - n below cannot wrap.
    const size_t n = std::min(size, size_t(text.size()));
    bytes(text.constData(), n);
    zeros(size - n);
}

void putU16(uint8_t* at, uint16_t v)
{
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

void putU32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

uint16_t readU16(const uint8_t* at) { return uint16_t(at[0] | (at[1] << 8)); }

uint32_t readU32(const uint8_t* at)
{
    // Widened before the shift, since a top byte of 0x80 or more would overflow a signed int.
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}
