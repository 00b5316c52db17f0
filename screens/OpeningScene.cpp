#include "screens/OpeningScene.h"

std::unique_ptr<engine::Scene> OpeningScene::createScene() {
    return createScreenScene<OpeningScene>();
}
