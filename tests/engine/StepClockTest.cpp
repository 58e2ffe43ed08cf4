/*
 * Feeds frame durations in seconds to a clock that answers how many fixed steps of 1/60 s to run,
 * carrying the unused time over to the next call. The tests check the long-run rate, steadiness
 * under jitter, and what a stall or a reset discards.
 */
#include "engine/StepClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using eng::StepClock;

TEST(StepClockTest, SixtyStepsASecondAtEveryRefreshRate) {
    for (double hz : {24.0, 30.0, 50.0, 59.94, 60.0, 75.0, 120.0, 144.0, 240.0, 1000.0}) {
        StepClock clock;
        int steps = 0;
        const int frames = int(hz * 10); // ten seconds
        for (int i = 0; i < frames; ++i) {
            // At 24 Hz a frame is worth 2.5 steps, so the counts have to alternate for 240 frames
            // to add up to 600.
            steps += clock.advance(1.0 / hz);
        }
        EXPECT_NEAR(steps, 600, 1) << hz << " Hz";
    }
}

TEST(StepClockTest, A60HzDisplayThatJittersStepsOnceEveryFrame) {
    // Frames that come up to half a millisecond early or late, as vsync delivers them.
    StepClock clock;
    std::vector<int> counts;
    for (int i = 0; i < 600; ++i) {
        double jitter = 0.0005 * std::sin(double(i) * 1.7);
        counts.push_back(clock.advance(1.0 / 60.0 + jitter));
    }
    for (size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i], 1) << "frame " << i;
    }
}

TEST(StepClockTest, AStallDropsTheBacklogAndAPauseForgetsThePendingTime) {
    StepClock clock;
    EXPECT_EQ(clock.advance(2.0), StepClock::kMaxSteps);
    EXPECT_EQ(clock.advance(1.0 / 60.0), 1) << "the rest of the stall was dropped";
    EXPECT_EQ(clock.advance(0.010), 0);
    clock.reset();
    EXPECT_EQ(clock.advance(0.010), 0) << "the 10 ms before the pause do not count";
    // 10 ms and 7 ms make 17 ms, just over one step of 16.7 ms. Had the reset kept the earlier 10
    // ms, the call before this one would already have stepped.
    EXPECT_EQ(clock.advance(0.007), 1);
}
