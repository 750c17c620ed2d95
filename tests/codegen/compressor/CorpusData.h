#pragma once
// Test inputs for the compressor, made from a fixed seed so that every run sees the same bytes.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corpus {

// Text lines, table-like records, picture rows with runs, and random stretches.
inline std::vector<uint8_t> mixed(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> out;
    out.reserve(size);
    const char* words[] = {"Pump", "Valve", "Motor", "Tank", "level", "pressure", "alarm", "on", "off", "  ", "\r\n"};
    while (out.size() < size) {
        switch (rng() % 4) {
        case 0:  // text
            for (int i = 0, n = int(rng() % 200); i < n; ++i) {
                const std::string w = words[rng() % 11];
                out.insert(out.end(), w.begin(), w.end());
                out.push_back(' ');
            }
            break;
        case 1:  // records of 16 bytes with counters
            for (int i = 0, n = int(rng() % 64); i < n; ++i)
                for (int k = 0; k < 16; ++k)
                    out.push_back(uint8_t(k < 4 ? i >> (8 * k) : (k * 7) & 0xFF));
            break;
        case 2:  // picture rows: runs of a few colours
            for (int i = 0, n = int(rng() % 2000); i < n;) {
                const uint8_t colour = uint8_t(rng() % 6);
                const int run = 1 + int(rng() % 90);
                out.insert(out.end(), size_t(run), colour);
                i += run;
            }
            break;
        default:  // noise
            for (int i = 0, n = int(rng() % 3000); i < n; ++i)
                out.push_back(uint8_t(rng()));
            break;
        }
    }
    out.resize(size);
    return out;
}

// Incompressible bytes.
inline std::vector<uint8_t> random(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(size);
    for (auto& b : out)
        b = uint8_t(rng());
    return out;
}

}  // namespace corpus
