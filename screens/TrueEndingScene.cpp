/*
 * Builds the ending's screen from its layout in init, and asks for touches only after the
 * transition into it has finished.
 */
#include "screens/TrueEndingScene.h"

#include <utility>

#include "engine/layout/LayoutLoader.h"
#include "platform/HostCalls.h"

namespace {
constexpr const char* kLayoutFile = "res/TrueEndingScene.csb";
constexpr float kListenDelay = 0.1f;
}  // namespace

std::unique_ptr<engine::Scene> TrueEndingScene::createScene() {
    return createScreenScene<TrueEndingScene>();
}

bool TrueEndingScene::init() {
    if (!Common::init()) {
        return false;
    }
    // Without the layout the taps still lead out (the page logic logs the missing texts).
    if (std::unique_ptr<engine::Node> layout = engine::LayoutLoader::createNode(kLayoutFile)) {
        // Must come before the move below, which leaves layout null.
        centreSceneLayout(layout.get());
        screenRoot = addChild(std::move(layout));
    }
    // Sent once per init that gets past the base class, even when the layout failed to load.
    ext::GoogleAnalytics::trackEvent("ユーザ情報", "プレイ状況", "トゥルーエンド", 0);
    return true;
}

void TrueEndingScene::onEnterTransitionDidFinish() {
    Common::onEnterTransitionDidFinish();
    addTouchEvent(kListenDelay);
}
