/*
 * Carries the game through launch, background and return, keeping what must survive the process in
 * the save store. Launch has the store repaired before anything else reads it, shows the splash
 * screen, and then either takes a recorded absence off the followers' waits or, while the tutorial
 * is unfinished, sets their gauges from the scenario book. Entering the background stamps the time
 * and schedules reply notifications. The return measures the absence from that stamp, shortens the
 * waits once the tutorial is over, and withdraws the notifications.
 */
#include "app/AppDelegate.h"

#include <algorithm>
#include <cstdint>

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookText.h"
#include "game/Calendar.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/KeyControls.h"
#include "game/PackedRecord.h"
#include "game/ReplyRules.h"
#include "game/Saturating.h"
#include "game/SaveKeys.h"
#include "game/SaveRepair.h"
#include "game/SaveTrouble.h"
#include "game/ScenarioBook.h"
#include "game/ScreenSwitch.h"
#include "platform/Adfurikun.h"
#include "platform/Config.h"
#include "platform/Host.h"
#include "platform/HostCalls.h"
#include "platform/Pravon.h"

namespace {

// Follower ids start at 1, so the loops run from 1 through this value. The same id forms the save
// keys and numbers the notifications.
constexpr int kFollowerCount = 7;

engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}

// Narrowed to int because the store keeps times as integers; callers widen to 64 bits again before
// they subtract.
int unixNow() {
    return static_cast<int>(engine::Clock::get().unixSeconds());
}

}  // namespace

AppDelegate::AppDelegate() {
    engine::logInfo("main", "アップデリゲート");
}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolution({640, 1136});
    director->setAnimationInterval(1.0 / 60.0);
    keyControls::install();

    auto& files = engine::FileUtils::getInstance();
    const auto& paths = files.getSearchPaths();
    // The path is added only when absent, so a "res" entry set up earlier keeps its place in the
    // search order and is not listed twice.
    if (std::find(paths.begin(), paths.end(), "res") == paths.end()) {
        files.addSearchPath("res");
    }

    // From the first flush on, a save file that cannot be written is told to the player.
    saveTrouble::watch(store());
    // Counts a save claims are checked against what it holds before anything walks them.
    saveRepair::repairCounts(store());
    // The store outlives the process, so without this reset a launch would begin with the id the
    // last run left behind.
    store().setIntegerForKey(saveKey::kPlayBgmId, 0);
    store().flush();

    GameManager::getInstance()->currentScreenId = ScreenId::Splash;
    screenSwitch::switchTo(screenSwitch::to(ScreenId::Splash));

    // The callback is a static member and works only through singletons, so it needs no
    // AppDelegate to be passed along.
    Pravon::getInstance()->loadPravon(&AppDelegate::loadPravonCallBack);

    if (store().getBoolForKey(saveKey::kTutorialEnd, false)) {
        // Quitting went through the background sequence: the time the game was closed
        // shortens the waits as a return from the background would. The mark is then
        // spent, so a later launch never counts the same time twice.
        if (store().hasKey(saveKey::kBackgroundTime)) {
            // With a mark of 1000 and a clock of 1600, 600 seconds come off each wait. The
            // subtraction is done in 64 bits so that no pair of int values can overflow it.
            shortenWaits(static_cast<std::int64_t>(unixNow()) -
                         store().getIntegerForKey(saveKey::kBackgroundTime, 0));
            store().deleteValueForKey(saveKey::kBackgroundTime);
            store().flush();
        }
        localNotificationCancel();
        return true;
    }
    // Reached on every launch until the tutorial is finished: the timeline index and all gauges
    // are written afresh, whatever an abandoned tutorial left in them.
    store().setIntegerForKey(saveKey::kTimeLineIndex, 0);
    const std::shared_ptr<const book::Book> book = scenarioBook::model();
    for (int id = 1; id <= kFollowerCount; ++id) {
        float value = 0;
        if (const book::Follower* follower = book->follower(id); follower && follower->gauge) {
            value = static_cast<float>(*follower->gauge);
        } else {
            engine::logError("main", "the book has no gauge for follower %d; starting at 0", id);
        }
        store().setFloatForKey(saveKey::followerFireGauge(id), value);
        store().flush();
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
    // The stamp must be flushed before the process can end, since both the return and the next
    // launch measure the absence from it.
    store().setIntegerForKey(saveKey::kBackgroundTime, unixNow());
    store().flush();
    // Going to the background is where a desktop process may end: keep the WAL short.
    store().checkpoint();
    if (platform::Host* host = platform::Host::get()) {
        host->setInBackground(true);
    }
    // Runs last and reads the waits as they stand now, so each delay counts from the moment the
    // game left the foreground.
    setLocalNotification();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
    if (platform::Host* host = platform::Host::get()) {
        host->setInBackground(false);
    }
    store().setBoolForKey(saveKey::kWillEnterForeground, true);
    const std::int64_t elapsed = static_cast<std::int64_t>(unixNow()) -
                                 store().getIntegerForKey(saveKey::kBackgroundTime, 0);
    if (store().getBoolForKey(saveKey::kTutorialEnd, false)) {
        shortenWaits(elapsed);
    } else {
        engine::logInfo("main", "経過時間:%d", saturatedInt(elapsed));
    }
    store().flush();
    localNotificationCancel();
}

