#include "screens/TmMailScene.h"

std::unique_ptr<engine::Scene> TmMailScene::createScene() {
    return createScreenScene<TmMailScene>();
}
