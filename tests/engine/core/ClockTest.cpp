#include "engine/core/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, VirtualClockMovesOnlyWhenTold) {
    auto clock = std::make_shared<engine::VirtualClock>(1000);
    engine::Clock::install(clock);
    EXPECT_EQ(engine::Clock::get().unixSeconds(), 1000);
    EXPECT_DOUBLE_EQ(engine::Clock::get().monotonicSeconds(), 0.0);
    clock->advance(0.6);
    EXPECT_EQ(engine::Clock::get().unixSeconds(), 1000);
    clock->advance(0.6);
    EXPECT_EQ(engine::Clock::get().unixSeconds(), 1001);
    clock->advance(-5);  // time never runs backwards by advancing
    EXPECT_EQ(engine::Clock::get().unixSeconds(), 1001);

    // Setting the wall clock back (as a player may) leaves monotonic time alone.
    clock->setUnixSeconds(500);
    EXPECT_EQ(engine::Clock::get().unixSeconds(), 500);
    EXPECT_DOUBLE_EQ(engine::Clock::get().monotonicSeconds(), 1.2);
    clock->advance(1.0);
    EXPECT_EQ(engine::Clock::get().unixSeconds(), 501);

    engine::Clock::install(nullptr);
    EXPECT_GT(engine::Clock::get().unixSeconds(), 1700000000);
}
