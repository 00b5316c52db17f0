#include "screens/TmHomeScene.h"

std::unique_ptr<engine::Scene> TmHomeScene::createScene() {
    return createScreenScene<TmHomeScene>();
}
