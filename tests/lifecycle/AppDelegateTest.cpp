// The application object: launch seeding, the background and foreground sequences
// and the reply-arrival notification schedule, against a recording host.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AppDelegate.h"
#include "engine/core/Clock.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "platform/Adfurikun.h"
#include "platform/RecordingHost.h"
#include "screens/ScreenRegistry.h"
#include "tests/support/GameFixture.h"

namespace {

// 2026-06-01 12:30:00 UTC is 21:30:00 in Japan.
constexpr std::int64_t kJapan2130 = 1780317000;

// Calls the launch, background and foreground methods directly on one AppDelegate. A test first
// prepares the store and the clock, then reads the outcome back from the store, the director or
// the calls the host recorded.
class AppDelegateTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Screens are registered after the base set-up and before any test launches the app, since
        // a launch has to end with the Splash screen running.
        registerScreens();
    }
    // Puts a follower into the state the app counts as waiting: released, with one stored line
    // that is a player's reply, and a number of seconds left until the answer. The record's own
    // time stays kJapan2130 whatever the clock says; the waits under test come from replyTime.
    void makeWaiting(int id, int seconds) {
        store->setBoolForKey(saveKey::followerRelease(id), true);
        store->setIntegerForKey(saveKey::replyLineIndex(id), 1);
        store->setStringForKey(
            saveKey::replyLine(id, 0),
            record::build("06/01", id, record::kClassPlayerReply, 0, 0, 1, kJapan2130));
        store->setIntegerForKey(saveKey::replyTime(id), seconds);
    }
    // Taking the calls uses them up, so a count covers only what the host was asked since the
    // previous take.
    int cancels() {
        int n = 0;
        for (const auto& call : host->takeCalls()) {
            n += call.name == "cancelLocalNotification" ? 1 : 0;
        }
        return n;
    }
    int replyTime(int id) const { return store->getIntegerForKey(saveKey::replyTime(id), 0); }

    // Built with the fixture, before SetUp runs; one test launches this same object twice.
    AppDelegate app;
};

// With kTutorialEnd unset, a launch starts the game over: the leftover timeline index 12 and music
// id 4 must be cleared, and the gauges must come from the settings.
TEST_F(AppDelegateTest, FirstLaunchSeedsTheGaugesAndShowsTheSplash) {
    store->setIntegerForKey(saveKey::kTimeLineIndex, 12);
    store->setIntegerForKey(saveKey::kPlayBgmId, 4);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::Splash);
    EXPECT_NE(director->getRunningScene(), nullptr);
    // A default of -1 tells a stored 0 from a missing key, so these two checks prove that zeros
    // were written.
    EXPECT_EQ(store->getIntegerForKey(saveKey::kPlayBgmId, -1), 0);
    EXPECT_EQ(store->getIntegerForKey(saveKey::kTimeLineIndex, -1), 0);
    const engine::ValueVector gauges = Common::getSettings().at("gauge").asValueVector();
    // Follower ids start at 1 and the settings list at 0, so follower 7 is compared with
    // gauges[6].
    for (int id = 1; id <= 7; ++id) {
        EXPECT_FLOAT_EQ(store->getFloatForKey(saveKey::followerFireGauge(id), -1),
                        gauges[static_cast<std::size_t>(id - 1)].asFloat())
            << "follower " << id;
    }
    // While the tutorial is unfinished a launch withdraws no notifications; the next test expects
    // seven once it has ended.
    EXPECT_EQ(cancels(), 0);

    // The ad-configuration request fails at once; its callback still runs once.
    advance(0.05);
    EXPECT_EQ(store->getIntegerForKey(saveKey::kStatusFlag, 0), 2);
    EXPECT_TRUE(logged("loadPravonCallBack:601"));
    EXPECT_TRUE(Adfurikun::ADFMovieReward::isInitialized());
}

