#include "screens/TmMyPageScene.h"

std::unique_ptr<engine::Scene> TmMyPageScene::createScene() {
    return createScreenScene<TmMyPageScene>();
}
