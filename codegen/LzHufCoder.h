#pragma once
// LZSS with adaptive Huffman codes for literals, match lengths and match positions, in
// the manner of the published LZHUF algorithm. The panel's download files use a ring of
// 512 bytes; a ring of 4096 bytes gives the classic stream that LHA calls "-lh1-".
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace lzhuf {

inline constexpr int LookAhead = 60;   // longest match, bytes held ahead of the coding position
inline constexpr int Threshold = 2;    // matches this short go out as literals
inline constexpr int Symbols = 256 - Threshold + LookAhead;  // 314: literals and lengths 3..60
inline constexpr int Nodes = 2 * Symbols - 1;                // 627
inline constexpr int Root = Nodes - 1;
inline constexpr unsigned MaxFrequency = 0x8000;

// The Huffman tree that encoder and decoder keep in step. Nodes are ordered by
// frequency; a child entry at or above Nodes names a leaf (symbol + Nodes).
class AdaptiveHuffmanTree {
public:
    void start();
    // Counts one more occurrence of symbol, rebuilding the tree first when the root is full.
    void update(int symbol);

    uint16_t frequency[Nodes + 1];      // the last entry is a sentinel
    int16_t parent[Nodes + Symbols];    // parent of a node; parent[symbol + Nodes] is its leaf
    int16_t child[Nodes];               // left child (right child is the next node)

private:
    void rebuild();
};

// Greedy: at every coding position the longest match in the window (at most 60 bytes,
// at least 3), the nearest of equally long ones; otherwise a literal.
class Encoder {
public:
    // ringSize: 512 or 4096.
    explicit Encoder(int ringSize);

    // Codes input[0, length) and appends the code to out. Once the code has reached
    // stopAt bytes (negative: never), no further input is taken and only the bytes
    // already held are finished. Returns the number of input bytes taken.
    size_t encode(const uint8_t* input, size_t length, std::vector<uint8_t>& out, long long stopAt = -1);

    // Codes a bare sequence of symbols (no match positions), so that tests can drive the
    // tree into shapes that real input hardly reaches.
    void encodeSymbols(const int* symbols, size_t count, std::vector<uint8_t>& out);

    // Longest symbol code written by the last call (for tests).
    int longestCode() const { return m_longestCode; }

private:
    void start(std::vector<uint8_t>& out);
    void link(uint32_t at);
    void findMatch(uint32_t at);
    void putBits(int count, uint32_t leftAligned);
    void encodeSymbol(int symbol);
    void encodePosition(int position);
    void flushBits();

    int m_ring;
    int m_mask;
    std::vector<uint8_t> m_text;       // the ring, with its first 59 bytes repeated behind it
    std::vector<uint32_t> m_head;      // newest position (+1) of each 3-byte hash
    std::vector<uint32_t> m_previous;  // next older position (+1) with the same hash, per slot
    int m_matchPosition = 0;
    int m_matchLength = 0;
    AdaptiveHuffmanTree m_tree;
    std::vector<uint8_t>* m_out = nullptr;
    uint64_t m_bitBuffer = 0;
    int m_bitCount = 0;
    int m_longestCode = 0;
};

class Decoder {
public:
    explicit Decoder(int ringSize);

    // Decodes exactly outLength bytes from code[0, codeLength). False when the code ends
    // early, names a position the ring cannot have, or runs a match past the end.
    bool decode(const uint8_t* code, size_t codeLength, uint8_t* out, size_t outLength);
    // Also lists every symbol read with its match position (-1 after a literal).
    bool decode(const uint8_t* code, size_t codeLength, uint8_t* out, size_t outLength,
                std::vector<std::pair<int, int>>* trace);
    // The counterpart of Encoder::encodeSymbols.
    bool decodeSymbols(const uint8_t* code, size_t codeLength, int* symbols, size_t count);

private:
    int m_ring;
    AdaptiveHuffmanTree m_tree;
};

}  // namespace lzhuf
