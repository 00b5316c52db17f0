#include "screens/TrueEndingScene.h"

std::unique_ptr<engine::Scene> TrueEndingScene::createScene() {
    return createScreenScene<TrueEndingScene>();
}
