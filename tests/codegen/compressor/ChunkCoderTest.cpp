#include "ChunkCoder.h"
#include "CorpusData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int FullLimit = CLZHuf::HeadSize + CLZHuf::MaxCodeLength;

// Codes data as the run copies an image into bank areas of bankSize bytes (0: one file
// without a room), pieces of pieceSize, through the kept coder and a plain CLZHuf: every
// chunk and every length given back must be the same.
void expectSameChunks(ChunkCoder& kept, const std::vector<uint8_t>& data, int pieceSize, int bankSize,
                      const std::string& what)
{
    CLZHuf plain;
    std::vector<uint8_t> expected, got;
    size_t at = 0;
    int room = bankSize > 0 ? bankSize : FullLimit;
    int chunks = 0;
    while (at < data.size()) {
        const int piece = int(std::min<size_t>(size_t(pieceSize), data.size() - at));
        const int limit = std::min(room, FullLimit);
        int plainLeft = piece, keptLeft = piece;
        const int plainTotal = plain.EncodeWithLimit(data.data() + at, expected, plainLeft, limit);
        const int keptTotal = kept.encode(data.data() + at, data.size() - at, got, keptLeft, limit);
        ASSERT_EQ(keptTotal, plainTotal) << what << ", chunk " << chunks;
        ASSERT_EQ(keptLeft, plainLeft) << what << ", chunk " << chunks;
        ASSERT_TRUE(got == expected) << what << ", chunk " << chunks;
        ++chunks;
        // A full bank area: the next one starts at a multiple of 16 before the bytes not taken.
        if (bankSize > 0 && (plainTotal == 0 || plainLeft > 0)) {
            room = bankSize;
            at = (at + size_t(piece - plainLeft)) & ~size_t(15);
            continue;
        }
        at += size_t(piece - plainLeft);
        if (bankSize > 0)
            room -= plainTotal;
    }
}

TEST(ChunkCoder, GivesTheChunksOfThePlainCoderForEveryWayTheRunCodes)
{
    // One coder through all rows: later rows meet chunks kept by earlier ones under other
    // limits and must only reuse those the limit cannot have changed.
    const auto mixed = corpus::mixed(700000, 3);
    auto changedHead = mixed;
    std::fill_n(changedHead.begin() + 100, 400, uint8_t(0x5A));
    auto mixedWithNoise = corpus::mixed(300000, 4);
    const auto noise = corpus::random(150000, 5);
    std::copy(noise.begin(), noise.end(), mixedWithNoise.begin() + 90000);
    const std::vector<uint8_t> blanks(200000, ' ');
    const auto other = corpus::mixed(200000, 8);
    const struct {
        const char* what;
        const std::vector<uint8_t>& data;
        int pieceSize;
        int bankSize;
    } cases[] = {
        {"an image into its own file", mixed, 65536, 0},
        {"the same image into bank areas", mixed, 65536, 1 << 20},
        {"its header written into the first piece", changedHead, 65536, 1 << 20},
        {"pieces of the graphic mode", changedHead, 65024, 0},
        {"bank areas barely larger than a chunk", mixed, 65536, 70000},
        {"bank areas smaller than a piece's code", mixed, 65536, 9000},
        {"incompressible stretches cut short by the limit", mixedWithNoise, 65536, 0},
        {"incompressible stretches into small bank areas", mixedWithNoise, 65536, 30000},
        {"small bank areas first", other, 65536, 9000},
        {"then pieces whose chunks were cut short before", other, 65536, 0},
        {"equal pieces", blanks, 65536, 0},
        {"a short image", std::vector<uint8_t>(mixed.begin(), mixed.begin() + 5000), 65536, 0},
    };
    ChunkCoder kept;
    for (const auto& c : cases)
        expectSameChunks(kept, c.data, c.pieceSize, c.bankSize, c.what);
}

