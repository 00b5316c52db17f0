/*
 * Shows the start picture and, 2.5 s after the transition into it has ended, fades to the loading
 * screen.
 */
#include "screens/SplashScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/GameManager.h"
#include "game/ScreenSwitch.h"

std::unique_ptr<engine::Scene> SplashScene::createScene() {
    return createScreenScene<SplashScene>();
}

bool SplashScene::init() {
    if (!Common::init()) {
        return false;
    }
    auto picture = engine::Sprite::create("splash_h1136.png");
    if (!picture) {
        return false;
    }
    // Hung from its top left corner, so a difference between picture and window height falls at
    // the bottom.
    picture->setAnchorPoint({0, 1});
    picture->setPosition(0, engine::Director::getInstance()->getWinSize().height);
    picture->setHeightFollow(engine::Node::HeightFollow::Top);
    addChild(std::move(picture));
    return true;
}

void SplashScene::onEnterTransitionDidFinish() {
    Common::onEnterTransitionDidFinish();
    scheduleOnce([this](float dt) { replaceLoadScene(dt); }, 2.5f, "replaceLoadScene");
}

void SplashScene::replaceLoadScene(float) {
    GameManager* gm = GameManager::getInstance();
    // LoadingScene moves on only while previousScreenId is Splash, so this is set before the
    // switch; otherwise its bar would fill and the screen would stay.
    gm->previousScreenId = ScreenId::Splash;
    screenSwitch::switchTo(screenSwitch::to(
        ScreenId::Loading, screenSwitch::Transition::fade(1.0f, engine::Color3B::WHITE)));
    engine::logInfo("splash", "splashおわり");
}
