#include "screens/TmNewsScene.h"

std::unique_ptr<engine::Scene> TmNewsScene::createScene() {
    return createScreenScene<TmNewsScene>();
}
