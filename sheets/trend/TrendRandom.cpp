/*
 * Delivers numbers from an installed source, masked to 15 bits, or else from a built-in engine.
 * Seeding has no effect while a source is installed.
 */
#include "TrendRandom.h"

#include <random>

namespace {

std::minstd_rand& engine()
{
    static std::minstd_rand e(std::random_device{}());
    return e;
}

std::function<int()>& source()
{
    static std::function<int()> s;
    return s;
}

}  // namespace

int TrendRandom()
{
    if (source())
        return source()() & 0x7FFF;
    return int(engine()() % 32768u);
}

void SeedTrendRandom(unsigned seed)
{
    if (!source())
        engine().seed(seed);
}

void SetTrendRandomSource(std::function<int()> s) { source() = std::move(s); }
