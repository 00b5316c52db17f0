#include "engine/scene/Director.h"
#include "game/Common.h"

void Common::positionFillDefference(engine::Node* node) {
    node->setAnchorPoint({0, 1});
    node->setPosition(0, engine::Director::getInstance()->getWinSize().height);
}
