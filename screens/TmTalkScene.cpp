#include "screens/TmTalkScene.h"

std::unique_ptr<engine::Scene> TmTalkScene::createScene() {
    return createScreenScene<TmTalkScene>();
}
