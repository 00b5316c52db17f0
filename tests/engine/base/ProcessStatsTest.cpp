#include "engine/base/ProcessStats.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// The start-up figure counts from the kernel's start of this process: it cannot be
// negative, cannot run backwards, and this test program has not been running for hours.
TEST(ProcessStatsTest, TimeSinceStartIsPositiveAndMovesWithTheClock) {
    const double first = engine::process::millisecondsSinceStart();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 3600.0 * 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double later = engine::process::millisecondsSinceStart();
    EXPECT_GE(later - first, 25);
    EXPECT_LT(later - first, 5000);
}

TEST(ProcessStatsTest, PeakResidentMemoryGrowsWithMemoryTouched) {
    const long before = engine::process::peakResidentKilobytes();
    EXPECT_GT(before, 0);
    constexpr std::size_t kBytes = 64u << 20;
    auto block = std::make_unique<char[]>(kBytes);
    std::memset(block.get(), 1, kBytes);
    const long after = engine::process::peakResidentKilobytes();
    EXPECT_GE(after - before, 60 * 1024) << "kilobytes, not pages or bytes";
    EXPECT_EQ(block[kBytes - 1], 1);
}

}  // namespace
