/*
 * Draws every number from one shared 64-bit generator, so reseeding it affects all later draws.
 */
#include "game/GameRandom.h"

#include <random>

namespace gameRandom {
namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
}  // namespace

void seed(std::uint64_t value) {
    engine().seed(value);
}

int uniform(int low, int high) {
    // An inverted range is undefined for the distribution, so low is returned without consuming a
    // draw.
    if (high < low) {
        return low;
    }
    return std::uniform_int_distribution<int>(low, high)(engine());
}

std::uint32_t next32() {
    return static_cast<std::uint32_t>(engine()());
}

}  // namespace gameRandom
