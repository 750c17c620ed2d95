#pragma once
// Little-endian byte output for everything the panel reads: tables, records, heads.
// Fields are written one by one, never by copying a struct.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteWriter {
public:
    void u8(uint8_t v) { m_data.push_back(v); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void i16(int16_t v) { u16(uint16_t(v)); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void bytes(const void* data, size_t size);
    void zeros(size_t count) { m_data.insert(m_data.end(), count, 0); }
    // size bytes: the text cut to size, the rest zero.
    void fixedText(const QByteArray& text, size_t size);

    const std::vector<uint8_t>& data() const { return m_data; }
    size_t size() const { return m_data.size(); }
    void clear() { m_data.clear(); }

private:
    std::vector<uint8_t> m_data;
};

// In-place access to little-endian fields of a byte buffer.
void putU16(uint8_t* at, uint16_t v);
void putU32(uint8_t* at, uint32_t v);
uint16_t readU16(const uint8_t* at);
uint32_t readU32(const uint8_t* at);
