/*
 * Checks when a notification scheduler shows, replaces, withdraws or drops notifications, using a
 * notifier that only records what it is told. Delays are in seconds, and delivery happens apart
 * from the calling thread, so the tests wait for a number of recorded events before comparing
 * them. A recorded event is true with id and text for a notification shown, or false with the id
 * and an empty text for one withdrawn. Nothing is shown unless the scheduler has first been told
 * that it is in the background.
 */
#include "platform/NotificationScheduler.h"

#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "tests/platform/RecordingNotifier.h"

namespace {

using platform::NotificationScheduler;
using platformtest::NotifierLog;
using platformtest::RecordingNotifier;
using Event = NotifierLog::Event;

class NotificationSchedulerTest : public ::testing::Test {
  protected:
    // Declared before the scheduler so that it is destroyed after it: the notifier may still write
    // here while the scheduler shuts down.
    NotifierLog log;
    NotificationScheduler scheduler{std::make_unique<RecordingNotifier>(log)};
};

TEST_F(NotificationSchedulerTest, ShowsWhenDueInTheBackground) {
    scheduler.setInBackground(true);
    // The later one is scheduled first, so the recorded order has to come from the due times and
    // not from the order of the calls.
    scheduler.schedule(2, "later", 1);
    scheduler.schedule(1, "now", 0);
    ASSERT_TRUE(log.waitForCount(2));
    EXPECT_EQ(log.snapshot(), (std::vector<Event>{{true, 1, "now"}, {true, 2, "later"}}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(NotificationSchedulerTest, SameIdReplacesThePendingOne) {
    scheduler.setInBackground(true);
    scheduler.schedule(1, "old", 1);
    scheduler.schedule(1, "new", 1);
    scheduler.schedule(2, "after", 1);  // due last: once it is shown, 1 has had its turn
    ASSERT_TRUE(log.waitForCount(2));
    EXPECT_EQ(log.snapshot(), (std::vector<Event>{{true, 1, "new"}, {true, 2, "after"}}));
}

TEST_F(NotificationSchedulerTest, CancelRemovesThePendingAndWithdrawsTheShown) {
    scheduler.setInBackground(true);
    scheduler.schedule(3, "cancelled", 1);
    scheduler.cancel(3);
    scheduler.schedule(4, "kept", 1);  // due after 3 would have been
    ASSERT_TRUE(log.waitFor([](const std::vector<Event>& e) {
        return !e.empty() && e.back() == Event{true, 4, "kept"};
    }));
    // Cancelling id 3 withdraws it although it was never shown, so a withdrawal is recorded in
    // either case.
    EXPECT_EQ(log.snapshot(), (std::vector<Event>{{false, 3, ""}, {true, 4, "kept"}}));

    scheduler.cancel(4);
    ASSERT_TRUE(log.waitForCount(3));
    EXPECT_EQ(log.snapshot().back(), (Event{false, 4, ""}));

    // A cancel followed at once by a new one under the same id keeps the new one.
    scheduler.cancel(5);
    scheduler.schedule(5, "again", 0);
    ASSERT_TRUE(log.waitForCount(5));
    const std::vector<Event> events = log.snapshot();
    // Indexes 0 to 2 hold the earlier events: 3 withdrawn, 4 shown, 4 withdrawn.
    EXPECT_EQ(events[3], (Event{false, 5, ""}));
    EXPECT_EQ(events[4], (Event{true, 5, "again"}));
}

TEST_F(NotificationSchedulerTest, DueInTheForegroundIsDropped) {
    scheduler.schedule(1, "while playing", 0);
    // A dropped notification leaves no event to wait for, so the pending count is polled instead.
    // It must reach zero before the switch to the background, or the first notification could
    // still be shown. The limit turns a hang into a failure.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (scheduler.pendingCount() != 0 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(scheduler.pendingCount(), 0u);
    scheduler.setInBackground(true);
    scheduler.schedule(2, "minimised", 0);
    ASSERT_TRUE(log.waitForCount(1));
    EXPECT_EQ(log.snapshot(), (std::vector<Event>{{true, 2, "minimised"}}));
}

TEST(NotificationSchedulerStop, DestructorReturnsWithNotificationsFarAhead) {
    NotifierLog log;
    {
        // The inner scope ends the scheduler before the log is read. A destructor that waited for
        // the pending notification would block for the full 3600 seconds.
        NotificationScheduler scheduler(std::make_unique<RecordingNotifier>(log));
        scheduler.setInBackground(true);
        scheduler.schedule(1, "in an hour", 3600);
        scheduler.cancel(2);
    }
    // The withdrawal asked for before the end was still carried out; nothing was shown.
    EXPECT_EQ(log.snapshot(), (std::vector<Event>{{false, 2, ""}}));
}

}  // namespace