TEST(ChunkCoder, CodesOnlyThePiecesThatChanged)
{
    auto image = corpus::mixed(600000, 6);
    ChunkCoder kept;
    expectSameChunks(kept, image, 65536, 0, "first");
    EXPECT_EQ(kept.counts().bytesCoded, static_cast<long long>(image.size()));
    EXPECT_EQ(kept.counts().bytesReused, 0);

    image[70000] ^= 1;  // in the second piece
    expectSameChunks(kept, image, 65536, 0, "second");
    EXPECT_EQ(kept.counts().bytesCoded, static_cast<long long>(image.size()) + 65536);
    EXPECT_EQ(kept.counts().bytesReused, static_cast<long long>(image.size()) - 65536);

    // Cleared, everything is coded again.
    kept.clear();
    expectSameChunks(kept, image, 65536, 0, "after clearing");
    EXPECT_EQ(kept.counts().bytesCoded, 2 * static_cast<long long>(image.size()) + 65536);
}

TEST(ChunkCoder, TheNextRunFindsTheChunksTheLastRunGaveAndNoOthers)
{
    const auto image = corpus::mixed(300000, 10);
    const auto other = corpus::mixed(200000, 11);
    ChunkCoder kept;
    expectSameChunks(kept, image, 65536, 0, "first run");
    kept.endRun();
    const long long coded = kept.counts().bytesCoded;
    // The repeat run of an unchanged project codes nothing.
    expectSameChunks(kept, image, 65536, 0, "repeat run");
    EXPECT_EQ(kept.counts().bytesCoded, coded);
    EXPECT_EQ(kept.counts().bytesReused, static_cast<long long>(image.size()));
    kept.endRun();

    // A run that gave other chunks, and pieces coded ahead but never given: after it the
    // first image's chunks are gone, so that what is kept stays one run's images.
    expectSameChunks(kept, other, 65536, 0, "a changed project");
    kept.codeAhead(QByteArray(reinterpret_cast<const char*>(image.data()), 65536));
    kept.endRun();
    expectSameChunks(kept, image, 65536, 0, "the first project again");
    EXPECT_EQ(kept.counts().bytesCoded, coded + static_cast<long long>(other.size() + image.size()));
}

TEST(ChunkCoder, PiecesCodedAheadAreGivenAgainAndNeverCodedTwice)
{
    auto image = corpus::mixed(400000, 9);
    ChunkCoder kept;
    // Every whole piece but the first, as the run hands them on while the image grows;
    // then the image changes in one of them before it is coded for good.
    for (size_t at = 65536; at + 65536 <= image.size(); at += 65536)
        kept.codeAhead(QByteArray(reinterpret_cast<const char*>(image.data() + at), 65536));
    image[200000] ^= 1;
    expectSameChunks(kept, image, 65536, 0, "its own file");
    // Pieces 1, 2, 4 and 5 coded ahead, the changed third again, the first and the short
    // last one now: nothing more.
    EXPECT_EQ(kept.counts().bytesCoded, static_cast<long long>(image.size()) + 65536);
    EXPECT_EQ(kept.counts().bytesReused, 0);
    // Under the limits of small bank areas the chunks are still the plain coder's.
    expectSameChunks(kept, image, 65536, 9000, "small bank areas");
    // A piece whose chunk is kept is not coded ahead again.
    const long long before = kept.counts().bytesCoded;
    kept.codeAhead(QByteArray(reinterpret_cast<const char*>(image.data() + 65536), 65536));
    expectSameChunks(kept, image, 65536, 0, "handed on again");
    EXPECT_EQ(kept.counts().bytesCoded, before);

    // Cleared while pieces are coded ahead: they are dropped.
    kept.codeAhead(QByteArray(reinterpret_cast<const char*>(image.data()), 65536));
    kept.clear();
    const long long coded = kept.counts().bytesCoded;
    expectSameChunks(kept, std::vector<uint8_t>(image.begin(), image.begin() + 65536), 65536, 0, "after clearing");
    EXPECT_EQ(kept.counts().bytesCoded, coded + 65536);
}

TEST(ChunkCoder, LimitBelowTheHeadGivesNoChunk)
{
    const auto data = corpus::mixed(1000, 7);
    ChunkCoder kept;
    std::vector<uint8_t> chunk{1, 2, 3};
    int length = 1000;
    EXPECT_EQ(kept.encode(data.data(), data.size(), chunk, length, CLZHuf::HeadSize - 1), 0);
    EXPECT_TRUE(chunk.empty());
    EXPECT_EQ(length, 1000);
}

}  // namespace
