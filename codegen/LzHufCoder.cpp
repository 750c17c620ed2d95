#include "LzHufCoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace lzhuf {

namespace {

// The upper bits of a match position (position / 64) have a fixed prefix code of 3 to
// 8 bits, left-aligned in a byte; a 512-byte ring uses the first 8 of the 64 entries.
struct PositionCode {
    uint8_t length;
    uint8_t code;
};

// Code lengths of the 64 upper-position values: one of 3 bits, three of 4, eight of 5,
// twelve of 6, twenty-four of 7 and sixteen of 8; the codes are assigned in order.
std::array<PositionCode, 64> makePositionCodes()
{
    constexpr int counts[][2] = {{3, 1}, {4, 3}, {5, 8}, {6, 12}, {7, 24}, {8, 16}};
    std::array<PositionCode, 64> table{};
    unsigned code = 0;
    int previousLength = 3;
    int index = 0;
    for (const auto& [length, count] : counts) {
        code <<= (length - previousLength);
        previousLength = length;
        for (int i = 0; i < count; ++i, ++code, ++index)
            table[size_t(index)] = {uint8_t(length), uint8_t(code << (8 - length))};
    }
    return table;
}

const std::array<PositionCode, 64> g_positionCodes = makePositionCodes();

struct PositionLookup {
    uint8_t upper[256];
    uint8_t length[256];  // 0: no code starts with this byte
};

PositionLookup makePositionLookup(int upperCount)
{
    PositionLookup lookup{};
    for (int u = 0; u < upperCount; ++u) {
        const PositionCode pc = g_positionCodes[size_t(u)];
        const int span = 1 << (8 - pc.length);
        for (int b = 0; b < span; ++b) {
            lookup.upper[pc.code + b] = uint8_t(u);
            lookup.length[pc.code + b] = pc.length;
        }
    }
    return lookup;
}

const PositionLookup g_lookup512 = makePositionLookup(8);
const PositionLookup g_lookup4096 = makePositionLookup(64);

// MSB-first bit source over a code buffer; reads past the end give zero bits and are
// counted, so that a caller can tell a short code from a complete one.
class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : m_p(data), m_end(data + size), m_size(size) {}

    unsigned bit()
    {
        if (m_count == 0)
            refill();
        const unsigned b = unsigned(m_buffer >> 63);
        m_buffer <<= 1;
        --m_count;
        return b;
    }
    unsigned peek8()
    {
        if (m_count < 8)
            refill();
        return unsigned(m_buffer >> 56);
    }
    unsigned take(int n)
    {
        if (m_count < n)
            refill();
        const unsigned v = unsigned(m_buffer >> (64 - n));
        m_buffer <<= n;
        m_count -= n;
        return v;
    }
    bool overrun() const
    {
        const size_t consumed = (m_fed * 8) - size_t(m_count);
        return consumed > m_size * 8;
    }

private:
    void refill()
    {
        while (m_count <= 56) {
            const uint64_t byte = m_p < m_end ? *m_p++ : 0;
            m_buffer |= byte << (56 - m_count);
            m_count += 8;
            ++m_fed;
        }
    }

    const uint8_t* m_p;
    const uint8_t* m_end;
    size_t m_size;
    uint64_t m_buffer = 0;
    int m_count = 0;
    size_t m_fed = 0;
};

// Number of equal bytes of key and other, counted from byte 1 on (byte 0 is compared by
// the caller), at most LookAhead. Eight bytes at a time: in a little-endian word the
// lowest differing byte comes first.
static_assert(std::endian::native == std::endian::little);
inline int commonLength(const uint8_t* key, const uint8_t* other)
{
    int i = 1;
    while (i + 8 <= LookAhead) {
        uint64_t a, b;
        std::memcpy(&a, key + i, 8);
        std::memcpy(&b, other + i, 8);
        if (a != b)
            return i + (std::countr_zero(a ^ b) >> 3);
        i += 8;
    }
    while (i < LookAhead && key[i] == other[i])
        ++i;
    return i;
}

}  // namespace

