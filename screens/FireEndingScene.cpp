/*
 * Plays one follower's ending animation while three counters run up beside it, then leaves the
 * screen. init picks the layout from GameManager's current follower, looks up the labels and
 * starts two independent things: the timeline and a repeating timer on countUp. They meet in
 * showEnded, which the timeline's last frame or a fallback timer calls and which stops the
 * counting. A missing layout, timeline or label is logged and passed over, and init still
 * succeeds.
 */
#include "screens/FireEndingScene.h"

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Label.h"
#include "game/GameManager.h"
#include "game/GameRandom.h"
#include "game/Sounds.h"

namespace {

constexpr const char* kTag = "ending";
constexpr int kSeChime = 28;
constexpr float kCountStart = 0.1f;
constexpr float kCountInterval = 0.05f;
constexpr float kReturnFade = 1.5f;
constexpr const char* kCountKey = "countUp";

// A null parent and a node of another type end the same way, in a null label that showCount later
// skips.
engine::Label* labelNamed(const std::string& file, engine::Node* parent, const char* name) {
    auto* label =
        dynamic_cast<engine::Label*>(parent != nullptr ? parent->getChildByName(name) : nullptr);
    if (label == nullptr) {
        engine::logError(kTag, "%s: no text \"%s\"; its count is not shown", file.c_str(), name);
    }
    return label;
}

void showCount(engine::Label* label, int count) {
    if (label != nullptr) {
        label->setString(std::to_string(count));
    }
}

}  // namespace

std::unique_ptr<engine::Scene> FireEndingScene::createScene() {
    return createScreenScene<FireEndingScene>();
}

bool FireEndingScene::init() {
    if (!Common::init()) {
        return false;
    }
    const int followerId = GameManager::getInstance()->currentFollowerId;
    char file[40];
    // Follower 3 gives "res/FireEnding03.csb". The name is built before the range check because
    // the error message further down prints it in either case. The longest int needs 14 + 11 + 4 +
    // 1 = 30 bytes, within the 40.
    std::snprintf(file, sizeof file, "res/FireEnding%02d.csb", followerId);

    std::unique_ptr<engine::Node> layout;
    if (followerId >= 1 && followerId <= 7) {
        layout = engine::LayoutLoader::createNode(file);
    } else {
        engine::logError(kTag, "current follower id %d has no flaming ending", followerId);
    }
    std::unique_ptr<engine::LayoutTimeline> timeline;
    if (layout) {
        positionFillDefference(layout.get());
        timeline = engine::LayoutLoader::createTimeline(file);
        screenRoot = addChild(std::move(layout));
        shareLabel = labelNamed(file, screenRoot, "labelRt");
        favLabel = labelNamed(file, screenRoot, "labelFav");
        thirdLabel = labelNamed(file, screenRoot->getChildByName("spriteBatch"), "labelBatch");
    }

    bool playing = false;
    if (timeline) {
        engine::LayoutTimeline* show = timeline.get();
        show->setFrameEventCallback(
            [](const std::string&, engine::Node*) { Sounds::playSE(kSeChime); });
        show->setLastFrameCallback([this] { showEnded(); });
        screenRoot->runAction(std::move(timeline));
        playing = show->play("show", false);
    }
    if (!playing) {
        // Without its animation the ending would never end: go back at once.
        engine::logError(kTag, "%s: the flaming ending is not played", file);
        scheduleOnce([this](float) { showEnded(); }, kCountStart, "fireEndingFallback");
    }

    schedule([this](float dt) { countUp(dt); }, kCountInterval, engine::Scheduler::kRepeatForever,
             kCountStart, kCountKey);
    return true;
}

void FireEndingScene::onEnterTransitionDidFinish() {
    Common::onEnterTransitionDidFinish();
}

void FireEndingScene::countUp(float) {
    // At one tick every 0.05 s and an average draw of 5.5, each count gains about 110 a second.
    // The counts go on growing even where a label is null.
    shareCount += gameRandom::uniform(1, 10);
    favCount += gameRandom::uniform(1, 10);
    thirdCount += gameRandom::uniform(1, 10);
    showCount(shareLabel, shareCount);
    showCount(favLabel, favCount);
    showCount(thirdLabel, thirdCount);
}

void FireEndingScene::showEnded() {
    // The counting stops before the screen is left, so the numbers hold still during the 1.5 s
    // fade.
    unschedule(kCountKey);
    leaveEnding(kReturnFade);
}
