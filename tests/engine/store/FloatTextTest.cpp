/*
 * Holds engine::shortestFloatText to the exact text std::to_chars produces. One test goes through
 * hand-picked values where the format or precision changes, the other through 200000 finite floats
 * made from random bits.
 */
#include "engine/store/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// What the native library prints; the save's float text must match it on every build.
std::string libraryText(float value) {
    char buf[64];
    // Without a format argument, to_chars writes the shortest text that reads back as the same
    // float. It adds no terminating zero, so the string ends at result.ptr.
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

TEST(FloatText, MatchesToCharsOnTheBoundaryCases) {
    // Fixed notation wins when it is no longer than scientific: 1e-4f gives "1e-04", while 1.5e-4f
    // ties at seven characters and gives "0.00015". The list also holds both zeros, 2^24, and the
    // largest finite, smallest normal and smallest subnormal floats.
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.5f,
                           0.1f,
                           1e-4f,
                           1e-5f,
                           1.5e-4f,
                           100000.0f,
                           123456.0f,
                           1e10f,
                           1.25e10f,
                           9.999999f,
                           99999.99f,
                           1234567.0f,
                           16777216.0f,
                           3.4028235e38f,
                           1.17549435e-38f,
                           1e-45f,
                           0.30000001f,
                           2.5f,
                           1e6f,
                           1e7f};
    for (float value : cases)
        EXPECT_EQ(engine::shortestFloatText(value), libraryText(value)) << value;
    EXPECT_EQ(engine::shortestFloatText(std::numeric_limits<float>::infinity()), "inf");
}

TEST(FloatText, MatchesToCharsOverManyBitPatterns) {
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(18);
    std::uniform_int_distribution<std::uint32_t> bits;
    int checked = 0;
    while (checked < 200000) {
        const std::uint32_t pattern = bits(random);
        float value;
        // Copying random bits covers the exponents evenly, tiny and huge values alike. Infinities
        // and NaNs are skipped below without being counted.
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value))
            continue;
        // Stops at the first mismatch and prints the bit pattern, which identifies the float
        // exactly.
        ASSERT_EQ(engine::shortestFloatText(value), libraryText(value)) << pattern;
        ++checked;
    }
}

}  // namespace
