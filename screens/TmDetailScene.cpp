#include "screens/TmDetailScene.h"

std::unique_ptr<engine::Scene> TmDetailScene::createScene() {
    return createScreenScene<TmDetailScene>();
}
