// The fire gauge of the conversation and mail screens, and the two outcome questions
// the timeline and the answers ask.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ListView.h"
#include "game/BookPaths.h"
#include "game/BookRules.h"
#include "game/Common.h"
#include "game/Exchange.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"

namespace {

constexpr const char* kGaugeFile = "res/FireGauge.csb";
constexpr const char* kAnimationKey = "updateFireGagueAnimation";
constexpr int kZGauge = 10;
// With one point moved per step, the bar covers about 20 points a second: a change of 10 takes the
// first step after 0.1 s and nine more at 0.05 s, about 0.55 s in all.
constexpr float kStepSeconds = 0.05f;
constexpr float kFirstStepSeconds = 0.1f;

// Read afresh on each call, so a running animation heads for the gauge of whoever is the current
// follower at that step, not at the time it was scheduled.
int currentFollower() {
    return GameManager::getInstance()->currentFollowerId;
}

constexpr float kMarkAt = 0.6f;  // the flaming threshold, as a share of the track
constexpr engine::Color3B kValueCool{31, 35, 40};
constexpr engine::Color3B kValueHot{242, 69, 43};

// The number beside the bar: the value the bar shows, red from the threshold up.
void showValue(engine::Node* gauge, float shown) {
    auto* label = gauge != nullptr
                      ? dynamic_cast<engine::Label*>(gauge->getChildByName("labelValue"))
                      : nullptr;
    if (label == nullptr) {
        return;
    }
    const int value = static_cast<int>(shown);
    label->setString(std::to_string(value));
    label->setColor(value >= bookRules::kOutcomeThreshold ? kValueHot : kValueCool);
}

}  // namespace

void Common::createFireGauge() {
    std::unique_ptr<engine::Node> gauge = engine::LayoutLoader::createNode(kGaugeFile);
    if (!gauge) {
        return;  // the loader has said why
    }
    engine::Node* bg = gauge->getChildByName("gaugeBg");
    if (bg == nullptr) {
        engine::logError("gauge", "%s: no node \"gaugeBg\"; no fire gauge", kGaugeFile);
        return;
    }
    auto bar =
        engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("gauge_on.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});  // fills to the right
    bar->setPercentage(store->getFloatForKey(saveKey::followerFireGauge(currentFollower()), 0));
    bar->setAnchorPoint({0.5f, 0.5f});
    const engine::Size bgSize = bg->getContentSize();
    bar->setPosition(bgSize.width * 0.5f, bgSize.height * 0.5f);
    fireGaugeBar = bg->addChild(std::move(bar));
    // The threshold's mark stays over the fill, wherever the fill ends.
    auto mark = engine::Sprite::createWithSpriteFrameName("gauge_mark.png");
    mark->setAnchorPoint({0.5f, 0.5f});
    mark->setPosition(bgSize.width * kMarkAt, bgSize.height * 0.5f);
    bg->addChild(std::move(mark), 2, "mark60");
    showValue(gauge.get(), fireGaugeBar->getPercentage());

    // A strip right under the header; the list below it starts lower by its height.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    gauge->setAnchorPoint({0, 1});
    gauge->setPosition(0, win.height - screenBars::kHeaderHeight);
    gauge->setHeightFollow(engine::Node::HeightFollow::Top);
    const float strip = gauge->getContentSize().height;
    addChild(std::move(gauge), kZGauge, nodeTag::kFireGauge);
    if (listView != nullptr) {
        engine::Size size = listView->getContentSize();
        size.height -= strip;
        listView->setContentSize(size);
        listView->setPosition(listView->getPositionX(), listView->getPositionY() - strip);
        listViewHeight -= strip;
    }
}

float Common::listTop() const {
    float top = engine::Director::getInstance()->getWinSize().height - screenBars::kHeaderHeight;
    if (const engine::Node* gauge = getChildByTag(nodeTag::kFireGauge)) {
        top -= gauge->getContentSize().height;
    }
    return top;
}

void Common::updateFireGauge(int fireFlag) {
    exchange::storeGaugeMove(*store, currentFollower(), fireFlag);
    store->flush();
    showFireGaugeMove();
}

void Common::showFireGaugeMove() {
    schedule([this](float dt) { updateFireGagueAnimation(dt); }, kStepSeconds,
             engine::Scheduler::kRepeatForever, kFirstStepSeconds, kAnimationKey);
}

void Common::updateFireGagueAnimation(float) {
    if (fireGaugeBar == nullptr) {
        unschedule(kAnimationKey);
        return;
    }
    const auto target = static_cast<float>(
        static_cast<int>(store->getFloatForKey(saveKey::followerFireGauge(currentFollower()), 0)));
    const float shown = fireGaugeBar->getPercentage();
    if (shown == target) {
        fireGaugeBar->setPercentage(target);
        showValue(getChildByTag(nodeTag::kFireGauge), target);
        unschedule(kAnimationKey);
        return;
    }
    // One point per step; a bar less than a point away lands on the target rather than
    // stepping past it and back for ever.
    fireGaugeBar->setPercentage(shown + std::clamp(target - shown, -1.0f, 1.0f));
    showValue(getChildByTag(nodeTag::kFireGauge), fireGaugeBar->getPercentage());
}

bool Common::isLumora(const std::string& entry) const {
    return exchange::isLumora(*store, *book, entry);
}

// A follower whose flag was never saved counts as not blocked.
bool Common::isBlocked(int followerId) const {
    return store->getBoolForKey(saveKey::followerBlock(followerId), false);
}
