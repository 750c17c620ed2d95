/*
 * Checks the compressor's chunks through fixed byte sequences, round trips, limited encoding and
 * damaged input. A chunk is a 12-byte head, holding code length, input length and a four-byte tag,
 * with the bit stream behind it, so chunks can lie end to end and be walked by their lengths. Some
 * tests pass the bare stream to lzhuf::Decoder to see which literals and matches were chosen, and
 * one drives the Huffman coder alone with symbols.
 */
#include "CLZHuf.h"
#include "CorpusData.h"
#include "LzHufCoder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Strips the head, because lzhuf::Decoder takes the bare bit stream. The chunk must hold at least
// HeadSize bytes, or the range would start behind its end.
std::vector<uint8_t> code(const std::vector<uint8_t>& chunk)
{
    return std::vector<uint8_t>(chunk.begin() + CLZHuf::HeadSize, chunk.end());
}

// Reads a little-endian head value: the code length at 0, the input length at 4. Bytes are widened
// before the shift, so a top byte of 0x80 or more cannot overflow a signed int.
uint32_t field(const std::vector<uint8_t>& chunk, int at)
{
    return uint32_t(chunk[size_t(at)]) | uint32_t(chunk[size_t(at) + 1]) << 8 | uint32_t(chunk[size_t(at) + 2]) << 16 |
           uint32_t(chunk[size_t(at) + 3]) << 24;
}

// Relies on DecodeChunk appending to out and giving the chunk's length with its head, which leads
// to the next chunk.
std::vector<uint8_t> decodeAll(const std::vector<uint8_t>& chunks)
{
    std::vector<uint8_t> out;
    size_t at = 0;
    while (at < chunks.size()) {
        size_t length = 0;
        EXPECT_TRUE(CLZHuf::DecodeChunk(chunks.data() + at, chunks.size() - at, out, &length));
        // EXPECT_TRUE does not leave the loop, and a length of 0 would keep it at the same chunk
        // for ever.
        if (length == 0)
            break;
        at += length;
    }
    return out;
}

TEST(Compressor, ThreeLiteralsGiveTheKnownChunk)
{
    CLZHuf lz;
    std::vector<uint8_t> out;
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(lz.Encode(abc, out, 3), 16);
    // Code length 4, input length 3, the tag "#KBU", then the 4 bytes of code: 12 + 4 = 16.
    const std::vector<uint8_t> expected = {0x04, 0, 0, 0, 0x03, 0, 0, 0, 0x23, 0x4B, 0x42, 0x55, 0xF6, 0xFB, 0xBD, 0xE0};
    EXPECT_EQ(out, expected);
}

TEST(Compressor, EmptyInputGivesHeadOnly)
{
    CLZHuf lz;
    std::vector<uint8_t> out;
    // A null pointer is accepted when the length is 0.
    EXPECT_EQ(lz.Encode(nullptr, out, 0), 12);
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, '#', 'K', 'B', 'U'};
    EXPECT_EQ(out, expected);
    std::vector<uint8_t> back;
    size_t length = 0;
    EXPECT_TRUE(CLZHuf::DecodeChunk(out.data(), out.size(), back, &length));
    EXPECT_EQ(length, 12u);
    EXPECT_TRUE(back.empty());
}

TEST(Compressor, SixtyOneEqualBytesAreALiteralAndOneFullMatchAtPositionZero)
{
    CLZHuf lz;
    const std::vector<uint8_t> input(61, 'x');
    std::vector<uint8_t> out;
    lz.Encode(input.data(), out, 61);
    EXPECT_EQ(field(out, 4), 61u);
    std::vector<uint8_t> back(61);
    std::vector<std::pair<int, int>> trace;
    lzhuf::Decoder decoder(CLZHuf::RingSize);
    const auto bits = code(out);
    ASSERT_TRUE(decoder.decode(bits.data(), bits.size(), back.data(), back.size(), &trace));
    EXPECT_EQ(back, input);
    // A literal carries -1 as its position. A match is coded as 253 plus its length, so 313 stands
    // for 60 bytes, and position 0 is the byte just before.
    const std::vector<std::pair<int, int>> expected = {{'x', -1}, {313, 0}};
    EXPECT_EQ(trace, expected);
}

