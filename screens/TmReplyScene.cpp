#include "screens/TmReplyScene.h"

std::unique_ptr<engine::Scene> TmReplyScene::createScene() {
    return createScreenScene<TmReplyScene>();
}