// ---- Huffman tree ---------------------------------------------------------------------

void AdaptiveHuffmanTree::start()
{
    for (int i = 0; i < Symbols; ++i) {
        frequency[i] = 1;
        child[i] = int16_t(i + Nodes);
        parent[i + Nodes] = int16_t(i);
    }
    for (int i = 0, j = Symbols; j <= Root; i += 2, ++j) {
        frequency[j] = uint16_t(frequency[i] + frequency[i + 1]);
        child[j] = int16_t(i);
        parent[i] = parent[i + 1] = int16_t(j);
    }
    frequency[Nodes] = 0xFFFF;
    parent[Root] = 0;
}

void AdaptiveHuffmanTree::rebuild()
{
    // Leaves to the front with their counts halved (rounding up, so none becomes 0).
    int j = 0;
    for (int i = 0; i < Nodes; ++i) {
        if (child[i] >= Nodes) {
            frequency[j] = uint16_t((frequency[i] + 1) / 2);
            child[j] = child[i];
            ++j;
        }
    }
    // Join pairs from the front; each new inner node goes behind the nodes not heavier.
    for (int i = 0, k = Symbols; k < Nodes; i += 2, ++k) {
        const unsigned f = unsigned(frequency[i]) + frequency[i + 1];
        int at = k - 1;
        while (f < frequency[at])
            --at;
        ++at;
        const size_t moved = size_t(k - at);
        std::memmove(&frequency[at + 1], &frequency[at], moved * sizeof frequency[0]);
        std::memmove(&child[at + 1], &child[at], moved * sizeof child[0]);
        frequency[at] = uint16_t(f);
        child[at] = int16_t(i);
    }
    for (int i = 0; i < Nodes; ++i) {
        const int k = child[i];
        if (k >= Nodes)
            parent[k] = int16_t(i);
        else
            parent[k] = parent[k + 1] = int16_t(i);
    }
}

void AdaptiveHuffmanTree::update(int symbol)
{
    if (frequency[Root] == MaxFrequency)
        rebuild();
    int c = parent[symbol + Nodes];
    do {
        const unsigned k = ++frequency[c];
        if (k > frequency[c + 1]) {
            // Exchange with the last node of the run that is now lighter than this one,
            // so that the frequencies stay in order (the sentinel ends the scan).
            int l = c + 1;
            while (k > frequency[++l]) {
            }
            --l;
            frequency[c] = frequency[l];
            frequency[l] = uint16_t(k);

            const int i = child[c];
            parent[i] = int16_t(l);
            if (i < Nodes)
                parent[i + 1] = int16_t(l);
            const int j = child[l];
            child[l] = int16_t(i);
            parent[j] = int16_t(c);
            if (j < Nodes)
                parent[j + 1] = int16_t(c);
            child[c] = int16_t(j);
            c = l;
        }
        c = parent[c];
    } while (c != 0);
}

// ---- Encoder --------------------------------------------------------------------------

namespace {
constexpr int HashBits = 12;

inline uint32_t hash3(const uint8_t* p)
{
    return ((uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) * 2654435761u) >> (32 - HashBits);
}
}  // namespace

Encoder::Encoder(int ringSize)
    : m_ring(ringSize), m_mask(ringSize - 1), m_text(size_t(ringSize + LookAhead - 1)), m_head(size_t(1) << HashBits),
      m_previous(size_t(ringSize))
{
}

// Positions are counted from the start of the call, so that a chain entry tells its own
// age; 0 in a chain means "none", so entries hold the position plus one.
void Encoder::link(uint32_t at)
{
    const size_t slot = at & uint32_t(m_mask);
    uint32_t& head = m_head[hash3(&m_text[slot])];
    m_previous[slot] = head;
    head = at + 1;
}

