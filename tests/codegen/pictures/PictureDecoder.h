#pragma once
// Reads picture blocks of the run-length forms back, written from the block layout alone:
// the 20-byte header, form 1 (pairs of 16-colour indexes with a repeat count) and form 2
// (16-bit colour words, each with an optional count word). Every block must hold whole
// rows; the pixels come back row by row (form 1: palette indexes, form 2: colour words).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DecodedBlockHeader {
    uint32_t next = 0;
    uint16_t nextBank = 0;
    int colours = 0, format = 0, length = 0, height = 0, elements = 0, width = 0;
};

inline uint16_t pictureWord(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }

inline DecodedBlockHeader decodeBlockHeader(const uint8_t* b)
{
    DecodedBlockHeader h;
    h.next = uint32_t(pictureWord(b)) | uint32_t(pictureWord(b + 2)) << 16;
    h.nextBank = pictureWord(b + 4);
    h.colours = b[6];
    h.format = b[7];
    h.length = int(uint32_t(pictureWord(b + 10)) | uint32_t(pictureWord(b + 12)) << 16);
    h.height = pictureWord(b + 14);
    h.elements = pictureWord(b + 16);
    h.width = pictureWord(b + 18);
    return h;
}

struct DecodedPicture {
    int width = 0, height = 0, format = 0;
    std::vector<uint16_t> pixels;  // row by row
    std::vector<int> rowsPerBlock;
};

// Decodes the blocks in chain order; an error text when a block is not sound.
inline std::optional<DecodedPicture> decodePicture(const std::vector<std::vector<uint8_t>>& blocks,
                                                   std::string* error = nullptr)
{
    auto fail = [error](const std::string& text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    DecodedPicture out;
    for (size_t k = 0; k < blocks.size(); ++k) {
        const std::vector<uint8_t>& block = blocks[k];
        if (block.size() < 20)
            return fail("short block " + std::to_string(k));
        const DecodedBlockHeader h = decodeBlockHeader(block.data());
        if (h.colours != 16 || (h.format != 1 && h.format != 2) || size_t(h.length) != block.size())
            return fail("bad header in block " + std::to_string(k));
        if (k == 0) {
            out.width = h.width;
            out.height = h.height;
            out.format = h.format;
        } else if (h.width != out.width || h.height != out.height || h.format != out.format) {
            return fail("header differs in block " + std::to_string(k));
        }
        // Pixels of this block: form 1 as pairs (the second of an odd row's last pair dropped).
        std::vector<uint16_t> pixels;
        const uint8_t* data = block.data() + 20;
        const size_t size = block.size() - 20;
        size_t at = 0;
        const int pairsPerRow = (out.width + 1) / 2;
        for (int e = 0; e < h.elements; ++e) {
            if (h.format == 1) {
                if (at + 2 > size)
                    return fail("elements beyond the block " + std::to_string(k));
                const int first = data[at] >> 4, second = data[at] & 15, count = data[at + 1];
                at += 2;
                if (count == 0)
                    return fail("pair count 0");
                for (int n = 0; n < count; ++n) {
                    pixels.push_back(uint16_t(first));
                    pixels.push_back(uint16_t(second));
                }
            } else {
                if (at + 2 > size)
                    return fail("elements beyond the block " + std::to_string(k));
                const uint16_t colour = pictureWord(data + at);
                at += 2;
                if (colour & 0x20)
                    return fail("count word where a colour word belongs");
                int count = 1;
                if (at + 2 <= size && (pictureWord(data + at) & 0x20)) {
                    const uint16_t c = pictureWord(data + at);
                    count = ((c & 0x1F) | ((c >> 6) << 5)) + 1;
                    at += 2;
                }
                pixels.insert(pixels.end(), size_t(count), colour);
            }
        }
        if (at != size)
            return fail("data beyond the elements of block " + std::to_string(k));
        const size_t perRow = h.format == 1 ? size_t(pairsPerRow) * 2 : size_t(out.width);
        if (perRow == 0 || pixels.size() % perRow != 0)
            return fail("block " + std::to_string(k) + " does not hold whole rows");
        out.rowsPerBlock.push_back(int(pixels.size() / perRow));
        for (size_t row = 0; row < pixels.size() / perRow; ++row)
            out.pixels.insert(out.pixels.end(), pixels.begin() + long(row * perRow),
                              pixels.begin() + long(row * perRow + size_t(out.width)));
    }
    if (out.pixels.size() != size_t(out.width) * size_t(out.height))
        return fail("rows do not add up to the height");
    return out;
}
