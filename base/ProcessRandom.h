// The program's one pseudo-random generator, shared by everything that needs
// chance (calendar key colours, shuffled lists, random wallpaper changes).
#pragma once

#include <cstdint>

constexpr int kProcessRandomMaximum = 32767;

// The next value, 0 to 32767. Until Seed is called the generator starts from
// the millisecond clock at its first use.
int ProcessRandom();
// Restarts the sequence from seed (the tick count at start-up, or a test's value).
void SeedProcessRandom(std::uint32_t seed);
