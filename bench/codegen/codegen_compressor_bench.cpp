// Compressing and decompressing 16 MB of download-like data in the 64 KB pieces of the
// area files: table records (ids, small numbers, zero-padded names) and picture blocks
// (flat icons with edges and patterns, a fifth of them photo-like and barely compressible).
#include "CLZHuf.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// 16u << 20 is 16,777,216 bytes, which is exactly 256 pieces of 65,536, so the last piece is a
// full one too.
constexpr size_t DataSize = 16u << 20;
constexpr size_t Piece = 65536;

// The generator starts from a fixed seed, so repeated runs of one build work on the same bytes and
// their times and ratios can be compared.
std::vector<uint8_t> mixedData()
{
    std::mt19937 rng(3);
    std::vector<uint8_t> out;
    out.reserve(DataSize);
    const char* parts[] = {"Pump", "Valve", "Motor", "Tank", "Level", "Pressure", "Alarm", "Temp", "Flow", "Setpoint"};
    uint32_t id = 1000;
    while (out.size() < DataSize) {
        if (rng() % 2 == 0) {  // a table
            const int count = 20 + int(rng() % 200);
            // Records are 16 to 44 bytes long in steps of 4. The first 8 bytes hold key, value and
            // two small fields, which leaves 8 to 36 bytes for the name.
            const size_t recordSize = 16 + 4 * (rng() % 8);
            for (int i = 0; i < count; ++i) {
                std::vector<uint8_t> record(recordSize, 0);
                const uint32_t key = id++;
                std::memcpy(&record[0], &key, 4);
                const uint16_t value = uint16_t(rng() % 300);
                std::memcpy(&record[4], &value, 2);
                record[6] = uint8_t(rng() % 4);
                record[7] = uint8_t('A' + rng() % 3);
                const std::string name = std::string(parts[rng() % 10]) + "_" + std::to_string(rng() % 100);
                // The copy is cut to the room behind offset 8: "Pressure_99" has 11 characters,
                // but a 16-byte record keeps only "Pressure". Without the limit the copy would run
                // past the record.
                std::memcpy(&record[8], name.data(), std::min(name.size(), recordSize - 8));
                out.insert(out.end(), record.begin(), record.end());
            }
        } else {  // a 64 x 48 picture, one byte per pixel
            const bool photo = rng() % 5 == 0;
            const uint8_t base = uint8_t(rng());
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    uint8_t pixel;
                    // The random 0 to 15 added to a slope is what makes photos hard to compress;
                    // the sum wraps at 256.
                    if (photo)
                        pixel = uint8_t(base + x + y + rng() % 16);
                    else if ((x / 8 + y / 8) % 3 == 0)
                        pixel = base;
                    else
                        pixel = (x * 3 + y * 5) / 16 % 4 == 0 ? 0 : uint8_t(base ^ 0x55);
                    out.push_back(pixel);
                }
        }
    }
    // The last table or picture may run past DataSize, so the surplus is cut off.
    out.resize(DataSize);
    return out;
}

const std::vector<uint8_t>& data()
{
    // Built on the first call and then shared by both benchmarks.
    static const std::vector<uint8_t> d = mixedData();
    return d;
}

std::vector<uint8_t> compressAll(CLZHuf& lz)
{
    std::vector<uint8_t> all, chunk;
    for (size_t at = 0; at < data().size(); at += Piece) {
        lz.Encode(data().data() + at, chunk, int(std::min(Piece, data().size() - at)));
        // The chunks are joined without a separator or a stored length. A reader can find the next
        // one only through the length that DecodeChunk reports.
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    return all;
}

void BM_Compress(benchmark::State& state)
{
    CLZHuf lz;
    size_t compressed = 0;
    for (auto _ : state) {
        const auto all = compressAll(lz);
        compressed = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data().size()));
    // Compressed size over original size, so a smaller ratio is better.
    state.counters["ratio"] = double(compressed) / double(data().size());
}

void BM_Decompress(benchmark::State& state)
{
    CLZHuf lz;
    // Compression happens before the timed loop, so only decoding is measured.
    const auto all = compressAll(lz);
    std::vector<uint8_t> out;
    out.reserve(data().size());
    for (auto _ : state) {
        // clear() keeps the reserved memory, so later rounds need no new allocation for the
        // output.
        out.clear();
        size_t at = 0;
        while (at < all.size()) {
            size_t length = 0;
            if (!CLZHuf::DecodeChunk(all.data() + at, all.size() - at, out, &length)) {
                state.SkipWithError("chunk does not decode");
                return;
            }
            at += length;
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Checked once after the loop, outside the measured time, on the output of the last round.
    if (out != data())
        state.SkipWithError("round trip differs");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data().size()));
}

}  // namespace

BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Decompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);