// The counterpart of the first launch: with the tutorial ended, the timeline index and the gauge
// must survive.
TEST_F(AppDelegateTest, ALaunchAfterTheTutorialOnlyWithdrawsTheNotifications) {
    store->setBoolForKey(saveKey::kTutorialEnd, true);
    for (int i = 0; i < 12; ++i) {
        store->setStringForKey(saveKey::timeLine(i), "01/01070000000011767225600");
    }
    store->setIntegerForKey(saveKey::kTimeLineIndex, 12);
    store->setFloatForKey(saveKey::followerFireGauge(1), 77);
    store->setIntegerForKey(saveKey::kPlayBgmId, 4);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(store->getIntegerForKey(saveKey::kTimeLineIndex, 0), 12);
    EXPECT_FLOAT_EQ(store->getFloatForKey(saveKey::followerFireGauge(1), 0), 77);
    // The music id is reset on both kinds of launch, unlike the progress checked above.
    EXPECT_EQ(store->getIntegerForKey(saveKey::kPlayBgmId, -1), 0);
    // Seven withdrawals, one per follower in number, although nothing had been scheduled.
    EXPECT_EQ(cancels(), 7);
}

// The time away shortens the waits of waiting followers, after the tutorial only.
TEST_F(AppDelegateTest, ForegroundShortensWaitsByTheTimeAway) {
    struct Case {
        const char* what;
        bool tutorialEnd;
        std::int64_t away;  // seconds the clock moves between the two sequences
        int waitAfter;      // follower 1 waited 100 s
    };
    // 100 - 250 gives -150: an overdue wait is stored as a negative number, not cut off at 0. With
    // the clock set back 30 s the same sum would lengthen the wait to 130, so a negative time away
    // must change nothing.
    const Case cases[] = {
        {"250 s away", true, 250, -150},
        {"clock set back", true, -30, 100},
        {"during the tutorial", false, 250, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->setBoolForKey(saveKey::kTutorialEnd, c.tutorialEnd);
        makeWaiting(1, 100);
        store->setIntegerForKey(saveKey::replyTime(2), 40);  // not released: not waiting
        // Cleared in every round, so that the true expected below can only come from this round's
        // foreground call.
        store->setBoolForKey(saveKey::kWillEnterForeground, false);
        app.applicationDidEnterBackground();
        EXPECT_FALSE(director->isAnimating());
        clock->setUnixSeconds(clock->unixSeconds() + c.away);
        // Drops what the background sequence asked of the host, leaving only the foreground's
        // withdrawals to be counted.
        host->takeCalls();
        app.applicationWillEnterForeground();
        EXPECT_TRUE(director->isAnimating());
        EXPECT_EQ(replyTime(1), c.waitAfter);
        EXPECT_EQ(replyTime(2), 40);
        EXPECT_TRUE(store->getBoolForKey(saveKey::kWillEnterForeground, false));
        // Holds in the tutorial case too: the return withdraws regardless of kTutorialEnd, which a
        // launch does not.
        EXPECT_EQ(cancels(), 7);
    }
}

// Quitting runs the background sequence; the next launch takes the time the game was
// closed off the waits, once.
TEST_F(AppDelegateTest, ALaunchCatchesUpTheTimeTheGameWasClosedOnce) {
    store->setBoolForKey(saveKey::kTutorialEnd, true);
    makeWaiting(1, 100);
    app.applicationDidEnterBackground();  // the quit
    // Clears the director between launches, because one process plays several runs of the game
    // here.
    director->reset();
    clock->setUnixSeconds(clock->unixSeconds() + 40);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(replyTime(1), 60);
    director->reset();
    clock->setUnixSeconds(clock->unixSeconds() + 40);
    ASSERT_TRUE(app.applicationDidFinishLaunching());  // after a crash: no quit before it
    // The clock is another 40 s on, yet the wait stays at 60 and does not drop to 20: the first
    // launch used up the time left by the quit, and no background sequence has stored a new one.
    EXPECT_EQ(replyTime(1), 60);
}

// Which waits give a notification when the game goes to the background at 21:30
// Japan time, and with what delay.
TEST_F(AppDelegateTest, NotificationsFallInsideTheDaytimeWindowOnly) {
    struct Case {
        const char* what;
        std::int64_t now;
        int wait;
        int delay;  // 0: no notification
    };
    // The delay is one second less than the wait: 3600 s from 21:30:00 gives 3599 s, due at
    // 22:29:59. Adding 9 h 30 min moves the clock to 07:00:00, where the same delay ends at
    // 07:59:59, too early; one second later it ends at 08:00:00, the first moment allowed. The
    // evening limit lies between 22:29:59 and 23:29:59. A wait of 1 s leaves a delay of 0 and
    // gives no notification.
    const Case cases[] = {
        {"due at 22:29:59", kJapan2130, 3600, 3599},
        {"due at 23:29:59", kJapan2130 + 3600, 3600, 0},
        {"due at 07:59:59", kJapan2130 + 9 * 3600 + 30 * 60, 3600, 0},
        {"due at 08:00:00", kJapan2130 + 9 * 3600 + 30 * 60 + 1, 3600, 3599},
        {"a wait of 1 s", kJapan2130, 1, 0},
        {"a wait of 2 s", kJapan2130, 2, 1},
    };
    store->setBoolForKey(saveKey::kTutorialEnd, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock->setUnixSeconds(c.now);
        makeWaiting(3, c.wait);
        app.applicationDidEnterBackground();
        const auto& scheduled = host->notifications();
        if (c.delay == 0) {
            EXPECT_TRUE(scheduled.empty());
        } else {
            ASSERT_EQ(scheduled.count(3), 1u);
            EXPECT_EQ(scheduled.at(3).delaySeconds, c.delay);
            // Follower 3 is entry 2 of the settings' id list. Its handle must have taken the place
            // of the "%s" in the message.
            const std::string handle = Common::getSettings().at("id").asValueVector()[2].asString();
            EXPECT_NE(scheduled.at(3).text.find(handle), std::string::npos) << scheduled.at(3).text;
            EXPECT_EQ(scheduled.at(3).text.find("%s"), std::string::npos);
        }
        // Besides being checked, the withdrawal empties the host, so the next case cannot see this
        // one's notification.
        app.applicationWillEnterForeground();
        EXPECT_TRUE(host->notifications().empty()) << "the return withdraws them";
    }
}

TEST_F(AppDelegateTest, NoNotificationsWhenSwitchedOffOrBeforeTheTutorialEnds) {
    clock->setUnixSeconds(kJapan2130);
    for (int id = 1; id <= 7; ++id) {
        makeWaiting(id, 60);
    }
    app.applicationDidEnterBackground();
    EXPECT_TRUE(host->notifications().empty()) << "during the tutorial";

    store->setBoolForKey(saveKey::kTutorialEnd, true);
    store->setBoolForKey(saveKey::kNoticeOn, false);
    app.applicationDidEnterBackground();
    EXPECT_TRUE(host->notifications().empty()) << "notices switched off";

    store->setBoolForKey(saveKey::kNoticeOn, true);
    // No foreground call came between these background calls, but the clock has not moved either,
    // so the waits are still 60 s.
    app.applicationDidEnterBackground();
    EXPECT_EQ(host->notifications().size(), 7u) << "seven waiting followers, ids 1 to 7";
    // Withdraws all seven first; otherwise follower 5's earlier notification could still be there
    // in the last check.
    app.applicationWillEnterForeground();

    store->setBoolForKey(saveKey::followerFireNow(5), true);
    app.applicationDidEnterBackground();
    std::vector<int> ids;
    for (const auto& [id, notification] : host->notifications()) {
        ids.push_back(id);
        EXPECT_EQ(notification.delaySeconds, 59);
    }
    // The ids are compared in the order the host's container yields them, which has to be
    // ascending.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 6, 7})) << "a flamed follower is not waiting";
}

}  // namespace
