#include "app/headless/FrameTimes.h"

#include <gtest/gtest.h>

namespace {

using headless::FrameTimes;

TEST(FrameTimes, SummarisesTheFramesAfterTheFirstAndNamesTheSwitchOfTheLongest) {
    FrameTimes times;
    times.record(90, 95);  // the start-up frame: counted apart
    for (int i = 0; i < 98; ++i)
        times.record(1 + (i % 3), 2);  // 1, 2, 3, 1, 2, 3 ...
    times.beginSwitch("TmTimeLineScene to TmReplyScene");
    times.record(4, 5);
    times.record(12.5, 20);  // the second frame of the switch
    times.record(12.5, 30);  // as long, later: not the one named

    const FrameTimes::Summary s = times.summary();
    EXPECT_EQ(s.frames, 101u);
    EXPECT_DOUBLE_EQ(s.firstMs, 90);
    EXPECT_DOUBLE_EQ(s.medianMs, 2);
    // Nearest rank: the 100th of 101 sorted values is the first of the two 12.5s.
    EXPECT_DOUBLE_EQ(s.p99Ms, 12.5);
    EXPECT_DOUBLE_EQ(s.longestMs, 12.5);
    EXPECT_DOUBLE_EQ(s.longestWallMs, 20);
    EXPECT_EQ(s.longestAfter, "TmTimeLineScene to TmReplyScene");
    EXPECT_EQ(s.longestSinceSwitch, 1u);
    // In real time the third frame of the switch was the longest.
    EXPECT_DOUBLE_EQ(s.longestWallOfAllMs, 30);
    EXPECT_EQ(s.longestWallAfter, "TmTimeLineScene to TmReplyScene");
    EXPECT_EQ(s.longestWallSinceSwitch, 2u);
    EXPECT_DOUBLE_EQ(s.p99WallMs, 20);
    ASSERT_EQ(s.slowest.size(), FrameTimes::kSlowest);
    EXPECT_DOUBLE_EQ(s.slowest[0].wallMs, 20);
    EXPECT_DOUBLE_EQ(s.slowest[1].wallMs, 30);
    EXPECT_DOUBLE_EQ(s.slowest[2].cpuMs, 4);
    EXPECT_EQ(s.slowest[3].after, "the start");

    times.notePeakResident(5000);
    times.beginSwitch("TmReplyScene to FireEndingScene");
    times.notePeakResident(9000);
    times.beginSwitch("FireEndingScene to TmReplyScene");
    times.notePeakResident(8000);  // lower: the peak stays where it was
    EXPECT_EQ(times.summary().peakResidentKb, 9000);
    EXPECT_EQ(times.summary().peakResidentAfter, "TmReplyScene to FireEndingScene");

    times.clear();
    EXPECT_EQ(times.summary().frames, 0u);
    EXPECT_EQ(times.summary().peakResidentKb, 0);
    times.record(3, 3);
    EXPECT_EQ(times.summary().frames, 0u) << "one frame is only the start-up";
    EXPECT_DOUBLE_EQ(times.summary().firstMs, 3);
}

}  // namespace
