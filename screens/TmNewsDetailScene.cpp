#include "screens/TmNewsDetailScene.h"

std::unique_ptr<engine::Scene> TmNewsDetailScene::createScene() {
    return createScreenScene<TmNewsDetailScene>();
}
