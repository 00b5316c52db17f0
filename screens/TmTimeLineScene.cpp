#include "screens/TmTimeLineScene.h"

std::unique_ptr<engine::Scene> TmTimeLineScene::createScene() {
    return createScreenScene<TmTimeLineScene>();
}
