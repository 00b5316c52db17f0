#include "screens/LoadingScene.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "platform/Host.h"

std::unique_ptr<engine::Scene> LoadingScene::createScene() {
    return createScreenScene<LoadingScene>();
}

bool LoadingScene::init() {
    if (!Common::init()) {
        return false;
    }
    std::unique_ptr<engine::Node> layout = engine::LayoutLoader::createNode("res/LoadingScene.csb");
    if (!layout) {
        return false;
    }
    positionFillDefference(layout.get());
    screenRoot = addChild(std::move(layout));

    auto bar =
        engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("loading_02.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // A change rate of {0, 1} keeps the full width and varies only the height; the midpoint at y 0
    // makes the bar grow from its bottom edge.
    bar->setBarChangeRate({0, 1});
    bar->setMidpoint({0, 0});
    bar->setPercentage(0);
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setPosition(engine::Director::getInstance()->getWinSize().width / 2, 650);
    loadingBar = screenRoot->addChild(std::move(bar));
    return true;
}

void LoadingScene::onEnterTransitionDidFinish() {
    Common::onEnterTransitionDidFinish();
    engine::logInfo("loading", "ローディング画面読み込み!");
    schedule([this](float dt) { updateLoadingBar(dt); }, 0.01f, engine::Scheduler::kRepeatForever,
             0.1f, "updateLoadingBar");
}

namespace {

// The share of the game's data in its file system, as a percentage of the bar: the
// browser's host fetches part of it while this screen shows.
float arrivedPercent() {
    platform::Host* host = platform::Host::get();
    return std::clamp(host ? host->dataArrived() : 1.0f, 0.0f, 1.0f) * 100.0f;
}

}  // namespace

void LoadingScene::updateLoadingBar(float) {
    const float percent = loadingBar->getPercentage();
    if (percent < 100) {
        // The bar fills at its own pace but never ahead of the data: it holds where the
        // data has got to, and the next screen is built only once all of it is there.
        const float next = std::min(percent + 0.5f, arrivedPercent());
        if (next > percent) {
            loadingBar->setPercentage(next);
        } else if (!waitLogged_) {
            waitLogged_ = true;
            engine::logInfo("loading", "waiting for the game data (%.0f %%)", arrivedPercent());
        }
        return;
    }
    unschedule("updateLoadingBar");
    GameManager* gm = GameManager::getInstance();
    if (gm->previousScreenId != ScreenId::Splash) {
        return;  // the switch has been made already
    }
    gm->previousScreenId = ScreenId::Loading;
    const int target =
        store->getBoolForKey(saveKey::kShowOpening, false) ? ScreenId::TimeLine : ScreenId::Opening;
    screenSwitch::switchTo(screenSwitch::to(target, screenSwitch::Transition::fade(1.5f)));
}
