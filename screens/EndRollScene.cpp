#include "screens/EndRollScene.h"

std::unique_ptr<engine::Scene> EndRollScene::createScene() {
    return createScreenScene<EndRollScene>();
}