TEST(Compressor, BlanksBeforeTheStartAreMatchable)
{
    // The ring starts as blanks, so leading blanks code as a match.
    CLZHuf lz;
    const std::vector<uint8_t> input(10, ' ');
    std::vector<uint8_t> out;
    lz.Encode(input.data(), out, 10);
    std::vector<uint8_t> back(10);
    std::vector<std::pair<int, int>> trace;
    lzhuf::Decoder decoder(CLZHuf::RingSize);
    const auto bits = code(out);
    ASSERT_TRUE(decoder.decode(bits.data(), bits.size(), back.data(), back.size(), &trace));
    EXPECT_EQ(back, input);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].first, 253 + 10);
}

TEST(Compressor, RoundTripOverPiecesOfEveryKind)
{
    // Pieces as the area files cut them; enough symbols for many tree rebuilds, and
    // random pieces whose code is longer than their input.
    std::vector<std::vector<uint8_t>> pieces;
    // 512 * 1024 bytes give eight pieces of exactly 65536.
    const auto mixed = corpus::mixed(512 * 1024, 1);
    for (size_t at = 0; at < mixed.size(); at += 65536)
        pieces.emplace_back(mixed.begin() + long(at), mixed.begin() + long(std::min(at + 65536, mixed.size())));
    pieces.push_back(corpus::random(65536, 2));
    pieces.push_back(corpus::random(65024, 3));
    pieces.push_back(corpus::random(1, 4));
    pieces.push_back(std::vector<uint8_t>(65536, 0));

    // One coder serves all pieces, while each chunk is decoded by itself. Tree or ring contents
    // left from the piece before would make the decoded bytes differ.
    CLZHuf lz;
    for (const auto& piece : pieces) {
        std::vector<uint8_t> chunk;
        const int total = lz.Encode(piece.data(), chunk, int(piece.size()));
        EXPECT_EQ(size_t(total), chunk.size());
        // The code length leaves out the head, the returned total includes it.
        EXPECT_EQ(field(chunk, 0), chunk.size() - 12);
        EXPECT_EQ(field(chunk, 4), piece.size());
        std::vector<uint8_t> back;
        size_t length = 0;
        ASSERT_TRUE(CLZHuf::DecodeChunk(chunk.data(), chunk.size(), back, &length));
        EXPECT_EQ(length, chunk.size());
        EXPECT_EQ(back, piece);
    }
}

TEST(Compressor, RandomSixtyFourKilobytesNeedMoreThanSixteenBitsOfCode)
{
    // The head's code length is a full 32-bit count, so even this chunk reads back.
    const auto piece = corpus::random(65536, 9);
    CLZHuf lz;
    std::vector<uint8_t> chunk;
    lz.Encode(piece.data(), chunk, 65536);
    EXPECT_GT(field(chunk, 0), 65535u);
    EXPECT_EQ(decodeAll(chunk), piece);
}

TEST(Compressor, LimitAboveTheWholeCodeTakesEverything)
{
    const auto piece = corpus::mixed(40000, 5);
    CLZHuf lz;
    std::vector<uint8_t> whole, limited;
    lz.Encode(piece.data(), whole, int(piece.size()));
    // The length goes in as the bytes offered and comes back as the bytes not taken, here 0. The
    // 200 bytes of slack keep the coder from stopping ahead of the limit.
    int length = int(piece.size());
    const int total = lz.EncodeWithLimit(piece.data(), limited, length, int(whole.size()) + 200);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(total, int(limited.size()));
    EXPECT_EQ(limited, whole);
}

TEST(Compressor, SmallLimitStopsShortlyAfterItAndGivesTheRestBack)
{
    const auto piece = corpus::mixed(60000, 6);
    CLZHuf lz;
    // At 12 only the head fits, so no input can be taken.
    for (int limit : {12, 40, 130, 600, 5000}) {
        std::vector<uint8_t> chunk;
        int length = int(piece.size());
        const int total = lz.EncodeWithLimit(piece.data(), chunk, length, limit);
        SCOPED_TRACE(limit);
        EXPECT_LE(total, limit);
        EXPECT_EQ(size_t(total), chunk.size());
        const uint32_t taken = field(chunk, 4);
        EXPECT_EQ(taken + uint32_t(length), piece.size());
        // For 600 and 5000 a lower bound applies as well: a coder that gave up long before its
        // limit would fail here.
        if (limit > 500) {
            EXPECT_GE(int(field(chunk, 0)), limit - CLZHuf::LimitReserve);
        }
        std::vector<uint8_t> back = decodeAll(chunk);
        EXPECT_TRUE(std::equal(back.begin(), back.end(), piece.begin()));
        EXPECT_EQ(back.size(), taken);
    }
}

