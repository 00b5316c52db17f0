/*
 * Drives a scheduler by hand with chosen time steps and checks when its callbacks run, so no test
 * has to sleep. The tests cover three kinds of work that one update call handles: interval timers,
 * per-frame updates ordered by priority, and tasks queued from other threads. The targets are
 * addresses of local ints, used as keys to pause or cancel by. Several tests change the schedule
 * from inside a running callback.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using engine::Scheduler;

namespace {

// Steps the scheduler in 1/60 s frames and records at which frame each call happened.
std::vector<int> firingFrames(float interval, unsigned repeat, float delay, int frames) {
    Scheduler s;
    int target = 0;
    int frame = 0;
    std::vector<int> fired;
    // The callback reads frame by reference, so it records the loop's current count; frame n ends
    // n/60 s after scheduling.
    s.schedule([&](float) { fired.push_back(frame); }, &target, interval, repeat, delay, "t");
    for (frame = 1; frame <= frames; ++frame)
        s.update(1.0f / 60.0f);
    return fired;
}

}  // namespace

TEST(Scheduler, IntervalDelayAndRepeat) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames;
    };
    const unsigned forever = Scheduler::kRepeatForever;
    // repeat counts the calls after the first, so 2 gives three calls and 0 gives one. Later calls
    // are timed from when the first was due: with delay 0 and interval 0.5 it runs on frame 1,
    // then on 30 and 60, not 31 and 61.
    const Case cases[] = {
        // The base tick: first after 0.1 s, then every second.
        {"tick", 1.0f, forever, 0.1f, {6, 66, 126, 186}},
        {"no delay waits one interval", 1.0f, forever, -1.0f, {60, 120, 180}},
        {"twice more", 0.5f, 2, 0.0f, {1, 30, 60}},
        {"once", 0.0f, 0, 1.0f, {60}},
        {"every frame", 0.0f, 3, 0.0f, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firingFrames(c.interval, c.repeat, c.delay, 200), c.frames);
    }
}

TEST(Scheduler, LongFrameCatchesUpEveryMissedCall) {
    Scheduler s;
    int target = 0, calls = 0;
    float lastDt = 0;
    s.schedule(
        [&](float dt) {
            ++calls;
            lastDt = dt;
        },
        &target, 1.0f, "tick");
    // Calls fall due at 1, 2, 3, 4 and 5 s, and the last still gets the interval 1.0 as dt, not
    // 5.5. The left-over 0.5 s counts towards the sixth.
    s.update(5.5f);
    EXPECT_EQ(calls, 5);
    EXPECT_FLOAT_EQ(lastDt, 1.0f);
    s.update(0.5f);
    EXPECT_EQ(calls, 6);
}

TEST(Scheduler, CallbacksMayUnscheduleAndReplace) {
    Scheduler s;
    int a = 0, b = 0;
    int selfCalls = 0, otherCalls = 0, replacedCalls = 0, newCalls = 0;
    s.schedule(
        [&](float) {
            if (++selfCalls == 2)
                s.unschedule("self", &a);
        },
        &a, 0.0f, "self");
    s.schedule(
        [&](float) {
            ++replacedCalls;
            // Same key and target as the running timer, so this takes its place: one old call plus
            // four new ones over five updates.
            s.schedule([&](float) { ++newCalls; }, &a, 0.0f, "swap");
        },
        &a, 0.0f, "swap");
    s.schedule(
        [&](float) {
            ++otherCalls;
            s.unscheduleAllForTarget(&b);
        },
        &b, 0.0f, "b1");
    s.schedule([&](float) { ++otherCalls; }, &b, 0.0f, "b2");
    for (int i = 0; i < 5; ++i)
        s.update(0.1f);
    EXPECT_EQ(selfCalls, 2);
    EXPECT_EQ(replacedCalls, 1);
    EXPECT_EQ(newCalls, 4) << "the replacement starts on the next update";
    EXPECT_EQ(otherCalls, 1) << "b2 is cancelled by b1 before it runs";
    EXPECT_FALSE(s.isScheduled("self", &a));
    EXPECT_TRUE(s.isScheduled("swap", &a));
    EXPECT_FALSE(s.isScheduled("b2", &b));
}

TEST(Scheduler, PausedTargetKeepsItsTimers) {
    Scheduler s;
    int target = 0, calls = 0;
    s.schedule([&](float) { ++calls; }, &target, 1.0f, "t");
    // These 0.6 s survive the pause and the paused 5 s are not counted, so 0.4 s more completes
    // the interval.
    s.update(0.6f);
    s.pauseTarget(&target);
    s.update(5.0f);
    EXPECT_EQ(calls, 0);
    s.resumeTarget(&target);
    s.update(0.4f);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, MainThreadTasksFromManyThreadsRunOnUpdateOnly) {
    Scheduler s;
    std::atomic<int> posted{0};
    int ran = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                // ran needs no atomic: the workers merely queue the increment, and the thread that
                // calls update carries it out.
                s.performFunctionInMainThread([&] { ++ran; });
                ++posted;
            }
        });
    }
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(s.pendingTaskCount(), 1000u);
    s.update(0.016f);
    EXPECT_EQ(ran, 1000);
}

TEST(Scheduler, GuardedTaskIsSkippedOnceItsOwnerIsGone) {
    Scheduler s;
    auto owner = std::make_shared<int>(1);
    int ran = 0;
    s.performFunctionInMainThread([&] { ++ran; }, owner);
    s.performFunctionInMainThread([&] { ++ran; }, std::weak_ptr<const void>(owner));
    s.runPendingTasks();
    EXPECT_EQ(ran, 2);
    s.performFunctionInMainThread([&] { ++ran; }, owner);
    // This drops the last strong reference, which works as a guard because the queued task does
    // not hold one itself.
    owner.reset();
    EXPECT_EQ(s.runPendingTasks(), 0u);
    EXPECT_EQ(ran, 2);
}

TEST(Scheduler, TaskPostedByATaskWaitsForTheNextRun) {
    Scheduler s;
    std::vector<int> order;
    s.performFunctionInMainThread([&] {
        order.push_back(1);
        s.performFunctionInMainThread([&] { order.push_back(2); });
    });
    EXPECT_EQ(s.runPendingTasks(), 1u);
    EXPECT_EQ(order, std::vector<int>{1});
    s.runPendingTasks();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Scheduler, UpdatesRunByPriorityBeforeTimers) {
    Scheduler s;
    int a = 0, b = 0, c = 0;
    std::vector<std::string> order;
    s.schedule([&](float) { order.emplace_back("timer"); }, &a, 0.0f, "t");
    s.scheduleUpdate([&](float) { order.emplace_back("late"); }, &b, 10);
    // Lower numbers run first, and the tie at -100 goes to the one scheduled first.
    s.scheduleUpdate([&](float) { order.emplace_back("first"); }, &c, -100);
    s.scheduleUpdate(
        [&](float) {
            order.emplace_back("early");
            s.unscheduleUpdate(&b);  // removed before its turn in this very update
        },
        &a, -100);
    s.update(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "early", "timer"}));
    s.unscheduleAllForTarget(&c);
    order.clear();
    s.update(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "timer"}));
}
