// What the ending screens share: the way back from an ending, and the true ending's
// page logic, which the touch hooks run on screen 5.
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/store/KeyValueStore.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"

namespace {

constexpr const char* kTag = "ending";
constexpr int kLastTapPage = 2;  // a tap beyond this page shows the last text
constexpr int kTapPages = 4;     // "oda_clear_text_00" .. "_03" are shown by taps
constexpr float kTrueEndFade = 1.5f;
constexpr float kLastTextDelay = 1.5f;
constexpr float kLastTextFade = 1.5f;
constexpr float kListenAgainDelay = 0.1f;

// The client's screens an ending can go back to: the timeline and everything after it.
bool isReturnScreen(int screenId) {
    return screenId >= ScreenId::TimeLine && screenId < ScreenId::kCount;
}

std::string trueEndTextName(int page) {
    char name[32];
    std::snprintf(name, sizeof name, "oda_clear_text_%02d", page);
    return name;
}

}  // namespace

void Common::leaveEnding(float fade) {
    int target = GameManager::getInstance()->endingReturnScreen;
    if (!isReturnScreen(target)) {
        engine::logError(
            kTag, "ending return screen %d is not a screen to return to: showing the timeline",
            target);
        target = ScreenId::TimeLine;
    }
    screenSwitch::switchTo(screenSwitch::to(target, screenSwitch::Transition::fade(fade)));
}

void Common::trueEndingTouchEnded() {
    if (trueEndPage > kLastTapPage) {
        removeTouchEvent();
        if (store->getBoolForKey(saveKey::kShowTrueEnd, false)) {
            leaveEnding(kTrueEndFade);
            return;
        }
        // The first true ending leads on to the timeline.
        store->setBoolForKey(saveKey::kShowTrueEnd, true);
        store->flush();
        screenSwitch::switchTo(
            screenSwitch::to(ScreenId::TimeLine, screenSwitch::Transition::fade(kTrueEndFade)));
        return;
    }

    ++trueEndPage;
    for (int page = 0; page < kTapPages; ++page) {
        const std::string name = trueEndTextName(page);
        engine::Node* text =
            screenRoot != nullptr ? screenRoot->findDescendantByName(name) : nullptr;
        if (text == nullptr) {
            engine::logError(kTag, "res/TrueEndingScene.csb: no node \"%s\"", name.c_str());
            continue;
        }
        text->setVisible(page == trueEndPage);
    }
    if (trueEndPage <= kLastTapPage) {
        return;
    }

    // The last text fades in on its own; no tap is taken until it is there.
    removeTouchEvent();
    const std::string lastName = trueEndTextName(kTapPages);
    engine::Node* last =
        screenRoot != nullptr ? screenRoot->findDescendantByName(lastName) : nullptr;
    if (last == nullptr) {
        engine::logError(kTag, "res/TrueEndingScene.csb: no node \"%s\"", lastName.c_str());
        addTouchEvent(kLastTextDelay + kLastTextFade + kListenAgainDelay);
        return;
    }
    last->runAction(engine::Sequence::create(
        engine::DelayTime::create(kLastTextDelay), engine::FadeIn::create(kLastTextFade),
        engine::CallFunc::create([this] { addTouchEvent(kListenAgainDelay); })));
}