// The longest match in the window for the bytes at `at`, and of equally long ones the
// nearest. The window holds the ring minus the look-ahead: older bytes are already
// overwritten by the input ahead.
void Encoder::findMatch(uint32_t at)
{
    const uint8_t* key = &m_text[at & uint32_t(m_mask)];
    const uint32_t window = uint32_t(m_ring - LookAhead);
    int best = Threshold;
    int bestPosition = 0;
    for (uint32_t candidate = m_head[hash3(key)]; candidate != 0;) {
        const uint32_t distance = at - (candidate - 1);
        if (distance > window)
            break;
        const size_t slot = (candidate - 1) & uint32_t(m_mask);
        const uint8_t* other = &m_text[slot];
        if (other[0] == key[0]) {
            const int length = commonLength(key, other);
            if (length > best) {
                best = length;
                bestPosition = int(distance) - 1;
                if (length >= LookAhead)
                    break;
            }
        }
        candidate = m_previous[slot];
    }
    m_matchLength = best > Threshold ? best : 0;
    m_matchPosition = bestPosition;
}

// Bits fill each byte from its most significant end; whole bytes go out at once, so the
// code length seen by the limit test is the same as a byte-at-a-time writer's.
void Encoder::putBits(int count, uint32_t leftAligned)
{
    m_bitBuffer |= uint64_t(leftAligned) << (32 - m_bitCount);
    m_bitCount += count;
    while (m_bitCount >= 8) {
        m_out->push_back(uint8_t(m_bitBuffer >> 56));
        m_bitBuffer <<= 8;
        m_bitCount -= 8;
    }
}

void Encoder::flushBits()
{
    if (m_bitCount > 0)
        m_out->push_back(uint8_t(m_bitBuffer >> 56));
    m_bitBuffer = 0;
    m_bitCount = 0;
}

void Encoder::encodeSymbol(int symbol)
{
    // The code is the path from the root to the leaf; collected from the leaf upward it
    // is built right to left. A skewed tree can be deeper than 16, so 32 bits are kept.
    uint32_t code = 0;
    int length = 0;
    int k = m_tree.parent[symbol + Nodes];
    do {
        code >>= 1;
        if (k & 1)
            code |= 0x80000000u;
        ++length;
        k = m_tree.parent[k];
    } while (k != Root);
    m_longestCode = std::max(m_longestCode, length);
    putBits(length, code);
    m_tree.update(symbol);
}

void Encoder::encodePosition(int position)
{
    const PositionCode& pc = g_positionCodes[size_t(position >> 6)];
    putBits(pc.length, uint32_t(pc.code) << 24);
    putBits(6, uint32_t(position & 0x3F) << 26);
}

void Encoder::start(std::vector<uint8_t>& out)
{
    m_out = &out;
    m_bitBuffer = 0;
    m_bitCount = 0;
    m_longestCode = 0;
    m_tree.start();
}

size_t Encoder::encode(const uint8_t* input, size_t length, std::vector<uint8_t>& out, long long stopAt)
{
    start(out);
    const size_t codeStart = out.size();
    std::fill(m_head.begin(), m_head.end(), 0u);

    // The ring starts as blanks; the look-ahead part is cleared too, so that equal input
    // always gives equal code.
    int s = 0;
    int r = m_ring - LookAhead;
    std::memset(m_text.data(), ' ', size_t(r));
    std::memset(m_text.data() + r, 0, m_text.size() - size_t(r));

    size_t available = length;
    size_t taken = 0;
    int held = 0;
    while (held < LookAhead && taken < available)
        m_text[size_t(r + held++)] = input[taken++];
    // The blanks just behind the start are the first match candidates.
    uint32_t at = uint32_t(r);
    for (int i = LookAhead; i >= 1; --i)
        link(at - uint32_t(i));
    findMatch(at);
    link(at);

    while (held > 0) {
        if (m_matchLength > held)
            m_matchLength = held;
        if (m_matchLength <= Threshold) {
            m_matchLength = 1;
            encodeSymbol(m_text[size_t(r)]);
        } else {
            encodeSymbol(255 - Threshold + m_matchLength);
            encodePosition(m_matchPosition);
        }
        // Slide over the coded bytes, reading as many new ones; only the position where
        // the next symbol starts needs a match search.
        const int last = m_matchLength;
        for (int i = 0; i < last; ++i) {
            if (taken < available) {
                const uint8_t c = input[taken++];
                m_text[size_t(s)] = c;
                if (s < LookAhead - 1)
                    m_text[size_t(s + m_ring)] = c;
            } else if (--held == 0) {
                break;
            }
            s = (s + 1) & m_mask;
            r = (r + 1) & m_mask;
            ++at;
            if (i + 1 == last)
                findMatch(at);
            link(at);
        }
        if (stopAt >= 0 && (long long)(out.size() - codeStart) >= stopAt) {
            available = taken;
            stopAt = -1;
        }
    }
    flushBits();
    m_out = nullptr;
    return taken;
}

