#pragma once
// The download compressor: one chunk per piece of an area image, a 12-byte head
// (code length, input length, "#KBU", all little-endian) followed by the code of a
// 512-byte-ring LZHUF coder.
#include "LzHufCoder.h"

#include <cstdint>
#include <vector>

class CLZHuf {
public:
    static constexpr int HeadSize = 12;
    static constexpr int RingSize = 512;
    // The panel counts a chunk's code in 16 bits.
    static constexpr int MaxCodeLength = 0xFFFF;
    // Room kept for the bytes still held when the limit stops taking input.
    static constexpr int LimitReserve = 112;

    CLZHuf();

    // Compresses length bytes into one chunk, which replaces output; answers its total length.
    int Encode(const uint8_t* input, std::vector<uint8_t>& output, int length);
    // Stops taking input once the code reaches limit - 112 bytes, and never lets the chunk
    // (head included) grow beyond limit or its code beyond 65535 bytes: input is given back
    // until it fits. On return length holds the bytes not taken. Answers the chunk's total
    // length; 0 and no chunk when limit is below the head.
    int EncodeWithLimit(const uint8_t* input, std::vector<uint8_t>& output, int& length, int limit);

    // Reads the chunk at data[0, size): appends its decoded bytes to out and sets
    // *chunkLength. False when the chunk is cut short or its code is malformed.
    static bool DecodeChunk(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t* chunkLength);

    int longestCode() const { return m_encoder.longestCode(); }

private:
    size_t encodeChunk(const uint8_t* input, size_t length, std::vector<uint8_t>& output, long long stopAt);

    lzhuf::Encoder m_encoder;
};
