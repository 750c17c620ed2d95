#pragma once
// The random source of the trend preview's sample values: 0 to 32767, seeded from the
// clock in the program; tests put a fixed sequence in its place.
#include <functional>

int TrendRandom();
// Seeds the built-in source (the trend object does so when it is made).
void SeedTrendRandom(unsigned seed);
// A source of the caller's; an empty one goes back to the built-in source.
void SetTrendRandomSource(std::function<int()> source);