void AppDelegate::shortenWaits(std::int64_t elapsed) {
    engine::logInfo("main", "経過時間:%d", saturatedInt(elapsed));
    if (elapsed <= 0) {
        return;  // the clock was set back: nothing to take off
    }
    for (int id = 1; id <= kFollowerCount; ++id) {
        if (isWaitReply(id)) {
            const std::string key = saveKey::replyTime(id);
            // A wait of 900 after 600 seconds away becomes 300; a wait of 100 becomes -500, as the
            // result is not cut off at zero. The 64-bit difference is clamped only to the range of
            // an int.
            store().setIntegerForKey(key, saturatedInt(store().getIntegerForKey(key, 0) - elapsed));
        }
    }
}

void AppDelegate::localNotificationCancel() {
    // Cancels by id without asking who is waiting, because a wait may have ended since its
    // notification was scheduled.
    for (int id = 1; id <= kFollowerCount; ++id) {
        LocalNotification::cancel(id);
    }
}

void AppDelegate::setLocalNotification() {
    // The defaults differ on purpose of the rule: a missing tutorial mark means not finished and
    // stops here, while a missing notice setting means notifications are on.
    if (!store().getBoolForKey(saveKey::kTutorialEnd, false) ||
        !store().getBoolForKey(saveKey::kNoticeOn, true)) {
        return;
    }
    const std::shared_ptr<const book::Book> book = scenarioBook::model();
    for (int id = 1; id <= kFollowerCount; ++id) {
        if (!isWaitReply(id)) {
            continue;
        }
        // The notification comes one second before the stored wait ends: 600 gives 599, and 1
        // gives 0, which the next test skips. Widening first keeps the smallest int from wrapping
        // around.
        const int delay =
            saturatedInt(std::int64_t{store().getIntegerForKey(saveKey::replyTime(id), 0)} - 1);
        if (delay < 1) {
            continue;
        }
        const int hour = getDateHour(delay);
        // A reply due outside these hours gets no notification at all; it is not moved to the next
        // morning.
        if (hour < 8 || hour > 22) {
            continue;
        }
        // Checked after the wait and the hour, so the error is logged only for a follower who
        // would really have been notified.
        const book::Follower* follower = book->follower(id);
        if (!book->notice || follower == nullptr || !follower->id) {
            engine::logError("main", "the book cannot name follower %d for a notification", id);
            continue;
        }
        const std::string& handle = *follower->id;
        // The follower id doubles as the notification's id, which is how localNotificationCancel
        // finds it again.
        LocalNotification::show(bookText::fillFormat(*book->notice, handle), delay, id);
        engine::logInfo("main", "%d秒後に%sから通知", delay, handle.c_str());
    }
}

int AppDelegate::getDateHour(int offsetSeconds) {
    return calendar::getDateHour(offsetSeconds);
}

bool AppDelegate::isWaitReply(int followerId) const {
    return replyRules::isWaitReply(store(), followerId);
}

int AppDelegate::getClassId(const std::string& record) const {
    return record::getClassId(record);
}

// The status is only logged: the same setup follows whether the request succeeded or failed, so
// the game does not depend on the configuration having loaded.
void AppDelegate::loadPravonCallBack(int status) {
    engine::logInfo("main", "loadPravonCallBack:%d", status);
    engine::logInfo("main", "iOS RELEASE:%d", Pravon::isIosRelease() ? 1 : 0);
    GameManager* gm = GameManager::getInstance();
    gm->apiLevel = OpenUrl::getApiLevel();
    engine::logInfo("main", "apiLevel%d", gm->apiLevel);
    gm->labelFontMode = 1;
    store().setIntegerForKey(saveKey::kStatusFlag, 2);
    store().flush();
    engine::logInfo("main", "status_flag:%d", store().getIntegerForKey(saveKey::kStatusFlag, 0));
    Adfurikun::ADFMovieReward::initializeWithAppID(platform::Config::get().videoAppId);
}
