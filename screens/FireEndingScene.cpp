#include "screens/FireEndingScene.h"

std::unique_ptr<engine::Scene> FireEndingScene::createScene() {
    return createScreenScene<FireEndingScene>();
}
