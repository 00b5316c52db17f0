#pragma once

#include <cstdint>

// The game's one source of randomness. Seeded from the system at start; headless runs
// and tests seed it to replay the same draws.
namespace gameRandom {

void seed(std::uint64_t value);
// A whole number from low to high, both included, each equally likely.
int uniform(int low, int high);
// A uniform 32-bit value, for draws that reduce it modulo a range.
std::uint32_t next32();

}  // namespace gameRandom