void Encoder::encodeSymbols(const int* symbols, size_t count, std::vector<uint8_t>& out)
{
    start(out);
    for (size_t i = 0; i < count; ++i)
        encodeSymbol(symbols[i]);
    flushBits();
    m_out = nullptr;
}

// ---- Decoder --------------------------------------------------------------------------

namespace {
int decodeSymbol(AdaptiveHuffmanTree& tree, BitReader& bits)
{
    int c = tree.child[Root];
    while (c < Nodes)
        c = tree.child[c + int(bits.bit())];
    c -= Nodes;
    tree.update(c);
    return c;
}
}  // namespace

Decoder::Decoder(int ringSize) : m_ring(ringSize) {}

bool Decoder::decode(const uint8_t* code, size_t codeLength, uint8_t* out, size_t outLength)
{
    return decode(code, codeLength, out, outLength, nullptr);
}

bool Decoder::decode(const uint8_t* code, size_t codeLength, uint8_t* out, size_t outLength,
                     std::vector<std::pair<int, int>>* trace)
{
    // The output itself is the history; only references before its start reach into the
    // ring's initial blanks.
    const PositionLookup& lookup = m_ring == 512 ? g_lookup512 : g_lookup4096;
    m_tree.start();
    BitReader bits(code, codeLength);
    size_t count = 0;
    while (count < outLength) {
        const int c = decodeSymbol(m_tree, bits);
        if (bits.overrun())
            return false;
        if (c < 256) {
            if (trace)
                trace->emplace_back(c, -1);
            out[count++] = uint8_t(c);
            continue;
        }
        const unsigned lead = bits.peek8();
        const int prefix = lookup.length[lead];
        if (prefix == 0)
            return false;
        bits.take(prefix);
        const int position = (int(lookup.upper[lead]) << 6) | int(bits.take(6));
        if (bits.overrun())
            return false;
        if (trace)
            trace->emplace_back(c, position);
        const size_t matchLength = size_t(c - 255 + Threshold);
        if (matchLength > outLength - count)
            return false;
        const size_t distance = size_t(position) + 1;
        uint8_t* to = out + count;
        if (distance > count) {
            const size_t blanks = std::min(distance - count, matchLength);
            std::memset(to, ' ', blanks);
            for (size_t k = blanks; k < matchLength; ++k)
                to[k] = out[k - blanks];
        } else if (distance >= matchLength) {
            std::memcpy(to, to - distance, matchLength);
        } else {
            const uint8_t* from = to - distance;
            for (size_t k = 0; k < matchLength; ++k)
                to[k] = from[k];
        }
        count += matchLength;
    }
    return true;
}

bool Decoder::decodeSymbols(const uint8_t* code, size_t codeLength, int* symbols, size_t count)
{
    m_tree.start();
    BitReader bits(code, codeLength);
    for (size_t i = 0; i < count; ++i)
        symbols[i] = decodeSymbol(m_tree, bits);
    return !bits.overrun();
}

}  // namespace lzhuf
