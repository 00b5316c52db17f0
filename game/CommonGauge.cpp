// The fire gauge of the conversation and mail screens, and the two outcome questions
// the timeline and the answers ask.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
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
constexpr float kStepSeconds = 0.05f;
constexpr float kFirstStepSeconds = 0.1f;

int currentFollower() {
    return GameManager::getInstance()->currentFollowerId;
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
    bar->setBarChangeRate({0, 1});  // fills upwards from the bottom
    bar->setPercentage(store->getFloatForKey(saveKey::followerFireGauge(currentFollower()), 0));
    bar->setAnchorPoint({0.5f, 0.5f});
    const engine::Size bgSize = bg->getContentSize();
    bar->setPosition(bgSize.width * 0.5f, bgSize.height * 0.5f);
    fireGaugeBar = bg->addChild(std::move(bar));

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    gauge->setAnchorPoint({1, 1});
    gauge->setPosition(win.width - 10, win.height - 145);
    gauge->setHeightFollow(engine::Node::HeightFollow::Top);
    addChild(std::move(gauge), kZGauge, nodeTag::kFireGauge);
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
        unschedule(kAnimationKey);
        return;
    }
    // One point per step; a bar less than a point away lands on the target rather than
    // stepping past it and back for ever.
    fireGaugeBar->setPercentage(shown + std::clamp(target - shown, -1.0f, 1.0f));
}

bool Common::isLumora(const std::string& entry) const {
    const int chara = record::getCharaId(entry);
    if (chara < 1 || chara > 7 || !store->getBoolForKey(saveKey::followerFireNow(chara), false)) {
        return false;
    }
    switch (record::getClassId(entry)) {
        case record::kClassTmeet:
        case record::kClassEndTmeet:
        case record::kClassFirstTmeet:
        case record::kClassDetailTmeet:
            return true;
        case record::kClassSpecialTmeet: {
            // A special tmeet shown as a mob's is not the follower's own post.
            auto groups = settings.find("special_tmeet");
            const engine::Value* tmeet = bookPaths::element(
                bookPaths::element(
                    bookPaths::element(groups != settings.end() ? &groups->second : nullptr,
                                       static_cast<std::size_t>(chara - 1)),
                    static_cast<std::size_t>(record::getBranchId(entry))),
                static_cast<std::size_t>(record::getTmeetIndex(entry)));
            return bookPaths::member(tmeet, "mob_id") == nullptr;
        }
        default:
            return false;
    }
}

bool Common::isBlocked(int followerId) const {
    return store->getBoolForKey(saveKey::followerBlock(followerId), false);
}
