/*
 * Wraps the LZHUF coder's output into self-describing chunks and unpacks them again. Both encoding
 * calls go through encodeChunk, which reports how much input went in; the limited one repeats it
 * with tighter bounds until the chunk fits. DecodeChunk checks the head before it decodes, so
 * chunks laid end to end can be read one by one.
 */
#include "CLZHuf.h"

#include "ByteWriter.h"

#include <algorithm>

namespace {
constexpr char Tag[4] = {'#', 'K', 'B', 'U'};
}

CLZHuf::CLZHuf() : m_encoder(RingSize) {}

size_t CLZHuf::encodeChunk(const uint8_t* input, size_t length, std::vector<uint8_t>& output, long long stopAt)
{
    // The head's place is held with zeros, because both lengths are known only after encoding.
    output.assign(HeadSize, 0);
    output.reserve(HeadSize + length + length / 8 + 64);
    const size_t taken = m_encoder.encode(input, length, output, stopAt);
    ByteWriter head;
    head.u32(uint32_t(output.size() - HeadSize));
    head.u32(uint32_t(taken));
    head.bytes(Tag, sizeof Tag);
    std::copy(head.data().begin(), head.data().end(), output.begin());
    return taken;
}

int CLZHuf::Encode(const uint8_t* input, std::vector<uint8_t>& output, int length)
{
    encodeChunk(input, size_t(std::max(length, 0)), output, -1);
    return int(output.size());
}

int CLZHuf::EncodeWithLimit(const uint8_t* input, std::vector<uint8_t>& output, int& length, int limit)
{
    output.clear();
    if (length < 0)
        length = 0;
    limit = std::min(limit, HeadSize + MaxCodeLength);
    if (limit < HeadSize)
        return 0;
    size_t available = size_t(length);
    long long stopAt = std::max(0LL, (long long)limit - LimitReserve);
    size_t taken = encodeChunk(input, available, output, stopAt);
    // The reserve covers ordinary data; a chunk that still overshoots is made again with
    // an earlier stop, and at the last with less input, until it fits.
    while (output.size() > size_t(limit)) {
        // With limit 1000 the first stop is 888; a chunk of 1010 bytes moves it to 888 - 10 - 16 =
        // 862.
        const long long over = (long long)output.size() - limit;
        if (stopAt > 0) {
            stopAt = std::max(0LL, stopAt - over - 16);
        } else {
            // Halving starts from what was really taken, as input beyond that had no part in the
            // chunk.
            available = std::min(available, taken) / 2;
        }
        taken = encodeChunk(input, available, output, stopAt);
    }
    length -= int(taken);
    return int(output.size());
}

bool CLZHuf::DecodeChunk(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t* chunkLength)
{
    if (size < size_t(HeadSize))
        return false;
    const uint32_t codeLength = readU32(data);
    const uint32_t inputLength = readU32(data + 4);
    if (!std::equal(Tag, Tag + 4, reinterpret_cast<const char*>(data) + 8))
        return false;
    // The size test above keeps this subtraction from wrapping.
    if (codeLength > size - HeadSize)
        return false;
    // Every code bit stands for at most one match of 60 bytes.
    if (uint64_t(inputLength) > uint64_t(codeLength) * 8 * lzhuf::LookAhead)
        return false;
    const size_t at = out.size();
    out.resize(at + inputLength);
    lzhuf::Decoder decoder(RingSize);
    if (!decoder.decode(data + HeadSize, codeLength, out.data() + at, inputLength)) {
        // Chunks decoded into out earlier stay as they were when this one fails.
        out.resize(at);
        return false;
    }
    if (chunkLength)
        *chunkLength = HeadSize + size_t(codeLength);
    return true;
}
