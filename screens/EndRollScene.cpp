/*
 * Plays the credits animation and decides what follows it. init() starts the timeline, or a short
 * timer when it cannot be played, and both end in endRollFinished(). That method reads the flags
 * in the store: credits already seen lead straight out through leaveEnding(), otherwise follower 7
 * is released if that is still to be done and the closing message opens.
 */
#include "screens/EndRollScene.h"

#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/Calendar.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/Sounds.h"

namespace {

constexpr const char* kTag = "ending";
constexpr const char* kLayoutFile = "res/EndRollScene.csb";
constexpr int kLastFollower = 7;
constexpr int kSeChime = 28;
constexpr int kClosingTextSize = 23;
constexpr int kZFire = 999;
constexpr float kFade = 0.5f;

}  // namespace

std::unique_ptr<engine::Scene> EndRollScene::createScene() {
    return createScreenScene<EndRollScene>();
}

bool EndRollScene::init() {
    if (!Common::init()) {
        return false;
    }
    // Stays false if the layout, its timeline or the "show" animation is missing, so one fallback
    // covers all three cases.
    bool playing = false;
    if (std::unique_ptr<engine::Node> layout = engine::LayoutLoader::createNode(kLayoutFile)) {
        centreSceneLayout(layout.get());
        std::unique_ptr<engine::LayoutTimeline> timeline =
            engine::LayoutLoader::createTimeline(kLayoutFile);
        screenRoot = addChild(std::move(layout));
        if (timeline) {
            // Ownership moves to runAction below, so this plain pointer is kept to call play()
            // afterwards. The callback is set before playing starts, so the end cannot be missed.
            engine::LayoutTimeline* show = timeline.get();
            show->setLastFrameCallback([this] { endRollFinished(); });
            screenRoot->runAction(std::move(timeline));
            playing = show->play("show", false);
        }
    }
    if (!playing) {
        // Without its animation the roll would never end: go on at once.
        engine::logError(kTag, "%s: the credits are not played", kLayoutFile);
        // The delay lets init() return first: endRollFinished() may switch scenes or open a
        // dialog, which needs a finished scene.
        scheduleOnce([this](float) { endRollFinished(); }, 0.1f, "endRollFallback");
    }

    const std::pair<const char*, engine::Vec2> fires[] = {
        {"particles/fire_footer01_00.plist", {320, 0}},
        {"particles/fire_footer01_01.plist", {320, 150}},
    };
    for (const auto& [file, position] : fires) {
        std::unique_ptr<engine::ParticleSystem> fire = engine::ParticleSystem::create(file);
        fire->setPosition(position);
        fire->resetSystem();
        fire->setAutoRemoveOnFinish(true);
        addChild(std::move(fire), kZFire);
    }
    return true;
}

void EndRollScene::onEnterTransitionDidFinish() {
    Common::onEnterTransitionDidFinish();
}

void EndRollScene::endRollFinished() {
    // Must be read before the release below, which sets this same flag. Read afterwards, it would
    // send a first-time player away without the closing message.
    if (store->getBoolForKey(saveKey::kShowEndRoll, false)) {
        leaveEnding(kFade);
        return;
    }
    // Guards the release, which appends records: a second run would add the follower's message and
    // post again.
    if (!store->getBoolForKey(saveKey::followerRelease(kLastFollower), false)) {
        releaseLastFollower();
    }
    Sounds::playSE(kSeChime);

    if (!book->dialogs.endRollAfter) {
        // The message's button is the only way on: take it for the player.
        engine::logError("book",
                         "dialog.end_roll_after is missing: the credits go on to the "
                         "timeline without their closing message");
        screenSwitch::switchTo(
            screenSwitch::to(ScreenId::TimeLine, screenSwitch::Transition::fade(kFade)));
        return;
    }
    createNormalDialog(*book->dialogs.endRollAfter, kClosingTextSize);
}

// Stores two records with the same date and time, one in the follower's reply history and one on
// the timeline. The flags are set after them, and a single flush at the end writes out the whole
// change. It does not check for an earlier release; endRollFinished() does that.
void EndRollScene::releaseLastFollower() {
    const std::string date = calendar::getDateString();
    const std::string now = std::to_string(engine::Clock::get().unixSeconds());
    record::appendReplyLine(
        *store, kLastFollower,
        record::build(date, kLastFollower, record::kClassBranchTmeet, 0, 0, 1, now));
    record::appendTimeLine(
        *store, record::build(date, kLastFollower, record::kClassFirstTmeet, 0, 0, 1, now));
    store->setBoolForKey(saveKey::followerRelease(kLastFollower), true);
    mobFollowerRelease(kLastFollower);
    store->setBoolForKey(saveKey::kTimelineBadge, true);
    store->setBoolForKey(saveKey::kShowEndRoll, true);
    store->flush();
}