TEST(Compressor, LimitedChunksOfIncompressibleDataNeverExceedTheirRoom)
{
    // Code of random bytes outgrows its input; every chunk still fits its room and
    // its code stays within 16 bits, the rest going on in the next chunk.
    const auto data = corpus::random(200000, 8);
    CLZHuf lz;
    std::vector<uint8_t> all;
    size_t at = 0;
    std::mt19937 rng(1);
    while (at < data.size()) {
        const int piece = int(std::min<size_t>(65536, data.size() - at));
        const int room = 150 + int(rng() % 80000);
        int length = piece;
        std::vector<uint8_t> chunk;
        const int total = lz.EncodeWithLimit(data.data() + at, chunk, length, room);
        // Rooms run from 150 to 80149. Above 12 + 65535 = 65547 the 16-bit code length is the
        // tighter bound.
        ASSERT_LE(total, std::min(room, 12 + 65535));
        // Each chunk must take some input, or the loop would never end.
        ASSERT_LT(length, piece);
        at += size_t(piece - length);
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    EXPECT_EQ(decodeAll(all), data);
}

TEST(Compressor, BrokenChunksAreRefused)
{
    const auto piece = corpus::mixed(3000, 2);
    CLZHuf lz;
    std::vector<uint8_t> chunk;
    lz.Encode(piece.data(), chunk, int(piece.size()));
    std::vector<uint8_t> out;
    size_t length = 0;

    auto cut = chunk;
    // The head now promises five bytes more than there are.
    cut.resize(chunk.size() - 5);
    EXPECT_FALSE(CLZHuf::DecodeChunk(cut.data(), cut.size(), out, &length));
    auto tag = chunk;
    tag[8] = 'X';
    EXPECT_FALSE(CLZHuf::DecodeChunk(tag.data(), tag.size(), out, &length));
    auto inflated = chunk;
    // Byte 6 is the third byte of the input length: 3000 (0x0BB8) becomes 0x7F0BB8, more than 8
    // million.
    inflated[6] = 0x7F;  // claims far more input than the code can hold
    EXPECT_FALSE(CLZHuf::DecodeChunk(inflated.data(), inflated.size(), out, &length));
    auto shortCode = chunk;
    shortCode[0] = 2;
    shortCode[1] = 0;
    EXPECT_FALSE(CLZHuf::DecodeChunk(shortCode.data(), shortCode.size(), out, &length));
    // All four calls share out, so a refused chunk must leave nothing behind, even when its code
    // runs out midway.
    EXPECT_TRUE(out.empty());
}

TEST(Compressor, CodesDeeperThanSixteenBitsStayIntact)
{
    // Nine symbols with counts in Fibonacci proportion drive the adaptive tree to a depth
    // of 17 and more; such codes must neither lose bits nor spill into the next code.
    std::vector<double> weights = {1, 1};
    // The weights become 1, 1, 2, 3, 5, 8, 13, 21, 34.
    for (int i = 2; i < 9; ++i)
        weights.push_back(weights[size_t(i - 1)] + weights[size_t(i - 2)]);
    std::mt19937 rng(1);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::vector<int> symbols(400000);
    // Every 5000th symbol is a rare one from 200 to 249: index 4999 gives 200, 9999 gives 201, and
    // after fifty of them the row starts again.
    for (size_t i = 0; i < symbols.size(); ++i)
        symbols[i] = i % 5000 == 4999 ? 200 + int(i / 5000 % 50) : pick(rng);

    lzhuf::Encoder encoder(CLZHuf::RingSize);
    std::vector<uint8_t> out;
    encoder.encodeSymbols(symbols.data(), symbols.size(), out);
    // Without this check the round trip could pass with short codes and prove nothing about deep
    // ones.
    EXPECT_GT(encoder.longestCode(), 16);
    std::vector<int> back(symbols.size());
    lzhuf::Decoder decoder(CLZHuf::RingSize);
    ASSERT_TRUE(decoder.decodeSymbols(out.data(), out.size(), back.data(), back.size()));
    EXPECT_EQ(back, symbols);
}

}  // namespace
